// The normal appearance of the text-markup annotations and the caret: highlights filled
// with multiply blending, underlines, strike-outs, squiggly lines and the caret chevron,
// drawn from /QuadPoints (or the caret box) in the colour of /C.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

namespace pdsdk::annot {

// The graphics states of markup appearances.
constexpr const char* kMarkupStateName = "TransGs";
constexpr const char* kCaretStateName = "XTTrans";

// Builds /AP /N for an annotation of type code type (10 to 14). /Rect keeps covering the
// drawn marks: an underline's line lies 1 below its text, and a rebuild never moves /Rect
// further.
void BuildMarkupAppearance(pdf_document* doc, pdf_obj* dict, int type);

// The content drawn for quadrilateral index of numbers (eight numbers a quadrilateral).
std::string MarkupQuadContent(int type, const std::vector<double>& numbers, size_t index, int color);

}  // namespace pdsdk::annot
