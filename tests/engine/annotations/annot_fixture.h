// Pages with annotations for the annotation tests: hand-written PDFs, documents opened
// through the engine, saved copies read back with qpdf, and the engine's own rendering.
#pragma once

#include <mupdf/pdf.h>
#include <qpdf/QPDF.hh>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "engine/render/pages/render_support.h"
#include "support/engine_handles.h"

namespace annot_test {

using pelcaro_test::DocumentPtr;
template <typename T>
using Owned = pelcaro_test::Released<T>;

// A 300 x 300 page whose /Annots holds the given annotation dictionaries (objects 4 onwards,
// in order; "PAGE" in a body is replaced by the page's reference "3 0 R"), followed by other
// objects the annotations refer to.
std::filesystem::path PageWithAnnots(const std::vector<std::string>& annots, const std::string& name = "annots.pdf",
                                     const std::vector<std::string>& others = {});

DocumentPtr OpenPdf(const std::filesystem::path& path);

// Saves through the engine's creator to a new file beside the source and answers its path.
std::filesystem::path SaveCopy(IPDF_Document* document, const std::string& name);

// The saved file read by qpdf.
std::unique_ptr<QPDF> ReadWithQpdf(const std::filesystem::path& path);
// The object numbers of page pageIndex's /Annots, in order.
std::vector<int> AnnotObjectNumbers(QPDF& pdf, int pageIndex = 0);
// The data of the annotation's /AP /N stream as qpdf decodes it.
std::string NormalAppearanceData(QPDF& pdf, int objectNumber);

// The data of a stream, its filters applied; empty for anything but a stream.
std::string DecodedStream(pdf_obj* stream);
// The content of the annotation's /AP /N stream as stored.
std::string AppearanceText(IPDF_Annot* annot);
// The numbers of the array under key in the annotation's dictionary.
std::vector<double> NumbersOf(IPDF_Annot* annot, const char* key);

// The page rendered by the engine (content and annotations) at dpi, as R G B, with the
// render flags given (kRenderPrintPreview draws it for paper).
render_test::RgbImage RenderWithEngine(IPDF_Page* page, int dpi, uint32_t flags = kRenderClearType);
// The saved file's first page rendered by Poppler's pdftoppm at dpi.
render_test::RgbImage RenderWithPoppler(const std::filesystem::path& pdf, int dpi);
// The same with MuPDF's mutool, for types Poppler does not draw.
render_test::RgbImage RenderWithMutool(const std::filesystem::path& pdf, int dpi);

}  // namespace annot_test
