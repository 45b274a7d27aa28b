/* A scanner library backend for the tests: one sheet-fed scanner with a flatbed, a feeder and
 * a feeder that reads both sides. The feeder holds three sheets each time the scanner is
 * opened; each sheet gives one page, or two from the duplex source. Pages are small flat grey
 * or colour images. The environment changes it when the scanner is opened: DUPLEXFEED_SHEETS=n
 * loads n sheets, DUPLEXFEED_JAM_AFTER=n jams the feeder after n pages and
 * DUPLEXFEED_READ_DELAY_MS=n makes every read take that long. With DUPLEXFEED_STALL_DIR=<dir>
 * it stalls, as a scanner that does not answer, until the file "<dir>/go" exists: in its device
 * list with DUPLEXFEED_STALL_AT=devices, at the first option read after each opening with
 * DUPLEXFEED_STALL_AT=options. It runs no thread of its own, so a scan stopped in the middle
 * leaves nothing behind. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <sane/sane.h>
#include <sane/saneopts.h>

enum { kDefaultSheets = 3, kWidth = 64, kHeight = 80 };
enum { kOptionCount, kOptionSource, kOptionMode, kOptionResolution, kOptions };

static SANE_String_Const kSources[] = {"Flatbed", "ADF", "ADF Duplex", NULL};
static SANE_String_Const kModes[] = {SANE_VALUE_SCAN_MODE_COLOR, SANE_VALUE_SCAN_MODE_GRAY, NULL};
static const SANE_Range kResolutions = {50, 600, 1};

static SANE_Option_Descriptor descriptors[kOptions];
static SANE_Device device = {"sheetfeeder", "Pelcaro tests", "Duplex feeder", "sheetfed scanner"};

typedef struct {
    char source[32];
    char mode[32];
    SANE_Int resolution;
    int pagesDelivered;
    int jamAfter;  // pages before the feeder jams; -1 never
    int sheets;
    int readDelayMs;
    int reading;
    int bytesLeft;
    char stallDir[4096]; /* empty: no stall at the option reads */
} Scanner;

/* The folder to stall in when the stall is asked for at this point; NULL when it is not. */
static const char* StallFolder(const char* point) {
    const char* folder = getenv("DUPLEXFEED_STALL_DIR");
    const char* at = getenv("DUPLEXFEED_STALL_AT");
    return folder && at && strcmp(at, point) == 0 ? folder : NULL;
}

static void StallUntilGo(const char* folder) {
    char go[4200];
    snprintf(go, sizeof go, "%s/go", folder);
    const struct timespec pause = {0, 10 * 1000000L};
    while (access(go, F_OK) != 0)
        nanosleep(&pause, NULL);
}

static void DescribeChoice(SANE_Option_Descriptor* d, const char* name, const char* title, SANE_String_Const* choices) {
    d->name = name;
    d->title = title;
    d->type = SANE_TYPE_STRING;
    d->size = 32;
    d->cap = SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT;
    d->constraint_type = SANE_CONSTRAINT_STRING_LIST;
    d->constraint.string_list = choices;
}

static void Describe(void) {
    SANE_Option_Descriptor* d = &descriptors[kOptionCount];
    d->name = "";
    d->title = SANE_TITLE_NUM_OPTIONS;
    d->type = SANE_TYPE_INT;
    d->size = sizeof(SANE_Word);
    d->cap = SANE_CAP_SOFT_DETECT;
    DescribeChoice(&descriptors[kOptionSource], SANE_NAME_SCAN_SOURCE, SANE_TITLE_SCAN_SOURCE, kSources);
    DescribeChoice(&descriptors[kOptionMode], SANE_NAME_SCAN_MODE, SANE_TITLE_SCAN_MODE, kModes);
    d = &descriptors[kOptionResolution];
    d->name = SANE_NAME_SCAN_RESOLUTION;
    d->title = SANE_TITLE_SCAN_RESOLUTION;
    d->type = SANE_TYPE_INT;
    d->unit = SANE_UNIT_DPI;
    d->size = sizeof(SANE_Word);
    d->cap = SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT;
    d->constraint_type = SANE_CONSTRAINT_RANGE;
    d->constraint.range = &kResolutions;
}

static int IsColour(const Scanner* s) { return strcmp(s->mode, SANE_VALUE_SCAN_MODE_COLOR) == 0; }

SANE_Status sane_duplexfeed_init(SANE_Int* version, SANE_Auth_Callback authorize) {
    (void)authorize;
    if (version)
        *version = SANE_VERSION_CODE(1, 0, 0);
    Describe();
    return SANE_STATUS_GOOD;
}

void sane_duplexfeed_exit(void) {}

