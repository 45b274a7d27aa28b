// The load result (kLoad*) that an error MuPDF threw while opening a document stands for.
#pragma once

#include "core/mupdf_guard.h"

namespace pdsdk {

// kLoadCannotOpen when the system failed (out of memory), kLoadUnsupportedSecurity when
// the document's security handler is one the reader cannot run, else kLoadNotPdf.
int LoadResultOf(const MuError& error);

}  // namespace pdsdk
