// The second writing pass of a save without security: the file MuPDF wrote is read back and
// written again with its objects packed into compressed object streams and its
// cross-reference table as a compressed stream (PDF 1.5). A save that encrypts, or keeps a
// source's encryption, goes through libqpdf instead.
#pragma once

#include <cstdio>
#include <functional>

#include "pdf-extensions/qpdf_pass.h"

// Reads input, a whole file without encryption, from its start and writes output. step is
// asked between objects and cancels the pass by answering false.
pdfext::PassResult WriteWithObjectStreams(FILE* input, FILE* output, const std::function<bool()>& step);
