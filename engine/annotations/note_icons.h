// The icons of text notes, by /Name: paths in a box that starts at (0, 0), written as PDF
// path operators.
#pragma once

#include <string>
#include <vector>

namespace pdsdk::annot {

// A path point: 1 move to, 2 line to, 3 one of the three points of a curve.
struct IconPoint {
    float x;
    float y;
    int kind;
};

// The path of the icon named name in a w x h box (unknown names draw the Note icon).
std::vector<IconPoint> NoteIconPath(const std::string& name, float w, float h);

// The path as operators in the shortest number form.
std::string WritePathArray(const std::vector<IconPoint>& points);

}  // namespace pdsdk::annot
