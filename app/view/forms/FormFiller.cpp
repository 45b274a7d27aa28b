/*
 * Connects a page view with the engine's form fill environment, so that fields can be drawn,
 * clicked and typed into. The environment is created at first need, and pages are registered with
 * it as they are met. A press the engine takes makes its page the focus page, which then receives
 * keys, pointer moves and button releases until the focus is lost. Date fields open a
 * FormDatePicker instead, and its answer is written back by OnDatePicked. In the other direction
 * the engine calls the static OnForm functions, which find their object through the user data
 * pointer.
 */
#include "view/forms/FormFiller.h"

#include <QDateTime>

#include <algorithm>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_FormFill.h"
#include "IPDF_Viewer.h"
#include "pdsdk.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "view/forms/FormDatePicker.h"
#include "view/forms/FormLog.h"

namespace {

// Fields of these kinds are tinted: text, check box, radio button, combo box, list box.
constexpr int kHighlightedKinds[] = {kFormFieldText, kFormFieldCheckBox, kFormFieldRadioButton, kFormFieldComboBox,
                                     kFormFieldListBox};
constexpr uint32_t kHighlightColor = 0xF0D4B8;
constexpr uint8_t kHighlightAlpha = 150;
constexpr int kFormatLength = 64;
constexpr int kValueLength = 256;
// The one answer of GetDateFormatAtPoint that opens the calendar; with any other the press goes to
// the engine.
constexpr int kDateFieldAnswer = 1;
// Only the first paints are logged, so that the log stays short.
constexpr int kLoggedDrawPasses = 6;

// Cursor kinds the engine asks for.
enum FormCursorKind : int {
    kCursorSizeNeSw = 1,
    kCursorSizeNwSe = 2,
    kCursorIBeam = 3,
    kCursorSizeWe = 4,
    kCursorHand = 5,
};

std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

}  // namespace

int ToFormFlags(Qt::KeyboardModifiers modifiers) {
    int flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kFormEventShift;
    if (modifiers & Qt::ControlModifier)
        flags |= kFormEventControl;
    if (modifiers & Qt::AltModifier)
        flags |= kFormEventAlt;
    return flags;
}

FormFiller::FormFiller(PdfView& view, DocumentInterface* document) : view_(view), document_(document) {}

FormFiller::~FormFiller() {
    // The picker's callback holds this object, so a picker still open must not outlive it.
    delete picker_.data();
    if (formFill_)
        formFill_->Release();
}

IPDF_FormFill* FormFiller::GetFormFillEnvironment() {
    if (formFill_ || triedEnvironment_)
        return formFill_;
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    // Returned before triedEnvironment_ is set, so a call made while there is no engine document
    // does not use up the single attempt. A creation that fails is not repeated, and callers get
    // null from then on.
    if (!engine)
        return nullptr;
    triedEnvironment_ = true;
    PDSDK_FormFillInfo info{};
    info.version = 1;
    // Comes back as the self argument of the callbacks, which cast it to FormFiller.
    info.userData = this;
    info.Invalidate = &FormFiller::OnFormInvalidate;
    info.OnChange = &FormFiller::OnFormChange;
    info.SetCursor = &FormFiller::OnFormSetCursor;
    info.GetLocalTime = &FormFiller::OnFormGetLocalTime;
    formFill_ = PDSDK_NewFormFillEnvironment(engine, &info);
    if (formFill_) {
        for (const int kind : kHighlightedKinds)
            formFill_->SetHighlightColor(kind, kHighlightColor);
        formFill_->SetHighlightAlpha(kHighlightAlpha);
    }
    FormLog("[form] create env=%p doc=%p", static_cast<void*>(formFill_), static_cast<void*>(engine));
    return formFill_;
}

