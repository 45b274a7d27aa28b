// Where the parts of the home page go for a window size and scale: the open and create
// cards, the quick-tool tiles (7, 3, 2 or 1 columns by width), the file-list title, tabs and
// list buttons, the list's place, and the two rounded panels behind them. The UI
// configuration can hide whole sections, single tabs and single tools; what remains closes
// up.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

// The design values, in pixels at scale 1.
struct HomeLayoutMetrics {
    int topMargin = 60;
    int titleHeight = 27;
    int titleGap = 24;
    int sideMargin = 32;
    int cardHeight = 94;
    int cardGap = 12;
    int tileWidth = 182;
    int tileHeight = 68;
    int tileColumnGap = 12;
    int tileRowGap = 24;
    int fileListGap = 82;
    int tabWidth = 96;
    int tabHeight = 28;
    int tabGap = 12;
    int tabListGap = 8;
    int maxContentWidth = 1160;
    int panelPadding = 32;
    int cardDesignWidth = 572;
    int narrowestCard = 190;
    int narrowestTile = 91;
    int listButtonSide = 28;
    int listButtonGap = 12;
};

struct HomePageLayout {
    static constexpr int kToolCount = 7;
    static constexpr int kTabCount = 3;
    static constexpr int kListButtonCount = 4;  // refresh, list view, grid view, clear

    QRect openCard;
    QRect illustration;
    QRect createCard;
    QRect createIcon;
    QRect quickAccessTitle;
    std::array<QRect, kToolCount> tools;  // edit, combine, split, convert, compress, invoice, photo book
    QRect fileListTitle;
    std::array<QRect, kTabCount> tabs;  // recent, starred, cloud
    std::array<QRect, kListButtonCount> listButtons;
    int listX = 0;
    int listY = 0;
    int listWidth = 0;
    QRect quickAccessPanel;
    QRect fileListPanel;
    int columns = 0;
    double scale = 1.0;
};

// Section and tab ids the home-page hidden list may hold, and the quick tools' ids, in slot
// order.
namespace home_ids {
inline constexpr char kOpenCreate[] = "HOME_OPEN_CREATE";
inline constexpr char kQuickTools[] = "HOME_QUICK_TOOLS";
inline constexpr char kFileList[] = "HOME_FILE_LIST";
inline constexpr char kTabRecent[] = "HOME_TAB_RECENT";
inline constexpr char kTabStarred[] = "HOME_TAB_STARRED";
inline constexpr char kTabCloud[] = "HOME_TAB_CLOUD";
inline constexpr char kInvoiceTool[] = "ID_HOMEPAGE_FAPIAO";
inline constexpr const char* kTools[HomePageLayout::kToolCount] = {"ID_HOMEPAGE_EDITPDF",  "ID_HOMEPAGE_COMBINPDF",
                                                                   "ID_HOMEPAGE_SPLITPDF", "ID_HOMEPAGE_TOWORD",
                                                                   "ID_HOMEPAGE_COMPRESS", kInvoiceTool,
                                                                   "HOME_PHOTOBOOK"};
inline constexpr const char* kTabs[HomePageLayout::kTabCount] = {kTabRecent, kTabStarred, kTabCloud};
}  // namespace home_ids

// A scale of 0 or less counts as 1. Ids are compared without regard to case.
HomePageLayout ComputeHomeLayout(int width, int height, double scale, const HomeLayoutMetrics& metrics,
                                 const QStringList& homeHidden, const QStringList& toolsHidden);
