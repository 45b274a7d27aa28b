// ViewHost: how tools, annotation handlers, content editing and form filling reach the
// page view without knowing its class. A page item hands it out (PageViewItem::GetViewHost).
//
// Points and rectangles are the view's client pixels (y down); rectangles are left, top,
// right, bottom with right and bottom outside.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class PdfView;
class IPDF_Annot;
class PageViewItem;
class QMenu;
class QRegion;
class QWidget;

// A place to show: a page, the left and top of the view in page space, and a zoom (0 keeps
// the current one).
struct ViewDestination {
    int pageIndex = 0;
    int flag = 0;
    float left = 0;
    float top = 0;
    float zoom = 0;
};

class ViewHost {
public:
    virtual void InvalidateView() = 0;
    virtual void InvalidateArea(int left, int top, int right, int bottom) = 0;
    // Null repaints the whole view.
    virtual void InvalidateRegion(const QRegion* region) = 0;
    // Scrolls the pages and answers how far they really moved.
    virtual IntPoint ScrollBy(int dx, int dy, int flag) = 0;
    // Scrolls so that what lies at (x2, y2) comes to (x1, y1), when the document does not fit
    // the view.
    virtual void ScrollToShow(int x1, int y1, int x2, int y2) = 0;
    // The item's index, binding the items on the way; -1 when it is not one of the view's.
    virtual int GetPageItemIndex(PageViewItem* item) = 0;
    virtual int GetPageCount() = 0;
    // Shows the menu at a client point (converted to the screen in place); answers the
    // command id of the chosen action's data, 0 when dismissed or for a null menu.
    virtual int TrackPopupMenu(QMenu* menu, IntPoint* point) = 0;
    virtual void ClientToScreen(IntPoint* point) = 0;
    virtual void ClientToScreenRect(IntRect* rect) = 0;
    virtual void ScreenToClient(IntPoint* point) = 0;
    virtual void ScreenToClientRect(IntRect* rect) = 0;
    // An empty text leaves the clipboard empty.
    virtual void CopyTextToClipboard(const char16_t* text) = 0;
    // The viewer drops its picture and renders again on the next paint.
    virtual void RefreshViewer() = 0;
    // All zero while the bar is not shown.
    virtual IntRect GetHScrollBarRect() = 0;
    virtual IntRect GetVScrollBarRect() = 0;
    virtual void GoToDestination(const ViewDestination& destination) = 0;
    // 0 without a viewer.
    virtual double GetZoom() = 0;
    virtual PdfView* GetView() = 0;
    // Draws newRect over the pages with a pen of that width and colour (0x00BBGGRR) and
    // repaints where the old and new rectangles lie.
    virtual void SetTrackRect(const IntRect* oldRect, const IntRect* newRect, int penWidth, uint32_t colorRef) = 0;
    virtual void SetFocus() = 0;
    virtual QWidget* GetActiveNotePopup() = 0;
    virtual void SetActiveNotePopup(QWidget* popup) = 0;

    // The panels of the document window the view sits in; nothing (or false) when the view
    // is not inside a document window.
    virtual void SetNavPanelExpanded(bool expand) = 0;
    // Shows the right panel with the page of a kind (made on the first request), or hides it.
    virtual void ShowRightPanel(bool show, int kind) = 0;
    // Whether the right panel is shown with the page of that kind.
    virtual bool IsRightPanelShowing(int kind) = 0;
    // Makes the window the drop-down of the view's tool-strip button with that command (null
    // takes it off); nothing when the strip has no such button.
    virtual void SetToolButtonPopup(int buttonId, QWidget* popup) = 0;
    // An annotation came onto the item's page, changed, or is about to leave it: the panels of
    // the document window that list annotations follow. The page is -1 for an item that is
    // not one of the view's.
    virtual void NotifyAnnotAdded(PageViewItem* item, IPDF_Annot* annotation) = 0;
    virtual void NotifyAnnotChanged(PageViewItem* item, IPDF_Annot* annotation) = 0;
    virtual void NotifyAnnotRemoved(PageViewItem* item, IPDF_Annot* annotation) = 0;
    // Translates, explains or summarizes (mode, an AiTextMode) the item's text selection, in
    // the translation pop-up or the right panel's translation page; nothing when the program
    // has no translation.
    virtual void TranslateSelection(PageViewItem* item, int mode) = 0;

protected:
    ~ViewHost() = default;
};
