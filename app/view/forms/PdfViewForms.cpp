// PdfView: the form-field steps of its input order. A press with the Hand tool (or
// none) goes to the field under it first; while a field has the keyboard, its keys,
// characters, moves and releases go to it before anything else.
#include <QGuiApplication>
#include <QKeyEvent>

#include "base/host/ToolInterface.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/forms/FormFiller.h"

namespace {

constexpr char kHandTool[] = "Hand";

int FormFlagsOfMouse(uint32_t flags) {
    Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    if (flags & kMkShift)
        modifiers |= Qt::ShiftModifier;
    if (flags & kMkControl)
        modifiers |= Qt::ControlModifier;
    return ToFormFlags(modifiers);
}

}  // namespace

void FormFillerDeleter::operator()(FormFiller* filler) const { delete filler; }

FormFiller& PdfView::Forms() {
    if (!forms_)
        forms_.reset(new FormFiller(*this, document_));
    return *forms_;
}

bool PdfView::OfferPressToForms(PageViewItem* item, QPoint point, uint32_t flags) {
    if (CurrentTool() && !IsCurrentTool(kHandTool))
        return false;
    return Forms().OnFormFieldClick(item, point, FormFlagsOfMouse(flags));
}

bool PdfView::OfferMoveToForms(QPoint point, Qt::KeyboardModifiers modifiers) {
    FormFiller& forms = Forms();
    const int flags = ToFormFlags(modifiers);
    bool taken = forms.OnFocusedMouseMove(point, flags);
    if (!taken && (!CurrentTool() || IsCurrentTool(kHandTool)))
        taken = forms.OnHover(point, flags);
    if (taken) {
        if (const std::optional<Qt::CursorShape> shape = forms.Cursor())
            setCursor(*shape);
    }
    return taken;
}

bool PdfView::OfferKeyToForms(QKeyEvent* event) {
    FormFiller& forms = Forms();
    if (!forms.HasFieldFocus())
        return false;
    const int flags = ToFormFlags(event->modifiers());
    const uint32_t key = ToVirtualKey(event->key(), event->modifiers());
    if (key != 0 && forms.OnKeyDown(key, flags))
        return true;
    bool taken = false;
    for (const QChar character : event->text())
        taken = forms.OnChar(character.unicode(), flags) || taken;
    return taken;
}

bool PdfView::focusNextPrevChild(bool next) {
    if (forms_ && forms_->HasFieldFocus())
        return false;
    return QWidget::focusNextPrevChild(next);
}
