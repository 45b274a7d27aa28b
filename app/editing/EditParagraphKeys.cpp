// EditParagraphTool: typing, the editing keys and the caret keys.
#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <string_view>

#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "IPDF_Paragraph.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "editing/EditParagraphTool.h"
#include "editing/PageContentCommit.h"
#include "editing/ParagraphUndo.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

constexpr uint32_t kBackspaceChar = 0x08;
constexpr uint32_t kCarriageReturn = 0x0D;
constexpr uint32_t kLineFeed = 0x0A;
constexpr uint32_t kFirstPrintable = 0x20;
constexpr uint32_t kDeleteChar = 0x7F;
constexpr uint32_t kColourMask = 0x00FFFFFF;

bool ShiftHeld() { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }

std::u16string Utf16Of(char32_t character) {
    std::u16string text;
    if (character >= 0x10000) {
        const char32_t v = character - 0x10000;
        text += static_cast<char16_t>(0xD800 + (v >> 10));
        text += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        text += static_cast<char16_t>(character);
    }
    return text;
}

}  // namespace

int EditParagraphTool::OnChar(uint32_t unit, uint32_t) {
    if (!state_.paragraph || state_.caret < 0 || unit == kBackspaceChar || unit == kCarriageReturn ||
        unit == kLineFeed || unit == kDeleteChar || (unit < kFirstPrintable && unit != '\t'))
        return 0;
    const std::optional<char32_t> character = typed_.Feed(unit);
    if (!character)
        return 1;
    if (!InsertCharacter(*character, true))
        return 0;
    // The bar follows what was typed: the face and size of a new box's first character.
    if (FormatBar())
        ShowFormatBar();
    return 1;
}

// The paragraph's own font at a caret index: the font there, or where a stand-in holds the
// character there, the nearest font of the paragraph before it (else after it) that is no
// stand-in. A paragraph of stand-ins alone gives the stand-in.
IPDF_Font* EditParagraphTool::OwnFontAt(IPDF_Paragraph* paragraph, int index) {
    IPDF_Font* font = paragraph->GetFont(index);
    if (!fonts_.IsStandIn(font))
        return font;
    constexpr int kStepLimit = 65535;
    for (const int step : {-1, 1}) {
        int at = index;
        for (int steps = 0; steps < kStepLimit; ++steps) {
            const int next = paragraph->MoveIndex(at, step);
            if (next == at || next < 0)
                break;
            at = next;
            IPDF_Font* found = paragraph->GetFont(at);
            if (found && !fonts_.IsStandIn(found))
                return found;
        }
    }
    return font;
}

bool EditParagraphTool::InsertCharacter(char32_t character, bool typed) {
    DocumentInterface* document = state_.item->GetDocument();
    IPDF_Paragraph* paragraph = state_.paragraph;
    // What is typed takes the style at the caret; typed over a selection, that of the first
    // character it replaces.
    const int styleAt = state_.HasSelection() ? paragraph->MoveIndex(state_.SelectionStart(), 1) : state_.caret;
    IPDF_Font* ownFont = OwnFontAt(paragraph, styleAt);
    const float caretSize = paragraph->GetFontSize(styleAt);
    const uint32_t caretColour = paragraph->GetColor(styleAt) & kColourMask;
    const bool caretBold = paragraph->IsBold(styleAt) != 0;
    const bool caretItalic = paragraph->IsItalic(styleAt) != 0;
    const bool caretUnderline = paragraph->IsUnderline(styleAt) != 0;
    const bool caretStrikeout = paragraph->IsStrikeout(styleAt) != 0;
    const int caretScript = paragraph->IsSuperscript(styleAt) ? 1 : paragraph->IsSubscript(styleAt) ? 2 : 0;
    if (state_.HasSelection())
        DeleteSelectedText();
    const int at = state_.caret;
    // The format chosen for the next text, else the style at the caret.
    const NextTextFormat& next = state_.next;
    IPDF_Font* font = next.font && next.font->CanShowChar(character)
                          ? next.font
                          : fonts_.FontFor(document->GetPDFDocument(), ownFont, character);
    if (!font)
        return false;
    float size = next.size > 0 ? next.size : caretSize;
    if (size <= 0)
        size = kNewTextSize;
    const uint32_t colour = next.colour.value_or(caretColour);
    const int style = (next.bold.value_or(caretBold) ? 1 : 0) | (next.italic.value_or(caretItalic) ? 2 : 0);
    const int decorations = (next.underline.value_or(caretUnderline) ? 1 : 0) | (caretStrikeout ? 2 : 0);
    const int script = next.script.value_or(caretScript);
    const std::u16string text = Utf16Of(character);
    const TypingStep typing = !typed ? TypingStep::None : TypingGoesOn(at) ? TypingStep::GoesOn : TypingStep::Starts;
    const bool inserted = RecordEdit(
        para_edit::kInsert, QStringLiteral("Type Text"), page_change::kParagraphs,
        [&](IPDF_ParaUndoItem* undo) {
            return paragraph->InsertText(at, font, size, colour, text.c_str(), style, decorations, script, undo) != 0;
        },
        typing);
    if (!inserted)
        return false;
    state_.caret = state_.anchor = CaretAfterEdit(at);
    if (typed) {
        typing_.caret = state_.caret;
        typing_.since.start();
    }
    ShowCaret();
    return true;
}

