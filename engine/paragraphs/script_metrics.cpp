/*
 * Works out the font size and baseline shift for raising or lowering a run, and the inverse for
 * bringing it back.
 */
#include "paragraphs/script_metrics.h"

void CalcScriptMetrics(const ParaTextPiece* base, const ParaTextPiece& p, int s, float& size, float& offset) {
    const ParaTextPiece& r = base ? *base : p;
    const float h = 0.5f * r.GetFontSize();
    switch (s) {
    case kScriptSuper:
        size = h;
        offset = h;
        return;
    case kScriptSub:
        size = h;
        // With a base of size 12, h is 6 and the offset -0.75; a superscript gets 6 and 6.
        offset = -(h / 10 + h / 10 * 0.25f);
        return;
    default: {
        const float t = p.GetFontSize();
        // Undoes the cases above from p's own size: 6 goes back to 12, with offset -6 or 0.75.
        if (p.script == kScriptSuper) {
            size = 2 * t;
            offset = -t;
        } else if (p.script == kScriptSub) {
            size = 2 * t;
            offset = t / 10 * 0.25f + t / 10;
        } else {
            // The offset is not written here, so the caller's value stands.
            size = r.GetFontSize();
        }
        return;
    }
    }
}