void FormFiller::OnPageLoaded(IPDF_Page* page) {
    if (!page || !GetFormFillEnvironment())
        return;
    // The fields are counted once, with the first page registered. Until then hasFormFields_ is
    // false, which makes OnHover and Cursor do nothing.
    if (!fieldsCounted_) {
        const int count = formFill_->CountFields();
        fieldsCounted_ = true;
        hasFormFields_ = count > 0;
        FormLog("[form] page loaded, fields=%d", count);
    }
    formFill_->OnAfterLoadPage(page);
    registered_.insert(page);
}

void FormFiller::OnPageClosing(IPDF_Page* page) {
    if (!page)
        return;
    // page is a copy of the pointer, so clearing the member does not disturb the steps below, even
    // when FocusItem passes focusPage_ itself.
    if (page == focusPage_) {
        focusPage_ = nullptr;
        focusIndex_ = -1;
    }
    // An open calendar stays open, but with datePage_ null a day picked later is dropped in
    // OnDatePicked.
    if (page == datePage_) {
        datePage_ = nullptr;
        dateIndex_ = -1;
    }
    // The engine only compares the pointer with the pages it knows; it never reaches the page.
    if (formFill_)
        formFill_->OnBeforeClosePage(page);
    registered_.erase(page);
}

// Registers a page the first time it is met. The page is returned even when no environment could
// be created, so callers have to check formFill_ or hasFormFields_ themselves.
IPDF_Page* FormFiller::RegisteredPage(PageViewItem* item) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (page && !registered_.contains(page))
        OnPageLoaded(page);
    return page;
}

// Not a plain getter: when the item at focusIndex_ no longer holds the page that took the focus,
// the focus is cleared here. Ask it before using focusPage_, as the event handlers do through
// HasFieldFocus.
PageViewItem* FormFiller::FocusItem() {
    if (!focusPage_)
        return nullptr;
    PageViewItem* item = view_.PeekPageItem(focusIndex_);
    if (item && item->HasPage() && item->GetPage() == focusPage_)
        return item;
    // The page was released or rebound since: its field has no focus any more.
    OnPageClosing(focusPage_);
    return nullptr;
}

// True also means that formFill_ is set, which is why the handlers use it without a check of their
// own afterwards.
bool FormFiller::HasFieldFocus() { return formFill_ && FocusItem(); }

void FormFiller::DropFocus() {
    if (formFill_)
        formFill_->KillFocus();
    // Cleared before ShowFieldCaret, which then finds no focused item and hides the caret.
    focusPage_ = nullptr;
    focusIndex_ = -1;
    ShowFieldCaret();
}

void FormFiller::ShowFieldCaret() {
    PageViewItem* item = HasFieldFocus() ? FocusItem() : nullptr;
    PDSDK_FormCaret caret{};
    if (item && formFill_->GetCaretLine(&caret)) {
        const auto point = [](double x, double y) { return FloatPoint{static_cast<float>(x), static_cast<float>(y)}; };
        view_.ShowCaret(item, point(caret.topX, caret.topY), point(caret.bottomX, caret.bottomY));
        showsCaret_ = true;
    } else if (showsCaret_) {
        // Reached only when the caret was put up here, so a view without a field caret is not told
        // to hide one at every call.
        view_.HideCaret();
        showsCaret_ = false;
    }
}

// Asks for the right to fill at each new press that would give a field the focus or open the
// calendar; the prompt alone is limited to once. After a refusal, later presses are turned away
// silently unless the right has been gained meanwhile.
bool FormFiller::MayFill() {
    if (!HasDocumentRight(document_, DocumentRight::FillForms)) {
        if (passwordAsked_ || !document_)
            return false;
        // Asked once: a refused field is not worth a prompt at every press.
        passwordAsked_ = true;
        if (document_->RequestPassword() == 0)
            return false;
    }
    // A signed document asks before its first field is filled.
    return document_->MayChange() != 0;
}

