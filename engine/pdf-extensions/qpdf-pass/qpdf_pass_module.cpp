// The module's entry.
#include "pdf-extensions/qpdf-pass/qpdf_pass_module.h"
#include "pdf-extensions/qpdf-pass/qpdf_pass_run.h"

// Answers RunQpdfPass's address; its unmangled name must match kQpdfPassEntry for dlsym.
extern "C" __attribute__((visibility("default"))) pdfext::QpdfPassFunction pelcaro_qpdf_pass() {
    return &pdfext::RunQpdfPass;
}
