// BookmarksPanel: the Bookmark panel's view. It fills itself with the bookmark tree,
// reads the document's outline into it the first time it is shown, moves the page view to a
// bookmark's destination when one is clicked, marks the document modified after every edit of
// the outline and keeps the header's item buttons in step with the selection. A save commits
// a rename in progress first, and afterwards the tree works on the outline as the document
// reads it from the saved file.
#pragma once

#include <QWidget>

#include "base/host/Listeners.h"
#include "panels/bookmarks/BookmarkTreeView.h"

class AppHostCore;
class BookmarkPanelHeader;
class PdfView;
class DocumentInterface;

class BookmarksPanel : public QWidget, public DocumentFrameListener {
    Q_OBJECT
public:
    // The document, the host and the page view must outlive the view; the page view may be
    // null.
    BookmarksPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent);
    ~BookmarksPanel() override;

    void SetHeader(BookmarkPanelHeader* header) { header_ = header; }
    BookmarkTreeView& Tree() { return *tree_; }
    bool IsLoaded() const { return tree_->Outline().IsLoaded(); }

    // Reads the outline into the tree (once).
    void LoadBookmarks();
    // Reads the outline again, collapsed, with nothing selected.
    void Reload();
    // A new last top-level bookmark pointing at that place of the page; 1 when the engine
    // took it, 0 otherwise.
    int AddBookmarkAt(int page, const QString& title, float x, float y, float zoom);

    // DocumentFrameListener
    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface*) override {}
    void OnBeforeSave(DocumentInterface* document) override;
    void OnAfterSave(DocumentInterface* document) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DocumentInterface* document_;
    AppHostCore& host_;
    PdfView* pageView_;
    BookmarkPanelHeader* header_ = nullptr;
    BookmarkTreeView* tree_;
};
