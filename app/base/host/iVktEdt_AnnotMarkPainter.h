// What an annotation handler may add to iVktEdt_AnnotHandler: marks of an annotation's own
// state drawn over it on every shown page, selected or not.
#pragma once

class IPDF_Annot;
class QPainter;

class iVktEdt_AnnotMarkPainter {
public:
    // pageItem is the PageViewItem the annotation lies on.
    virtual void DrawOnPage(void* pageItem, IPDF_Annot* annotation, QPainter* painter) = 0;

protected:
    ~iVktEdt_AnnotMarkPainter() = default;
};
