/*
 * Runs one window with two pages that swap places: options and results. A request from outside is
 * written into the options page and then takes the same signal path as its Search button, ending
 * in Start. Start turns the chosen scope into a list of sources or a folder and hands it to the
 * results page. A chosen match comes back as path, page and rectangles and is shown through the
 * host. Each swap also sets the window's fixed height, since the pages differ in size.
 */
#include "panels/search/AdvancedSearchDialog.h"

#include "panels/search/AdvancedSearchOptionsDialog.h"
#include "panels/search/AdvancedSearchResultsDialog.h"
#include "panels/search/MatchArea.h"
#include "panels/search/SearchPanelIds.h"
#include "panels/search/SearchResultTree.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/Localize.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

using namespace search_panel;

namespace {

QString PathOf(DocumentInterface& document) {
    const char16_t* path = document.GetPathName();
    return path ? QString::fromStdU16String(path) : QString();
}

}  // namespace

AdvancedSearchDialog::AdvancedSearchDialog(AppHost& host, DocumentList openDocuments, QWidget* parent)
    : QDialog(parent, Qt::Window), host_(host), openDocuments_(std::move(openDocuments)) {
    setWindowTitle(QStringLiteral("Advanced Search"));
    LocalizeDialog(this, kAdvancedSearchDialog);
    options_ = new AdvancedSearchOptionsDialog(this);
    results_ = new AdvancedSearchResultsDialog(this);
    results_->hide();
    setFixedSize(kWidth, options_->PageHeight());
    options_->setGeometry(rect());
    // Opening or closing the folder row changes the options height. The window follows unless the
    // results page is the one on view, which keeps its own height. While the window itself is
    // hidden both pages report not visible, and the second test still lets the height through.
    connect(options_, &AdvancedSearchOptionsDialog::HeightChanged, this, [this](int height) {
        if (options_->isVisible() || !results_->isVisible()) {
            setFixedSize(kWidth, height);
            options_->setGeometry(rect());
        }
    });
    connect(options_, &AdvancedSearchOptionsDialog::SearchRequested, this, [this] { Start(); });
    connect(options_, &AdvancedSearchOptionsDialog::Cancelled, this, [this] { hide(); });
    connect(results_, &AdvancedSearchResultsDialog::BackToOptions, this, [this] { ShowOptions(); });
    connect(
        results_->Tree(), &SearchResultTree::MatchChosen, this,
        [this](const QString& path, int page, const std::vector<PageRect>& rects) { ShowMatch(path, page, rects); });
}

AdvancedSearchDialog::~AdvancedSearchDialog() = default;

// A folder wins over the two flags, and currentDocument wins over allOpenDocuments; with nothing
// set the scope is the current document.
void AdvancedSearchDialog::StartRequest(const AdvancedSearchRequest& request) {
    int scope = AdvancedSearchOptionsDialog::kCurrentDocument;
    if (!request.folder.isEmpty())
        scope = AdvancedSearchOptionsDialog::kFolder;
    else if (!request.currentDocument && request.allOpenDocuments)
        scope = AdvancedSearchOptionsDialog::kAllOpenDocuments;
    options_->SetScope(scope);
    if (scope == AdvancedSearchOptionsDialog::kFolder)
        options_->SetFolderText(request.folder);
    options_->SetSearchText(request.text);
    // Comes last because the signal it emits runs Start, which reads scope, folder and text back
    // from the options page. An empty text starts no search.
    options_->OnSearch();
}

QString AdvancedSearchDialog::LocationText() const {
    switch (options_->GetScope()) {
    case AdvancedSearchOptionsDialog::kAllOpenDocuments: return options_->AllOpenDocumentsText();
    case AdvancedSearchOptionsDialog::kFolder: return options_->FolderText();
    default: {
        DocumentInterface* active = host_.GetActiveDocument();
        return active ? PathOf(*active) : QString();
    }
    }
}

void AdvancedSearchDialog::Start() {
    std::vector<AdvancedSearchSource> sources;
    QString folder;
    std::vector<DocumentInterface*> documents;
    switch (options_->GetScope()) {
    case AdvancedSearchOptionsDialog::kCurrentDocument:
        if (DocumentInterface* active = host_.GetActiveDocument())
            documents.push_back(active);
        break;
    case AdvancedSearchOptionsDialog::kAllOpenDocuments:
        if (openDocuments_)
            documents = openDocuments_();
        break;
    // The folder scope leaves the document list empty; the other scopes leave the folder empty.
    default: folder = options_->FolderText(); break;
    }
    for (DocumentInterface* document : documents) {
        // Null documents and those without a source are skipped. The file to read may be a copy,
        // so the document's own path goes along with it.
        if (std::optional<SearchSource> source = document ? copies_.SourceFor(*document) : std::nullopt)
            sources.push_back(AdvancedSearchSource{source->file, source->password, PathOf(*document)});
    }
    options_->hide();
    // The options page needs at most 376 pixels, with its folder row open, so the window becomes
    // 460 high.
    setFixedSize(kWidth, std::max(kResultsHeight, options_->PageHeight()));
    results_->setGeometry(rect());
    results_->show();
    results_->StartSearch(options_->SearchText(), LocationText(), options_->MatchCase(), options_->WholeWord(),
                          std::move(sources), folder);
}

void AdvancedSearchDialog::ShowOptions() {
    results_->hide();
    // OnSearch opens the folder row for every scope; this closes it again unless a folder is being
    // searched, taking the page from 376 back to 338 pixels.
    options_->ShowFolderRow(options_->GetScope() == AdvancedSearchOptionsDialog::kFolder);
    setFixedSize(kWidth, options_->PageHeight());
    options_->setGeometry(rect());
    options_->show();
}

void AdvancedSearchDialog::ShowMatch(const QString& path, int page, const std::vector<PageRect>& rects) {
    DocumentInterface* document = host_.OpenDocumentFile(path.toStdU16String().c_str());
    // The page number comes from an earlier search, so it is checked against the document as it is
    // now.
    if (!document || page < 0 || page >= document->GetPageCount())
        return;
    auto* item = dynamic_cast<PageViewItem*>(document->GetPageObject(page));
    ViewHost* viewHost = item ? item->GetViewHost() : nullptr;
    if (PdfView* view = viewHost ? viewHost->GetView() : nullptr)
        view->ShowSearchHit(page, FirstLineArea(rects));
}
