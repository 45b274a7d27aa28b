#include "annotations/AnnotPopups.h"

#include <QPlainTextEdit>

#include "IPDF_Annot.h"
#include "annotations/CVktEdt_AnnotPropertyPopup.h"
#include "annotations/CVktEdt_NotePopup.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewItem.h"
#include "view/iVktEdt_ViewHost.h"

namespace {

QWidget* ViewOf(PageViewItem* item) {
    iVktEdt_ViewHost* host = item ? item->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

}  // namespace

AnnotPopups::~AnnotPopups() {
    delete properties_.data();
    delete note_.data();
}

CVktEdt_AnnotPropertyPopup* AnnotPopups::ShowProperties(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    QWidget* view = ViewOf(item);
    if (!view || !annotation)
        return nullptr;
    HideProperties();
    properties_ = new CVktEdt_AnnotPropertyPopup(host_, item, annotation, view);
    properties_->ShowNear(point);
    return properties_;
}

CVktEdt_NotePopup* AnnotPopups::OpenNote(PageViewItem* item, IPDF_Annot* annotation, IntPoint point) {
    QWidget* view = ViewOf(item);
    if (!view || !annotation)
        return nullptr;
    if (note_)
        note_->close();
    note_ = new CVktEdt_NotePopup(item, annotation, view);
    note_->ShowAt(point);
    if (iVktEdt_ViewHost* host = item->GetViewHost())
        host->SetActiveNotePopup(note_);
    return note_;
}

CVktEdt_AnnotPropertyPopup* AnnotPopups::Properties() const { return properties_; }

CVktEdt_NotePopup* AnnotPopups::Note() const { return note_; }

void AnnotPopups::HideProperties() {
    if (properties_)
        properties_->close();
}

void AnnotPopups::Forget(IPDF_Annot* annotation) {
    if (properties_ && properties_->Shows(annotation))
        delete properties_.data();
    if (note_ && note_->Shows(annotation))
        delete note_.data();
}
