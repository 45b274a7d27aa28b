// SearchReplaceDialog: the "Search & Replace" page of the search panel. It steps through the
// matches of a text in the view's document page by page, forwards and backwards, and shows
// each match in the page view. It searches the page texts of the page view's items.
//
// Replace changes the match shown (or the next one) in the page's paragraph and shows the
// following match; Replace all changes every match of the document as one undo step. A match
// that cannot be changed is reported in the result line and the document stays as it was.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "panels/search/PageParagraphs.h"
#include "panels/search/TextReplacement.h"
#include "pdsdk_types.h"
#include "base/host/Listeners.h"

class CheckBox;
class SkinnedEdit;
class PdfView;
class PushButton;
class IPDF_PageText;
class QLabel;
class ReplaceTextUndo;
class DocumentInterface;
enum class ReplaceOutcome;

class SearchReplaceDialog : public QWidget {
    Q_OBJECT
public:
    // The document must outlive the page; the page view may go at any time.
    SearchReplaceDialog(DocumentInterface* document, QWidget* parent = nullptr);

    void SetPageView(PdfView* view) { pageView_ = view; }
    // Told of the pages a replacement, or its undoing, changed.
    void SetPagesChangedListener(std::function<void(const PageIndexArray&)> listener) {
        pagesChanged_ = std::move(listener);
    }
    // Tells the user why a replacement could not be undone or redone; a message box unless set.
    void SetUndoProblemReporter(std::function<void(const QString&)> reporter) { undoProblem_ = std::move(reporter); }

    // "Next" and Enter outside the replacement box.
    void FindNext();
    // "Previous".
    void FindPrevious();
    // "Replace" and Enter in the replacement box: replaces the match shown, or finds the next
    // one and replaces it, then shows the following match.
    void ReplaceCurrent();
    // "Replace all": every match of every page, one undo step; the result line counts them.
    // Answers how many were replaced.
    int ReplaceAll();
    // A page view moved to another page: the search under way ends and starts there. The
    // page the search is on, and the moves made to show its matches, change nothing.
    void SetCurrentPage(int index);

    SkinnedEdit* FindBox() const { return findBox_; }
    SkinnedEdit* ReplaceBox() const { return replaceBox_; }
    CheckBox* MatchCaseBox() const { return matchCaseBox_; }
    CheckBox* WholeWordBox() const { return wholeWordBox_; }
    PushButton* PreviousButton() const { return previous_; }
    PushButton* NextButton() const { return next_; }
    PushButton* ReplaceButton() const { return replace_; }
    PushButton* ReplaceAllButton() const { return replaceAll_; }
    QString ResultLine() const;
    void SetOptions(bool matchCase, bool wholeWord);
    // The look of the replacements made from now on; an empty override keeps the text's own.
    void SetFontOverride(const ReplaceFontOverride& look) { fontOverride_ = look; }

    int CurrentPage() const { return currentPage_; }
    int MatchState() const { return matchState_; }
    // The first and the last rectangle of the match shown; all zero for none.
    const PageRect& FirstSelection() const { return first_; }
    const PageRect& LastSelection() const { return last_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int Flags() const;
    // The number of matches of the find text in the page text.
    int CountMatches(IPDF_PageText& text) const;
    // Makes the match of that ordinal the page text's current one; false when there is none.
    bool SelectMatch(IPDF_PageText& text, int ordinal) const;
    // The text of the current page's item, loaded; null without one.
    IPDF_PageText* PageText(int page) const;
    void ForgetPageText(int page);
    // Takes the match rectangles and shows the match's first line in the page view.
    void ShowMatch(IPDF_PageText& text);
    void ClearSelection();
    // A changed find text starts the search of the current page afresh.
    void TakeFindText();
    void OnFindTextChanged();
    void OnReplaceTextChanged();
    // Whether the user may change the document's content (asks for the password if needed).
    bool MayReplace();
    // The matches of the page as (first, last) rectangles, in page order.
    std::vector<std::pair<PageRect, PageRect>> PageMatches(int page);
    // Replaces the page's matches from the last to the first; false when one could not be
    // replaced, and then the page is left as it was. Counts the matches found and replaced.
    bool ReplaceOnPage(int page, ReplaceTextUndo& undo, int* found, int* replaced, ReplaceOutcome* failure);
    // A step that shows the pages it changes in the page view and tells the listener.
    ReplaceTextUndo* NewReplaceStep(const char* name);
    // Writes a step's pages back, records the step and marks the document modified.
    void Commit(ReplaceTextUndo* undo);
    void ReportFailure(ReplaceOutcome outcome);

    DocumentInterface* document_;
    QPointer<PdfView> pageView_;
    QLabel* searchLabel_;
    SkinnedEdit* findBox_;
    CheckBox* matchCaseBox_;
    CheckBox* wholeWordBox_;
    PushButton* previous_;
    PushButton* next_;
    QLabel* replaceLabel_;
    SkinnedEdit* replaceBox_;
    PushButton* replace_;
    PushButton* replaceAll_;
    QLabel* resultLine_;

    QString findText_;
    bool matchCase_ = false;
    bool wholeWord_ = false;
    int currentPage_ = -1;
    // Above 0 while a match of the current page is shown.
    int matchState_ = -1;
    // The ordinal of the match shown on the current page; -1 for none. The page's text is
    // searched again at each step, so a page the view reloaded meanwhile loses no place.
    int matchIndex_ = -1;
    bool showingMatch_ = false;
    PageRect first_{0, 0, 0, 0};
    PageRect last_{0, 0, 0, 0};
    // Shared with the undo steps, so that they and new replacements edit one analysis per page.
    std::shared_ptr<PageParagraphsCache> paragraphs_ = std::make_shared<PageParagraphsCache>();
    ReplaceFontOverride fontOverride_;
    std::function<void(const PageIndexArray&)> pagesChanged_;
    std::function<void(const QString&)> undoProblem_;
};
