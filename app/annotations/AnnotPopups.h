// AnnotPopups: the property popup and the pop-up note the handlers open over the page view,
// at most one of each at a time. A new one replaces the old; both close when their
// annotation leaves its page.
#pragma once

#include <QPointer>

#include "pdsdk_types.h"

class CVktEdt_AnnotPropertyPopup;
class CVktEdt_NotePopup;
class IPDF_Annot;
class PageViewItem;
class iVktEdt_AppHost;

class AnnotPopups {
public:
    explicit AnnotPopups(iVktEdt_AppHost& host) : host_(host) {}
    ~AnnotPopups();
    AnnotPopups(const AnnotPopups&) = delete;
    AnnotPopups& operator=(const AnnotPopups&) = delete;

    // Opens the property popup of the annotation beside it, near the client point.
    CVktEdt_AnnotPropertyPopup* ShowProperties(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Opens the annotation's pop-up note at the client point (the middle of the view for
    // (0, 0)); the edited text of a note open before is written first.
    CVktEdt_NotePopup* OpenNote(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Closes the property popup.
    void HideProperties();
    // Closes what shows the annotation, which is leaving its page; its text is not written.
    void Forget(IPDF_Annot* annotation);

    CVktEdt_AnnotPropertyPopup* Properties() const;
    CVktEdt_NotePopup* Note() const;

private:
    iVktEdt_AppHost& host_;
    QPointer<CVktEdt_AnnotPropertyPopup> properties_;
    QPointer<CVktEdt_NotePopup> note_;
};
