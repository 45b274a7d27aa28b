// The output MuPDF's writer writes through: a stdio file, with a pause point at every
// flush of the writer's buffer.
#pragma once

#include <cstdio>
#include <functional>

#include <mupdf/fitz.h>

struct SaveSinkState {
    FILE* file;
    std::function<bool()> step;  // a pause point: false cancels the save; may be empty
};

// The output for state, which must outlive it. May throw MuPDF errors; writing throws when
// the file refuses bytes or the caller cancels.
fz_output* NewSaveOutput(fz_context* ctx, SaveSinkState* state);
