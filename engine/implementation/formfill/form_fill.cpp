/*
 * Turns the caller's mouse, key and character events into changes of a document's form fields. An
 * event first resolves its page through Enter or PageOf, then finds the widget under the point or
 * the focused one, and acts on it. Text edits go to the shared editor first and then through Store
 * into the field, which reports the change and the area to repaint through the caller's callbacks.
 * The focus is a page pointer plus a kept widget object, looked up again for each event, and the
 * editor's text belongs to that widget only. A page's focus must be cleared before the page
 * closes.
 */
#include "implementation/formfill/form_fill.h"

#include <algorithm>
#include <cmath>

#include "IPDF_DIBitmap.h"
#include "implementation/document.h"
#include "implementation/formfill/date_fields.h"
#include "implementation/formfill/form_keys.h"
#include "implementation/formfill/form_values.h"
#include "implementation/page.h"
#include "core/text_encoding.h"

using pdsdk::forms::WidgetInfo;

namespace {

// Kinds run from 1 to 6; entry 0 of the seven-entry highlight arrays stays unused.
constexpr int kHighlightKinds = 6;

// A null buffer or a length of 0 or less is skipped, so callers may leave out an output they don't
// want.
void CopyWide(const std::u16string& text, char16_t* buffer, int length) {
    if (buffer && length > 0)
        pdsdk::CopyTerminated(text, buffer, static_cast<size_t>(length));
}

// Makes one unit of each byte without decoding, which suits ASCII such as a date format; field
// values go through Utf8ToUtf16 instead.
std::u16string Widen(const std::string& bytes) { return std::u16string(bytes.begin(), bytes.end()); }

}  // namespace

// The callback table is copied, but the document is held as a plain pointer and must outlive this
// object.
FormFillImpl::FormFillImpl(DocumentImpl* document, const PDSDK_FormFillInfo& info) : document_(document), info_(info) {}

PageImpl* FormFillImpl::PageOf(IPDF_Page* page) const {
    auto* impl = dynamic_cast<PageImpl*>(page);
    // A null page, a page of another document and a page without a MuPDF page behind it all end as
    // null here, so callers need a single test.
    return impl && impl->Document() == document_ && impl->MuPage() ? impl : nullptr;
}

WidgetInfo FormFillImpl::WidgetAt(PageImpl* page, double x, double y) const {
    if (!page)
        return WidgetInfo{};
    return pdsdk::forms::WidgetAt(page->MuPage(), fz_make_point(static_cast<float>(x), static_cast<float>(y)));
}

WidgetInfo FormFillImpl::FocusedOn(PageImpl* page) const {
    if (!page || !focusWidget_ || page != focusPage_)
        return WidgetInfo{};
    // Looks the widget up afresh instead of keeping its WidgetInfo, so the rectangle and flags are
    // those of the page as it is now.
    return pdsdk::forms::FindWidget(page->MuPage(), focusWidget_.get());
}

int FormFillImpl::CountFields() { return pdsdk::forms::CountTerminalFields(document_->Pdf()); }

PageImpl* FormFillImpl::Enter(IPDF_Page* page) {
    PageImpl* impl = PageOf(page);
    // A page that is refused leaves the previous current page in place.
    if (impl)
        currentPage_ = page;
    return impl;
}

void FormFillImpl::OnAfterLoadPage(IPDF_Page* page) { Enter(page); }

void FormFillImpl::OnBeforeClosePage(IPDF_Page* page) {
    // Only pointers are compared here. The focus has to go now, because later events would
    // otherwise compare against and look into a closed page.
    if (page && page == focusPage_)
        ClearFocus();
    if (page && page == currentPage_)
        currentPage_ = nullptr;
}

int FormFillImpl::GetFieldTypeAtPoint(IPDF_Page* page, double x, double y) {
    const WidgetInfo widget = WidgetAt(PageOf(page), x, y);
    return widget.annot ? widget.kind : -1;
}