// True means the press is used up here, false leaves it to the caller's other handlers. The order
// counts: the page is registered first, because that sets hasFormFields_, and focus on another
// page is given up before the field is asked for its rights.
bool FormFiller::OnFormFieldClick(PageViewItem* item, QPoint point, int modifiers) {
    IPDF_Page* page = RegisteredPage(item);
    if (!page)
        return false;
    if (!hasFormFields_) {
        FormLog("[form] click ignored: hasFields=%d checked=%d", 0, fieldsCounted_ ? 1 : 0);
        return false;
    }
    if (!GetFormFillEnvironment())
        return false;
    const FloatPoint at = item->DeviceToPagePoint(IntPoint{point.x(), point.y()});
    const int type = formFill_->GetFieldTypeAtPoint(page, at.x, at.y);
    FormLog("[form] click client=%d,%d pdf=%.1f,%.1f fields=%d type=%d", point.x(), point.y(), at.x, at.y,
            hasFormFields_ ? 1 : 0, type);
    // A press on another page takes the keyboard from the field that has it.
    if (PageViewItem* focused = FocusItem(); focused && focused != item)
        DropFocus();
    // A signature field is signed or shown by the annotation handlers: the press goes on to
    // them, and the field that had the keyboard gives it up.
    if (type == kFormFieldSignature) {
        if (HasFieldFocus())
            DropFocus();
        return false;
    }
    // The page already has the focus, so MayFill was passed when it was gained and is not asked
    // again.
    if (FocusItem() == item) {
        // The engine is told where the pointer is before it gets the press there.
        formFill_->OnMouseMove(page, modifiers, at.x, at.y);
        const int taken = formFill_->OnLButtonDown(page, modifiers, at.x, at.y);
        // A press can end the focus without being taken, for example beside the field. The view is
        // then repainted and the caret hidden, but the press is still passed on by returning
        // false.
        const bool lost = !formFill_->HasFocus();
        if (lost) {
            focusPage_ = nullptr;
            focusIndex_ = -1;
        }
        if (taken || lost)
            view_.update();
        ShowFieldCaret();
        return taken != 0;
    }
    // The type is tested first, so that a press where there is no field does not bring up the
    // password prompt.
    if (type < 0 || !MayFill())
        return false;
    // Zero-filled, so both read as empty strings if the engine writes nothing into them.
    char16_t format[kFormatLength] = {};
    char16_t value[kValueLength] = {};
    const int dateInfo = formFill_->GetDateFormatAtPoint(page, at.x, at.y, format, kFormatLength, value, kValueLength);
    FormLog("[form] dateInfo=%d fmt=%s", dateInfo, Utf8(format).c_str());
    // The focus page is not set for a date field: the calendar takes the keys, and the day is
    // written by position.
    if (dateInfo == kDateFieldAnswer) {
        ShowDatePicker(item, point, format, value);
        return true;
    }
    formFill_->OnMouseMove(page, modifiers, at.x, at.y);
    const int taken = formFill_->OnLButtonDown(page, modifiers, at.x, at.y);
    FormLog("[form] OnLButtonDown ret=%d", taken);
    if (!taken)
        return false;
    // Index and page are set together, as FocusItem checks one against the other.
    focusIndex_ = view_.IndexOfPageItem(item);
    focusPage_ = page;
    // The view needs the keyboard itself for keys to reach OnKeyDown and OnChar.
    view_.setFocus(Qt::MouseFocusReason);
    view_.update();
    ShowFieldCaret();
    return true;
}

bool FormFiller::OnFocusedButtonUp(QPoint point, int modifiers) {
    // The release goes to the page with the focus wherever the pointer is, in that page's
    // coordinates, so a drag begun in a field can end outside it.
    PageViewItem* item = HasFieldFocus() ? FocusItem() : nullptr;
    if (!item)
        return false;
    const FloatPoint at = item->DeviceToPagePoint(IntPoint{point.x(), point.y()});
    formFill_->OnLButtonUp(focusPage_, modifiers, at.x, at.y);
    view_.update();
    return true;
}

bool FormFiller::OnFocusedMouseMove(QPoint point, int modifiers) {
    PageViewItem* item = HasFieldFocus() ? FocusItem() : nullptr;
    if (!item)
        return false;
    const FloatPoint at = item->DeviceToPagePoint(IntPoint{point.x(), point.y()});
    formFill_->OnMouseMove(focusPage_, modifiers, at.x, at.y);
    return true;
}

