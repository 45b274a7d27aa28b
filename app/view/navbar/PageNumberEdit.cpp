/*
 * Turns single keys into changes of a page number that is held as index_, not as text. OnKey
 * builds the digits an edit would leave and Apply decides whether they become the new page, so a
 * refused edit has nothing to undo. Number and Length are worked out from index_ and empty_ on
 * demand, which is why those two are stored before the caret is checked against the length.
 */
#include "view/navbar/PageNumberEdit.h"

#include <algorithm>

#include "view/InputCodes.h"

namespace {

constexpr uint32_t kVkDigit0 = 0x30;
constexpr uint32_t kVkDigit9 = 0x39;

}  // namespace

void PageNumberEdit::SetPage(int index, int count) {
    index_ = index;
    count_ = count;
    empty_ = false;
    // Length already speaks of the new number here: a caret at 3 in "120" comes back to 1 when the
    // page becomes 7. A caret of -1 stays, so no edit is opened.
    if (caret_ > Length())
        caret_ = Length();
    if (std::max(selectionStart_, selectionEnd_) > Length())
        ClearSelection();
}

QString PageNumberEdit::Number() const { return empty_ ? QString() : QString::number(index_ + 1); }

bool PageNumberEdit::HasSelection() const {
    return selectionStart_ >= 0 && selectionEnd_ >= 0 && selectionStart_ != selectionEnd_;
}

bool PageNumberEdit::SelectionStartsBeforeEnd() const { return HasSelection() && selectionEnd_ > 0; }

void PageNumberEdit::SetCaret(int position) { caret_ = position < 0 ? -1 : std::min(position, Length()); }

void PageNumberEdit::ClearSelection() {
    selectionStart_ = -1;
    selectionEnd_ = -1;
}

void PageNumberEdit::DragTo(int position) {
    // Only the first call of a drag fixes the start. From caret 1, DragTo(3) and then DragTo(0)
    // select 1 to 3 and then 1 to 0, so the end may lie before the start.
    if (selectionStart_ < 0)
        selectionStart_ = caret_;
    selectionEnd_ = position;
    caret_ = position;
}

PageNumberEdit::Outcome PageNumberEdit::OnKey(uint32_t key) {
    if (!IsEditing())
        return Outcome::kNone;
    const QString number = Number();
    const int low = std::min(selectionStart_, selectionEnd_);
    const int high = std::max(selectionStart_, selectionEnd_);
    if (key >= kVkDigit0 && key <= kVkDigit9) {
        const QChar digit(static_cast<char16_t>(u'0' + (key - kVkDigit0)));
        if (empty_)
            return Apply(QString(digit), 1);
        // low and high put a backward drag in order. In "125" with 1 to 3 selected, typing 7 gives
        // "17" and caret 2. With both ends equal nothing is removed and the digit goes in at low.
        if (selectionStart_ >= 0 && selectionEnd_ >= 0)
            return Apply(QString(number).replace(low, high - low, digit), low + 1);
        return Apply(QString(number).insert(caret_, digit), caret_ + 1);
    }
    switch (key) {
    case kVkLeft: caret_ = std::max(caret_ - 1, 0); return Outcome::kMoved;
    case kVkRight: caret_ = std::min(caret_ + 1, Length()); return Outcome::kMoved;
    case kVkBack:
        if (caret_ <= 0 || empty_)
            return Outcome::kNone;
        if (SelectionStartsBeforeEnd())
            return Apply(QString(number).remove(low, high - low), low);
        return Apply(QString(number).remove(caret_ - 1, 1), caret_ - 1);
    case kVkDelete:
        if (empty_)
            return Outcome::kNone;
        if (SelectionStartsBeforeEnd())
            return Apply(QString(number).remove(low, high - low), low);
        if (caret_ >= number.size())
            return Outcome::kNone;
        return Apply(QString(number).remove(caret_, 1), caret_);
    default: return Outcome::kNone;
    }
}

PageNumberEdit::Outcome PageNumberEdit::Apply(const QString& text, int caretAfter) {
    if (text.isEmpty()) {
        // index_ is left alone, so PageIndex still answers the last page while the box is empty.
        empty_ = true;
        caret_ = 0;
        ClearSelection();
        return Outcome::kEmptied;
    }
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    // Too many digits for a long long fail the conversion and are dropped like 0 or a page past
    // count_. With 50 pages, typing 9 after "12" gives 129, and the box keeps 12, its caret and
    // its selection. The upper bound also makes the cast to int fit.
    if (!ok || value < 1 || value > count_)
        return Outcome::kDropped;
    index_ = static_cast<int>(value - 1);
    empty_ = false;
    ClearSelection();
    // Leading zeros vanish from the number shown, so the caret may have to come back.
    caret_ = std::clamp(caretAfter, 0, Length());
    return Outcome::kAccepted;
}
