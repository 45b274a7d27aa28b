/*
 * Joins an options page and a results page in one window of fixed width and shows them in turn.
 * StartRequest fills in the options and triggers their search, so requests and button clicks both
 * arrive at Start through SearchRequested. Start collects the documents or the folder to search
 * and passes them to the results page with the text and flags. Going back restores the options
 * page at its own height, and choosing a match opens its document through the host.
 */
#include "panels/search/AdvancedSearchDlg.h"

#include "panels/search/AdvancedSearchOptionsDlg.h"
#include "panels/search/AdvancedSearchResultsDlg.h"
#include "panels/search/MatchArea.h"
#include "panels/search/SearchPanelIds.h"
#include "panels/search/SearchResultTree.h"
#include "base/host/iVktEdt_AppHost.h"
#include "base/host/iVktEdt_Document.h"
#include "base/lang/Localize.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewItem.h"
#include "view/iVktEdt_ViewHost.h"

using namespace search_panel;

namespace {

// A document without a path gives an empty string, since a null pointer must not reach the
// conversion.
QString PathOf(iVktEdt_Document& document) {
    const char16_t* path = document.GetPathName();
    return path ? QString::fromStdU16String(path) : QString();
}

}  // namespace

AdvancedSearchDlg::AdvancedSearchDlg(iVktEdt_AppHost& host, DocumentList openDocuments, QWidget* parent)
    : QDialog(parent, Qt::Window), host_(host), openDocuments_(std::move(openDocuments)) {
    setWindowTitle(QStringLiteral("Advanced Search"));
    LocalizeDialog(this, kAdvancedSearchDialog);
    options_ = new AdvancedSearchOptionsDlg(this);
    results_ = new AdvancedSearchResultsDlg(this);
    results_->hide();
    setFixedSize(kWidth, options_->PageHeight());
    options_->setGeometry(rect());
    // Ignored while the results page is on view, so a change in the hidden options page cannot
    // shrink the window under the results.
    connect(options_, &AdvancedSearchOptionsDlg::HeightChanged, this, [this](int height) {
        if (options_->isVisible() || !results_->isVisible()) {
            setFixedSize(kWidth, height);
            options_->setGeometry(rect());
        }
    });
    connect(options_, &AdvancedSearchOptionsDlg::SearchRequested, this, [this] { Start(); });
    connect(options_, &AdvancedSearchOptionsDlg::Cancelled, this, [this] { hide(); });
    connect(results_, &AdvancedSearchResultsDlg::BackToOptions, this, [this] { ShowOptions(); });
    // The tree belongs to the results page, which therefore has to exist before this connection is
    // made.
    connect(results_->Tree(), &SearchResultTree::MatchChosen, this,
            [this](const QString& path, int page, const std::vector<PageRect>& rects) { ShowMatch(path, page, rects); });
}

AdvancedSearchDlg::~AdvancedSearchDlg() = default;

void AdvancedSearchDlg::StartRequest(const AdvancedSearchRequest& request) {
    int scope = AdvancedSearchOptionsDlg::kCurrentDocument;
    // Precedence is folder, then current document, then all open documents. A request with both
    // flags set searches just the current document.
    if (!request.folder.isEmpty())
        scope = AdvancedSearchOptionsDlg::kFolder;
    else if (!request.currentDocument && request.allOpenDocuments)
        scope = AdvancedSearchOptionsDlg::kAllOpenDocuments;
    options_->SetScope(scope);
    if (scope == AdvancedSearchOptionsDlg::kFolder)
        options_->SetFolderText(request.folder);
    options_->SetSearchText(request.text);
    // Everything Start reads must be in the options page by now, as the search begins inside this
    // call.
    options_->OnSearch();
}

QString AdvancedSearchDlg::LocationText() const {
    switch (options_->GetScope()) {
    case AdvancedSearchOptionsDlg::kAllOpenDocuments:
        return options_->AllOpenDocumentsText();
    case AdvancedSearchOptionsDlg::kFolder:
        return options_->FolderText();
    // With no active document the location is empty.
    default: {
        iVktEdt_Document* active = host_.GetActiveDocument();
        return active ? PathOf(*active) : QString();
    }
    }
}

void AdvancedSearchDlg::Start() {
    std::vector<AdvancedSearchSource> sources;
    QString folder;
    std::vector<iVktEdt_Document*> documents;
    switch (options_->GetScope()) {
    case AdvancedSearchOptionsDlg::kCurrentDocument:
        if (iVktEdt_Document* active = host_.GetActiveDocument())
            documents.push_back(active);
        break;
    case AdvancedSearchOptionsDlg::kAllOpenDocuments:
        // The document list is an optional callback; without one this scope yields no sources.
        if (openDocuments_)
            documents = openDocuments_();
        break;
    default:
        folder = options_->FolderText();
        break;
    }
    for (iVktEdt_Document* document : documents) {
        // Carries two paths: the file to read, possibly a copy held by copies_, and the document's
        // own path.
        if (std::optional<SearchSource> source = document ? copies_.SourceFor(*document) : std::nullopt)
            sources.push_back(AdvancedSearchSource{source->file, source->password, PathOf(*document)});
    }
    options_->hide();
    // Takes the larger of 460 and the options height, which is 338 or 376 depending on the folder
    // row.
    setFixedSize(kWidth, std::max(kResultsHeight, options_->PageHeight()));
    results_->setGeometry(rect());
    results_->show();
    // The options page is hidden by now but its widgets keep their values, so they can still be
    // read.
    results_->StartSearch(options_->SearchText(), LocationText(), options_->MatchCase(), options_->WholeWord(),
                          std::move(sources), folder);
}

void AdvancedSearchDlg::ShowOptions() {
    results_->hide();
    // A search leaves the folder row open whatever the scope, so it is set to match the scope
    // before the height is taken.
    options_->ShowFolderRow(options_->GetScope() == AdvancedSearchOptionsDlg::kFolder);
    setFixedSize(kWidth, options_->PageHeight());
    options_->setGeometry(rect());
    options_->show();
}

void AdvancedSearchDlg::ShowMatch(const QString& path, int page, const std::vector<PageRect>& rects) {
    // The temporary UTF-16 string lives just until this call returns.
    iVktEdt_Document* document = host_.OpenDocumentFile(path.toStdU16String().c_str());
    if (!document || page < 0 || page >= document->GetPageCount())
        return;
    // Each step to the page view may give null; the document then stays open without a highlighted
    // match.
    auto* item = dynamic_cast<PageViewItem*>(document->GetPageObject(page));
    iVktEdt_ViewHost* viewHost = item ? item->GetViewHost() : nullptr;
    if (CVktEdt_PDFView* view = viewHost ? viewHost->GetView() : nullptr)
        view->ShowSearchHit(page, FirstLineArea(rects));
}
