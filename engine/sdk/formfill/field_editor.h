// The text of the focused field while it is typed into: the text, the caret and the value
// the field had when it took the focus.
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

    // Each answers true when the text changed.
    bool Type(char16_t unit);
    bool Backspace();
    bool Delete();
    // Virtual keys Home, End, Left and Right; false for other keys.
    bool MoveCaret(int keyCode);
    // Puts the caret at a position of the text (clamped to its end).
    void PlaceCaret(size_t position) { caret_ = position < text_.size() ? position : text_.size(); }

private:
    bool Insert(std::u16string_view units);

    std::u16string text_;
    std::u16string original_;
    size_t caret_ = 0;
    int maxLength_ = 0;
    char16_t pendingHigh_ = 0;  // the first half of a surrogate pair typed in two steps
};

}  // namespace pdsdk::forms