int FormFillImpl::GetDateFormatAtPoint(IPDF_Page* page, double x, double y, char16_t* format, int formatLength,
                                       char16_t* value, int valueLength) {
    // Both outputs are emptied first, so they hold terminated strings on the early returns too.
    // The result is -1 without a widget, 0 for a widget that is not a writable plain text field
    // with a date script, and 1 when both are filled.
    CopyWide(u"", format, formatLength);
    CopyWide(u"", value, valueLength);
    const WidgetInfo widget = WidgetAt(PageOf(page), x, y);
    if (!widget.annot)
        return -1;
    if (!widget.IsPlainText() || widget.IsReadOnly())
        return 0;
    const std::string script = pdsdk::forms::DateScript(widget.obj);
    if (script.empty())
        return 0;
    CopyWide(Widen(pdsdk::forms::DateFormatOf(script)), format, formatLength);
    CopyWide(pdsdk::Utf8ToUtf16(pdsdk::forms::FieldValue(widget.obj)), value, valueLength);
    return 1;
}

int FormFillImpl::SetFieldTextAtPoint(IPDF_Page* page, double x, double y, const char16_t* text) {
    PageImpl* impl = PageOf(page);
    const WidgetInfo widget = WidgetAt(impl, x, y);
    if (!widget.annot)
        return 0;
    // Store reports the repaint area with the current page, so the page is set before it, and only
    // once a widget was hit.
    currentPage_ = page;
    Store(impl, widget, text ? std::u16string(text) : std::u16string());
    // If the field being edited was overwritten, the editor restarts from the value read back from
    // the field. That value also becomes the one Escape returns to.
    if (widget.obj == focusWidget_.get())
        editor_.Begin(pdsdk::Utf8ToUtf16(pdsdk::forms::FieldValue(widget.obj)), pdsdk::forms::MaxTextLength(widget));
    return 1;
}

int FormFillImpl::OnMouseMove(IPDF_Page* page, int, double x, double y) {
    PageImpl* impl = Enter(page);
    if (!impl)
        return 0;
    const WidgetInfo widget = WidgetAt(impl, x, y);
    if (!widget.annot) {
        SetCursor(kFormCursorArrow);
        return 0;
    }
    // The I-beam marks fields that can be typed into; a read-only text field gets the hand like
    // the other widgets.
    SetCursor(widget.TakesText() && !widget.IsReadOnly() ? kFormCursorIBeam : kFormCursorHand);
    return 1;
}

int FormFillImpl::OnLButtonDown(IPDF_Page* page, int, double x, double y) {
    PageImpl* impl = Enter(page);
    if (!impl)
        return 0;
    const fz_point at = fz_make_point(static_cast<float>(x), static_cast<float>(y));
    // The open list is asked first because it can lie over other widgets, which must not receive a
    // press meant for a row.
    if (PressOnDropDown(impl, at))
        return 1;
    const WidgetInfo widget = WidgetAt(impl, x, y);
    pressedWidget_.reset();
    if (!widget.annot) {
        KillFocus();
        return 0;
    }
    // Holds a reference until the button is released, so OnLButtonUp compares with an object that
    // still exists.
    pressedWidget_.reset(pdf_keep_obj(pdsdk::Ctx(), widget.obj));
    // A read-only widget consumes the press but takes no focus, and the widget that had the focus
    // loses it.
    if (widget.IsReadOnly()) {
        KillFocus();
        return 1;
    }
    Focus(impl, widget);
    if (widget.kind == kFormFieldListBox)
        ChooseListRow(impl, widget, at);
    if (widget.kind == kFormFieldComboBox)
        OpenDropDown(impl, widget, at);
    // Focus has already loaded this field's text into the editor, which the caret stops are
    // computed from. A press that opened the list leaves the caret alone.
    if (widget.TakesText() && !dropDownOpen_)
        editor_.PlaceCaret(pdsdk::forms::NearestStop(CaretStops(widget), editor_.Text(), at));
    return 1;
}