bool EditParagraphTool::DeleteSelectedText() {
    if (!state_.HasSelection())
        return false;
    const int start = state_.SelectionStart();
    const int end = state_.SelectionEnd();
    IPDF_Paragraph* paragraph = state_.paragraph;
    const bool deleted = RecordEdit(para_edit::kDelete, QStringLiteral("Delete Text"), page_change::kObjects,
                                    [&](IPDF_ParaUndoItem* undo) {
                                        paragraph->DeleteRange(start, end, undo);
                                        return true;
                                    });
    state_.caret = state_.anchor = start;
    return deleted;
}

// Delete removes the selection, else the character after the caret (no anchor needed).
bool EditParagraphTool::DeleteForward() {
    if (state_.HasSelection())
        return DeleteSelectedText();
    IPDF_Paragraph* paragraph = state_.paragraph;
    const int at = state_.caret;
    const int next = paragraph->MoveIndex(at, 1);
    if (next == at)
        return false;
    const bool deleted = RecordEdit(para_edit::kDelete, QStringLiteral("Delete Text"), page_change::kObjects,
                                    [&](IPDF_ParaUndoItem* undo) {
                                        paragraph->DeleteRange(at, next, undo);
                                        return true;
                                    });
    state_.anchor = state_.caret;
    return deleted;
}

bool EditParagraphTool::DeleteBackward() {
    if (state_.HasSelection())
        return DeleteSelectedText();
    IPDF_Paragraph* paragraph = state_.paragraph;
    const int at = state_.caret;
    const int previous = paragraph->MoveIndex(at, -1);
    if (previous == at)
        return false;
    const bool deleted = RecordEdit(para_edit::kDelete, QStringLiteral("Delete Text"), page_change::kObjects,
                                    [&](IPDF_ParaUndoItem* undo) {
                                        paragraph->DeleteChar(at, undo);
                                        return true;
                                    });
    state_.caret = state_.anchor = previous;
    return deleted;
}

bool EditParagraphTool::SplitLine() {
    if (state_.HasSelection())
        DeleteSelectedText();
    IPDF_Paragraph* paragraph = state_.paragraph;
    const int at = state_.caret;
    const bool split = RecordEdit(para_edit::kInsert, QStringLiteral("New Line"), page_change::kParagraphs,
                                  [&](IPDF_ParaUndoItem* undo) { return paragraph->SplitAt(at, undo) != 0; });
    if (split)
        state_.caret = state_.anchor = CaretAfterEdit(at);
    return split;
}

// A character that wraps its line moves to the next one, and the line end keeps an index of its
// own: the paragraph says where the caret stands after the edit, not the index after the old one.
// The index can be lower than before the edit: text typed before a line's first word changes
// the places the indent holds. The paragraph reports the old index when it lost the caret.
int EditParagraphTool::CaretAfterEdit(int at) {
    const int after = state_.paragraph->GetCaretIndex();
    return after >= 0 && after != at ? after : state_.paragraph->MoveIndex(at, 1);
}

void EditParagraphTool::MoveCaret(int to, bool extend) {
    if (to < 0)
        return;
    state_.caret = to;
    state_.next = NextTextFormat();
    typing_ = TypingRun();
    if (!extend)
        state_.anchor = to;
    ShowCaret();
    Repaint();
}