SANE_Status sane_duplexfeed_get_devices(const SANE_Device*** list, SANE_Bool localOnly) {
    static const SANE_Device* devices[] = {&device, NULL};
    static const SANE_Device* none[] = {NULL};
    (void)localOnly;
    const char* stall = StallFolder("devices");
    if (stall)
        StallUntilGo(stall);
    /* Listed only while a test asks for it: SANE loads the backend for the whole process. */
    *list = getenv("DUPLEXFEED_PRESENT") ? devices : none;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_duplexfeed_open(SANE_String_Const name, SANE_Handle* handle) {
    (void)name;
    Scanner* s = calloc(1, sizeof(Scanner));
    if (!s)
        return SANE_STATUS_NO_MEM;
    strcpy(s->source, kSources[0]);
    strcpy(s->mode, kModes[0]);
    s->resolution = 100;
    const char* jam = getenv("DUPLEXFEED_JAM_AFTER");
    s->jamAfter = jam ? atoi(jam) : -1;
    const char* sheets = getenv("DUPLEXFEED_SHEETS");
    s->sheets = sheets ? atoi(sheets) : kDefaultSheets;
    const char* delay = getenv("DUPLEXFEED_READ_DELAY_MS");
    s->readDelayMs = delay ? atoi(delay) : 0;
    const char* stall = StallFolder("options");
    if (stall)
        snprintf(s->stallDir, sizeof s->stallDir, "%s", stall);
    *handle = s;
    return SANE_STATUS_GOOD;
}

void sane_duplexfeed_close(SANE_Handle handle) { free(handle); }

const SANE_Option_Descriptor* sane_duplexfeed_get_option_descriptor(SANE_Handle handle, SANE_Int option) {
    Scanner* s = handle;
    if (s->stallDir[0]) {
        StallUntilGo(s->stallDir);
        s->stallDir[0] = 0;
    }
    return option >= 0 && option < kOptions ? &descriptors[option] : NULL;
}

SANE_Status sane_duplexfeed_control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                           SANE_Int* info) {
    Scanner* s = handle;
    if (info)
        *info = 0;
    if (option < 0 || option >= kOptions)
        return SANE_STATUS_INVAL;
    if (action == SANE_ACTION_GET_VALUE) {
        switch (option) {
        case kOptionCount: *(SANE_Word*)value = kOptions; break;
        case kOptionSource: strcpy(value, s->source); break;
        case kOptionMode: strcpy(value, s->mode); break;
        case kOptionResolution: *(SANE_Word*)value = s->resolution; break;
        }
        return SANE_STATUS_GOOD;
    }
    if (action != SANE_ACTION_SET_VALUE || option == kOptionCount)
        return SANE_STATUS_INVAL;
    if (option == kOptionResolution) {
        s->resolution = *(SANE_Word*)value;
        return SANE_STATUS_GOOD;
    }
    SANE_String_Const const* choices = option == kOptionSource ? kSources : kModes;
    for (; *choices; ++choices) {
        if (strcmp(*choices, value) == 0) {
            strcpy(option == kOptionSource ? s->source : s->mode, *choices);
            return SANE_STATUS_GOOD;
        }
    }
    return SANE_STATUS_INVAL;
}

SANE_Status sane_duplexfeed_get_parameters(SANE_Handle handle, SANE_Parameters* params) {
    Scanner* s = handle;
    params->format = IsColour(s) ? SANE_FRAME_RGB : SANE_FRAME_GRAY;
    params->last_frame = SANE_TRUE;
    params->depth = 8;
    params->pixels_per_line = kWidth;
    params->lines = kHeight;
    params->bytes_per_line = kWidth * (IsColour(s) ? 3 : 1);
    return SANE_STATUS_GOOD;
}

SANE_Status sane_duplexfeed_start(SANE_Handle handle) {
    Scanner* s = handle;
    if (strcmp(s->source, "Flatbed") != 0) {
        const int pages = s->sheets * (strcmp(s->source, "ADF Duplex") == 0 ? 2 : 1);
        if (s->pagesDelivered >= pages)
            return SANE_STATUS_NO_DOCS;
        if (s->pagesDelivered == s->jamAfter)
            return SANE_STATUS_JAMMED;
    }
    ++s->pagesDelivered;
    s->reading = 1;
    s->bytesLeft = kWidth * kHeight * (IsColour(s) ? 3 : 1);
    return SANE_STATUS_GOOD;
}

SANE_Status sane_duplexfeed_read(SANE_Handle handle, SANE_Byte* data, SANE_Int max, SANE_Int* length) {
    Scanner* s = handle;
    *length = 0;
    if (!s->reading)
        return SANE_STATUS_CANCELLED;
    if (s->readDelayMs > 0) {
        const struct timespec wait = {s->readDelayMs / 1000, (long)(s->readDelayMs % 1000) * 1000000L};
        nanosleep(&wait, NULL);
    }
    if (s->bytesLeft == 0) {
        s->reading = 0;
        return SANE_STATUS_EOF;
    }
    const int n = max < s->bytesLeft ? max : s->bytesLeft;
    memset(data, 0x80 + 0x10 * (s->pagesDelivered % 4), (size_t)n);
    s->bytesLeft -= n;
    *length = n;
    return SANE_STATUS_GOOD;
}

void sane_duplexfeed_cancel(SANE_Handle handle) { ((Scanner*)handle)->reading = 0; }

SANE_Status sane_duplexfeed_set_io_mode(SANE_Handle handle, SANE_Bool nonBlocking) {
    (void)handle;
    return nonBlocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
}

SANE_Status sane_duplexfeed_get_select_fd(SANE_Handle handle, SANE_Int* fd) {
    (void)handle;
    (void)fd;
    return SANE_STATUS_UNSUPPORTED;
}
