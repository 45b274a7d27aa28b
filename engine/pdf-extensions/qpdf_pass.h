// The second writing pass of a save with security: libqpdf reads the file MuPDF wrote and
// writes it again with the security asked for (and object streams, when asked for). The
// pass itself is in qpdf-pass/.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "pdf-extensions/writer_security.h"

namespace pdfext {

enum class OutputSecurity { kKeep, kNone, kStandard, kAes256Update };

struct QpdfPassOptions {
    bool objectStreams = false;
    OutputSecurity security = OutputSecurity::kKeep;
    StandardSecuritySettings standard;
    Aes256Update aes256;
    std::string password;           // opens an encrypted input
    bool keepUnreferenced = false;  // also writes the objects nothing refers to
};

enum class PassResult { kDone, kFailed, kCancelled };

// Reads input from its start and writes output. step is asked at each progress point and
// cancels the pass by answering false.
using QpdfPassFunction = PassResult (*)(FILE* input, FILE* output, const QpdfPassOptions& options,
                                        const std::function<bool()>& step);

// The pass. libqpdf and the many libraries it needs are no part of the engine's start: the
// shared library loads the pass from the module beside it when it is first asked for it.
// Null when the module cannot be loaded.
QpdfPassFunction QpdfPass();

}  // namespace pdfext
