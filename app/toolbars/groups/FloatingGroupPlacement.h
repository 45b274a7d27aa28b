// Where the floating tool groups go when the user has not dragged them: beside or below the
// page view's tab tool strip, clear of each other and of the other floating bars. Pure
// geometry in the page view's coordinates.
#pragma once

#include <QRect>
#include <QSize>

#include <span>
#include <vector>

// How far the groups keep from the view's edges, and the gap between neighbours.
inline constexpr int kGroupEdgeGap = 12;
inline constexpr int kGroupGap = 22;
// The obstacle list never holds more rectangles than this.
inline constexpr int kMaxGroupObstacles = 10;

// Between low and high, or low when the range is empty (a group larger than its bounds keeps
// to their left or top edge).
int KeepInside(int value, int low, int high);

// A candidate position: x is the group's left edge, or its right edge when right-anchored.
struct GroupCandidate {
    int x;
    bool rightAnchored;
};

// The rectangle of a w x h group: the candidates on the row centred on centreY (unless
// skipped), then on the row below (h + 22 further down), then the view's left edge on that
// row, each kept 12 pixels inside the bounds; the first that meets no obstacle, else the
// last one tried.
QRect PlaceGroupRect(QSize size, std::span<const GroupCandidate> candidates, int centreY, const QRect& bounds,
                     bool skipFirstRow, const std::vector<QRect>& obstacles);

// The room each side of the tab strip that the docked groups take in a layout case (0: all on
// the strip's line, 1: the file group below, 2: all below), from the docked groups' widths
// (0 for a group that is not docked).
int FloatingGroupsInset(int layoutCase, int fileWidth, int tabWidth, int zoomWidth);
