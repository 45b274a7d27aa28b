// SplitGrid: the lines that cut one page into tiles. Horizontal lines are fractions of the
// page height measured from the top, vertical lines fractions of its width from the left;
// each kind holds at most kMaximumLines, kept ascending.
#pragma once

#include <vector>

#include "pdsdk_types.h"

class SplitGrid {
public:
    static constexpr int kMaximumLines = 8;
    // A dragged line stays this far inside the page.
    static constexpr double kEdgeMargin = 0.02;

    // Evenly spaced lines: rows - 1 horizontal and columns - 1 vertical ones; a count outside
    // 2 .. kMaximumLines + 1 gives no line of that kind.
    static SplitGrid Even(int rows, int columns);

    const std::vector<double>& Horizontal() const { return horizontal_; }
    const std::vector<double>& Vertical() const { return vertical_; }
    int TileCount() const { return (Rows()) * (Columns()); }
    int Rows() const { return static_cast<int>(horizontal_.size()) + 1; }
    int Columns() const { return static_cast<int>(vertical_.size()) + 1; }

    // Adds a line at the middle, or in the middle of the widest gap when a line lies close to
    // the middle already; false when the kind is full.
    bool AddHorizontal() { return AddLine(horizontal_); }
    bool AddVertical() { return AddLine(vertical_); }
    void RemoveHorizontal(int index) { RemoveLine(horizontal_, index); }
    void RemoveVertical(int index) { RemoveLine(vertical_, index); }
    // Moves a line, kept within the edge margins; the order is restored afterwards, so the
    // answer is where the moved line now stands.
    int MoveHorizontal(int index, double fraction) { return MoveLine(horizontal_, index, fraction); }
    int MoveVertical(int index, double fraction) { return MoveLine(vertical_, index, fraction); }

    // The tiles of the visible box of a page in reading order: the top row from left to right,
    // then the next row down.
    std::vector<PageRect> Tiles(const PageRect& visibleBox) const;

private:
    static bool AddLine(std::vector<double>& lines);
    static void RemoveLine(std::vector<double>& lines, int index);
    static int MoveLine(std::vector<double>& lines, int index, double fraction);

    std::vector<double> horizontal_;
    std::vector<double> vertical_;
};