bool FormFillImpl::PressOnDropDown(PageImpl* page, fz_point point) {
    const WidgetInfo combo = FocusedOn(page);
    if (!dropDownOpen_ || !combo.annot)
        return false;
    // The list is worked out before anything is stored, so the row is matched to what was on
    // screen and the same box is repainted afterwards.
    const pdsdk::forms::DropDown list = pdsdk::forms::ComboDropDown(page->MuPage(), combo);
    CloseDropDown(combo);
    const int row = pdsdk::forms::RowAt(list.rows, point);
    if (row >= 0) {
        const std::vector<std::string> values = pdsdk::forms::ChoiceValues(combo);
        // Rows count from the first visible option: with first at 3, a press on row 2 chooses
        // option 5.
        const size_t option = static_cast<size_t>(list.first + row);
        if (option < values.size())
            Store(page, combo, pdsdk::Utf8ToUtf16(values[option]));
        if (combo.TakesText())
            editor_.Begin(pdsdk::Utf8ToUtf16(pdsdk::forms::FieldValue(combo.obj)), pdsdk::forms::MaxTextLength(combo));
        Invalidate(list.box);
        return true;
    }
    Invalidate(list.box);
    // A press on the field itself counts as handled, which keeps OnLButtonDown from opening the
    // list again at once. A press elsewhere closes the list and then acts as an ordinary press.
    return pdsdk::forms::Contains(combo.rect, point);
}

void FormFillImpl::ChooseListRow(PageImpl* page, const WidgetInfo& widget, fz_point point) {
    const int row = pdsdk::forms::RowAt(pdsdk::forms::ListBoxRows(widget), point);
    const std::vector<std::string> values = pdsdk::forms::ChoiceValues(widget);
    // A press on the row already chosen stores nothing, so the caller gets no change notice.
    if (row >= 0 && static_cast<size_t>(row) < values.size() && row != pdsdk::forms::ChosenOption(widget))
        Store(page, widget, pdsdk::Utf8ToUtf16(values[static_cast<size_t>(row)]));
}

void FormFillImpl::OpenDropDown(PageImpl* page, const WidgetInfo& widget, fz_point point) {
    // The arrow is a square as wide as the field is high: a field from x 100 to 200 that is 20
    // high opens from x 180 on.
    const float arrowSquare = widget.rect.y1 - widget.rect.y0;
    if (widget.TakesText() && point.x < widget.rect.x1 - arrowSquare)
        return;
    dropDownOpen_ = true;
    Invalidate(pdsdk::forms::ComboDropDown(page->MuPage(), widget).box);
}

void FormFillImpl::CloseDropDown(const WidgetInfo& widget) {
    dropDownOpen_ = false;
    Invalidate(widget.rect);
}

std::vector<fz_rect> FormFillImpl::SelectedTextRects(const WidgetInfo& widget) const {
    std::vector<fz_rect> parts;
    if (!widget.TakesText() || !editor_.HasSelection())
        return parts;
    const std::vector<pdsdk::forms::CaretLine> stops = CaretStops(widget);
    // Character i lies between stops i and i + 1, so the last stop only ever closes a piece.
    for (size_t i = editor_.SelectionStart(); i < editor_.SelectionEnd() && i + 1 < stops.size(); ++i) {
        const pdsdk::forms::CaretLine& from = stops[i];
        const pdsdk::forms::CaretLine& to = stops[i + 1];
        if (std::fabs(from.bottom.y - to.bottom.y) > 0.5f)
            continue;  // the step to the next line
        const fz_rect piece = fz_make_rect(std::min(from.bottom.x, to.bottom.x), std::min(from.bottom.y, from.top.y),
                                           std::max(from.bottom.x, to.bottom.x), std::max(from.bottom.y, from.top.y));
        // Neighbouring pieces on one line grow into one rectangle: selecting characters 2 to 4 of
        // a line gives one part rather than three. The half-unit tolerance absorbs rounding in the
        // positions.
        if (!parts.empty() && std::fabs(parts.back().y0 - piece.y0) < 0.5f &&
            std::fabs(parts.back().x1 - piece.x0) < 0.5f)
            parts.back().x1 = piece.x1;
        else
            parts.push_back(piece);
    }
    return parts;
}

