// SearchPanel: the view of the left panel's search page. It shows the normal
// search box or the search-and-replace page above the document's results list, runs the
// searches the panel forwards to it, follows the current page of the page views for the
// search-and-replace page, and relays printing, undo and redo while it has the focus.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "base/host/Listeners.h"

class AppHostCore;
class FindResultView;
class PdfView;
class NormalSearchDialog;
class SearchPanelHeader;
class SearchReplaceDialog;
class DocumentInterface;

class SearchPanel : public QWidget, public PageViewListener {
    Q_OBJECT
public:
    // The document and the host must outlive the view; the page view may go at any time.
    SearchPanel(DocumentInterface* document, PdfView* pageView, AppHostCore& host, QWidget* parent = nullptr);
    ~SearchPanel() override;

    void SetPageView(PdfView* view);
    void SetHeader(SearchPanelHeader* header) { header_ = header; }
    SearchPanelHeader* Header() const { return header_; }

    // A normal search for the text (match case off, whole word on, comments off); a box that
    // already holds text keeps it.
    void SearchText(const QString& text);
    // Shows the search-and-replace page, fills its empty boxes and replaces every match.
    void ReplaceText(const QString& find, const QString& replacement, bool matchCase, bool wholeWord);
    // Shows the search-and-replace page in place of the normal search box.
    void ShowReplacePage();
    // Shows the normal search box again.
    void ShowNormalPage();
    // Print, undo and redo; false for other commands.
    bool OnCommand(int id);

    NormalSearchDialog* NormalPage() const { return normal_; }
    SearchReplaceDialog* ReplacePage() const { return replace_; }
    FindResultView* Results() const { return results_; }

    // PageViewListener
    void OnCurrentPageChanged(int pageIndex) override;
    void OnPagesChanged(DocumentInterface*, const PageIndexArray&) override {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lists the hits of a new search; highlights left from other searches go.
    void StartSearch(const QString& text, bool matchCase, bool wholeWord);
    // The results list below the page shown, over the rest of the view.
    void PlaceResults(const QWidget* page);
    // The normal page's count line follows the list.
    void ShowResultCount();

    DocumentInterface* document_;
    QPointer<PdfView> pageView_;
    AppHostCore& host_;
    SearchPanelHeader* header_ = nullptr;
    NormalSearchDialog* normal_;
    SearchReplaceDialog* replace_;
    FindResultView* results_;
    bool searched_ = false;  // a search for some text was started
};

// The count line of a search: while it runs, the hits so far; then the hits and their pages,
// or that there are none.
QString ResultCountLine(int hits, int pages, bool searching);
