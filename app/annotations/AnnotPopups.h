// AnnotPopups: the popups the handlers open over the page view, at most one of each at a
// time: the context bar beside an annotation, the property popup of an annotation's kind
// (colour, stroke or shape), the pop-up note and the hover tip. A new one replaces the old;
// all close when their annotation leaves its page.
#pragma once

#include <QPointer>

#include "annotations/NotePopup.h"
#include "annotations/popups/AnnotPopupWindow.h"
#include "annotations/popups/AnnotContextPopup.h"
#include "annotations/popups/MeasurePopup.h"
#include "annotations/popups/ShapeStyleBar.h"
#include "annotations/popups/TextBoxStyleBar.h"
#include "pdsdk_types.h"

class AnnotWorkspace;
class IPDF_Annot;
class PageViewItem;
class DocumentInterface;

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
    AnnotContextPopup* ShowContext(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Shows the style bar over a shape (square, circle, stamp, ink, line, polygon, polyline);
    // the context bar and the property popup close.
    ShapeStyleBar* ShowShapeBar(PageViewItem* item, IPDF_Annot* annotation);
    // Shows the style bar over a text box, typewriter text or callout.
    TextBoxStyleBar* ShowTextBar(PageViewItem* item, IPDF_Annot* annotation);
    // Opens the annotation's pop-up note at the client point (the middle of the view for
    // (0, 0)); the edited text of a note open before is written first.
    NotePopup* OpenNote(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Writes the edited text of the document's open note into its annotation.
    void ApplyNoteText(DocumentInterface* document);
    // Shows the hover tip of an annotation that has contents or a measurement, hanging under
    // the client point; a tip already showing it stays where it is. While the annotation's
    // note is open, no tip shows.
    void ShowHoverTip(PageViewItem* item, IPDF_Annot* annotation, IntPoint point);
    // Closes the hover tip; with an annotation only when the tip shows that one.
    void HideHoverTip(IPDF_Annot* annotation = nullptr);
    // Hides the property popup and the context bar with the popup it opened.
    void HideProperties();
    // Closes what shows the annotation, which is leaving its page; its text is not written.
    void Forget(IPDF_Annot* annotation);

    AnnotPopupWindow* Properties() const;
    AnnotContextPopup* Context() const;
    NotePopup* Note() const;
    MeasurePopup* HoverTip() const;
    ShapeStyleBar* ShapeBar() const { return shapeBar_; }
    TextBoxStyleBar* TextBar() const { return textBar_; }

private:
    AnnotWorkspace& workspace_;
    QPointer<AnnotPopupWindow> properties_;
    QPointer<AnnotContextPopup> context_;
    QPointer<NotePopup> note_;
    QPointer<MeasurePopup> hoverTip_;
    QPointer<ShapeStyleBar> shapeBar_;
    QPointer<TextBoxStyleBar> textBar_;
};

// Whether annotations of the type have a property popup.
bool HasPropertyPopup(int type);
// Whether annotations of the type are restyled by the shape style bar.
bool HasShapeStyleBar(int type);
