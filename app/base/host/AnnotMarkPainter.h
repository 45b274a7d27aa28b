// What an annotation handler may add to AnnotHandlerInterface: marks of an annotation's own
// state drawn over it on every shown page, selected or not.
#pragma once

class IPDF_Annot;
class PageViewItem;
class QPainter;

class AnnotMarkPainter {
public:
    virtual void DrawOnPage(PageViewItem* pageItem, IPDF_Annot* annotation, QPainter* painter) = 0;

protected:
    ~AnnotMarkPainter() = default;
};
