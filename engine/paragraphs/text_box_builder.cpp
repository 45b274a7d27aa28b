// The paragraph of a text box, built from plain text.
#include <algorithm>

#include "paragraphs/para_block.h"

namespace {

// The text split at its line feeds; a line feed at the start of what is left stands for an
// empty line, and what follows the last line feed is the last segment (empty when the text
// ends with one).
std::vector<std::u16string> Segments(const std::u16string& text) {
    std::vector<std::u16string> segments;
    std::u16string rest = text;
    while (true) {
        const size_t at = rest.find(u'\n');
        if (at == std::u16string::npos) {
            segments.push_back(rest);
            break;
        }
        if (at == 0) {
            segments.emplace_back(u"\n");
            rest.erase(0, 1);
        } else {
            segments.push_back(rest.substr(0, at));
            rest.erase(0, at + 1);
        }
        if (rest.empty()) {
            segments.emplace_back();
            break;
        }
    }
    return segments;
}

// Gap between the lines of a text box.
constexpr float kLineGap = 4;

}  // namespace

std::unique_ptr<PageTextObject> ParaBlock::CreateBoxTextObject(const ContentObjects& holder, const std::u16string& text,
                                                               const std::shared_ptr<PdfFont>& font, float size,
                                                               uint32_t color) {
    return CreateTextObject(holder, text, font, size, color, 0);
}

void ParaBlock::BuildFromText(float size, const std::u16string& text, const std::shared_ptr<PdfFont>& font,
                              uint32_t color, ContentObjects& holder) {
    if (!font)
        return;
    const std::vector<std::u16string> segments = Segments(text);
    std::vector<std::unique_ptr<PageTextObject>> objects(segments.size());
    float widest = 0, tallest = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i] == u"\n")
            continue;
        objects[i] = CreateBoxTextObject(holder, segments[i], font, size, color);
        objects[i]->SetOrigin(0, 0);
        const fz_rect r = objects[i]->GetRect();
        widest = std::max(widest, r.x1 - r.x0);
        tallest = std::max(tallest, r.y1 - r.y0);
    }
    float y = 0;
    for (size_t i = segments.size(); i-- > 0;) {
        auto line = std::make_unique<ParaLine>();
        if (!objects[i]) {
            line->box = ParaQuad::FromEdges(0, y, widest, y + tallest);
            y += tallest + kLineGap;
        } else {
            const ContentObjects::Node node = holder.Append(std::move(objects[i]));
            (*node)->AsText()->SetOrigin(0, y);
            line->pieces.push_back(std::make_unique<ParaTextPiece>(&holder, node));
            const ParaQuad& box = line->Layout(true);
            y += box.Height() + kLineGap;
        }
        lines.push_front(std::move(line));
    }
    CalcBBox(true);
}
