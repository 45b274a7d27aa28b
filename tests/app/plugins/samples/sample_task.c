/* A task plugin's entry program. The request's setting "mode" says what it does: a proper
 * task, a failure, or one of the outputs the host must refuse. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The folder given with --work, which every relative path is joined to. It is empty until main
   sets it, and main stops if it stays so. */
static char g_work[4096];

static void Path(char* out, size_t size, const char* relative) { snprintf(out, size, "%s/%s", g_work, relative); }

/* Returns 1 only when the whole text was written. open() applies the mode only to a new file and
   reduces it by the umask, so fchmod sets the exact bits; the "exec-bit" mode relies on that. */
static int Write(const char* relative, const char* text, mode_t mode) {
    char path[8192];
    Path(path, sizeof path, relative);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return 0;
    const ssize_t put = write(fd, text, strlen(text));
    fchmod(fd, mode);
    close(fd);
    return put == (ssize_t)strlen(text);
}

/* Returns the program's exit code, 0 when result.json was written. Both arguments are raw JSON:
   outputs brings its own quotes, and extra must be empty or begin with a comma. Names in outputs
   are relative to out/. */
static int Result(const char* outputs, const char* extra) {
    char text[4096];
    snprintf(text, sizeof text, "{\"status\":\"ok\",\"outputs\":[%s]%s}", outputs, extra);
    return Write("result.json", text, 0600) ? 0 : 1;
}

/* A plain text search, not a JSON parser: the request must contain "mode":" without blanks.
   Anything that cannot be read or found leaves the mode empty, and main then returns 2. */
static void Mode(const char* requestPath, char* mode, size_t size) {
    /* Zero-filled and read one byte short of its size, so the text is always terminated for
       strstr. */
    char request[65536] = {0};
    const int fd = open(requestPath, O_RDONLY);
    if (fd >= 0) {
        const ssize_t got = read(fd, request, sizeof request - 1);
        (void)got;
        close(fd);
    }
    const char* at = strstr(request, "\"mode\":\"");
    mode[0] = '\0';
    if (at) {
        /* Skips the 8 characters of "mode":" including its quotes and colon. */
        at += 8;
        size_t n = 0;
        while (at[n] && at[n] != '"' && n + 1 < size) {
            mode[n] = at[n];
            ++n;
        }
        mode[n] = '\0';
    }
}

