/*
 * Replaces matched text inside the engine's paragraphs and keeps what is needed to take it back.
 * LocateMatch turns a match's rectangles into a caret range, Replace edits the paragraph and
 * stores the engine's undo items together with a text record, and WriteBack puts the changed
 * paragraphs into their pages, so it has to follow a run of Replace calls. Undo and Redo both run
 * Switch, which uses the engine's items while a page analysis is current and the text records
 * otherwise. Edits refer to paragraphs_ by index, so its entries must keep their order.
 */
#include "panels/search/TextReplacement.h"

#include <algorithm>
#include <set>
#include <utility>

#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "pdsdk.h"
#include "base/resources/StringTable.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"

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

// False for a null font, so callers can pass the result of a failed lookup straight in.
bool ShowsAll(IPDF_Font* font, const std::u16string& text) {
    return font && std::all_of(text.begin(), text.end(), [font](char16_t c) { return font->CanShowChar(c) != 0; });
}

IPDF_Font* ChooseFont(IPDF_Font* own, IPDF_Document* document, const std::u16string& text) {
    if (ShowsAll(own, text))
        return own;
    // The first character alone picks the character set, but the font must then show the whole
    // text, so mixed text may fall through to the next choice. The text must not be empty here;
    // Replace refuses empty text beforehand.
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
    // Page space has y growing upwards: a top of 710 and a bottom of 698 give 710 - 6 = 704, the
    // middle of the line.
    const float startPoint[2] = {first.left, first.top - (first.top - first.bottom) * 0.5f};
    const float endPoint[2] = {last.right, last.top - (last.top - last.bottom) * 0.5f};
    IPDF_Paragraph* paragraph = analyser.GetParagraphAtPoint(FloatPoint{startPoint[0], startPoint[1]});
    if (!paragraph)
        return {};
    // Both points are tested in the paragraph found at the start point, since a range cannot span
    // two paragraphs.
    const int start = paragraph->HitTestIndex(startPoint);
    const int end = paragraph->HitTestIndex(endPoint);
    if (start < 0 || end < 0 || start == end)
        return {};
    return {paragraph, std::min(start, end), std::max(start, end)};
}

ReplaceTextUndo::ReplaceTextUndo(const QString& name, DocumentInterface* document,
                                 std::shared_ptr<PageParagraphsCache> pages, ShowPages show, Tell tell)
    : name_(name), document_(document), engine_(document ? document->GetPDFDocument() : nullptr),
      pages_(std::move(pages)), show_(std::move(show)), tell_(std::move(tell)) {}

