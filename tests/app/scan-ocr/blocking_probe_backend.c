/* A scanner library backend for the tests whose device list never comes until the test lets
 * it: it marks "<dir>/asking", waits for a writer on the pipe "<dir>/release", then marks
 * "<dir>/answered" and reports no scanner; "<dir>/ended" marks that the library let it go.
 * The folder is named by BLOCKING_PROBE_DIR. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <sane/sane.h>

static void Mark(const char* folder, const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    int fd = open(path, O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd >= 0)
        close(fd);
}

SANE_Status sane_blockprobe_init(SANE_Int* version, SANE_Auth_Callback authorize) {
    (void)authorize;
    if (version)
        *version = SANE_VERSION_CODE(1, 0, 0);
    return SANE_STATUS_GOOD;
}

void sane_blockprobe_exit(void) {
    const char* folder = getenv("BLOCKING_PROBE_DIR");
    if (folder)
        Mark(folder, "ended");
}

SANE_Status sane_blockprobe_get_devices(const SANE_Device*** list, SANE_Bool localOnly) {
    static const SANE_Device* none[] = {NULL};
    (void)localOnly;
    const char* folder = getenv("BLOCKING_PROBE_DIR");
    if (folder) {
        char pipe[4096];
        snprintf(pipe, sizeof pipe, "%s/release", folder);
        Mark(folder, "asking");
        int fd = open(pipe, O_RDONLY);
        if (fd >= 0)
            close(fd);
        Mark(folder, "answered");
    }
    *list = none;
    return SANE_STATUS_GOOD;
}
