/*
 * Stacks one of two pages, normal search or search and replace, above a shared results list. A
 * search goes from the normal page's signal through StartSearch to the list, whose own signals
 * bring the flow back to ShowResultCount for the count line. Whenever the upper page changes or
 * the panel is resized, PlaceResults must run after the page has its geometry, because the list's
 * top is taken from it.
 */
#include "panels/search/SearchPanel.h"

#include <set>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"

#include "panels/search/NormalSearchDialog.h"
#include "panels/search/SearchPanelIds.h"
#include "panels/search/SearchReplaceDialog.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "ui/kit/SkinnedEdit.h"
#include "view/PdfView.h"
#include "document/UndoManager.h"
#include "view/find/FindResultView.h"

using namespace search_panel;

namespace {

QString MatchCountText(int hits) {
    return CountText(hits, LoadLangString(strings::kSearchMatchOne), LoadLangString(strings::kSearchMatches));
}

}  // namespace

SearchPanel::SearchPanel(DocumentInterface* document, PdfView* pageView, AppHostCore& host, QWidget* parent)
    : QWidget(parent), document_(document), pageView_(pageView), host_(host) {
    // Paired with the removal in the destructor; the host calls this object through the listener
    // interface in between.
    host_.AddPageViewListener(this);
    normal_ = new NormalSearchDialog(this);
    replace_ = new SearchReplaceDialog(document, this);
    replace_->SetPageView(pageView);
    replace_->hide();
    results_ = new FindResultView(document, pageView, this);
    connect(
        normal_, &NormalSearchDialog::SearchRequested, this,
        [this](const QString& text, bool matchCase, bool wholeWord, bool) { StartSearch(text, matchCase, wholeWord); });
    connect(results_, &FindResultView::ResultsChanged, this, &SearchPanel::ShowResultCount);
    connect(results_, &FindResultView::SearchFinished, this, &SearchPanel::ShowResultCount);
    PlaceResults(normal_);
}

void SearchPanel::ShowResultCount() {
    // Before a search for some text the line stays blank; otherwise an untouched panel would
    // report that there are no matches.
    if (!searched_) {
        normal_->ShowCount(QString());
        return;
    }
    // The set counts each page once: hits on pages 2, 2 and 5 make three hits on two pages.
    std::set<int> pages;
    for (int i = 0; i < results_->ResultCount(); ++i)
        pages.insert(results_->ResultAt(i).page);
    // Comes before the ordinary line so that a list cut short by an edit is not presented as a
    // full count.
    if (results_->StoppedByEdit())
        normal_->ShowCount(LoadLangString(strings::kSearchStoppedByEdit).arg(MatchCountText(results_->ResultCount())));
    else
        normal_->ShowCount(
            ResultCountLine(results_->ResultCount(), static_cast<int>(pages.size()), results_->IsSearching()));
}

QString ResultCountLine(int hits, int pages, bool searching) {
    // Tested before the zero case, since having no hits yet during a search does not mean there
    // are none.
    if (searching)
        return LoadLangString(strings::kSearchCounting).arg(MatchCountText(hits));
    if (hits == 0)
        return LoadLangString(strings::kSearchNoMatch);
    return LoadLangString(strings::kSearchCount)
        .arg(MatchCountText(hits),
             CountText(pages, LoadLangString(strings::kSearchPageOne), LoadLangString(strings::kSearchPages)));
}

// The pages are child widgets and are deleted later, in the QWidget destructor, so replace_ still
// exists until the host has stopped reporting page changes.
SearchPanel::~SearchPanel() { host_.RemovePageViewListener(this); }

// The replace page was given the view separately and has to be told as well.
void SearchPanel::SetPageView(PdfView* view) {
    pageView_ = view;
    replace_->SetPageView(view);
}

void SearchPanel::StartSearch(const QString& text, bool matchCase, bool wholeWord) {
    // The hits the find bar showed belong to an earlier search.
    if (pageView_)
        pageView_->RebuildPageItems();
    results_->StartSearch(text, matchCase, wholeWord);
    // Blank text counts as no search. The flag is set before ShowResultCount, which reads it to
    // choose between an empty line and a count.
    searched_ = !text.trimmed().isEmpty();
    ShowResultCount();
}

void SearchPanel::PlaceResults(const QWidget* page) {
    // QRect's bottom is the last row inside it: a page 100 high from 0 ends at 99 and the list
    // starts at 100. In a panel 80 high the remaining height would be -20, so it is held at 0.
    const int top = page->geometry().bottom() + 1;
    results_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void SearchPanel::resizeEvent(QResizeEvent*) {
    if (width() == 0 || height() == 0)
        return;
    // isVisibleTo tells whether the page would show if the panel did, so the right one is chosen
    // even while the panel itself is hidden.
    QWidget* page = replace_->isVisibleTo(this) ? static_cast<QWidget*>(replace_) : normal_;
    page->setGeometry(0, 0, width() - 1, page->sizeHint().height());
    PlaceResults(page);
}

void SearchPanel::ShowNormalPage() {
    if (normal_->isVisibleTo(this))
        return;
    // The hidden page is not kept in size by resizeEvent, so each switch sets the geometry of the
    // page about to appear before showing it.
    replace_->hide();
    normal_->setGeometry(0, 0, width() - 1, normal_->sizeHint().height());
    normal_->show();
    PlaceResults(normal_);
}

void SearchPanel::ShowReplacePage() {
    if (replace_->isVisibleTo(this))
        return;
    normal_->hide();
    replace_->setGeometry(0, 0, width() - 1, replace_->sizeHint().height());
    replace_->show();
    PlaceResults(replace_);
}

void SearchPanel::SearchText(const QString& text) {
    if (normal_->SearchBox()->text().isEmpty())
        normal_->SearchBox()->setText(text);
    // The page's options are set to the same values the search below uses, so that what the user
    // sees agrees with the results.
    normal_->SetOptions(false, true, false);
    StartSearch(text, false, true);
}

void SearchPanel::ReplaceText(const QString& find, const QString& replacement, bool matchCase, bool wholeWord) {
    ShowReplacePage();
    if (replace_->FindBox()->text().isEmpty())
        replace_->FindBox()->setText(find);
    if (replace_->ReplaceBox()->text().isEmpty())
        replace_->ReplaceBox()->setText(replacement);
    replace_->SetOptions(matchCase, wholeWord);
    replace_->ReplaceAll();
}

// The result depends on the id alone: print, undo and redo count as handled even with no view, no
// undo manager or nothing to undo.
bool SearchPanel::OnCommand(int id) {
    switch (id) {
    case kCmdPrint:
        if (pageView_)
            pageView_->OnCommand(id);
        return true;
    case kCmdUndo:
    case kCmdRedo:
        if (UndoManager* undo = document_ ? document_->GetUndoManager() : nullptr) {
            if (id == kCmdUndo && undo->CanUndo())
                undo->Undo();
            else if (id == kCmdRedo && undo->CanRedo())
                undo->Redo();
        }
        return true;
    default: return false;
    }
}

void SearchPanel::OnCurrentPageChanged(int pageIndex) { replace_->SetCurrentPage(pageIndex); }
