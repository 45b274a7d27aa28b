// Annotation type codes and tool sub-kinds, read from an annotation dictionary.
#pragma once

#include <mupdf/pdf.h>

#include <string>

namespace pdsdk::annot {

constexpr int kTypeCount = 32;
constexpr int kArrowTypeCode = 4;
constexpr int kKitSquareTypeCode = 29;

// The /Subtype name of a type code, "" for the codes without one; null outside 0..31.
const char* SubtypeNameOf(int code);

// The type code of the dictionary: 4 for Arrow, 29 for a square of AnnotationKit, else the
// index of its /Subtype in the table (a missing /Subtype matches the first empty name, 25),
// 0 when nothing matches.
int TypeCodeOf(pdf_obj* dict);

// A Square that carries AnnotationKit extras: an "AAPL:AKExtras" entry. An image in its
// appearance alone does not make one.
bool IsKitSquare(pdf_obj* dict);

// The web address of a URI action in /A, "" without one.
std::string UriOf(pdf_obj* dict);
// The file of a Launch action in /A as UTF-8, "" without one.
std::string LaunchFileOf(pdf_obj* dict);

// Whether the engine builds the appearance of this annotation itself (lines, shapes, notes,
// text marks, carets and ink); without one in the file, the engine's builder makes one for
// display. Only other annotations may be drawn by MuPDF's own appearance synthesis.
bool EngineBuildsAppearance(pdf_obj* dict);

int SubKindOf(pdf_obj* dict);
// Writes the mark of kinds 5 and 6; kind 7 is a subject the caller writes.
void MarkSubKind(pdf_obj* dict, int kind);

}  // namespace pdsdk::annot
