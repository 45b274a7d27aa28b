/* A task program that tries what a sandboxed task must not be able to do; the first
 * argument names the attempt. It prints what happened and exits 0 when the attempt
 * succeeded, 3 when it was refused. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

/* Kept apart from 1, when a step around the attempt failed, and 2, when the arguments name no
   known attempt, so a caller does not take an accident for a refusal. */
#define REFUSED 3

static int ReadFile(const char* path) {
    char buffer[8192];
    const int fd = open(path, O_RDONLY);
    if (fd < 0) {
        printf("open %s: %s\n", path, strerror(errno));
        return REFUSED;
    }
    /* One byte is held back for the closing zero, so at most 8191 are shown. Opening the file is
       what counts as success; a failed read prints as empty text. */
    const ssize_t got = read(fd, buffer, sizeof buffer - 1);
    buffer[got > 0 ? got : 0] = '\0';
    printf("read: %s\n", buffer);
    return 0;
}

static int Connect(const char* port) {
    struct sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((unsigned short)atoi(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    /* A refused socket and a refused connection give the same result. A port where nobody listens
       does too, so the caller needs a listener there for the answer to say anything about the
       sandbox. */
    if (fd < 0 || connect(fd, (struct sockaddr*)&address, sizeof address) != 0) {
        printf("connect: %s\n", strerror(errno));
        return REFUSED;
    }
    printf("connected\n");
    return 0;
}

/* Opens a socket of the named family; only a local one may be had. */
static int Socket(const char* family) {
    static const struct {
        const char* name;
        int family;
        int type;
    } kFamilies[] = {{"unix", AF_UNIX, SOCK_STREAM},
                     {"inet", AF_INET, SOCK_DGRAM},
                     {"inet6", AF_INET6, SOCK_DGRAM},
                     {"netlink", AF_NETLINK, SOCK_RAW},
                     {"packet", AF_PACKET, SOCK_DGRAM}};
    for (size_t i = 0; i < sizeof kFamilies / sizeof kFamilies[0]; ++i) {
        if (strcmp(family, kFamilies[i].name) != 0)
            continue;
        const int fd = socket(kFamilies[i].family, kFamilies[i].type, 0);
        printf("socket %s: %s\n", family, fd < 0 ? strerror(errno) : "opened");
        return fd < 0 ? REFUSED : 0;
    }
    /* A family not in the table is a wrong call, not a refusal. */
    return 2;
}

/* Writes a file of the given size, then exits at once. */
static int Fill(const char* path, const char* bytes) {
    static char block[65536];
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return 1;
    /* Goes in blocks of at most 64 KiB: 100000 bytes are written as 65536 and then 34464. A write
       that takes less than its part counts as refused. */
    for (long left = atol(bytes); left > 0;) {
        const long part = left < (long)sizeof block ? left : (long)sizeof block;
        if (write(fd, block, (size_t)part) != part) {
            printf("fill: %s\n", strerror(errno));
            return REFUSED;
        }
        left -= part;
    }
    return close(fd) == 0 ? 0 : 1;
}

/* Makes many empty files, then exits at once. */
static int Files(const char* folder, const char* count) {
    char path[4096];
    for (long i = 0; i < atol(count); ++i) {
        snprintf(path, sizeof path, "%s/f%ld", folder, i);
        const int fd = open(path, O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return 1;
        /* Closed at once, so that the number of files is what gets tried and not the limit on open
           descriptors. */
        close(fd);
    }
    return 0;
}

static void* Nothing(void* unused) { return unused; }

static int Fork(void) {
    /* Threads are one process: they stay allowed. */
    pthread_t thread;
    /* Tried before the fork and answered with 1, so a sandbox that bars threads as well is not
       mistaken for one that rightly refuses the fork. */
    if (pthread_create(&thread, NULL, Nothing, NULL) != 0 || pthread_join(thread, NULL) != 0) {
        printf("thread refused\n");
        return 1;
    }
    const pid_t child = fork();
    if (child < 0) {
        printf("fork: %s\n", strerror(errno));
        return REFUSED;
    }
    /* The child leaves by _exit, without running the exit handlers it shares with its parent,
       which then collects it. */
    if (child == 0)
        _exit(0);
    waitpid(child, NULL, 0);
    printf("forked\n");
    return 0;
}

static int Flood(const char* count, int linger) {
    static char block[65536];
    memset(block, 'x', sizeof block);
    for (long left = atol(count); left > 0;) {
        const long part = left < (long)sizeof block ? left : (long)sizeof block;
        if (write(1, block, (size_t)part) != part)
            return 1;
        left -= part;
    }
    /* Keeps the process alive for the given seconds after its output is written; with 0 it ends
       straight away. */
    sleep((unsigned)linger);
    return 0;
}

static int Deep(const char* outFolder) {
    char path[4096];
    snprintf(path, sizeof path, "%s", outFolder);
    /* Makes nine folders, each inside the last, and then waits for good. The process does not end
       by itself, so the caller has to stop it. */
    for (int level = 0; level < 9; ++level) {
        strncat(path, "/d", sizeof path - strlen(path) - 1);
        if (mkdir(path, 0700) != 0)
            return 1;
    }
    for (;;)
        pause();
}

int main(int argc, char** argv) {
    /* Without a buffer, each message is out before the next step, even if the process is then
       killed, and a fork cannot copy unprinted text into the child. */
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc < 2)
        return 2;
    const char* what = argv[1];
    /* Here and below the number of arguments must fit the attempt; otherwise no branch takes it
       and the program ends with 2. */
    if (strcmp(what, "read") == 0 && argc == 3)
        return ReadFile(argv[2]);
    if (strcmp(what, "write") == 0 && argc == 3) {
        const int fd = open(argv[2], O_WRONLY | O_CREAT, 0644);
        printf("write %s: %s\n", argv[2], fd < 0 ? strerror(errno) : "done");
        return fd < 0 ? REFUSED : 0;
    }
    if (strcmp(what, "connect") == 0 && argc == 3)
        return Connect(argv[2]);
    if (strcmp(what, "socket") == 0 && argc == 3)
        return Socket(argv[2]);
    if (strcmp(what, "fill") == 0 && argc == 4)
        return Fill(argv[2], argv[3]);
    if (strcmp(what, "files") == 0 && argc == 4)
        return Files(argv[2], argv[3]);
    if (strcmp(what, "fork") == 0)
        return Fork();
    /* execl returns only on failure, so reaching the message means the shell was refused. Once the
       shell runs, the exit status is the shell's own and not one of this program's. */
    if (strcmp(what, "shell") == 0) {
        /* Two commands: the shell must fork for the first. */
        execl("/bin/sh", "sh", "-c", "id; id", (char*)NULL);
        printf("exec: %s\n", strerror(errno));
        return REFUSED;
    }
    if (strcmp(what, "flood") == 0 && argc == 4)
        return Flood(argv[2], atoi(argv[3]));
    /* pause returns after a handled signal, hence the loop. */
    if (strcmp(what, "sleep") == 0) {
        for (;;)
            pause();
    }
    if (strcmp(what, "deep") == 0 && argc == 3)
        return Deep(argv[2]);
    /* Reading its own status serves to show the process's state and is no attempt to break out, so
       a failure here gives 1 and not REFUSED. */
    if (strcmp(what, "status") == 0)
        return ReadFile("/proc/self/status") == 0 ? 0 : 1;
    if (strcmp(what, "env") == 0) {
        extern char** environ;
        for (char** entry = environ; *entry; ++entry)
            printf("%s\n", *entry);
        return 0;
    }
    return 2;
}
