#include "panels/search/TextReplacement.h"

#include <algorithm>
#include <set>
#include <utility>

#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "pdsdk.h"

namespace {

// Paragraph undo kinds.
constexpr int kUndoInsertText = 1;
constexpr int kUndoDeleteText = 2;
constexpr int kWinAnsiEncoding = 0;
constexpr char kStandInFont[] = "Helvetica";

// The Windows character set a stand-in font needs for a character.
int CharsetOf(char16_t c) {
    if (c >= 0x3040 && c <= 0x30FF)
        return 128;  // Japanese kana
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF))
        return 129;  // Hangul
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF))
        return 134;  // Chinese
    if (c >= 0x0370 && c <= 0x03FF)
        return 161;  // Greek
    if (c >= 0x0590 && c <= 0x05FF)
        return 177;  // Hebrew
    if (c >= 0x0600 && c <= 0x06FF)
        return 178;  // Arabic
    if (c >= 0x0400 && c <= 0x04FF)
        return 204;  // Cyrillic
    return 0;
}

bool ShowsAll(IPDF_Font* font, const std::u16string& text) {
    return font && std::all_of(text.begin(), text.end(), [font](char16_t c) { return font->CanShowChar(c) != 0; });
}

IPDF_Font* ChooseFont(IPDF_Font* own, IPDF_Document* document, const std::u16string& text) {
    if (ShowsAll(own, text))
        return own;
    if (IPDF_Font* standIn = own ? own->GetStandardEquivalent(CharsetOf(text.front())) : nullptr;
        ShowsAll(standIn, text))
        return standIn;
    if (IPDF_Font* standard = document ? document->AddStandardFont(kStandInFont, kWinAnsiEncoding) : nullptr;
        ShowsAll(standard, text))
        return standard;
    return nullptr;
}

}  // namespace

ParagraphRange LocateMatch(IPDF_LogicalStructAnalyser& analyser, const PageRect& first, const PageRect& last) {
    if (first.right <= first.left || last.right <= last.left)
        return {};
    const float startPoint[2] = {first.left, first.top - (first.top - first.bottom) * 0.5f};
    const float endPoint[2] = {last.right, last.top - (last.top - last.bottom) * 0.5f};
    IPDF_Paragraph* paragraph = analyser.GetParagraphAtPoint(FloatPoint{startPoint[0], startPoint[1]});
    if (!paragraph)
        return {};
    const int start = paragraph->HitTestIndex(startPoint);
    const int end = paragraph->HitTestIndex(endPoint);
    if (start < 0 || end < 0 || start == end)
        return {};
    return {paragraph, std::min(start, end), std::max(start, end)};
}

ReplaceTextUndo::ReplaceTextUndo(const QString& name, ShowPages show) : name_(name), show_(std::move(show)) {}

ReplaceOutcome ReplaceTextUndo::Replace(const std::shared_ptr<PageParagraphs>& page, int pageIndex,
                                        IPDF_Document* document,
                                        const ParagraphRange& range, const std::u16string& text) {
    IPDF_Paragraph* paragraph = range.paragraph;
    if (!page || !paragraph || range.start < 0 || range.end <= range.start || text.empty())
        return ReplaceOutcome::NotEditable;
    // Style queries at a caret answer for the character before it: the first replaced one.
    const int styled = range.start + 1;
    IPDF_Font* font = ChooseFont(paragraph->GetFont(styled), document, text);
    if (!font)
        return ReplaceOutcome::FontCannotShow;
    const float size = paragraph->GetFontSize(styled);
    const uint32_t color = paragraph->GetColor(styled) & 0x00FFFFFFu;
    const int style = (paragraph->IsBold(styled) ? 1 : 0) | (paragraph->IsItalic(styled) ? 2 : 0);
    const int decorations = (paragraph->IsUnderline(styled) ? 1 : 0) | (paragraph->IsStrikeout(styled) ? 2 : 0);

    Edit edit{page, pageIndex, paragraph, EngineHandle<IPDF_ParaUndoItem>(PDSDK_CreateParaUndoItem(kUndoDeleteText, 0)),
              EngineHandle<IPDF_ParaUndoItem>(PDSDK_CreateParaUndoItem(kUndoInsertText, 0))};
    if (!edit.removal || !edit.insertion)
        return ReplaceOutcome::NotEditable;
    paragraph->DeleteRange(range.start, range.end, edit.removal.get());
    if (!paragraph->InsertText(range.start, font, size, color, text.c_str(), style, decorations, 0,
                               edit.insertion.get())) {
        // The text goes back as it was: a replacement happens whole or not at all.
        edit.removal->Undo(page->Analyser());
        return ReplaceOutcome::FontCannotShow;
    }
    edits_.push_back(std::move(edit));
    return ReplaceOutcome::Replaced;
}

void ReplaceTextUndo::WriteBack() {
    std::set<PageParagraphs*> written;
    std::set<uint32_t> pages;
    for (const Edit& edit : edits_) {
        if (!edit.page->IsCurrent())
            continue;
        edit.paragraph->ApplyToPage();
        if (written.insert(edit.page.get()).second)
            pages.insert(static_cast<uint32_t>(edit.pageIndex));
    }
    for (PageParagraphs* page : written)
        page->WriteContent();
    if (show_)
        show_(PageIndexArray(pages.begin(), pages.end()));
}

// A page read again from the saved file is left alone: its paragraphs are gone with the
// objects they were made of.
void ReplaceTextUndo::Undo() {
    for (auto it = edits_.rbegin(); it != edits_.rend(); ++it) {
        if (!it->page->IsCurrent())
            continue;
        it->insertion->Undo(it->page->Analyser());
        it->removal->Undo(it->page->Analyser());
    }
    WriteBack();
}

void ReplaceTextUndo::Redo() {
    for (Edit& edit : edits_) {
        if (!edit.page->IsCurrent())
            continue;
        edit.removal->Redo(edit.page->Analyser());
        edit.insertion->Redo(edit.page->Analyser());
    }
    WriteBack();
}
