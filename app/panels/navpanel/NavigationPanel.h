// NavigationPanel: the left panel of a document window. A column of buttons on its left
// edge switches between the panels (thumbnails, bookmarks, comments, attachments, search,
// layers, then the plugins' panels); each panel is a header above a view, made the first time it is shown and then
// kept. The panel is expanded (column and panel) or collapsed (column only); its width is
// dragged at the grip on its right edge. Expanded state, width and the panel last shown are
// kept in the settings section "NavPanel".
//
// The container lays the panel out at its current width; the panel reports width changes with
// WidthChanged. UI thread only.
#pragma once

#include <QString>
#include <QWidget>

#include <QImage>

#include <deque>
#include <memory>
#include <vector>

#include "base/host/Listeners.h"
#include "cloud/UiConfig.h"
#include "panels/navpanel/NavPanelButtonGroup.h"

class AppHostCore;
class ItemFocus;
class LayersPanel;
class CommentsPanel;
class IPDF_Annot;
class AttachmentsPanel;
class BookmarksPanel;
class ThumbnailsPanel;
class PdfView;
class NavPanelContainer;
class DocumentInterface;

class NavigationPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 320;
    static constexpr int kGripWidth = 2;
    // Narrower than the column plus this, the panel collapses.
    static constexpr int kCollapseMargin = 24;
    // The width a dragged-closed panel keeps beyond its column.
    static constexpr int kCollapsedExtra = 20;
    static constexpr int kColumnTop = 12;

    // The document, the host and the page view must outlive the panel. The panel leaves out
    // the buttons the web service's UI configuration hides and opens a panel right away: the
    // first of the configuration's default ones, else the one the settings name when the panel
    // was left expanded, else the first button's.
    NavigationPanel(DocumentInterface* document, AppHostCore& host, PdfView* pageView, QWidget* parent,
                    const UiConfigState& configuration = {});
    ~NavigationPanel() override;

    bool IsExpanded() const { return expanded_; }
    // The width the panel asks for; the container gives it at most its own width.
    int PanelWidth() const { return panelWidth_; }
    // Expanded: the stored width (at most the container's); collapsed: the column alone, with
    // no button checked. Stored in the settings.
    void SetExpanded(bool expand);
    // A new UI configuration: the buttons it hides go and the others come back, its sidebar
    // value (when it has one) expands or collapses the panel, and an open panel whose button
    // went gives way to the default one or the first; with no button left none is open.
    void ApplyUiConfig(const UiConfigState& configuration);
    // Shows the panel of a built-in id whose view exists; creates nothing.
    void SelectPanel(int id);
    // Changes the panel's width by delta pixels; below the column plus a margin it collapses.
    void OnResizeBy(int delta);
    // A column button's command (or the expand command); false for other ids. The panel it
    // shows in an expanded panel becomes the current one, its button checked.
    bool OnCommand(int id);
    // Adds a top-level bookmark through the bookmarks view; 0 without one.
    int AddBookmarkAt(int page, const QString& title, float x, float y, float zoom);
    // After the document was saved or reloaded: the views read it again.
    void RefreshAll();
    // The page view's annotation events, for the comment list: an annotation came onto a
    // page, is about to leave it, or some annotation changed.
    void OnAnnotAdded(int page, IPDF_Annot* annotation);
    void OnAnnotRemoved(int page, IPDF_Annot* annotation);
    void OnAnnotChanged();

    // The checked column button; 0 when none.
    int CurrentButton() const { return current_; }
    const NavPanelButtonGroup& Column() const { return column_; }
    // The width of the button column with its separator.
    int ColumnWidth() const;
    // The header and view of a built-in panel; null until it was first shown.
    NavPanelContainer* Header(int id) const;
    QWidget* View(int id) const;
    ThumbnailsPanel* ThumbnailsView() const;
    BookmarksPanel* BookmarksView() const;
    CommentsPanel* CommentsView() const;
    LayersPanel* LayersView() const;
    AttachmentsPanel* AttachmentsView() const;

signals:
    void WidthChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Tells the page-view listeners (the thumbnails among them) that the page's look changed;
    // -1 for every page.
    void AnnouncePageChanged(int page);
    // The text of the pages changed: the listeners and the comment list read them again.
    void OnPageContentChanged(const PageIndexArray& pages);
    // The theme changed: headers take its colours again and the panel repaints whole.
    void OnThemeChanged();
    struct Panel {
        int command = 0;
        NavPanelContainer* header = nullptr;
        QWidget* view = nullptr;
    };

    Panel* FindPanel(int id);
    const Panel* FindPanel(int id) const;
    void CreatePanelView(int id);
    // A button per plugin navigation panel after the built-in ones; its panel is a header
    // above a panel the plugin fills.
    void AddPluginPanelButtons();
    void CreatePluginPanel(Panel& panel);
    void ReleasePluginPanels();
    void ShowOnly(int id);
    void PlacePanels();
    int FirstVisibleButton() const;
    // The first of the configuration's default panels whose button shows; 0 for none.
    int DefaultOpenButton(const UiConfigState& configuration) const;
    // Shows the buttons the configuration does not hide and lays the column out again.
    void ShowConfiguredButtons(const UiConfigState& configuration);
    void ClickButton(int id);
    void SetCurrent(int id);

    DocumentInterface* document_;
    AppHostCore& host_;
    PdfView* pageView_;
    NavPanelButtonGroup column_;
    ItemFocus* focus_ = nullptr;
    std::vector<Panel> panels_;
    // The pictures of the plugin panels' buttons.
    std::deque<QImage> pluginImages_;
    int current_ = 0;
    int pressed_ = 0;
    bool expanded_ = true;
    int panelWidth_ = kDefaultWidth;
    bool dragging_ = false;
    int dragStartX_ = 0;
};
