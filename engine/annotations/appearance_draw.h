// Drawing the appearance stream of one annotation: the visibility flags and optional
// content decide whether it shows, and the stream's /Matrix, /BBox and /Group apply.
#pragma once

#include <mupdf/pdf.h>

#include "annotations/annot_properties.h"

namespace pdsdk::annot {

// Appearance modes: normal /N, rollover /R, down /D.
enum AppearanceMode { kAppearanceNormal = 0, kAppearanceRollover = 1, kAppearanceDown = 2 };

enum class DrawUsage { View, Print };

// Annotation flags of /F that decide drawing.
constexpr int kFlagInvisible = 1;
constexpr int kFlagHidden = 2;
constexpr int kFlagPrint = 4;
constexpr int kFlagNoZoom = 8;
constexpr int kFlagNoRotate = 16;
constexpr int kFlagNoView = 32;

// Whether the annotation shows for the usage: not Hidden, not NoView on the screen, Print
// when printing, and its optional content on.
bool IsShown(pdf_document* doc, pdf_obj* dict, DrawUsage usage);

// The appearance stream of the mode (/N when the mode has none), picking /AS among
// appearance states; without one, that of the copy made for display (display_appearance.h);
// null when there is none.
pdf_obj* AppearanceStream(pdf_obj* dict, int mode);

// The matrix that maps the appearance's /BBox, transformed by its /Matrix, onto /Rect (or
// onto rect, the place the appearance was made for).
fz_matrix AppearanceToRect(pdf_obj* dict, pdf_obj* stream);
fz_matrix AppearanceToRect(const Box& rect, pdf_obj* stream);

// Draws the appearance under ctm (page space to device space). False when the annotation
// has no appearance of that mode or MuPDF failed; nothing is drawn for hidden annotations.
bool DrawAppearance(pdf_document* doc, pdf_obj* pageDict, pdf_obj* dict, int mode, fz_device* device,
                    const fz_matrix& ctm, DrawUsage usage);

}  // namespace pdsdk::annot
