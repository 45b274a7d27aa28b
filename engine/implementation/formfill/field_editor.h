// The text of the focused field while it is typed into: the text, the caret, the selected
// range and the value the field had when it took the focus. Typing, Backspace and Delete
// replace a selection; moving the caret drops it.
#pragma once

#include <string>

namespace pdsdk::forms {

class FieldEditor {
public:
    // Starts editing a field whose value is text; the caret goes to the end.
    void Begin(std::u16string text, int maxLength);
    const std::u16string& Text() const { return text_; }
    const std::u16string& Original() const { return original_; }
    size_t Caret() const { return caret_; }
    // The selected range [start, end); empty when nothing is selected.
    size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    // Selects the whole text, the caret at its end.
    void SelectAll();

    // Each answers true when the text changed.
    bool Type(char16_t unit);
    bool Backspace();
    bool Delete();
    // Virtual keys Home, End, Left and Right; false for other keys.
    bool MoveCaret(int keyCode);
    // Puts the caret at a position of the text (clamped to its end).
    void PlaceCaret(size_t position) { anchor_ = caret_ = position < text_.size() ? position : text_.size(); }

private:
    bool Insert(std::u16string_view units);
    // Removes the selected range; false when nothing was selected.
    bool EraseSelection();

    std::u16string text_;
    std::u16string original_;
    size_t caret_ = 0;
    size_t anchor_ = 0;  // the other end of the selection; equal to the caret without one
    int maxLength_ = 0;
    char16_t pendingHigh_ = 0;  // the first half of a surrogate pair typed in two steps
};

}  // namespace pdsdk::forms