bool FormFiller::OnHover(QPoint point, int modifiers) {
    // With a focused field, pointer moves belong to OnFocusedMouseMove. The environment is not
    // created here: hovering alone does not start form filling.
    if (!hasFormFields_ || !formFill_ || focusPage_)
        return false;
    PageViewItem* item = view_.FindPageItemAtPoint(point.x(), point.y(), true);
    // RegisteredPage gives null for a null item, so the check below also covers a point outside
    // the pages.
    IPDF_Page* page = RegisteredPage(item);
    if (!page)
        return false;
    const FloatPoint at = item->DeviceToPagePoint(IntPoint{point.x(), point.y()});
    // The pointer over a signature field is the annotation handlers' to show.
    if (formFill_->GetFieldTypeAtPoint(page, at.x, at.y) == kFormFieldSignature)
        return false;
    return formFill_->OnMouseMove(page, modifiers, at.x, at.y) != 0;
}

bool FormFiller::OnKeyDown(uint32_t key, int modifiers) {
    if (!HasFieldFocus())
        return false;
    if (formFill_->OnKeyDown(focusPage_, static_cast<int>(key), modifiers)) {
        // A key the engine handled may have ended the focus, so the page is forgotten before the
        // caret is updated.
        if (!formFill_->HasFocus()) {
            focusPage_ = nullptr;
            focusIndex_ = -1;
        }
        view_.update();
        ShowFieldCaret();
        return true;
    }
    // Escape is offered to the engine first and drops the focus only if it was not used there.
    // Other unused keys go back to the caller, as does the next Escape, since no field has the
    // focus then.
    if (key != kVkEscape)
        return false;
    DropFocus();
    view_.update();
    return true;
}

bool FormFiller::OnKeyUp(uint32_t key, int modifiers) {
    if (!HasFieldFocus() || !formFill_->OnKeyUp(focusPage_, static_cast<int>(key), modifiers))
        return false;
    view_.update();
    return true;
}

bool FormFiller::OnChar(char16_t character, int modifiers) {
    if (!HasFieldFocus() || !formFill_->OnChar(focusPage_, character, modifiers))
        return false;
    view_.update();
    // The typed character moves the insertion point, so the caret is fetched from the engine
    // again.
    ShowFieldCaret();
    return true;
}