ReplaceTextUndo::ChangedParagraph& ReplaceTextUndo::ParagraphOf(const std::shared_ptr<PageParagraphs>& page,
                                                                int pageIndex, IPDF_Paragraph* paragraph, int start,
                                                                const ParagraphText& before) {
    // Several edits of one paragraph share one entry, so its record spans them all and keeps the
    // anchor of the first edit. The returned reference holds until the next entry is added, which
    // may move the vector's contents.
    for (ChangedParagraph& known : paragraphs_)
        if (known.page == page && known.paragraph == paragraph)
            return known;
    float top[2] = {0, 0};
    float bottom[2] = {0, 0};
    paragraph->GetCaretPoints(start, top, bottom);
    const FloatPoint anchor{(top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2};
    paragraphs_.push_back({page, pageIndex, paragraph, false, ReplacedParagraph(before, anchor)});
    return paragraphs_.back();
}

// The range counts in the paragraph as it stands at the call. Replacing 5 to 8 by five characters
// moves all later text by 2, so several ranges located beforehand in one paragraph should be
// replaced from the last to the first.
ReplaceOutcome ReplaceTextUndo::Replace(const std::shared_ptr<PageParagraphs>& page, int pageIndex,
                                        const ParagraphRange& range, const std::u16string& text) {
    IPDF_Paragraph* paragraph = range.paragraph;
    if (!page || !paragraph || range.start < 0 || range.end <= range.start || text.empty())
        return ReplaceOutcome::NotEditable;
    // Style queries at a caret answer for the character before it: the first replaced one.
    const int styled = range.start + 1;
    StyledText inserted;
    inserted.text = text;
    inserted.font = ChooseFont(override_.font ? override_.font : paragraph->GetFont(styled), engine_, text);
    if (!inserted.font)
        return ReplaceOutcome::FontCannotShow;
    inserted.size = override_.size > 0 ? override_.size : paragraph->GetFontSize(styled);
    inserted.color =
        (override_.color >= 0 ? static_cast<uint32_t>(override_.color) : paragraph->GetColor(styled)) & 0x00FFFFFFu;
    const bool bold = override_.bold >= 0 ? override_.bold != 0 : paragraph->IsBold(styled) != 0;
    const bool italic = override_.italic >= 0 ? override_.italic != 0 : paragraph->IsItalic(styled) != 0;
    // Bold is bit 1 and italic bit 2, so bold italic gives 3. An override of 0 turns a style off,
    // while a negative one keeps that of the text.
    inserted.style = (bold ? 1 : 0) | (italic ? 2 : 0);
    inserted.decorations = (paragraph->IsUnderline(styled) ? 1 : 0) | (paragraph->IsStrikeout(styled) ? 2 : 0);

    // Both undo items are made before the paragraph is touched, so a failure here leaves nothing
    // to take back.
    EngineHandle<IPDF_ParaUndoItem> removal(PDSDK_CreateParaUndoItem(kUndoDeleteText, 0));
    EngineHandle<IPDF_ParaUndoItem> insertion(PDSDK_CreateParaUndoItem(kUndoInsertText, 0));
    if (!removal || !insertion)
        return ReplaceOutcome::NotEditable;
    // The text and all the style values above have to be read before DeleteRange takes the
    // characters away.
    const ParagraphText before = ParagraphText::Read(*paragraph);
    paragraph->DeleteRange(range.start, range.end, removal.get());
    if (!paragraph->InsertText(range.start, inserted.font, inserted.size, inserted.color, text.c_str(), inserted.style,
                               inserted.decorations, 0, insertion.get())) {
        // The text goes back as it was: a replacement happens whole or not at all.
        removal->Undo(page->Analyser());
        return ReplaceOutcome::FontCannotShow;
    }
    ChangedParagraph& changed = ParagraphOf(page, pageIndex, paragraph, range.start, before);
    changed.record.Note(*paragraph, before, range.start, range.end, ParagraphText::Read(*paragraph), inserted);
    // The index is stored instead of a pointer because paragraphs_ may move its entries when it
    // grows.
    edits_.push_back({static_cast<size_t>(&changed - paragraphs_.data()), std::move(removal), std::move(insertion)});
    return ReplaceOutcome::Replaced;
}

void ReplaceTextUndo::WriteBack() {
    std::set<PageParagraphs*> written;
    std::set<uint32_t> pages;
    // All changed paragraphs are applied before any page content is written, and each page is
    // written once however many of its paragraphs changed. Analyses that are no longer current are
    // skipped.
    for (const ChangedParagraph& changed : paragraphs_) {
        if (!changed.page->IsCurrent())
            continue;
        changed.paragraph->ApplyToPage();
        if (written.insert(changed.page.get()).second)
            pages.insert(static_cast<uint32_t>(changed.pageIndex));
    }
    for (PageParagraphs* page : written)
        page->WriteContent();
    if (show_)
        show_(PageIndexArray(pages.begin(), pages.end()));
}

// byText is not set back once Switch has set it: the records in the engine's undo items belong to
// the earlier paragraph, even if the newly found page is current.
bool ReplaceTextUndo::FollowsEngineRecords(const ChangedParagraph& changed) const {
    return !changed.byText && changed.page->IsCurrent();
}

void ReplaceTextUndo::Switch(bool toDone) {
    // Paragraphs on pages read again are found by their text first, all of them before anything
    // changes, so that the step happens whole or not at all.
    struct Located {
        ChangedParagraph* changed;
        // Holds the analysis that at.paragraph belongs to until the entry takes it over.
        std::shared_ptr<PageParagraphs> page;
        ReplacedParagraph::Found at;
    };
    std::vector<Located> found;
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    for (ChangedParagraph& changed : paragraphs_) {
        if (FollowsEngineRecords(changed))
            continue;
        // Fonts handed out by another engine document are gone with it.
        std::shared_ptr<PageParagraphs> page =
            engine == engine_ && pages_ ? pages_->Get(engine, changed.pageIndex) : nullptr;
        const ReplacedParagraph::Found at =
            page ? changed.record.Find(*page->Analyser(), !toDone) : ReplacedParagraph::Found{};
        if (!changed.record.Check(at, !toDone)) {
            if (tell_)
                tell_(LoadLangString(strings::kReplaceUndoLost));
            return;
        }
        found.push_back({&changed, std::move(page), at});
    }

    if (toDone) {
        // Redo repeats the edits in the order they were made, removal before insertion. Undo below
        // runs exactly backwards, as each item's positions fit the text as it was right after its
        // own edit.
        for (Edit& edit : edits_) {
            const ChangedParagraph& changed = paragraphs_[edit.paragraph];
            if (!FollowsEngineRecords(changed))
                continue;
            edit.removal->Redo(changed.page->Analyser());
            edit.insertion->Redo(changed.page->Analyser());
        }
    } else {
        for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit) {
            const ChangedParagraph& changed = paragraphs_[edit->paragraph];
            if (!FollowsEngineRecords(changed))
                continue;
            edit->insertion->Undo(changed.page->Analyser());
            edit->removal->Undo(changed.page->Analyser());
        }
    }

    // Later text first: two changed paragraphs may have become one when the page was read again.
    std::sort(found.begin(), found.end(), [](const Located& a, const Located& b) { return a.at.base > b.at.base; });
    bool whole = true;
    for (const Located& one : found) {
        // Switch stands before && so that it still runs for the remaining paragraphs after one has
        // failed.
        whole = one.changed->record.Switch(one.at, toDone) && whole;
        // The entry now points at the new analysis, so WriteBack below writes the page that holds
        // the text just switched.
        one.changed->page = one.page;
        one.changed->paragraph = one.at.paragraph;
        one.changed->byText = true;
    }
    WriteBack();
    if (!whole && tell_)
        tell_(LoadLangString(strings::kReplaceUndoPartial));
}
