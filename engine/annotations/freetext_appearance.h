// The pieces of a text box's appearance stream: the filled and bordered box, the callout
// line with its open arrow head, the marked text block and the opacity wrapper, and the
// placing of a callout's knee and end on the side of the box that faces its start point.
#pragma once

#include <mupdf/fitz.h>

#include <optional>
#include <string>

#include "annotations/annot_properties.h"

namespace pdsdk::annot {

// The graphics state that carries a text box's opacity.
constexpr const char* kFreeTextOpacityState = "FtOpacity";
// Distance of a callout's knee from the box, and the length of its arrow head's wings.
constexpr float kCalloutKneeDistance = 10;
constexpr float kCalloutArrowLength = 8;

// The three points of a callout line: where the arrow points, the knee, and the end on the
// box.
struct CalloutLine {
    fz_point start;
    fz_point knee;
    fz_point end;
};

// The box (the inner rectangle shrunk by the border width w), filled when a fill colour is
// given and bordered in the frame colour; a box too small for its border is filled in the
// frame colour.
std::string FreeTextBoxContent(const Box& box, int borderWidth, int frameColor, std::optional<int> fillColor);
// The callout line and its arrow head at the start point, in the frame colour.
std::string CalloutLineContent(const CalloutLine& line, int borderWidth, int frameColor);
// A line from the nearest side of the box to point, with the arrow head at point.
std::string CalloutPointContent(const Box& box, fz_point point, int borderWidth, int frameColor);
// The text content as a marked block of its own.
std::string MarkedTextContent(const std::string& text);
// The whole content under the opacity state when opacity is below 0.999.
std::string WithOpacity(const std::string& content, float opacity);

// The knee and end of a callout starting at start, on the side of the inner rectangle
// (normalised) facing it; knee 10 units off the side, end on it, both at the side's middle.
CalloutLine PlaceCallout(fz_point start, const Box& inner, int borderWidth);

}  // namespace pdsdk::annot