int FormFillImpl::OnLButtonUp(IPDF_Page* page, int, double x, double y) {
    PageImpl* impl = Enter(page);
    if (!impl)
        return 0;
    const WidgetInfo widget = WidgetAt(impl, x, y);
    // A button toggles only if press and release hit the same widget, so dragging off it cancels
    // the click. The pressed widget is compared before it is reset.
    const bool sameWidget = widget.annot && widget.obj == pressedWidget_.get();
    pressedWidget_.reset();
    if (!widget.annot)
        return 0;
    const bool toggles = widget.kind == kFormFieldCheckBox || widget.kind == kFormFieldRadioButton;
    if (sameWidget && toggles && !widget.IsReadOnly() && pdsdk::forms::ToggleWidget(impl->MuPage(), widget))
        Changed(widget);
    return 1;
}

int FormFillImpl::OnKeyDown(IPDF_Page* page, int keyCode, int flags) {
    PageImpl* impl = Enter(page);
    if (!impl)
        return 0;
    const WidgetInfo widget = FocusedOn(impl);
    if (!widget.annot)
        return 0;
    // The order of these tests matters: Tab works for each kind of widget, and Enter closes an
    // open list before it can end the editing or add a line.
    if (keyCode == pdsdk::forms::kKeyTab)
        return Tab(impl, (flags & kFormEventShift) ? -1 : 1) ? 1 : 0;
    if (keyCode == pdsdk::forms::kKeyA && (flags & kFormEventControl) && widget.TakesText()) {
        editor_.SelectAll();
        Invalidate(widget.rect);
        return 1;
    }
    if (keyCode == pdsdk::forms::kKeyEnter && dropDownOpen_) {
        CloseDropDown(widget);
        return 1;
    }
    if (keyCode == pdsdk::forms::kKeyEscape) {
        // The original is the value at the last Begin, and each edit was already stored, so
        // undoing means storing it again. It has to happen before the focus is dropped.
        if (widget.TakesText() && editor_.Text() != editor_.Original())
            Store(impl, widget, editor_.Original());
        KillFocus();
        return 1;
    }
    const bool upOrDown = keyCode == pdsdk::forms::kKeyUp || keyCode == pdsdk::forms::kKeyDown;
    // Choice fields use Up and Down for their options, even an editable combo box; only multiline
    // text uses them to move the caret between lines.
    if ((widget.kind == kFormFieldComboBox || widget.kind == kFormFieldListBox) && upOrDown)
        return StepChoice(impl, widget, keyCode == pdsdk::forms::kKeyUp ? -1 : 1) ? 1 : 0;
    if (!widget.TakesText())
        return 0;
    if (upOrDown) {
        if (!(widget.fieldFlags & pdsdk::forms::kFieldMultiline))
            return 0;
        const int step = keyCode == pdsdk::forms::kKeyUp ? -1 : 1;
        editor_.PlaceCaret(pdsdk::forms::StopOnOtherLine(CaretStops(widget), editor_.Text(), editor_.Caret(), step));
        return 1;
    }
    if (keyCode == pdsdk::forms::kKeyEnter) {
        if (!(widget.fieldFlags & pdsdk::forms::kFieldMultiline)) {
            KillFocus();
            return 1;
        }
        // Type answers false when the length limit leaves no room; the key still counts as
        // handled.
        if (editor_.Type(u'\n'))
            Store(impl, widget, editor_.Text());
        return 1;
    }
    if (keyCode == pdsdk::forms::kKeyDelete) {
        if (editor_.Delete())
            Store(impl, widget, editor_.Text());
        return 1;
    }
    // Keys the editor doesn't know give 0, which tells the caller that the key was not used.
    return editor_.MoveCaret(keyCode) ? 1 : 0;
}

int FormFillImpl::OnKeyUp(IPDF_Page* page, int, int) {
    Enter(page);
    return 0;
}

