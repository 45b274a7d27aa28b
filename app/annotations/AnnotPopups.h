// AnnotPopups: the popups the handlers open over the page view, at most one of each at a
// time: the context bar beside an annotation, the property popup of an annotation's kind
// (colour, stroke or shape) and the pop-up note. A new one replaces the old; all close when
// their annotation leaves its page.
#pragma once

#include <QPointer>

#include "annotations/CVktEdt_NotePopup.h"
#include "annotations/popups/AnnotPopupWindow.h"
#include "annotations/popups/CVktEdt_AnnotContextPopup.h"
#include "pdsdk_types.h"

class AnnotWorkspace;
class IPDF_Annot;
class PageViewItem;

class AnnotPopups {
public:
    explicit AnnotPopups(AnnotWorkspace& workspace) : workspace_(workspace) {}
    ~AnnotPopups();
    AnnotPopups(const AnnotPopups&) = delete;
    AnnotPopups& operator=(const AnnotPopups&) = delete;

    // Opens the property popup of the annotation's kind beside it, near the client point;
    // null for kinds without one.
    AnnotPopupWindow* ShowProperties(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Opens the context bar (Copy, Delete, Add Comment, Property) beside the annotation.
    CVktEdt_AnnotContextPopup* ShowContext(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Opens the annotation's pop-up note at the client point (the middle of the view for
    // (0, 0)); the edited text of a note open before is written first.
    CVktEdt_NotePopup* OpenNote(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Hides the property popup and the context bar with the popup it opened.
    void HideProperties();
    // Closes what shows the annotation, which is leaving its page; its text is not written.
    void Forget(IPDF_Annot* annotation);

    AnnotPopupWindow* Properties() const;
    CVktEdt_AnnotContextPopup* Context() const;
    CVktEdt_NotePopup* Note() const;

private:
    AnnotWorkspace& workspace_;
    QPointer<AnnotPopupWindow> properties_;
    QPointer<CVktEdt_AnnotContextPopup> context_;
    QPointer<CVktEdt_NotePopup> note_;
};

// Whether annotations of the type have a property popup.
bool HasPropertyPopup(int type);
