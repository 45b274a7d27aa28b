// Text notes (sticky notes with an icon), links (an area with a border and a target) and
// popups (the window of a note, handled by the common properties).
#pragma once

#include "implementation/annotations/markup_annots.h"

class StickyNoteAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    // Where the icon is drawn: a stored /Rect too small for it (some producers give a point or
    // two, even inverted) gives way to the icon's square at its top-left corner.
    PageRect GetRect() override;
    // The two points span /Rect; the note is printed and keeps its size and direction.
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    int GetPoints(FloatPoint** points, int count) override;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};

// A link's points are quadrilaterals like a highlight's.
class LinkAnnot : public HighlightAnnot {
public:
    using HighlightAnnot::HighlightAnnot;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    void GenerateAppearance() override;
    void GetCorners(FloatPoint*, FloatPoint*) override {}
};

class PopupAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
};
