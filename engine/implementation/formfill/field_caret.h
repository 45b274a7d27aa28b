// Where the caret of a text widget stands: read from the appearance MuPDF laid the field's
// text out in (font, size, quadding, comb cells, wrapped lines), so that the caret sits where
// the characters are drawn.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

#include "implementation/formfill/form_widgets.h"

namespace pdsdk::forms {

// A caret line in page space: top and bottom point.
struct CaretLine {
    fz_point top{0, 0};
    fz_point bottom{0, 0};
};

// One caret line for every position 0..text.size() (UTF-16 units) of the text the widget's
// appearance shows; a position inside a surrogate pair repeats the one before it.
std::vector<CaretLine> CaretStops(const WidgetInfo& widget, const std::u16string& text);

// The position whose caret line lies nearest to a page-space point; never inside a
// surrogate pair.
size_t NearestStop(const std::vector<CaretLine>& stops, const std::u16string& text, fz_point point);

// The position on the line above (step -1) or below (step 1) nearest in x to the caret at
// position; position itself when there is no such line.
size_t StopOnOtherLine(const std::vector<CaretLine>& stops, const std::u16string& text, size_t position, int step);

}  // namespace pdsdk::forms
