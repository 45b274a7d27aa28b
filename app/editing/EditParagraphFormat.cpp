// EditParagraphTool: the choices of the text format bar. A choice changes the selected text
// as one undo step; without a selection it sets the format of the text typed next.
#include "IPDF_Document.h"
#include "IPDF_Paragraph.h"
#include "base/fonts/FontList.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "editing/EditParagraphTool.h"
#include "editing/PageContentCommit.h"
#include "editing/ParagraphUndo.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

constexpr float kSmallestSize = 1;
// Drops the alpha byte: 0xFF336699 becomes 0x336699.
constexpr uint32_t kColourMask = 0x00FFFFFF;
// Undo kinds indexed by the script choice, where 0 is plain, 1 superscript and 2 subscript, as in
// InsertCharacter. The order is not that of the kinds, so the choice cannot simply be added to a
// base.
constexpr int kScriptKinds[] = {para_edit::kScriptNormal + 2, para_edit::kScriptNormal, para_edit::kScriptNormal + 1};

}  // namespace

// The handlers store their choice in state_.next before they come here, so a false return for want
// of a selection still leaves it for InsertCharacter to use. The edit is run inside RecordEdit
// with the selected range and the undo item to fill.
bool EditParagraphTool::ApplyFormat(int kind, const QString& name,
                                    const std::function<void(int, int, IPDF_ParaUndoItem*)>& edit) {
    // A choice on the bar ends the typing step even where it only sets the next text's format.
    typing_ = TypingRun();
    if (!state_.HasSelection())
        return false;
    const int start = state_.SelectionStart();
    const int end = state_.SelectionEnd();
    const bool applied = RecordEdit(kind, name, page_change::kParagraphs, [&](IPDF_ParaUndoItem* undo) {
        edit(start, end, undo);
        return true;
    });
    ShowCaret();
    // The choice was made on the bar, so the page view takes the keyboard focus again for further
    // typing.
    if (ViewHost* view = state_.item->GetViewHost())
        view->SetFocus();
    return applied;
}

void EditParagraphTool::OnBoldChanged(int on) {
    state_.next.bold = on != 0;
    // The pointer is used inside the edit alone, which ApplyFormat runs just when there is a
    // selection.
    IPDF_Paragraph* p = state_.paragraph;
    ApplyFormat(para_edit::kBold, QStringLiteral("Bold"),
                [p](int s, int e, IPDF_ParaUndoItem* u) { p->ToggleBold(s, e, u); });
}

void EditParagraphTool::OnItalicChanged(int on) {
    state_.next.italic = on != 0;
    IPDF_Paragraph* p = state_.paragraph;
    ApplyFormat(para_edit::kItalic, QStringLiteral("Italic"),
                [p](int s, int e, IPDF_ParaUndoItem* u) { p->ToggleItalic(s, e, u); });
}

void EditParagraphTool::OnUnderlineChanged(int on) {
    state_.next.underline = on != 0;
    IPDF_Paragraph* p = state_.paragraph;
    ApplyFormat(para_edit::kUnderline, QStringLiteral("Underline"),
                [p](int s, int e, IPDF_ParaUndoItem* u) { p->ToggleUnderline(s, e, u); });
}

void EditParagraphTool::OnTextColorChanged(uint32_t argb) {
    state_.next.colour = argb & kColourMask;
    IPDF_Paragraph* p = state_.paragraph;
    ApplyFormat(para_edit::kColour, QStringLiteral("Text Color"),
                [p, argb](int s, int e, IPDF_ParaUndoItem* u) { p->SetTextColor(s, e, argb & kColourMask, u); });
}

void EditParagraphTool::OnTextSizeChanged(float size) {
    // A refused size leaves the former choice in state_.next; InsertCharacter reads a size above 0
    // there as chosen.
    if (size < kSmallestSize || !state_.paragraph)
        return;
    state_.next.size = size;
    IPDF_Paragraph* p = state_.paragraph;
    ApplyFormat(para_edit::kSize, QStringLiteral("Font Size"),
                [p, size](int s, int e, IPDF_ParaUndoItem* u) { p->SetFontSize(s, e, size, u); });
}

void EditParagraphTool::OnTextStepChoice(int script) {
    // This check also guards the index into the three entries of kScriptKinds.
    if (script < 0 || script > 2)
        return;
    state_.next.script = script;
    IPDF_Paragraph* p = state_.paragraph;
    ApplyFormat(kScriptKinds[script], QStringLiteral("Script"),
                [p, script](int s, int e, IPDF_ParaUndoItem* u) { p->SetScript(s, e, script, u); });
}

// Alignment works on lines: with only a caret, the caret's line is realigned.
void EditParagraphTool::OnTextLayoutChoice(int alignment) {
    // A negative caret or anchor means there is no text position to take a line from, as when the
    // box itself is chosen.
    if (!state_.paragraph || state_.caret < 0 || state_.anchor < 0 || alignment < 0 || alignment > 3)
        return;
    const int start = state_.SelectionStart();
    const int end = state_.SelectionEnd();
    IPDF_Paragraph* p = state_.paragraph;
    // Calls RecordEdit directly because ApplyFormat gives up without a selection, while here a
    // bare caret, with start equal to end, is enough.
    RecordEdit(para_edit::kAlignment, QStringLiteral("Alignment"), page_change::kParagraphs, [&](IPDF_ParaUndoItem* u) {
        p->SetAlignment(start, end, alignment, u);
        return true;
    });
    ShowCaret();
    if (ViewHost* view = state_.item->GetViewHost())
        view->SetFocus();
}

void EditParagraphTool::OnTextFontChanged(int fontIndex) {
    FontList* list = host_ ? host_->GetFontList() : nullptr;
    DocumentInterface* document = state_.item ? state_.item->GetDocument() : nullptr;
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (!list || !engine || fontIndex < 0 || fontIndex >= list->GetCount() || !state_.paragraph)
        return;
    // The font has to belong to the PDF document before text can use it. The index was checked
    // against the list above, and a failure here leaves the former font choice in place.
    IPDF_Font* font = list->AddToDocument(engine, fontIndex);
    if (!font)
        return;
    // InsertCharacter takes this font for characters it can show and asks fonts_ for another one
    // otherwise.
    state_.next.font = font;
    IPDF_Paragraph* p = state_.paragraph;
    ApplyFormat(para_edit::kFont, QStringLiteral("Font"),
                [p, font](int s, int e, IPDF_ParaUndoItem* u) { p->SetFont(s, e, font, u); });
}
