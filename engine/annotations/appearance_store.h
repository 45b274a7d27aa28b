// Storing appearance streams the engine built: the form XObject under /AP, and the
// resources the shape builders name in their content.
#pragma once

#include <mupdf/pdf.h>

#include <string>

#include "annotations/annot_properties.h"

namespace pdsdk::annot {

// The graphics state that carries an appearance's opacity, and the label font.
constexpr const char* kOpacityStateName = "VktPDF";
constexpr const char* kLabelFontName = "F1";

// Writes content as the appearance /AP /name (or /AP /name /state with a state) of the
// annotation: a form XObject with /BBox bbox and /Matrix matrix and uncompressed data. An
// existing stream is reused in place, keeping its other entries (such as /Resources).
// Answers the stream, null on failure.
pdf_obj* WriteAppearanceStream(pdf_document* doc, pdf_obj* dict, const char* name, const Box& bbox,
                               const fz_matrix& matrix, const std::string& content, const char* state = nullptr);

// The data of a stream becomes content, uncompressed and without filters.
void ReplaceStreamData(pdf_document* doc, pdf_obj* stream, const std::string& content);

// The /AP /N stream, null when there is none.
pdf_obj* NormalAppearance(pdf_obj* dict);

// Asks MuPDF to build the annotation's appearance again, into the document itself, at its
// next update. MuPDF 1.21 takes the request only in a document that holds a change: the
// annotation's /Subtype written again is that change. Plain MuPDF calls: it runs inside TryMu.
void RequestDocumentAppearance(fz_context* ctx, pdf_annot* annot);

// /Resources /ExtGState of the normal appearance becomes << /VktPDF << /Type /ExtGState
// /CA opacity /ca opacity /AIS false >> >>.
void AddOpacityExtGState(pdf_obj* dict, float opacity);
// /Resources /Font /F1 of the normal appearance: Helvetica in WinAnsiEncoding, unless an F1
// is there already.
void AddLabelFontResource(pdf_obj* dict);

}  // namespace pdsdk::annot
