/*
 * Connects the bookmark tree to the document, the page view and the header by filling the tree's
 * callbacks. The outline is read on the first show or the first AddBookmarkAt, whichever comes
 * earlier, and only if the document has its engine document by then. After a save the tree is
 * bound to the engine document again, and it is rebuilt only if that fails.
 */
#include "panels/bookmarks/BookmarksPanel.h"

#include "IPDF_Document.h"
#include "panels/bookmarks/BookmarkPanelHeader.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"

BookmarksPanel::BookmarksPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), pageView_(pageView), tree_(new BookmarkTreeView(this)) {
    // Paired with RemoveDocFrameListener in the destructor, so that the host does not call a
    // deleted panel.
    host_.AddDocFrameListener(this);
    tree_->SetPageView(pageView);
    tree_->onNavigate = [this](IPDF_Bookmark* bookmark) {
        IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
        if (!engine || !pageView_)
            return;
        PDSDK_Destination destination{};
        bookmark->GetDest(&destination, engine);
        // As a link's target: shown below the tool strip that floats over the pages' top.
        pageView_->GoToDestination(ViewDestination{destination.pageIndex, destination.fitType, destination.coordinate1,
                                                   destination.coordinate2, destination.coordinate3});
    };
    tree_->onSelectionChanged = [this](bool selected) {
        if (header_)
            header_->EnableItemButtons(selected ? 1 : 0);
    };
    tree_->onChanged = [this] {
        if (document_)
            document_->SetModified(1);
    };
}

BookmarksPanel::~BookmarksPanel() { host_.RemoveDocFrameListener(this); }

void BookmarksPanel::OnBeforeSave(DocumentInterface* document) {
    // A title still in its edit box is part of what the user saves.
    if (document == document_)
        tree_->FinishRenaming();
}

void BookmarksPanel::OnAfterSave(DocumentInterface* document) {
    if (document != document_ || !IsLoaded())
        return;
    // Reload is the fallback because it builds the tree anew and so loses the unfolded rows and
    // the selection.
    if (!tree_->Outline().Rebind(document_->GetPDFDocument()))
        Reload();
}

void BookmarksPanel::LoadBookmarks() {
    if (IsLoaded() || !document_ || !document_->GetPDFDocument())
        return;
    if (tree_->Outline().Load(document_->GetPDFDocument()))
        tree_->Relayout();
}

void BookmarksPanel::Reload() {
    tree_->ClearNodes();
    if (header_)
        header_->EnableItemButtons(0);
    LoadBookmarks();
}

int BookmarksPanel::AddBookmarkAt(int page, const QString& title, float x, float y, float zoom) {
    LoadBookmarks();
    BookmarkOutline& outline = tree_->Outline();
    if (!outline.IsLoaded())
        return 0;
    // The null reference row asks for the last top-level place. A node that got no engine bookmark
    // is taken out again, so the tree shows no row the document lacks.
    BookmarkTreeNode* node = outline.AddBookmarkAfter(nullptr, title, PDSDK_Destination{page, kFitXYZ, x, y, zoom, 0});
    if (!node || !node->bookmark) {
        outline.Remove({node});
        tree_->Relayout();
        return 0;
    }
    tree_->Relayout();
    return 1;
}

void BookmarksPanel::showEvent(QShowEvent*) {
    LoadBookmarks();
    tree_->show();
}

void BookmarksPanel::resizeEvent(QResizeEvent*) { tree_->setGeometry(rect()); }
