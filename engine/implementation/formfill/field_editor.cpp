/*
 * Edits the text of one field in memory, counted in UTF-16 units, with no knowledge of pages or
 * widgets. Begin sets the state the other methods share: the text, the length limit, and a caret
 * and an anchor that enclose the selection. Typed units go through Type, which joins surrogate
 * halves, to Insert, which checks the limit before it touches the text.
 */
#include "implementation/formfill/field_editor.h"

#include "core/text_encoding.h"
#include "implementation/formfill/form_keys.h"

namespace pdsdk::forms {
namespace {

// The units of the character just before or just after the caret (two for a surrogate pair).
size_t WidthBefore(const std::u16string& text, size_t caret) {
    // For "a" followed by U+1F600 the text has three units; a caret at 3 finds D83D DE00 behind it
    // and gets 2, so a step or an erase takes the whole pair.
    return caret >= 2 && IsLowSurrogate(text[caret - 1]) && IsHighSurrogate(text[caret - 2]) ? 2 : 1;
}

size_t WidthAfter(const std::u16string& text, size_t caret) {
    return caret + 1 < text.size() && IsHighSurrogate(text[caret]) && IsLowSurrogate(text[caret + 1]) ? 2 : 1;
}

}  // namespace

void FieldEditor::Begin(std::u16string text, int maxLength) {
    original_ = text;
    text_ = std::move(text);
    anchor_ = caret_ = text_.size();
    maxLength_ = maxLength;
    pendingHigh_ = 0;
}

void FieldEditor::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

bool FieldEditor::EraseSelection() {
    if (!HasSelection())
        return false;
    const size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    anchor_ = caret_ = start;
    return true;
}

bool FieldEditor::Type(char16_t unit) {
    if (IsHighSurrogate(unit)) {
        pendingHigh_ = unit;
        return false;
    }
    if (IsLowSurrogate(unit)) {
        // The pair is copied before the pending half is cleared; a low half with nothing pending
        // is dropped.
        const char16_t pair[2] = {pendingHigh_, unit};
        const bool paired = pendingHigh_ != 0;
        pendingHigh_ = 0;
        return paired && Insert(std::u16string_view(pair, 2));
    }
    pendingHigh_ = 0;
    return Insert(std::u16string_view(&unit, 1));
}

bool FieldEditor::Insert(std::u16string_view units) {
    // Counts what remains once the selection is replaced: 5 units with 2 selected keep 3, so a
    // limit of 5 still admits a surrogate pair. A limit of 0 or less means no limit.
    const size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
    if (maxLength_ > 0 && kept + units.size() > static_cast<size_t>(maxLength_))
        return false;
    EraseSelection();
    text_.insert(caret_, units);
    caret_ += units.size();
    anchor_ = caret_;
    return true;
}

bool FieldEditor::Backspace() {
    if (EraseSelection())
        return true;
    if (caret_ == 0)
        return false;
    const size_t width = WidthBefore(text_, caret_);
    caret_ -= width;
    text_.erase(caret_, width);
    anchor_ = caret_;
    return true;
}

bool FieldEditor::Delete() {
    if (EraseSelection())
        return true;
    if (caret_ >= text_.size())
        return false;
    // Without a selection the anchor equals the caret, and erasing behind both leaves them valid.
    text_.erase(caret_, WidthAfter(text_, caret_));
    return true;
}

bool FieldEditor::MoveCaret(int keyCode) {
    // Left and Right first go to their end of a selection.
    if (HasSelection() && (keyCode == kKeyLeft || keyCode == kKeyRight)) {
        anchor_ = caret_ = keyCode == kKeyLeft ? SelectionStart() : SelectionEnd();
        return true;
    }
    switch (keyCode) {
    case kKeyHome: caret_ = 0; break;
    case kKeyEnd: caret_ = text_.size(); break;
    case kKeyLeft:
        if (caret_ > 0)
            caret_ -= WidthBefore(text_, caret_);
        break;
    case kKeyRight:
        if (caret_ < text_.size())
            caret_ += WidthAfter(text_, caret_);
        break;
    default: return false;
    }
    anchor_ = caret_;
    return true;
}

}  // namespace pdsdk::forms
