#include "annotations/tools/TextLineRects.h"

#include <algorithm>

#include "IPDF_PageText.h"

namespace {

// How far, in page units, a run may begin left of the line's right edge and still belong to it.
constexpr float kBackStepAllowance = 2.0f;

bool StartsNewLine(const PageRect& line, const PageRect& run) {
    const float runHeight = run.top - run.bottom;
    return line.bottom > run.top + 0.5f * runHeight || run.left < line.right - kBackStepAllowance;
}

// Puts the line before the lines at or below it that end the list, so that lines met bottom
// first still come out top to bottom; text read top to bottom is simply appended.
void InsertByHeight(std::vector<PageRect>& lines, const PageRect& line) {
    auto at = lines.end();
    while (at != lines.begin() && std::prev(at)->bottom <= line.bottom)
        --at;
    lines.insert(at, line);
}

}  // namespace

std::vector<PageRect> MergeIntoLineRects(const std::vector<PageRect>& runs) {
    std::vector<PageRect> lines;
    if (runs.empty())
        return lines;
    PageRect line = runs.front();
    for (auto run = runs.begin() + 1; run != runs.end(); ++run) {
        if (StartsNewLine(line, *run)) {
            InsertByHeight(lines, line);
            line = *run;
            continue;
        }
        line.left = std::min(line.left, run->left);
        line.bottom = std::min(line.bottom, run->bottom);
        line.right = std::max(line.right, run->right);
        line.top = std::max(line.top, run->top);
    }
    InsertByHeight(lines, line);
    return lines;
}

std::vector<PageRect> CollectTextLineRects(IPDF_PageText* text, int first, int second) {
    std::vector<PageRect> runs;
    const int count = text ? text->CountRects(first, second) : 0;
    for (int i = 0; i < count; ++i) {
        PageRect r{};
        if (text->GetRect(i, &r))
            runs.push_back(r);
    }
    return MergeIntoLineRects(runs);
}
