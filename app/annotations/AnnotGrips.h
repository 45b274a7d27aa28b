// Grip codes of the annotation handlers, and the cursor each one shows.
#pragma once

#include <Qt>

enum AnnotGripCode : int {
    kGripNone = 0,
    kGripBody = 1,
    kGripTopLeft = 2,
    kGripLeft = 3,
    kGripBottomLeft = 4,
    kGripBottom = 5,
    kGripBottomRight = 6,
    kGripRight = 7,
    kGripTopRight = 8,
    kGripTop = 9,
    kGripCallout = 1001,
};

// Line and polygon handlers number their points from this code: point i is grip 2 + i.
constexpr int kGripFirstPoint = 2;

// The cursor over a grip of a box; point grips show the move cursor.
Qt::CursorShape CursorForBoxGrip(int grip);