int EditParagraphTool::OnKeyDown(uint32_t key, uint32_t) {
    if (!state_.paragraph && !marked_.Empty() && (key == kVkDelete || key == kVkBack))
        return DeleteMarked() ? 1 : 0;
    if (key == kVkEscape && cropping_) {
        cropping_ = false;
        Repaint();
        return 1;
    }
    if (!state_.paragraph && PickedObject())
        return (key == kVkDelete ? DeletePicked() : NudgePicked(key)) ? 1 : 0;
    // Delete takes the whole paragraph when its box itself is chosen (no caret), and takes an
    // empty box that has nothing else to delete.
    if (key == kVkDelete && state_.paragraph && !state_.HasSelection() &&
        ((state_.caret < 0 && state_.anchor < 0) || std::u16string_view(state_.paragraph->GetText(-1, -1)).empty()))
        return DeleteCurrentParagraph() ? 1 : 0;
    if (!state_.paragraph || state_.caret < 0)
        return 0;
    IPDF_Paragraph* paragraph = state_.paragraph;
    const bool extend = ShiftHeld();
    switch (key) {
    case kVkDelete: DeleteForward(); break;
    case kVkBack: DeleteBackward(); break;
    case kVkReturn: SplitLine(); break;
    case kVkLeft: MoveCaret(paragraph->MoveIndex(state_.caret, -1), extend); return 1;
    case kVkRight: MoveCaret(paragraph->MoveIndex(state_.caret, 1), extend); return 1;
    case kVkUp: MoveCaret(paragraph->MoveIndex(state_.caret, -2), extend); return 1;
    case kVkDown: MoveCaret(paragraph->MoveIndex(state_.caret, 2), extend); return 1;
    case kVkHome: MoveCaret(paragraph->GetLineStartIndex(state_.caret), extend); return 1;
    case kVkEnd: MoveCaret(paragraph->GetLineEndIndex(state_.caret), extend); return 1;
    case kVkEscape:
        DropParagraphFocus();
        Repaint();
        return 1;
    default: return 0;
    }
    ShowCaret();
    Repaint();
    return 1;
}

int EditParagraphTool::DeleteSelection(DocumentInterface*) {
    if (!state_.paragraph && !marked_.Empty())
        return DeleteMarked() ? 1 : 0;
    if (!state_.paragraph)
        return DeletePicked() ? 1 : 0;
    if (state_.HasSelection()) {
        DeleteSelectedText();
        ShowCaret();
        return 1;
    }
    DeleteCurrentParagraph();
    return 1;
}

bool EditParagraphTool::DeleteCurrentParagraph() {
    // With no text chosen the command takes the whole paragraph, box and all, as one step.
    PageViewItem* item = state_.item;
    IPDF_LogicalStructAnalyser* analyser = item ? item->GetStructAnalyser() : nullptr;
    IPDF_Paragraph* paragraph = state_.paragraph;
    if (!analyser)
        return false;
    item->HideCaret();
    const bool removed =
        RecordEdit(para_edit::kRemoveParagraph, QStringLiteral("Delete"), page_change::kObjects,
                   [&](IPDF_ParaUndoItem* undo) { return analyser->RemoveParagraph(paragraph, undo); });
    if (removed) {
        if (hover_ == paragraph)
            hover_ = nullptr;
        state_.Reset();
        Repaint();
    }
    return removed;
}

int EditParagraphTool::Copy(PageViewItem*) {
    if (!state_.paragraph && PickedObject())
        return CopyPicked() ? 1 : 0;
    if (!state_.HasSelection())
        return 0;
    const char16_t* text = state_.paragraph->GetText(state_.SelectionStart(), state_.SelectionEnd());
    if (ViewHost* view = state_.item->GetViewHost())
        view->CopyTextToClipboard(text);
    return 1;
}

int EditParagraphTool::Cut(PageViewItem* item) {
    if (!state_.paragraph && PickedObject())
        return CopyPicked() && DeletePicked() ? 1 : 0;
    if (!Copy(item))
        return 0;
    DeleteSelectedText();
    ShowCaret();
    return 1;
}

// A copied image is pasted on top of the page; text is typed at the caret in the style there,
// the whole text one undo step.
int EditParagraphTool::Paste(PageViewItem* item) {
    if (ObjectClipboard::HoldsObject())
        return PasteObject(item ? item : state_.item) ? 1 : 0;
    if (!state_.paragraph || state_.caret < 0)
        return 0;
    const QString text = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
    if (text.isEmpty())
        return 0;
    UndoManager* undo = state_.item->GetDocument()->GetUndoManager();
    undo->BeginGroup(QStringLiteral("Paste Text"), 0);
    for (const char32_t character : text.toUcs4()) {
        if (!state_.paragraph)
            break;
        if (character == '\n')
            SplitLine();
        else if (character >= kFirstPrintable)
            InsertCharacter(character, false);
    }
    undo->EndGroup();
    if (FormatBar())
        ShowFormatBar();
    return 1;
}

int EditParagraphTool::LastCaretIndex(IPDF_Paragraph* paragraph) {
    int last = 0;
    constexpr int kStepLimit = 65535;
    for (int steps = 0; steps < kStepLimit; ++steps) {
        const int next = paragraph->MoveIndex(last, 1);
        if (next == last)
            break;
        last = next;
    }
    return last;
}

// With a caret, the paragraph's whole text; else every paragraph and picture of the page is
// marked.
int EditParagraphTool::SelectAll(PageViewItem* item) {
    if (!state_.paragraph || state_.caret < 0) {
        MarkAll(item);
        return marked_.Empty() ? 0 : 1;
    }
    state_.anchor = 0;
    state_.caret = LastCaretIndex(state_.paragraph);
    ShowCaret();
    Repaint();
    return 1;
}
