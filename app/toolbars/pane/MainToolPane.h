// MainToolPane: the top bar of the main frame. On its left the file group (the "File"
// drop-down, Save, Print, Email, Undo, Redo), in its middle the tab buttons (Read .. Tool, the
// custom tab of the UI configuration and the plugins' ribbon tabs), at its right end the zoom display of the active
// page view. Pressing a tab makes it current and tells the host, whose tab listeners (the
// page views) switch their tab tool strips. ToolPaneBand is the band that holds it.
//
// The pane keeps the toolbar part of the UI configuration the main frame applies; the strips
// of the page views read it from here. Parts the configuration lets float (the file group,
// the zoom box, the tab buttons) show as floating tool groups over the page view instead,
// and the pane leaves them out while they do. UI thread only.
#pragma once

#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "toolbars/groups/FloatingGroupSet.h"
#include "ui/kit/ItemFocus.h"
#include "toolbars/layout/ToolbarLayoutConfig.h"

class PdfView;
class QMenu;
class ToolbarButtonItem;
class ToolbarButtonRow;
class AppHost;

class MainToolPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFileButton = 34322;
    static constexpr int kZoomRightOffset = 24;
    static constexpr int kGroupGap = 24;
    static constexpr int kTop = 6;
    static constexpr int kLeft = 8;
    static constexpr int kReadTab = 33037;

    struct Services {
        std::function<PdfView*()> activeView;  // the active document window's page view
        std::function<QMenu*()> fileMenu;      // the menu the File button opens
        // Whether a document window, not the home page, is in front; unset: never.
        std::function<bool()> documentAreaShown;
        // Lays the pane out within its window (and re-places the floating groups); unset:
        // the pane lays itself out.
        std::function<void()> layout;
    };

    MainToolPane(AppHost* host, Services services, QWidget* parent = nullptr);
    ~MainToolPane() override;

    // Applies a UI configuration text (empty: none): hidden buttons, the custom tab and the
    // floating switches; lays the pane out again and places the floating groups.
    void ApplyUiConfiguration(const std::string& text);
    const ToolbarConfiguration& Configuration() const { return configuration_; }
    FloatingGroupSet& FloatingGroups() { return *floating_; }

    // The hidden buttons of the configuration, the custom tab's button, and the default tab
    // unless the current one is still shown.
    void Setup(QStringList* unresolved);
    void RecalcLayout();
    // Moves the tab buttons so that they are centred on the screen x, keeping clear of the
    // file group.
    void CenterTabsAt(int screenX);
    // From here on the groups and the zoom display are painted.
    void SetAligned(bool aligned);
    ToolbarButtonItem* HitTest(QPoint point) const;
    // The keyboard's stops in reading order: the docked file group and tab buttons and the
    // zoom box; buttons gets each stop's button, null for the zoom box.
    std::vector<QRect> FocusStops(std::vector<ToolbarButtonItem*>* buttons) const;
    ItemFocus& Focus() const { return *focus_; }

    // Tabs.
    void SelectTabButton(int command);
    bool SelectTab(int index);
    void ClickTab(int index);
    int SelectDefaultTab();
    int CurrentTabIndex() const { return currentTab_; }
    ToolbarButtonRow* FileGroup() const { return fileGroup_.get(); }
    ToolbarButtonRow* TabGroup() const { return tabGroup_.get(); }

    // The zoom display: the active view's zoom in percent, else the default.
    int GetCurrentZoomPercent(int fallback) const;
    QRect ZoomBoxRect() const { return zoomBox_; }
    // The zoom menu under the anchor (screen); nothing without an active page view.
    void ShowZoomMenu(const QRect& anchor, QWidget* parent);
    void ShowFileMenu(QPoint screenPoint);

    // The router's update pass for every button.
    void UpdateCommandStates();
    void OnThemeChanged();
    // The zoom display and the floating zoom group show the active view's zoom again.
    void RefreshZoom();

signals:
    // A UI configuration was applied: the page views' tab strips fit themselves again.
    void ConfigurationApplied();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FloatingGroupSet::Host FloatingGroupHost();
    ItemFocus::Items FocusItems();
    void BuildFileGroup();
    void BuildTabGroup();
    ToolbarButtonItem* AddTabButton(const QString& title, int command);
    // One tab per live plugin ribbon tab, at tab index 8 + n.
    void AddPluginTabButtons();
    void ApplyTabColors();
    bool FileGroupDocked() const;
    bool TabGroupDocked() const;
    bool ZoomDocked() const;
    int TabIndexOf(const ToolbarButtonItem* item) const;
    // Makes the tab current (the Hand rule when it is Read) and tells the host.
    void MakeTabCurrent(ToolbarButtonItem* tab, int index);
    // Checks the tab and no other, and remembers it as the current one.
    void ShowAsCurrent(ToolbarButtonItem* tab);
    int GetZoomBoxWidth() const;
    // The band of the pane a group's row takes: the whole pane, or its row when the tabs have
    // a row of their own.
    QRect RowOf(const ToolbarButtonRow* group) const;

    AppHost* host_;
    Services services_;
    ToolbarConfiguration configuration_;
    std::unique_ptr<ToolbarButtonRow> fileGroup_;
    std::unique_ptr<ToolbarButtonRow> tabGroup_;
    ToolbarButtonItem* hot_ = nullptr;
    ToolbarButtonItem* current_ = nullptr;
    int paneHeight_ = 0;
    // Too narrow for both groups and the zoom box in one row, the tabs take a row of their own
    // under the file group; firstRowHeight_ is then the height of the file group's row.
    bool tabsOnSecondRow_ = false;
    int firstRowHeight_ = 0;
    int currentTab_ = -1;
    QRect zoomBox_;
    bool zoomHot_ = false;
    QPoint pressPoint_;
    bool aligned_ = false;
    ItemFocus* focus_ = nullptr;
    QPointer<QObject> router_;
    std::unique_ptr<FloatingGroupSet> floating_;
};

// The band of the main frame that holds the tool pane: not movable, painted in the rebar
// colour with a line along its bottom.
class ToolPaneBand : public QToolBar {
    Q_OBJECT
public:
    explicit ToolPaneBand(QWidget* parent = nullptr);

    // The band takes the pane's height; with 0 (every part of the pane floats) it is hidden
    // and takes no room at all, not even its frame.
    void SetBandHeight(int height);
    // Showing an empty band leaves it hidden.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int bandHeight_ = -1;  // the pane's height; -1 before the pane said
};
