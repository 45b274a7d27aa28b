// Ink annotations: the strokes of /InkList, their smoothed appearance, erasing, scaling,
// moving and hit testing.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "annotations/appearance_geometry.h"

namespace pdsdk::annot {

using Strokes = std::vector<Points>;

// The strokes of /InkList: entries that are no arrays or are empty are left out, numbers
// are taken in pairs (a lone last number is dropped).
Strokes ReadInkStrokes(pdf_obj* dict);
// /InkList becomes the strokes.
void WriteInkStrokes(pdf_obj* dict, const Strokes& strokes);

// Appends the smoothed path of one stroke ("m", then "c" and "v" curves, then "S") to
// content; a point where the stroke turns by more than 60 degrees stays a corner. With
// updateBox, box grows to hold every point. The path points are appended to path when it
// is given.
void BuildStrokeCurves(bool updateBox, fz_rect& box, const Points& stroke, std::string& content,
                       std::vector<StrokePathPoint>* path);

// Rebuilds /AP /N and /Rect from the strokes, width, colour and opacity.
void BuildInkAppearance(pdf_document* doc, pdf_obj* dict);
// Where the annotation lies: its stored /Rect, unless that does not hold its strokes (some
// writers store a wrong one), then the rectangle its rebuilt appearance will fill.
fz_rect InkRect(pdf_obj* dict);
// Adds one stroke to the existing normal appearance (or rebuilds it when there is none).
void AppendStrokeToAppearance(pdf_document* doc, pdf_obj* dict, const Points& stroke);

// Takes what lies inside the rectangle (two opposite corners) out of the strokes: a segment
// the rectangle covers in part is cut at its edges, and a stroke cut in the middle goes on as
// two. False (nothing changed) when no stroke passes through the rectangle.
bool EraseInkPoints(pdf_obj* dict, const fz_rect& corners);
// Whether a stroke passes through the rectangle, between its points or at one.
bool HasInkPointInRect(pdf_obj* dict, const fz_rect& corners);
// Maps the strokes from the annotation's rectangle onto target, corner onto corner.
bool ScaleInkToRect(pdf_obj* dict, const fz_rect& target);
void MoveInk(pdf_obj* dict, float dx, float dy);
bool HitTestInk(pdf_obj* dict, float x, float y);

}  // namespace pdsdk::annot