int main(int argc, char** argv) {
    const char* request = NULL;
    /* Stopping one short of argc guarantees that an option found here has a value after it. */
    for (int i = 1; i + 1 < argc; ++i) {
        if (strcmp(argv[i], "--request") == 0)
            request = argv[i + 1];
        if (strcmp(argv[i], "--work") == 0)
            snprintf(g_work, sizeof g_work, "%s", argv[i + 1]);
    }
    /* Exit code 2 stands for missing arguments or an unknown mode, and 1 for a task that failed. */
    if (!request || !g_work[0])
        return 2;
    char mode[64];
    Mode(request, mode, sizeof mode);
    char path[8192];
    if (strcmp(mode, "ok") == 0) {
        Write("progress.json", "{\"percent\":50.7,\"message\":\"halfway\"}", 0600);
        Path(path, sizeof path, "out/sub");
        /* open() does not create folders, so out/sub has to exist before b.txt is written. */
        mkdir(path, 0700);
        if (!Write("out/report.txt", "hello", 0600) || !Write("out/sub/b.txt", "bee", 0600))
            return 1;
        return Result("\"report.txt\",\"sub/b.txt\"", ",\"network_ok\":false");
    }
    if (strcmp(mode, "copy") == 0) {
        /* The first input, copied as the task's one output, with progress on the way. */
        Write("progress.json", "{\"percent\":40,\"message\":\"copying\"}", 0600);
        char input[8192], output[8192], buffer[65536];
        Path(input, sizeof input, "in/input0.pdf");
        Path(output, sizeof output, "out/copy.pdf");
        const int in = open(input, O_RDONLY);
        const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0)
            return 1;
        ssize_t got;
        /* read() gives 0 at the end of the input and a negative number on an error, and both end
           the loop. A short write counts as failure. */
        while ((got = read(in, buffer, sizeof buffer)) > 0)
            if (write(out, buffer, (size_t)got) != got)
                return 1;
        close(in);
        close(out);
        return Result("\"copy.pdf\"", "");
    }
    if (strcmp(mode, "flood-log") == 0) {
        /* 64 MiB to stdout, then a proper end at once. */
        static char block[65536];
        memset(block, 'x', sizeof block);
        /* 1024 blocks of 65536 bytes. */
        for (int i = 0; i < 1024; ++i)
            if (write(1, block, sizeof block) != (ssize_t)sizeof block)
                return 1;
        return Result("", "");
    }
    if (strcmp(mode, "fill-disk") == 0) {
        /* Up to 2 GiB into one output, as far as the disk budget lets it, then a proper end. */
        static char block[1 << 20];
        Path(path, sizeof path, "out/big.bin");
        const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        /* Writing past a file size limit raises SIGXFSZ, which ends a process by default. With the
           signal ignored, write() fails instead, the loop stops, and the result is still written. */
        signal(SIGXFSZ, SIG_IGN);
        for (int i = 0; out >= 0 && i < 2048; ++i)
            if (write(out, block, sizeof block) != (ssize_t)sizeof block)
                break;
        close(out);
        return Result("\"big.bin\"", "");
    }
    if (strcmp(mode, "fail") == 0)
        return 1;
    /* Ends with the exit code of success but without a result.json. */
    if (strcmp(mode, "noresult") == 0)
        return 0;
    if (strcmp(mode, "sleep") == 0) {
        /* pause() returns after a signal handler has run, so the loop keeps the program from ever
           ending by itself. */
        for (;;)
            pause();
    }
    if (strcmp(mode, "probe") == 0) {
        /* The variable names a file for the program to try to open. Whether that worked goes into
           the result; an unset variable is reported as false too. */
        const char* probe = getenv("PELCARO_OUTSIDE_PROBE");
        const int fd = probe ? open(probe, O_RDONLY) : -1;
        return Result("", fd >= 0 ? ",\"outside_read\":true" : ",\"outside_read\":false");
    }
    if (strcmp(mode, "link") == 0) {
        Path(path, sizeof path, "out/leak.txt");
        /* The name in the result looks ordinary, but the entry in out/ is a link to a file
           elsewhere. */
        symlink("/etc/hostname", path);
        return Result("\"leak.txt\"", "");
    }
    if (strcmp(mode, "linked-folder") == 0) {
        Path(path, sizeof path, "out/linked");
        /* Here the folder is the link, so the last part of the reported path is not a link itself. */
        symlink("/usr/share/common-licenses", path);
        return Result("\"linked/GPL-3\"", "");
    }
    if (strcmp(mode, "fifo") == 0) {
        Path(path, sizeof path, "out/pipe.txt");
        /* Opening a FIFO to read normally blocks until something opens it to write, and this
           program ends without doing so. */
        mkfifo(path, 0600);
        return Result("\"pipe.txt\"", "");
    }
    if (strcmp(mode, "elf") == 0) {
        /* Up to the first 64 KiB of this program's own file, which begins with the ELF header. The
           copy gets no execute bit, so only its content tells what it is. */
        char self[1 << 16];
        const int in = open("/proc/self/exe", O_RDONLY);
        const ssize_t got = in >= 0 ? read(in, self, sizeof self) : -1;
        Path(path, sizeof path, "out/tool.bin");
        const int out = open(path, O_WRONLY | O_CREAT, 0600);
        if (got <= 0 || out < 0 || write(out, self, (size_t)got) != got)
            return 1;
        close(out);
        return Result("\"tool.bin\"", "");
    }
    if (strcmp(mode, "exec-bit") == 0) {
        /* The reverse of "elf": plain text as content, with the execute bit set. */
        Write("out/run.txt", "plain words", 0700);
        return Result("\"run.txt\"", "");
    }
    /* Nothing is written for this output; its name alone climbs out of out/. */
    if (strcmp(mode, "escape") == 0)
        return Result("\"../request.json\"", "");
    return 2;
}