int FormFillImpl::OnChar(IPDF_Page* page, int charCode, int) {
    PageImpl* impl = Enter(page);
    if (!impl)
        return 0;
    const WidgetInfo widget = FocusedOn(impl);
    if (!widget.annot || widget.IsReadOnly())
        return 0;
    const bool toggles = widget.kind == kFormFieldCheckBox || widget.kind == kFormFieldRadioButton;
    // Space works as a click for the focused check box or radio button.
    if (toggles && charCode == pdsdk::forms::kKeySpace) {
        if (pdsdk::forms::ToggleWidget(impl->MuPage(), widget))
            Changed(widget);
        return 1;
    }
    if (!widget.TakesText())
        return 0;
    bool changed = false;
    // Backspace is handled here as a character, while Delete is handled in OnKeyDown. A character
    // beyond U+FFFF comes as two calls: D83D changes nothing yet, then DE00 inserts the pair and
    // the text is stored once.
    if (charCode == pdsdk::forms::kKeyBackspace)
        changed = editor_.Backspace();
    else if (charCode >= 0x20 && charCode != 0x7F && charCode <= 0xFFFF)
        changed = editor_.Type(static_cast<char16_t>(charCode));
    else
        return 0;
    if (changed)
        Store(impl, widget, editor_.Text());
    return 1;
}

// Answers 1 only when there was a focus to give up.
int FormFillImpl::KillFocus() {
    if (!focusWidget_)
        return 0;
    ClearFocus();
    return 1;
}

int FormFillImpl::GetCaretLine(PDSDK_FormCaret* caret) {
    const WidgetInfo widget = FocusedOn(PageOf(focusPage_));
    if (!caret || !widget.annot || !widget.TakesText() || widget.IsReadOnly())
        return 0;
    const std::vector<pdsdk::forms::CaretLine> stops = CaretStops(widget);
    // The index is limited to the last stop, in case the caret lies beyond the stops the
    // appearance yields.
    const pdsdk::forms::CaretLine& line = stops[std::min(editor_.Caret(), stops.size() - 1)];
    *caret = PDSDK_FormCaret{line.top.x, line.top.y, line.bottom.x, line.bottom.y};
    return 1;
}

std::vector<pdsdk::forms::CaretLine> FormFillImpl::CaretStops(const WidgetInfo& widget) const {
    return pdsdk::forms::CaretStops(widget, editor_.Text());
}

void FormFillImpl::DrawPage(IPDF_Page* page, IPDF_DIBitmap* bitmap, int startX, int startY, int width, int height,
                            int rotation) {
    if (!bitmap || width <= 0 || height <= 0)
        return;
    PageImpl* impl = Enter(page);
    if (!impl)
        return;
    pdsdk::forms::FormDrawing drawing;
    drawing.page = impl->MuPage();
    drawing.pageToDevice = pdsdk::DisplayMatrix(impl->Geometry(), startX, startY, width, height, rotation);
    drawing.highlight = &highlight_;
    drawing.focused = page == focusPage_ ? focusWidget_.get() : nullptr;
    const WidgetInfo focused = FocusedOn(impl);
    drawing.selectedText = SelectedTextRects(focused);
    // Declared outside the block below because the drawing keeps a pointer to it until DrawForm
    // returns.
    pdsdk::forms::DropDown list;
    if (dropDownOpen_ && focused.annot) {
        list = pdsdk::forms::ComboDropDown(drawing.page, focused);
        drawing.dropDown = &list;
    }
    pdsdk::forms::DrawForm(drawing, pdsdk::forms::ListWidgets(drawing.page), bitmap);
}

void FormFillImpl::DrawPageOnDevice(IPDF_Page* page, IPDF_DIBitmap* bitmap, int rotation) {
    if (bitmap)
        DrawPage(page, bitmap, 0, 0, bitmap->GetWidth(), bitmap->GetHeight(), rotation);
}

