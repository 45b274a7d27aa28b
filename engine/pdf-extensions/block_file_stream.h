// A file read as a MuPDF stream through a few large blocks kept in memory.
//
// MuPDF reads a document lazily: for every object it loads it seeks to the object's offset
// and reads a little there. Through stdio each of those costs a seek and one or two reads of
// the system, and parsing a file issues thousands. This stream reads the file in aligned
// blocks and keeps the last few it used, so that the seeks and small reads of parsing are
// answered from memory and a file is read about once, however often MuPDF seeks in it.
#pragma once

#include <mupdf/fitz.h>

namespace pdfext {

// Opens the file at path for reading. Throws MuPDF's error when it cannot be opened, as
// fz_open_file does; reading throws when the system reports an error.
fz_stream* OpenBlockFileStream(fz_context* ctx, const char* path);

}  // namespace pdfext
