// HomePageWidget: the page the user sees when no document is in front: the "Open PDF"
// and "Create PDF" cards, the quick tools, and below them the file lists under three tabs
// (recent, starred and cloud files) with a small list toolbar (refresh, list view, grid
// view, clear). The page paints everything itself; its clickable parts are sixteen entries
// with a rectangle each. The three lists are child windows, one visible at a time; the
// starred and cloud lists are made on their first tab click. Quick tools whose feature this
// version lacks are shown faded, say why in their tooltip and do nothing. A right click on
// the page offers the batch print. When another user signs in (or out) the lists reload.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

#include "home/HomeFileActions.h"
#include "home/HomeLayout.h"

class CloudFilePane;
class ItemFocus;
class PopupMenu;
class HomeFileListWindow;
class StarredFilePane;

struct HomePageItem {
    QString id;     // the name under which the UI configuration can hide it
    QString label;  // empty for entries that show only an icon
    int command = 0;
    int kind = 0;  // 0 card, 1 quick tool, 2 file-list tab, 3 list button
    QRect rect;
    bool hot = false;
    bool selected = false;
};

class HomePageWidget : public QWidget {
    Q_OBJECT
public:
    enum Entry : int {
        kOpenCard = 0,
        kCreateCard,
        kEditTool,
        kCombineTool,
        kSplitTool,
        kConvertTool,
        kCompressTool,
        kInvoiceTool,
        kPhotoBookTool,
        kRecentTab,
        kStarredTab,
        kCloudTab,
        kRefreshButton,
        kListViewButton,
        kGridViewButton,
        kClearButton,
        kEntryCount,
    };
    enum Command : int {
        kFileOpen = 57601,
        kEditPdf = 33947,
        kCreatePdf = 33948,
        kCombinePdf = 33949,
        kSplitPdf = 33950,
        kConvertPdf = 33953,
        kCompressPdf = 34173,
        kPhotoBook = 34752,
        kBatchPrint = 34490,
    };

    // runCommand sends a command to the main window.
    HomePageWidget(HomeFileActions actions, std::function<void(int command)> runCommand, QWidget* parent = nullptr);
    ~HomePageWidget() override;

    // The UI configuration's home-page hidden list and toolbar/sidebar hidden list.
    void ApplyLayoutConfig(const QStringList& homeHidden, const QStringList& hiddenIds);
    bool IsItemHidden(const QString& id) const;
    // The recent list reads the store again (the page calls this each time it comes back).
    void RefreshRecentList();

    void ShowRecentTab();
    void ShowStarredTab();
    void ShowCloudTab();
    // A press and release on the entry, as the mouse makes them.
    void ClickEntry(int index);
    // The signed-in user changed: every list reads its data again.
    void OnUserDataChanged();
    // The page's own context menu, at a point of the page.
    void ShowPageMenu(const QPoint& point);

    const HomePageItem& Item(int index) const { return items_[static_cast<size_t>(index)]; }
    const HomePageLayout& Layout() const { return layout_; }
    // Where the hint of the Open PDF or the Create PDF card wraps: under its title, clear of
    // the card's picture.
    QRect CardHintRect(int card) const;
    HomeFileListWindow* RecentPane() const { return recent_; }
    StarredFilePane* StarredPane() const { return starred_; }
    CloudFilePane* CloudPane() const { return cloud_; }
    // The keyboard's place among the entries.
    ItemFocus& Focus() const { return *focus_; }
    // The first of the recent, starred and cloud list that exists and is shown.
    HomeFileListWindow* VisiblePane() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Fills the page's context menu.
    static void FillPageMenu(PopupMenu& menu);
    void OnBatchPrint();
    void ComputeLayout();
    void RecalcLayout();
    void PlacePane(QWidget* pane);
    void SelectTab(int tab);
    void RunEntry(int index);
    void OnHomeCommand(int command);
    void SetViewMode(bool grid);
    void PaintTile(QPainter& painter, const HomePageItem& item, int icon) const;
    void PaintTab(QPainter& painter, const HomePageItem& item, int icon) const;
    int TabIcon(int index) const;

    HomeFileActions actions_;
    std::function<void(int)> runCommand_;
    std::array<HomePageItem, kEntryCount> items_;
    HomePageLayout layout_;
    HomeLayoutMetrics metrics_;
    QStringList homeHidden_;
    QStringList hiddenIds_;
    QPoint press_{-1, -1};
    QImage illustration_;
    QImage createIcon_;
    HomeFileListWindow* recent_ = nullptr;
    StarredFilePane* starred_ = nullptr;
    CloudFilePane* cloud_ = nullptr;
    ItemFocus* focus_ = nullptr;
};
