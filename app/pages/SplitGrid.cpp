/*
 * Keeps the cut lines of a page as fractions between 0 and 1 and turns them into tile rectangles
 * in page coordinates. Both directions share the same static helpers, which work on whichever list
 * they are given. Adding and moving sort the list again, and Tiles depends on that order because
 * it builds each tile from two neighbouring lines.
 */
#include "pages/SplitGrid.h"

#include <algorithm>
#include <cmath>

#include "pages/CropGeometry.h"

namespace {

constexpr double kMiddle = 0.5;
// A line closer than this to the middle sends a new line to the widest gap instead.
constexpr double kNearMiddle = 0.06;

// Four parts give 0.25, 0.5 and 0.75. Fewer than 2 or more than 9 parts give no lines, which
// leaves that direction uncut.
std::vector<double> EvenLines(int parts) {
    std::vector<double> lines;
    if (parts < 2 || parts > SplitGrid::kMaximumLines + 1)
        return lines;
    for (int k = 1; k < parts; ++k)
        lines.push_back(static_cast<double>(k) / parts);
    return lines;
}

}  // namespace

SplitGrid SplitGrid::Even(int rows, int columns) {
    SplitGrid grid;
    grid.horizontal_ = EvenLines(rows);
    grid.vertical_ = EvenLines(columns);
    return grid;
}

bool SplitGrid::AddLine(std::vector<double>& lines) {
    if (static_cast<int>(lines.size()) >= kMaximumLines)
        return false;
    // The gap search below measures from one line to the next and needs them ascending.
    std::sort(lines.begin(), lines.end());
    const bool middleTaken =
        std::any_of(lines.begin(), lines.end(), [](double line) { return std::abs(line - kMiddle) < kNearMiddle; });
    double placed = kMiddle;
    if (middleTaken) {
        double previous = 0.0;
        double widest = -1.0;
        // Runs one step past the last line, with 1.0 as the closing edge, so the gap at the far
        // side counts too. Equal gaps go to the first: a single line at 0.5 brings 0.25, and the
        // next call 0.75.
        for (size_t k = 0; k <= lines.size(); ++k) {
            const double next = k < lines.size() ? lines[k] : 1.0;
            if (next - previous > widest) {
                widest = next - previous;
                placed = (previous + next) / 2;
            }
            previous = next;
        }
    }
    lines.push_back(placed);
    std::sort(lines.begin(), lines.end());
    return true;
}

// An index outside the list is ignored, since erasing there would be undefined.
void SplitGrid::RemoveLine(std::vector<double>& lines, int index) {
    if (index >= 0 && index < static_cast<int>(lines.size()))
        lines.erase(lines.begin() + index);
}

int SplitGrid::MoveLine(std::vector<double>& lines, int index, double fraction) {
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return -1;
    const double moved = std::clamp(fraction, kEdgeMargin, 1.0 - kEdgeMargin);
    lines[static_cast<size_t>(index)] = moved;
    std::sort(lines.begin(), lines.end());
    // The search by exact value works because the very same double was stored. Moving index 0 of
    // 0.25, 0.5, 0.75 to 0.6 gives 0.5, 0.6, 0.75 and the answer 1.
    return static_cast<int>(std::find(lines.begin(), lines.end(), moved) - lines.begin());
}

std::vector<PageRect> SplitGrid::Tiles(const PageRect& visibleBox) const {
    const PageRect box = NormalisedBox(visibleBox);
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    // The page edges 0 and 1 enclose the lines, so n lines make n + 1 rows, and no lines at all
    // give one tile of the full box.
    std::vector<double> rows{0.0};
    rows.insert(rows.end(), horizontal_.begin(), horizontal_.end());
    rows.push_back(1.0);
    std::vector<double> columns{0.0};
    columns.insert(columns.end(), vertical_.begin(), vertical_.end());
    columns.push_back(1.0);
    std::vector<PageRect> tiles;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        for (size_t c = 0; c + 1 < columns.size(); ++c) {
            // Page y grows upwards while row fractions run down, so line r + 1 gives the bottom
            // edge. With a box from 0 to 800 and a line at 0.25, the first row spans 600 to 800.
            tiles.push_back({static_cast<float>(box.left + columns[c] * width),
                             static_cast<float>(box.top - rows[r + 1] * height),
                             static_cast<float>(box.left + columns[c + 1] * width),
                             static_cast<float>(box.top - rows[r] * height)});
        }
    }
    return tiles;
}
