// The output MuPDF's writer writes through: a stdio file, with a pause point at every
// flush of the writer's buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include <mupdf/fitz.h>

struct SaveSinkState {
    FILE* file;
    std::function<bool()> step;  // a pause point: false cancels the save; may be empty
    // Where the next byte goes, kept here: the writer asks for it at every object, and stdio
    // asks the system each time. Negative while unknown: then stdio is asked, as it always
    // is once the writer reads the file back, which moves the file's position.
    int64_t position = -1;
    bool readBack = false;
};

// The output for state, which must outlive it. May throw MuPDF errors; writing throws when
// the file refuses bytes or the caller cancels.
fz_output* NewSaveOutput(fz_context* ctx, SaveSinkState* state);
