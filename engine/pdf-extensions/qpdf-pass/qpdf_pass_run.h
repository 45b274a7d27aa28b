// The second writing pass, over libqpdf.
#pragma once

#include "pdf-extensions/qpdf_pass.h"

namespace pdfext {

PassResult RunQpdfPass(FILE* input, FILE* output, const QpdfPassOptions& options, const std::function<bool()>& step);

}  // namespace pdfext
