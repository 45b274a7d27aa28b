// The pass for programs that link the engine archive: linked in with it.
#include "pdf-extensions/qpdf-pass/qpdf_pass_run.h"

namespace pdfext {

QpdfPassFunction QpdfPass() { return &RunQpdfPass; }

}  // namespace pdfext