void FormFillImpl::SetHighlightColor(int fieldKind, uint32_t color) {
    if (fieldKind < 0 || fieldKind > kHighlightKinds)
        return;
    // Kind 0 stands for all kinds, 1 to 6; kind 3 sets entry 3 alone. Setting a colour also
    // enables it, which brings a highlight back after RemoveHighlight, while the opacity is set
    // separately.
    const int first = fieldKind == 0 ? 1 : fieldKind;
    const int last = fieldKind == 0 ? kHighlightKinds : fieldKind;
    for (int kind = first; kind <= last; ++kind) {
        highlight_.colors[kind] = color;
        highlight_.enabled[kind] = true;
    }
}

void FormFillImpl::Focus(PageImpl* page, const WidgetInfo& widget) {
    // Pressing the focused widget again must not restart the editor, or the value Escape returns
    // to would be lost.
    if (page == focusPage_ && widget.obj == focusWidget_.get())
        return;
    ClearFocus();
    focusWidget_.reset(pdf_keep_obj(pdsdk::Ctx(), widget.obj));
    focusPage_ = page;
    editor_.Begin(pdsdk::Utf8ToUtf16(pdsdk::forms::FieldValue(widget.obj)), pdsdk::forms::MaxTextLength(widget));
    Invalidate(widget.rect);
}

void FormFillImpl::ClearFocus() {
    // The list belongs to the focused combo box, so it closes with the focus. The editor keeps its
    // old text, which the next Focus replaces.
    dropDownOpen_ = false;
    focusWidget_.reset();
    focusPage_ = nullptr;
}

bool FormFillImpl::Tab(PageImpl* page, int step) {
    const std::vector<WidgetInfo> order = pdsdk::forms::TabOrder(page->MuPage());
    if (order.empty())
        return false;
    const auto current =
        std::find_if(order.begin(), order.end(), [&](const WidgetInfo& w) { return w.obj == focusWidget_.get(); });
    const int count = static_cast<int>(order.size());
    // Without a current stop, a forward step starts at -1 and lands on the first; a backward step
    // starts at 0 and wraps to the last.
    const int position = current == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(current - order.begin());
    // Adding count keeps the index from going negative: from stop 0 of 3, a step of -1 gives -1,
    // then 2.
    const WidgetInfo& next = order[((position + step) % count + count) % count];
    Focus(page, next);
    return true;
}

bool FormFillImpl::StepChoice(PageImpl* page, const WidgetInfo& widget, int step) {
    const std::vector<std::string> values = pdsdk::forms::ChoiceValues(widget);
    if (values.empty())
        return false;
    const auto current = std::find(values.begin(), values.end(), pdsdk::forms::FieldValue(widget.obj));
    const int count = static_cast<int>(values.size());
    // With no matching value, Down starts before the first option and Up after the last: of 4
    // options they reach 0 and 3. Unlike Tab, the clamp stops at the ends instead of wrapping.
    int position = current == values.end() ? (step > 0 ? -1 : count) : static_cast<int>(current - values.begin());
    position = std::clamp(position + step, 0, count - 1);
    return Store(page, widget, pdsdk::Utf8ToUtf16(values[position]));
}

bool FormFillImpl::Store(PageImpl* page, const WidgetInfo& widget, const std::u16string& value) {
    // A value the field doesn't take causes neither a repaint nor a change notice.
    if (!pdsdk::forms::SetWidgetValue(page->MuPage(), widget, pdsdk::Utf16ToUtf8(value)))
        return false;
    Changed(widget);
    return true;
}

void FormFillImpl::Changed(const WidgetInfo& widget) {
    // The repaint area is reported before the change notice, and either callback may be null.
    Invalidate(widget.rect);
    if (info_.OnChange)
        info_.OnChange(info_.userData);
}

void FormFillImpl::Invalidate(const fz_rect& rect) {
    // y1 is passed before y0, so the upper edge comes first in page space, where y grows upwards.
    // The page is the current one, so entry points must set it before they get here.
    if (info_.Invalidate)
        info_.Invalidate(info_.userData, currentPage_, rect.x0, rect.y1, rect.x1, rect.y0);
}

void FormFillImpl::SetCursor(int kind) {
    if (info_.SetCursor)
        info_.SetCursor(info_.userData, kind);
}
