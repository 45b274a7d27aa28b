/*
 * Turns a window size, a scale and two lists of hidden ids into the rectangles of the home page,
 * without touching any widget. Heights are worked out from the top down: cards, tool tiles,
 * file-list title, tabs and list. The two panels are drawn around those parts, so they come last.
 * A hidden part keeps a default, empty QRect, which HomePageWidget takes as the sign not to paint
 * it or let it be clicked.
 */
#include "home/HomeLayout.h"

#include <algorithm>
#include <cmath>

namespace {

bool Holds(const QStringList& list, const char* id) {
    return list.contains(QString::fromLatin1(id), Qt::CaseInsensitive);
}

int Round(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

HomePageLayout ComputeHomeLayout(int width, int height, double scale, const HomeLayoutMetrics& m,
                                 const QStringList& homeHidden, const QStringList& toolsHidden) {
    HomePageLayout out;
    out.scale = scale > 0 ? scale : 1.0;
    const auto S = [&](int value) { return static_cast<int>(std::floor(value * out.scale + 0.5)); };

    bool openCreateHidden = Holds(homeHidden, home_ids::kOpenCreate);
    bool toolsSectionHidden = Holds(homeHidden, home_ids::kQuickTools);
    const bool fileListHidden = Holds(homeHidden, home_ids::kFileList);
    const bool bothHidden = openCreateHidden && toolsSectionHidden;

    // The content column, centred once the window is wider than the widest content.
    int x0 = S(m.sideMargin);
    // A window narrower than its two margins still gets a column of one pixel, so the widths below
    // do not start from a negative number.
    const int available = std::max(1, width - 2 * S(m.sideMargin));
    if (S(m.maxContentWidth) < available)
        x0 += (available - S(m.maxContentWidth)) / 2;
    // With the default metrics, a window 1400 wide leaves 1336 between the margins; the content is
    // held to 1160 and x0 becomes 32 + 88 = 120.
    const int content = std::min(available, S(m.maxContentWidth));

    // The cards: side by side, or stacked when half the column is too narrow.
    const int half = (content - S(m.cardGap)) / 2;
    // By default this holds for a column under 392 wide: at 391, half is (391 - 12) / 2 = 189,
    // below 190.
    const bool stacked = half < S(m.narrowestCard);
    const int cardWidth = stacked ? content : half;
    const int cardsTop = S(m.titleGap + m.titleHeight + m.topMargin);
    int cardsBottom = 0;
    if (!openCreateHidden) {
        out.openCard = QRect(x0, cardsTop, cardWidth, S(m.cardHeight));
        if (stacked)
            out.createCard = QRect(x0, out.openCard.bottom() + 1 + S(m.titleGap), cardWidth, S(m.cardHeight));
        else
            out.createCard = QRect(x0 + cardWidth + S(m.cardGap), cardsTop, cardWidth, S(m.cardHeight));
        // The card's height does not follow its width, so dy is not stretched by the ratio. A card
        // 462 wide gives 462 / 572 = 0.81, and its illustration starts 232 from the left edge
        // instead of 287.
        const double ratio = S(m.cardDesignWidth) < 1 ? 1.0 : static_cast<double>(cardWidth) / S(m.cardDesignWidth);
        const auto inCard = [&](const QRect& card, int dx, int dy, int w, int h) {
            return QRect(card.left() + Round(S(dx) * ratio), card.top() + S(dy), std::max(1, Round(S(w) * ratio)),
                         std::max(1, Round(S(h) * ratio)));
        };
        out.illustration = inCard(out.openCard, 287, 6, 120, 106);
        out.createIcon = inCard(out.createCard, 497, 20, 62, 62);
        cardsBottom = std::max(out.openCard.bottom(), out.createCard.bottom()) + 1;
    }

    if (!bothHidden)
        out.quickAccessTitle = QRect(x0, S(m.topMargin), S(m.tileWidth), S(m.titleHeight));

    // Tile columns: seven when they fit at full width, else the first of 7, 3, 2, 1 whose
    // tiles stay wide enough.
    int tileWidth = S(m.tileWidth);
    int columns = HomePageLayout::kToolCount;
    if (content < 7 * S(m.tileWidth) + 6 * S(m.tileColumnGap)) {
        for (const int tried : {7, 3, 2, 1}) {
            columns = tried;
            // For a column of 600, seven columns give (600 - 72) / 7 = 75, under 91, and three
            // give (600 - 24) / 3 = 192, which is taken. With no fit the loop ends on one column.
            tileWidth = (content - (columns - 1) * S(m.tileColumnGap)) / columns;
            if (tileWidth >= S(m.narrowestTile))
                break;
        }
        tileWidth = std::max(tileWidth, 1);
    }
    out.columns = columns;
    // Rows are counted for all seven tools, however many are hidden.
    const int rows = toolsSectionHidden ? 0 : (columns + 6) / columns;

    int tilesTop = S(m.topMargin);
    if (!openCreateHidden)
        tilesTop = cardsBottom + S(m.titleGap);
    else if (!toolsSectionHidden)
        tilesTop = out.quickAccessTitle.bottom() + 1 + S(m.titleGap);
    int tilesBottom = 0;
    if (!toolsSectionHidden) {
        int slot = 0;
        for (int i = 0; i < HomePageLayout::kToolCount; ++i) {
            // slot counts the tools shown, so later ones close up, while i keeps each rectangle at
            // its tool's fixed index.
            if (Holds(toolsHidden, home_ids::kTools[i]))
                continue;
            out.tools[static_cast<size_t>(i)] =
                QRect(x0 + (slot % columns) * (tileWidth + S(m.tileColumnGap)),
                      tilesTop + (slot / columns) * (S(m.tileHeight) + S(m.tileRowGap)), tileWidth, S(m.tileHeight));
            tilesBottom = std::max(tilesBottom, out.tools[static_cast<size_t>(i)].bottom() + 1);
            ++slot;
        }
    }

    int sectionBottom = 0;
    // (columns + 6) / columns rounds 7 / columns up to 1, 3, 4 or 7 rows. The file list therefore
    // stays put when single tools are hidden.
    if (rows > 0)
        sectionBottom = tilesTop + rows * S(m.tileHeight) + (rows - 1) * S(m.tileRowGap);
    else
        sectionBottom = openCreateHidden ? S(m.topMargin) : cardsBottom;

    const int titleTop = sectionBottom + S(m.fileListGap);
    int tabsTop = titleTop;
    if (!fileListHidden) {
        out.fileListTitle = QRect(x0, titleTop, 3 * S(m.titleHeight), S(m.titleHeight));
        tabsTop = out.fileListTitle.bottom() + 1 + S(m.titleGap);
        int slot = 0;
        for (int i = 0; i < HomePageLayout::kTabCount; ++i) {
            if (Holds(homeHidden, home_ids::kTabs[i]))
                continue;
            out.tabs[static_cast<size_t>(i)] =
                QRect(x0 + slot * (S(m.tabWidth) + S(m.tabGap)), tabsTop, S(m.tabWidth), S(m.tabHeight));
            ++slot;
        }
    }

    out.listWidth = std::max(1, std::min(S(m.maxContentWidth), content));
    if (!fileListHidden) {
        int right = x0 + out.listWidth;
        // Placed from the right edge inwards, so the clear button, last in the array, ends flush
        // with the list.
        for (int i = HomePageLayout::kListButtonCount - 1; i >= 0; --i) {
            out.listButtons[static_cast<size_t>(i)] =
                QRect(right - S(m.listButtonSide), tabsTop, S(m.listButtonSide), S(m.listButtonSide));
            right -= S(m.listButtonSide) + S(m.listButtonGap);
        }
        out.listX = x0;
        out.listY = tabsTop + S(m.tabHeight) + S(m.tabListGap);
    }

    if (!bothHidden) {
        int bottom = openCreateHidden ? 0 : cardsBottom;
        if (!toolsSectionHidden)
            bottom = std::max(bottom, tilesBottom);
        // Fails when the cards and each single tool are hidden: bottom is then 0 and the title
        // stands without a panel.
        if (out.quickAccessTitle.top() < bottom)
            out.quickAccessPanel = QRect(QPoint(x0 - S(m.panelPadding), out.quickAccessTitle.top() - S(m.panelPadding)),
                                         QPoint(x0 + content + S(m.panelPadding) - 1, bottom + S(m.panelPadding) - 1));
    }
    if (!fileListHidden) {
        const int right =
            out.quickAccessPanel.isEmpty() ? x0 + content + S(m.panelPadding) : out.quickAccessPanel.right() + 1;
        // Both corner points belong to the rectangle, hence the - 1 on the right and at the
        // bottom.
        out.fileListPanel =
            QRect(QPoint(x0 - S(m.panelPadding), titleTop - S(m.panelPadding)), QPoint(right - 1, height - 1));
    }
    return out;
}
