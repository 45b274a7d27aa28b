// Line annotations: the end points of /L, the leader-line geometry, the appearance builder
// and the hit test.
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk::annot {

// P1 and P2 of /L (missing numbers read 0).
fz_point LineStart(pdf_obj* dict);
fz_point LineEnd(pdf_obj* dict);
// Writes one end of /L and keeps the other; nothing when /L is there but no array.
void SetLineStart(pdf_obj* dict, fz_point p);
void SetLineEnd(pdf_obj* dict, fz_point p);

// The drawn line S1-S2 and the outer ends E1, E2 of the leader lines.
struct LeaderGeometry {
    fz_point p1, p2, s1, s2, e1, e2;
};
LeaderGeometry ReadLeaderGeometry(pdf_obj* dict);

// The distance line's default leader: 36 points below, extended by 5.
constexpr double kRulerLeaderLength = -36;
constexpr double kRulerLeaderExtension = 5;

void BuildLineAppearance(pdf_document* doc, pdf_obj* dict);
// Near the line as drawn: P1-P2, S1-S2 and the leader lines P1-E1 and P2-E2.
bool HitTestLine(pdf_obj* dict, float x, float y);

}  // namespace pdsdk::annot
