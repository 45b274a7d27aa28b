// ReadingPane: the reading view of one document window. It holds the navigation panel on
// the left, the page view in the middle and, once something asks for it, the right panel on
// the right; it lays them out side by side and passes the page view's requests to the panels.
#pragma once

#include <QString>
#include <QWidget>

#include "base/host/DocumentWindowPanels.h"
#include "cloud/UiConfig.h"

class AppHostCore;
class NavigationPanel;
class PdfView;
class RightPanelView;
class IPDF_Annot;
class DocumentInterface;

class ReadingPane : public QWidget, public DocumentWindowPanels {
    Q_OBJECT
public:
    // The document and the host must outlive the view. The navigation panel follows the web
    // service's UI configuration: it shows the buttons that the configuration leaves, and it
    // starts expanded or collapsed as the configuration says, else as the settings say.
    ReadingPane(DocumentInterface* document, AppHostCore& host, QWidget* parent = nullptr,
                const UiConfigState& configuration = {});

    PdfView* PageView() const { return pageView_; }
    NavigationPanel* NavPanel() const { return navPanel_; }
    // Null until the right panel was first asked for.
    RightPanelView* RightPanel() const { return rightPanel_; }

    // A new UI configuration for the navigation panel.
    void ApplyUiConfig(const UiConfigState& configuration);
    // Lays the children out, then lets the page view and the panels show the document.
    void OnInitialUpdate();
    // The panel at the left at its own width, the right panel (when shown) at the right
    // edge, the page view between them.
    // Lays out the navigation panel, the page view and the right panel. The right panel keeps
    // its width while the page keeps kPageRoom beside it; narrower (a small window, a large
    // scale) the page keeps at least half of what the navigation panel leaves.
    void RecalcLayout();
    static constexpr int kPageRoom = 360;
    // The page view replaces its engine viewer and the panels read the document again (after
    // it was saved or reloaded).
    void RefreshAll();

    // Annotations that came onto a page, are about to leave it, or changed (the page view's
    // notifications): the panels that list annotations follow.
    void OnAnnotAdded(int page, IPDF_Annot* annotation) override;
    void OnAnnotRemoved(int page, IPDF_Annot* annotation) override;
    void OnAnnotChanged() override;

    void SetNavPanelExpanded(bool expand) override;
    bool IsNavPanelExpanded() const;
    // Expands the navigation panel, opens its bookmarks and adds a top-level bookmark there;
    // 0 when it could not be added.
    int AddBookmark(int page, const QString& title, float x, float y, float zoom) override;
    // Shows the right panel with the page of the kind (made on the first request, when the
    // page view switches to fit width), or hides it.
    void ShowRightPanel(bool show, int kind) override;
    bool IsRightPanelShowing(int kind) const override;
    bool RunRightPanelCommand(int kind, int command) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Moves the page view after the navigation panel and its views in the focus chain.
    void KeepPageAfterPanel();

    PdfView* pageView_;
    NavigationPanel* navPanel_;
    RightPanelView* rightPanel_ = nullptr;
};
