// One-page PDFs with text in any script of the basic plane: a Type0 font with Identity-H
// codes equal to the UTF-16 units, a ToUnicode map, and every glyph 1 em wide, so that
// character boxes are known exactly along the line.
#pragma once

#include <string>
#include <vector>

namespace pelcaro_test {

struct UnicodeLine {
    float x = 72;
    float y = 720;
    float size = 10;
    std::u16string text;
};

std::string UnicodeTextPdf(const std::vector<UnicodeLine>& lines, float width = 612, float height = 792);

}  // namespace pelcaro_test
