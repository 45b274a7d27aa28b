// The appearances of text notes (an icon chosen by /Name in the note colour, normal and
// down) and of links (their border).
#pragma once

#include <mupdf/pdf.h>

#include <string>

#include "annotations/annot_properties.h"

namespace pdsdk::annot {

constexpr const char* kNoteStateName = "NorvaRes";
constexpr const char* kDefaultNoteIconName = "NoteName";
// The side of the square the note tool places; a note icon is never drawn smaller.
constexpr float kNoteIconSize = 20;

// The icon box [0 0 W H] of the note, with W and H swapped when /Rotate is 90 or 270.
Box NoteIconBox(pdf_obj* dict);
// The turn of the icon by /Rotate; identity when the NoRotate flag is set.
fz_matrix NoteIconMatrix(pdf_obj* dict);

// The content of one icon: colours, line width, opacity state and the path, filled and
// stroked.
std::string NoteIconContent(const std::string& iconName, int fill, int stroke, float opacity, const Box& box);

// Writes /AP /N and /AP /D of a Text annotation. A /Rect too small for the icon (either side
// below kNoteIconSize) first becomes the icon's square at its top-left corner.
void BuildNoteAppearance(pdf_document* doc, pdf_obj* dict);

// Writes /AP /N of a Link annotation: its border in the style of /BS.
void BuildLinkAppearance(pdf_document* doc, pdf_obj* dict);

}  // namespace pdsdk::annot
