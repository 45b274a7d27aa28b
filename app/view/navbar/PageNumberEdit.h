// PageNumberEdit: the page number typed into the page box of the page-navigation bar. Only
// the number ("%d" of the page index + 1) is edited, never the " / count" after it. An edit
// that leaves a number outside 1 .. page count is dropped and the box keeps its number; an
// accepted one changes the page index at once (the bar moves the view there a moment later).
// Positions count digits: caret i stands before digit i, the number's length after the last.
#pragma once

#include <QString>

#include <cstdint>

class PageNumberEdit {
public:
    enum class Outcome {
        kNone,      // the key means nothing here
        kMoved,     // the caret moved
        kAccepted,  // the number changed to a page of the document
        kDropped,   // the result was no page of the document; nothing changed
        kEmptied,   // every digit is gone
    };

    // The page shown from outside; an open edit keeps its caret within the new number.
    void SetPage(int index, int count);
    int PageIndex() const { return index_; }
    int PageCount() const { return count_; }
    // The digits shown: empty while the user has deleted them all.
    QString Number() const;
    int Length() const { return static_cast<int>(Number().size()); }

    bool IsEditing() const { return caret_ >= 0; }
    bool IsEmpty() const { return empty_; }
    int Caret() const { return caret_; }
    // -1 when not set.
    int SelectionStart() const { return selectionStart_; }
    int SelectionEnd() const { return selectionEnd_; }
    // A selection that covers at least one digit.
    bool HasSelection() const;

    // Puts the caret at a position (clamped to the number); -1 ends editing.
    void SetCaret(int position);
    // Ends editing; the selection stays.
    void EndEditing() { caret_ = -1; }
    void ClearSelection();
    // A drag from the caret: the selection starts at the caret unless it has begun already,
    // and ends (with the caret) at the position.
    void DragTo(int position);
    // The end of a drag that started elsewhere.
    void SetSelectionEnd(int position) { selectionEnd_ = position; }

    // A key while editing, as a virtual-key number: Left, Right, Backspace, Delete and the
    // digits of the main keyboard. Nothing happens while not editing.
    Outcome OnKey(uint32_t key);

private:
    Outcome Apply(const QString& text, int caretAfter);
    bool SelectionStartsBeforeEnd() const;

    int index_ = 0;
    int count_ = 0;
    int caret_ = -1;
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
    bool empty_ = false;
};
