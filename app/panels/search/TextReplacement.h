// Replacing the text of search matches in a page's paragraphs, and the undo step that takes a
// set of replacements back.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/search/PageParagraphs.h"
#include "panels/search/ParagraphText.h"
#include "panels/search/ReplacedParagraph.h"
#include "pdsdk_types.h"
#include "base/host/Listeners.h"
#include "document/UndoAction.h"

class IPDF_Document;
class DocumentInterface;

enum class ReplaceOutcome {
    Replaced,
    // No paragraph holds the match, or it cannot be placed in one.
    NotEditable,
    // Neither the text's font nor a stand-in for it can show the new text.
    FontCannotShow,
};

// The look a replacement takes in place of the first replaced character's: each value given
// replaces that one (a null font, a size not above 0, a colour or style below 0 keep its own).
struct ReplaceFontOverride {
    IPDF_Font* font = nullptr;
    float size = -1;
    int color = -1;  // 0x00RRGGBB
    int bold = -1;
    int italic = -1;
};

// The matched characters of a paragraph, as caret indexes (the end excluded).
struct ParagraphRange {
    IPDF_Paragraph* paragraph = nullptr;
    int start = -1;
    int end = -1;
};

// The paragraph range a match covers: the match's first and last rectangles (page space) are
// hit-tested at their middle height. No paragraph when the match cannot be placed.
ParagraphRange LocateMatch(IPDF_LogicalStructAnalyser& analyser, const PageRect& first, const PageRect& last);

// The replacements made on the pages of one document, undone and redone as one step. Each page
// is written back into the document after every change, and the changed pages are shown again.
// While a page is as it was analysed, the engine's records of the edits take them back; once
// it was read again (saving does that), each changed paragraph is found again by its text. When
// that text is no longer there the step changes nothing and says so.
class ReplaceTextUndo : public UndoAction {
public:
    using ShowPages = std::function<void(const PageIndexArray& pages)>;
    using Tell = std::function<void(const QString& message)>;
    ReplaceTextUndo(const QString& name, DocumentInterface* document, std::shared_ptr<PageParagraphsCache> pages,
                    ShowPages show, Tell tell);

    // The look of the replacements made from now on.
    void SetFontOverride(const ReplaceFontOverride& look) { override_ = look; }
    // Replaces the range by the text in the style of its first character (less what the
    // override sets), in that character's font (or the override's) when it can show the text,
    // else in a stand-in font of the document. Nothing changes
    // unless the outcome is Replaced. The page is not written back yet.
    ReplaceOutcome Replace(const std::shared_ptr<PageParagraphs>& page, int pageIndex, const ParagraphRange& range,
                           const std::u16string& text);
    // Writes every page changed so far into the document and shows them again.
    void WriteBack();
    bool IsEmpty() const { return edits_.empty(); }

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override { Switch(false); }
    void Redo() override { Switch(true); }
    void Refresh() override {}

private:
    // One paragraph the step changed, with the page analysis that holds it now.
    struct ChangedParagraph {
        std::shared_ptr<PageParagraphs> page;
        int pageIndex;
        IPDF_Paragraph* paragraph;
        // Set once the paragraph was found again by its text: the engine's records no longer apply.
        bool byText;
        ReplacedParagraph record;
    };
    struct Edit {
        size_t paragraph;
        EngineHandle<IPDF_ParaUndoItem> removal;
        EngineHandle<IPDF_ParaUndoItem> insertion;
    };
    ~ReplaceTextUndo() override = default;

    ChangedParagraph& ParagraphOf(const std::shared_ptr<PageParagraphs>& page, int pageIndex, IPDF_Paragraph* paragraph,
                                  int start, const ParagraphText& before);
    bool FollowsEngineRecords(const ChangedParagraph& changed) const;
    void Switch(bool toDone);

    QString name_;
    DocumentInterface* document_;
    // The document the fonts of the edits belong to.
    IPDF_Document* engine_;
    std::shared_ptr<PageParagraphsCache> pages_;
    ShowPages show_;
    Tell tell_;
    std::vector<ChangedParagraph> paragraphs_;
    std::vector<Edit> edits_;
    ReplaceFontOverride override_;
};
