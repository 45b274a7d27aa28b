// The module that holds the second writing pass for the shared library.
#pragma once

namespace pdfext {

// The module's file, beside the shared library.
inline constexpr char kQpdfPassModuleFile[] = "libPelcaroQpdfPass.so";

// The module's one exported function: answers the pass (a QpdfPassFunction).
inline constexpr char kQpdfPassEntry[] = "pelcaro_qpdf_pass";

}  // namespace pdfext