// No value means that the form has no say in the cursor. Otherwise it follows the kind the engine
// last reported through OnFormSetCursor, with the arrow for kinds not listed.
std::optional<Qt::CursorShape> FormFiller::Cursor() const {
    if (!hasFormFields_)
        return std::nullopt;
    switch (formCursor_) {
    case kCursorSizeNeSw: return Qt::SizeBDiagCursor;
    case kCursorSizeNwSe: return Qt::SizeFDiagCursor;
    case kCursorIBeam: return Qt::IBeamCursor;
    case kCursorSizeWe: return Qt::SizeHorCursor;
    case kCursorHand: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

EngineHandle<IPDF_DIBitmap> FormFiller::DrawFields(IPDF_DIBitmap* viewBitmap) {
    IPDF_Viewer* viewer = view_.Viewer();
    if (!viewBitmap || !viewer || !GetFormFillEnvironment())
        return nullptr;
    // Registering the visible pages counts the fields the first time.
    std::vector<std::pair<int, IPDF_Page*>> pages;
    for (const uint32_t index : view_.VisiblePages()) {
        if (IPDF_Page* page = RegisteredPage(view_.GetPageItem(static_cast<int>(index))))
            pages.emplace_back(static_cast<int>(index), page);
    }
    // Checked after the loop, because registering the first page is what counts the fields. Null
    // tells the caller that there is nothing to draw over its bitmap.
    if (!hasFormFields_ || pages.empty())
        return nullptr;
    // The fields go onto a copy, so viewBitmap stays free of them and the translucent tint does
    // not build up from one paint to the next.
    EngineHandle<IPDF_DIBitmap> shown(viewBitmap->Clone());
    if (!shown)
        return nullptr;
    if (drawPasses_ < kLoggedDrawPasses)
        FormLog("[form] DrawFields pass %d", ++drawPasses_);
    for (const auto& [index, page] : pages) {
        const IntRect rect = viewer->GetPageViewRect(index, 0);
        formFill_->DrawPage(page, shown.get(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                            view_.Rotation());
    }
    return shown;
}

void FormFiller::ShowDatePicker(PageViewItem* item, QPoint point, const std::u16string& format,
                                const std::u16string& value) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!page)
        return;
    const FloatPoint at = item->DeviceToPagePoint(IntPoint{point.x(), point.y()});
    dateIndex_ = view_.IndexOfPageItem(item);
    datePage_ = page;
    // Kept in page coordinates, so that the answer still finds the field if the view was scrolled
    // or zoomed meanwhile.
    dateX_ = at.x;
    dateY_ = at.y;
    // The same format reads the old value and later writes the new one, so the default must be
    // settled here for both.
    dateFormat_ = format.empty() ? std::u16string(kDefaultDateFormat) : format;
    const QDate today = QDate::currentDate();
    const FieldDate initial = ParseFieldDate(value, dateFormat_, FieldDate{today.year(), today.month(), today.day()});
    FormLog("[form] show picker");
    // An earlier picker would report into the page, point and format just replaced, so it goes
    // before the new one is made.
    delete picker_.data();
    picker_ = new FormDatePicker(
        initial, [this](const FieldDate& date) { OnDatePicked(date); }, &view_);
    picker_->Popup(view_.mapToGlobal(point));
}

void FormFiller::OnDatePicked(const FieldDate& date) {
    PageViewItem* item = view_.PeekPageItem(dateIndex_);
    // The page may have been released or rebound while the calendar was open. It is compared by
    // pointer before anything is written to it.
    const bool pageAlive = item && item->HasPage() && item->GetPage() == datePage_;
    if (!formFill_ || !datePage_ || !pageAlive) {
        datePage_ = nullptr;
        return;
    }
    std::u16string text = FormatFieldDate(date, dateFormat_);
    // At most 255 characters, so that the text with its closing zero fits the 256 that a value is
    // read back with.
    text.resize(std::min<size_t>(text.size(), kValueLength - 1));
    formFill_->SetFieldTextAtPoint(datePage_, dateX_, dateY_, text.c_str());
    // The place is used for one answer only.
    datePage_ = nullptr;
    view_.update();
    ShowFieldCaret();
}

void FormFiller::OnFormInvalidate(void* self, IPDF_Page*, double, double, double, double) {
    // The rectangle the engine names is ignored and the whole view repainted.
    static_cast<FormFiller*>(self)->view_.update();
}

// The refresh comes before the update, so that the repaint shows pages rendered with the new field
// content.
void FormFiller::OnFormChange(void* self) {
    auto* filler = static_cast<FormFiller*>(self);
    FormLog("[form] OnChange");
    if (filler->document_)
        filler->document_->SetModified(1);
    // The pages were rendered with the old appearance of the field.
    filler->view_.RefreshViewer();
    filler->view_.update();
}

void FormFiller::OnFormSetCursor(void* self, int kind) { static_cast<FormFiller*>(self)->formCursor_ = kind; }

PDSDK_SystemTime FormFiller::OnFormGetLocalTime(void*) {
    const QDateTime now = QDateTime::currentDateTime();
    const auto part = [](int value) { return static_cast<uint16_t>(value); };
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves Saturday
    // at 6. The weekday stands between month and day in this structure.
    return PDSDK_SystemTime{part(now.date().year()),   part(now.date().month()), part(now.date().dayOfWeek() % 7),
                            part(now.date().day()),    part(now.time().hour()),  part(now.time().minute()),
                            part(now.time().second()), part(now.time().msec())};
}
