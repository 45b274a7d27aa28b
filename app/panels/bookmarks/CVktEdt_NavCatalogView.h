// CVktEdt_NavCatalogView: the Bookmark panel's view. It fills itself with the bookmark tree,
// reads the document's outline into it the first time it is shown, moves the page view to a
// bookmark's destination when one is clicked, marks the document modified after every edit of
// the outline and keeps the header's item buttons in step with the selection. A save commits
// a rename in progress first, and afterwards the tree works on the outline as the document
// reads it from the saved file.
#pragma once

#include <QWidget>

#include "base/host/iVktEdt_Listeners.h"
#include "panels/bookmarks/CVktEdt_TreeCtrl2.h"

class AppHostCore;
class BookmarkPanelHeader;
class CVktEdt_PDFView;
class iVktEdt_Document;

class CVktEdt_NavCatalogView : public QWidget, public iVktEdt_DocFrameListener {
    Q_OBJECT
public:
    // The document, the host and the page view must outlive the view; the page view may be
    // null.
    CVktEdt_NavCatalogView(iVktEdt_Document* document, AppHostCore& host, CVktEdt_PDFView* pageView,
                           QWidget* parent);
    ~CVktEdt_NavCatalogView() override;

    void SetHeader(BookmarkPanelHeader* header) { header_ = header; }
    CVktEdt_TreeCtrl2& Tree() { return *tree_; }
    bool IsLoaded() const { return tree_->Outline().IsLoaded(); }

    // Reads the outline into the tree (once).
    void LoadBookmarks();
    // Reads the outline again, collapsed, with nothing selected.
    void Reload();
    // A new last top-level bookmark pointing at that place of the page; 1 when the engine
    // took it, 0 otherwise.
    int AddBookmarkAt(int page, const QString& title, float x, float y, float zoom);

    // iVktEdt_DocFrameListener
    void OnViewActivated(iVktEdt_Document*) override {}
    void OnDocDeactivated(iVktEdt_Document*) override {}
    void OnDocumentClosing(iVktEdt_Document*) override {}
    void OnBeforeSave(iVktEdt_Document* document) override;
    void OnAfterSave(iVktEdt_Document* document) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    iVktEdt_Document* document_;
    AppHostCore& host_;
    CVktEdt_PDFView* pageView_;
    BookmarkPanelHeader* header_ = nullptr;
    CVktEdt_TreeCtrl2* tree_;
};
