/*
 * Paints the home page and handles its clicks, hover, keyboard focus and right-click menu, using
 * one array of sixteen entries: cards, tools, tabs and list buttons. ComputeLayout gives the
 * entries their rectangles, and an empty one means hidden to painting, hit tests and ClickEntry
 * alike. Mouse and keyboard both end in RunEntry, which sends a command to the owner's callback or
 * switches tab, view or list. The three file lists share one place on the page and are shown one
 * at a time; the starred and cloud ones are made when first opened.
 */
#include "home/HomePageWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginMenuEntries.h"
#include "home/CloudFilePane.h"
#include "cloud/SessionTokenWatcher.h"
#include "home/HomeFileListWindow.h"
#include "home/HomeLook.h"
#include "home/StarredFilePane.h"
#include "print-mail/BatchPrint.h"
#include "print-mail/PrintTexts.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/ItemFocus.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ShadowStyle.h"

namespace {

constexpr qreal kCardFocusRadius = 16;
constexpr qreal kButtonFocusRadius = 6;
// Palette slots.
constexpr int kAccentSlot = 24;
constexpr int kTitleColor = 199;
constexpr int kAccentTextColor = theme_slot::kAccentText;
constexpr int kCreateTitleColor = 200;
constexpr int kCreateHintColor = 201;
constexpr int kOpenTextColor = 211;
constexpr int kOpenCardColor = 215;
constexpr int kCreateIconPlate = 217;
constexpr int kPageColor = 219;
constexpr int kPanelColor = 220;
constexpr int kCardBorder = 221;
constexpr int kCardFill = 222;
constexpr int kCardBorderHot = 223;
constexpr int kCardFillHot = 224;
constexpr int kTabBorder = 226;
constexpr int kTabBorderLit = 227;
constexpr int kTabFill = 228;
constexpr int kTabFillLit = 229;
// The palette's lit-tab text (slot 230) is a background tone; a lit tab's text takes the
// accent as text, which reads on the accent-tinted fill.
constexpr int kTabTextLit = kAccentTextColor;
// Font size slots.
constexpr int kTitleSize = 185;
constexpr int kOpenTitleSize = 186;
constexpr int kCreateTitleSize = 187;
constexpr int kBodySize = 189;
// The gap between a quick tool's icon and its text.
constexpr int kToolIconGapSlot = 291;
constexpr int kListHeightSlot = 332;
// Must stay under the 8 pixels that the mouse handlers repaint around an entry, or a card losing
// its highlight would leave its edge behind.
constexpr int kHoverGrowth = 4;
// Enlarges the shadow alone; the tile under the pointer keeps its size.
constexpr int kTileHoverGrowth = 2;
constexpr int kTileIconLeft = 30;
// The least room between a tile's border and its icon or label.
constexpr int kTilePadding = 12;
// A tile this wide or narrower shows its icon without a label. With the default metrics that
// happens to seven columns when the content is 709 to 869 wide: at 869 a tile is (869 - 72) / 7 =
// 113.
constexpr int kTileTextMinWidth = 113;
constexpr int kCardTextLeft = 23;
constexpr int kCardTitleTop = 20;
constexpr int kCardHintTop = 51;
// The least room between a card's hint and its picture or its lower edge.
constexpr int kCardHintGap = 12;
constexpr int kCardShadowCorner = 16;
constexpr int kPaneCorner = 16;
constexpr unsigned kBatchPrintText = 34472;
constexpr int kPageMenuWidth = 200;
constexpr int kMenuRowHeightSlot = 493;

// Home-page icons of the quick tools (entries 2 to 8), the tabs and the list buttons.
constexpr int kToolIcons[] = {1, 2, 3, 4, 5, 18, 6};
constexpr int kStarredTabIcon = 7;
constexpr int kStarredTabIconSelected = 9;
constexpr int kCloudTabIcon = 10;
constexpr int kCloudTabIconSelected = 11;
constexpr int kListButtonIcons[] = {12, 13, 14, 15};

// The corner is given as a diameter and is cut down for a small rect, so 28 on a tab 28 high makes
// round ends. Half the pen width is taken off each side to keep the outline inside rect.
void RoundRect(QPainter& painter, const QRectF& rect, qreal diameter, qreal penWidth, const QColor& pen,
               const QColor& fill) {
    painter.setPen(QPen(pen, penWidth));
    painter.setBrush(fill);
    const qreal radius = std::min({diameter / 2, rect.width() / 2, rect.height() / 2});
    const qreal inset = penWidth / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
}

// The caller gives a start point but no width; the 10000 used here keeps a long translation from
// being wrapped or cut.
void TextAt(QPainter& painter, const QPoint& at, const QString& text, const QColor& color, const QFont& font) {
    painter.setPen(color);
    painter.setFont(font);
    painter.drawText(QRect(at, QSize(10000, QFontMetrics(font).height())), Qt::AlignLeft | Qt::AlignTop, text);
}

// A card's hint, wrapped at word ends within its room.
void HintIn(QPainter& painter, const QRect& room, const QString& text, const QColor& color, const QFont& font) {
    painter.setPen(color);
    painter.setFont(font);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

// Sizes are in device-independent pixels, like the layout. For a null icon the result is Qt's
// default QSize, which is -1 by -1 and not 0 by 0; isEmpty covers it.
QSize IconSize(const QImage* icon) { return icon ? icon->deviceIndependentSize().toSize() : QSize(); }

}  // namespace

// Fills the entries before the first ComputeLayout, because the tab widths depend on their labels
// and on which tab is selected. The recent list is made here; ShowStarredTab and ShowCloudTab make
// the others.
HomePageWidget::HomePageWidget(HomeFileActions actions, std::function<void(int)> runCommand, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), runCommand_(std::move(runCommand)) {
    // Without tracking, Qt sends move events only while a button is held, and hover would not
    // work.
    setMouseTracking(true);
    // Qt then does not clear the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // ItemFocus sees the page as numbered rectangles. The callbacks read items_ when they are
    // called, so a new layout needs no new focus object.
    ItemFocus::Items entries;
    entries.count = [] { return static_cast<int>(kEntryCount); };
    entries.rect = [this](int index) { return items_[static_cast<size_t>(index)].rect; };
    // Goes through ClickEntry, which refuses a hidden entry, and not straight to RunEntry.
    entries.activate = [this](int index) { ClickEntry(index); };
    focus_ = new ItemFocus(this, std::move(entries));
    struct Row {
        const char* id;
        unsigned text;
        int command;
        int kind;
    };
    // The rows must stand in the order of the entry indices, because row i fills items_[i] and
    // other code reaches a group by its first index plus an offset. A text of 0 leaves the label
    // empty, and a command of 0 leaves the entry to the switch in RunEntry.
    static constexpr Row kRows[kEntryCount] = {
        {"ID_FILE_OPEN", 0, kFileOpen, 0},
        {"ID_HOMEPAGE_CREATEPDF", 0, kCreatePdf, 0},
        {"ID_HOMEPAGE_EDITPDF", strings::kEditPdfTool, kEditPdf, 1},
        {"ID_HOMEPAGE_COMBINPDF", strings::kCombinePdfTool, kCombinePdf, 1},
        {"ID_HOMEPAGE_SPLITPDF", strings::kSplitPdfTool, kSplitPdf, 1},
        {"ID_HOMEPAGE_TOWORD", strings::kConvertPdfTool, kConvertPdf, 1},
        {"ID_HOMEPAGE_COMPRESS", strings::kCompressTool, kCompressPdf, 1},
        {"", 0, 0, 1},
        {"HOME_PHOTOBOOK", strings::kPhotoBook, kPhotoBook, 1},
        {"HOME_TAB_RECENT", strings::kRecentFilesTab, 0, 2},
        {"HOME_TAB_STARRED", strings::kStarredFilesTab, 0, 2},
        {"HOME_TAB_CLOUD", strings::kDocumentCloudTab, 0, 2},
        {"HOME_LIST_REFRESH", 0, 0, 3},
        {"HOME_LIST_ITEM_MODE", 0, 0, 3},
        {"HOME_LIST_ICON_MODE", 0, 0, 3},
        {"HOME_LIST_CLEAR", 0, 0, 3},
    };
    for (int i = 0; i < kEntryCount; ++i) {
        HomePageItem& item = items_[static_cast<size_t>(i)];
        item.id = QString::fromLatin1(kRows[i].id);
        item.label = kRows[i].text ? LoadLangString(kRows[i].text) : QString();
        item.command = kRows[i].command;
        item.kind = kRows[i].kind;
    }
    // The selected flags hold the open tab and the view mode for the rest of the class; list view
    // matches the mode a new HomeFileListWindow starts in.
    items_[kRecentTab].selected = true;
    items_[kListViewButton].selected = true;

    illustration_ = home_look::ResourcePicture(icon_resource::kHomeOpenCard, 0, 120, 106);
    createIcon_ = home_look::ResourcePicture(icon_resource::kCaption, 1, 32, 32);

    ComputeLayout();
    recent_ = new HomeFileListWindow(actions_, this);
    recent_->SetCornerRadius(kPaneCorner);
    // A first height taken from the theme. While the file list is shown, RecalcLayout replaces it
    // with one that reaches the page's lower edge.
    recent_->setGeometry(layout_.listX, layout_.listY, layout_.listWidth,
                         std::max(home_look::Metric(kListHeightSlot), 1));
    auto* session = new cloud::SessionTokenWatcher(this);
    connect(session, &cloud::SessionTokenWatcher::UserChanged, this, &HomePageWidget::OnUserDataChanged);
}

HomePageWidget::~HomePageWidget() = default;

bool HomePageWidget::IsItemHidden(const QString& id) const { return homeHidden_.contains(id, Qt::CaseInsensitive); }

// The lists are stored before RecalcLayout, which reads them. The selected tab is kept while the
// file list as a whole is hidden, so its pane comes back when the list does; a starred or cloud
// tab that is itself hidden gives way to the recent one.
void HomePageWidget::ApplyLayoutConfig(const QStringList& homeHidden, const QStringList& hiddenIds) {
    homeHidden_ = homeHidden;
    hiddenIds_ = hiddenIds;
    RecalcLayout();
    const bool listHidden = IsItemHidden(QString::fromLatin1(home_ids::kFileList));
    for (QWidget* pane : std::initializer_list<QWidget*>{recent_, starred_, cloud_})
        if (pane && listHidden)
            pane->hide();
    if (!listHidden) {
        if (items_[kStarredTab].selected && IsItemHidden(QString::fromLatin1(home_ids::kTabStarred)))
            ShowRecentTab();
        else if (items_[kCloudTab].selected && IsItemHidden(QString::fromLatin1(home_ids::kTabCloud)))
            ShowRecentTab();
        else if (items_[kStarredTab].selected && starred_)
            starred_->show();
        else if (items_[kCloudTab].selected && cloud_)
            static_cast<QWidget*>(cloud_)->show();
        else if (recent_)
            recent_->show();
    }
    update();
}

void HomePageWidget::RefreshRecentList() {
    if (recent_)
        recent_->Reload(true);
}

void HomePageWidget::OnUserDataChanged() {
    RefreshRecentList();
    if (starred_) {
        starred_->Reload(true);
        starred_->Relayout();
    }
    // A hidden cloud list loads again when it is next shown.
    if (cloud_ && static_cast<QWidget*>(cloud_)->isVisible())
        cloud_->RefreshCloudList();
}

// Qt reports a child as not visible while the page itself is hidden, so the result is null then,
// as it is when the file list is configured away. The methods that show a tab hide the other
// panes, so the first match is enough.
HomeFileListWindow* HomePageWidget::VisiblePane() const {
    if (recent_ && recent_->isVisible())
        return recent_;
    if (starred_ && starred_->isVisible())
        return starred_;
    if (cloud_ && static_cast<QWidget*>(cloud_)->isVisible())
        return static_cast<HomeFileListWindow*>(cloud_);
    return nullptr;
}

// Works out layout_ from the current size and copies it into the entries. It must run again after
// a resize, a change of the hidden ids or a change of the selected tab, since the selected icon
// may differ in width.
void HomePageWidget::ComputeLayout() {
    QStringList toolsHidden = hiddenIds_;
    // The invoice tool is always passed as hidden, so the photo book tile moves up into its slot.
    toolsHidden << QString::fromLatin1(home_ids::kInvoiceTool);
    // Qt's device pixel ratio scales the page; its layout is in device-independent pixels.
    layout_ = ComputeHomeLayout(width(), height(), 1.0, metrics_, homeHidden_, toolsHidden);
    items_[kOpenCard].rect = layout_.openCard;
    items_[kCreateCard].rect = layout_.createCard;
    for (int i = 0; i < HomePageLayout::kToolCount; ++i)
        items_[static_cast<size_t>(kEditTool + i)].rect = layout_.tools[static_cast<size_t>(i)];
    items_[kInvoiceTool].rect = QRect();
    // A tab whose text needs more room grows, and the tabs after it move right.
    int shift = 0;
    const QFont font = home_look::Font(home_look::FontSize(kBodySize));
    for (int i = 0; i < HomePageLayout::kTabCount; ++i) {
        HomePageItem& tab = items_[static_cast<size_t>(kRecentTab + i)];
        tab.rect = layout_.tabs[static_cast<size_t>(i)];
        if (tab.rect.isEmpty())
            continue;
        tab.rect.translate(shift, 0);
        const QSize icon = IconSize(home_look::HomeIcon(TabIcon(kRecentTab + i)));
        // A label of 70 and an icon of 20 need 70 + 24 + 8 + 16 = 118; on a tab of 96 that adds 22
        // to shift, so the tabs after it start 22 further right.
        const int needed =
            QFontMetrics(font).horizontalAdvance(tab.label) + (icon.isEmpty() ? 0 : icon.width() + 4) + 8 + 16;
        if (needed > tab.rect.width()) {
            shift += needed - tab.rect.width();
            tab.rect.setWidth(needed);
        }
    }
    for (int i = 0; i < HomePageLayout::kListButtonCount; ++i)
        items_[static_cast<size_t>(kRefreshButton + i)].rect = layout_.listButtons[static_cast<size_t>(i)];
}

// The layout gives the list no height; it gets what is left of the page below listY, but at least
// 1. A page 700 high with listY at 466 leaves 234.
void HomePageWidget::PlacePane(QWidget* pane) {
    if (pane)
        pane->setGeometry(layout_.listX, layout_.listY, layout_.listWidth, std::max(1, height() - layout_.listY));
}

// With an empty page the last layout is kept. With the file list hidden the panes keep their old
// place, because layout_ then has no list position to give them.
void HomePageWidget::RecalcLayout() {
    if (rect().isEmpty())
        return;
    ComputeLayout();
    if (IsItemHidden(QString::fromLatin1(home_ids::kFileList)))
        return;
    PlacePane(recent_);
    PlacePane(starred_);
    PlacePane(static_cast<QWidget*>(cloud_));
}

void HomePageWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (width() > 0 && height() > 0)
        RecalcLayout();
}

// The theme change comes as a custom event, for which QWidget has no handler to override. It is
// still handed to the base class afterwards.
bool HomePageWidget::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        for (QWidget* pane : std::initializer_list<QWidget*>{recent_, starred_, static_cast<QWidget*>(cloud_)})
            if (pane)
                pane->update();
        update();
    }
    return QWidget::event(event);
}

// Returns 0 for the recent tab; icons count from 1, so 0 means none and PaintTab centres the label
// alone.
int HomePageWidget::TabIcon(int index) const {
    if (index == kStarredTab)
        return items_[kStarredTab].selected ? kStarredTabIconSelected : kStarredTabIcon;
    if (index == kCloudTab)
        return items_[kCloudTab].selected ? kCloudTabIconSelected : kCloudTabIcon;
    return 0;
}

// With the open card at x 32 and 462 wide, the illustration starts at 264, so the hint may run
// from 32 + 23 = 55 to 263 - 12 = 251.
QRect HomePageWidget::CardHintRect(int card) const {
    const QRect rect = Item(card).rect;
    const QRect picture = card == kOpenCard ? layout_.illustration : layout_.createIcon;
    const int right = picture.isEmpty() ? rect.right() : picture.left() - 1;
    return {QPoint(rect.left() + kCardTextLeft, rect.top() + kCardHintTop),
            QPoint(right - kCardHintGap, rect.bottom() - kCardHintGap)};
}

// Draws back to front: page, panels, titles, cards, tiles, tabs and buttons, then the focus frame,
// which has to lie on top. Parts with an empty rectangle are skipped.
void HomePageWidget::paintEvent(QPaintEvent*) {
    using namespace home_look;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor page = Color(kPageColor);
    // A see-through palette colour would let old pixels show through this fill.
    page.setAlpha(255);
    painter.fillRect(rect(), page);

    for (const QRect& panel : {layout_.quickAccessPanel, layout_.fileListPanel})
        if (!panel.isEmpty())
            RoundRect(painter, panel, 36, 1, Color(kPageColor), Color(kPanelColor));

    const QFont titleFont = Font(FontSize(kTitleSize), true);
    if (!layout_.quickAccessTitle.isEmpty())
        TextAt(painter, layout_.quickAccessTitle.topLeft(), LoadLangString(strings::kQuickAccess), Color(kTitleColor),
               titleFont);
    if (!layout_.fileListTitle.isEmpty())
        TextAt(painter, layout_.fileListTitle.topLeft(), LoadLangString(strings::kAllFiles), Color(kTitleColor),
               titleFont);

    const QFont bodyFont = Font(FontSize(kBodySize));
    const HomePageItem& open = items_[kOpenCard];
    if (!open.rect.isEmpty()) {
        // Just the background grows under the pointer; text and picture stay where open.rect puts
        // them.
        const QRect card =
            open.hot ? open.rect.adjusted(-kHoverGrowth, -kHoverGrowth, kHoverGrowth, kHoverGrowth) : open.rect;
        RoundRect(painter, card, 32, 1, Color(kOpenCardColor), Color(kOpenCardColor));
        TextAt(painter, open.rect.topLeft() + QPoint(kCardTextLeft, kCardTitleTop),
               LoadLangString(strings::kOpenPdfCard), Color(kOpenTextColor), Font(FontSize(kOpenTitleSize), true));
        HintIn(painter, CardHintRect(kOpenCard), LoadLangString(strings::kOpenPdfCardHint), Color(kOpenTextColor),
               bodyFont);
        if (!illustration_.isNull()) {
            painter.save();
            QPainterPath clip;
            // The radius of 16 is the card's own corner, so the illustration cannot stick out past
            // the rounding. The restore below lifts the clip for the parts painted next.
            clip.addRoundedRect(QRectF(card), 16, 16);
            painter.setClipPath(clip);
            painter.drawImage(layout_.illustration, illustration_);
            painter.restore();
        }
    }

    const HomePageItem& create = items_[kCreateCard];
    if (!create.rect.isEmpty()) {
        painter.save();
        QRect card = create.rect;
        if (create.hot) {
            card.adjust(-kHoverGrowth, -kHoverGrowth, kHoverGrowth, kHoverGrowth);
            // Drawn before the card, which then covers the middle of the shadow.
            DrawShadowRect(painter, card, MakeCardShadowStyle(kCardShadowCorner));
        }
        RoundRect(painter, card, 32, 1, Color(create.hot ? kCardBorderHot : kCardBorder),
                  Color(create.hot ? kCardFillHot : kCardFill));
        TextAt(painter, create.rect.topLeft() + QPoint(kCardTextLeft, kCardTitleTop),
               LoadLangString(strings::kCreatePdf), Color(kCreateTitleColor), Font(FontSize(kCreateTitleSize), true));
        HintIn(painter, CardHintRect(kCreateCard), LoadLangString(strings::kCreatePdfCardHint), Color(kCreateHintColor),
               bodyFont);
        if (!createIcon_.isNull()) {
            RoundRect(painter, layout_.createIcon, 8, 1, Color(kCreateIconPlate), Color(kCreateIconPlate));
            const QSize size = IconSize(&createIcon_);
            painter.drawImage(layout_.createIcon.center() - QPoint(size.width() / 2, size.height() / 2), createIcon_);
        }
        painter.restore();
    }

    for (int i = 0; i < HomePageLayout::kToolCount; ++i) {
        const HomePageItem& tool = items_[static_cast<size_t>(kEditTool + i)];
        if (tool.rect.isEmpty())
            continue;
        PaintTile(painter, tool, kToolIcons[i]);
    }
    for (int i = kRecentTab; i <= kCloudTab; ++i)
        if (!items_[static_cast<size_t>(i)].rect.isEmpty())
            PaintTab(painter, items_[static_cast<size_t>(i)], TabIcon(i));
    for (int i = 0; i < HomePageLayout::kListButtonCount; ++i) {
        const HomePageItem& button = items_[static_cast<size_t>(kRefreshButton + i)];
        if (button.rect.isEmpty())
            continue;
        if (button.hot || button.selected) {
            QColor plate = Color(kAccentSlot);
            // The accent colour at 31 of 255, about 12 percent, so the page stays visible through
            // the plate.
            plate.setAlpha(0x1F);
            RoundRect(painter, button.rect, 6, 0, plate, plate);
        }
        if (const QImage* icon = HomeIcon(kListButtonIcons[i])) {
            const QSize size = IconSize(icon);
            // QRect::center rounds down for an even width, and the added pixel makes up for it: in
            // a button of 28, an icon of 20 starts at 13 - 10 + 1 = 4, the exact middle.
            painter.drawImage(button.rect.center() - QPoint(size.width() / 2, size.height() / 2) + QPoint(1, 1), *icon);
        }
    }
    // The cards and tiles are rounded more than the tabs and the list buttons.
    focus_->PaintFrame(painter, focus_->Current() < kRecentTab ? kCardFocusRadius : kButtonFocusRadius);
}

void HomePageWidget::PaintTile(QPainter& painter, const HomePageItem& item, int icon) const {
    using namespace home_look;
    QRect tile = item.rect;
    if (item.hot) {
        DrawShadowRect(painter, tile.adjusted(-kTileHoverGrowth, -kTileHoverGrowth, kTileHoverGrowth, kTileHoverGrowth),
                       MakeCardShadowStyle(kCardShadowCorner));
    }
    RoundRect(painter, tile, 32, 1, Color(item.hot ? kCardBorderHot : kCardBorder),
              Color(item.hot ? kCardFillHot : kCardFill));
    const QImage* image = HomeIcon(icon);
    const QSize size = IconSize(image);
    const bool labelled = !item.label.isEmpty() && tile.width() > kTileTextMinWidth;
    const int gap = Metric(kToolIconGapSlot) > 0 ? Metric(kToolIconGapSlot) : 12;
    painter.setFont(Font(FontSize(kBodySize), true));
    // The icon moves left, as far as the tile's padding, for a label that would not otherwise
    // keep clear of the tile's right border.
    int iconOffset = kTileIconLeft;
    if (labelled) {
        // A pixel more than the advance: the label is not elided for a fraction of one.
        const int label = painter.fontMetrics().horizontalAdvance(item.label) + 1;
        // In a tile of 123 with an icon of 24, a gap of 12 and a label of 60, wanted is 138, so
        // the icon moves 15 left, to 15. A label of 80 would put it at -5; it stops at 12 and the
        // label is shortened.
        const int wanted = kTileIconLeft + size.width() + gap + label + kTilePadding;
        iconOffset = std::max(kTilePadding, kTileIconLeft - std::max(wanted - tile.width(), 0));
    }
    const int iconLeft = tile.left() + iconOffset;
    if (image)
        painter.drawImage(QPoint(iconLeft, tile.top() + (tile.height() - size.height()) / 2), *image);
    if (!labelled)
        return;
    const QRect text(QPoint(iconLeft + gap + size.width(), tile.top()),
                     QPoint(tile.right() - kTilePadding, tile.bottom()));
    painter.setPen(Color(kTitleColor));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(item.label, Qt::ElideRight, text.width()));
}

void HomePageWidget::PaintTab(QPainter& painter, const HomePageItem& item, int icon) const {
    using namespace home_look;
    // Hover and selection share these colours; the picture differs for the selected tab alone,
    // through TabIcon.
    const bool lit = item.hot || item.selected;
    RoundRect(painter, item.rect, 28, 2, Color(lit ? kTabBorderLit : kTabBorder), Color(lit ? kTabFillLit : kTabFill));
    const QFont font = Font(FontSize(kBodySize));
    painter.setFont(font);
    painter.setPen(Color(lit ? kTabTextLit : kTitleColor));
    const QImage* image = icon ? HomeIcon(icon) : nullptr;
    if (!image) {
        painter.drawText(item.rect, Qt::AlignCenter | Qt::TextSingleLine, item.label);
        return;
    }
    const QSize size = IconSize(image);
    const int textWidth = QFontMetrics(font).horizontalAdvance(item.label);
    // Centres icon, gap and label as one group. The 4 is the gap ComputeLayout counts, so a tab
    // grown to 118 for an icon of 20 and a label of 70 keeps 12 on each side.
    const int x = item.rect.left() + (item.rect.width() - 4 - size.width() - textWidth) / 2;
    painter.drawImage(QPoint(x, item.rect.top() + (item.rect.height() - size.height()) / 2), *image);
    painter.drawText(QRect(x + 4 + size.width(), item.rect.top(), textWidth + 2, item.rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.label);
}

// Compares the entries with the pointer and repaints just those whose state changed. A hidden
// entry has an empty rectangle, which contains no point, so it never turns hot.
void HomePageWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    for (int i : {kOpenCard, kCreateCard}) {
        HomePageItem& card = items_[static_cast<size_t>(i)];
        const bool hot = card.rect.contains(point);
        if (hot != card.hot) {
            card.hot = hot;
            update(card.rect.adjusted(-8, -8, 8, 8));
        }
    }
    const std::pair<int, int> groups[] = {
        {kEditTool, kPhotoBookTool}, {kRecentTab, kCloudTab}, {kRefreshButton, kClearButton}};
    for (const auto& [first, last] : groups) {
        for (int i = first; i <= last; ++i) {
            HomePageItem& item = items_[static_cast<size_t>(i)];
            const bool hot = item.rect.contains(point);
            if (hot == item.hot)
                continue;
            item.hot = hot;
            update(item.rect.adjusted(-8, -8, 8, 8));
        }
    }
}

// No move event comes once the pointer is outside the page, so the highlight has to be cleared
// here.
void HomePageWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    for (HomePageItem& item : items_) {
        if (item.hot) {
            item.hot = false;
            update(item.rect.adjusted(-8, -8, 8, 8));
        }
    }
}

void HomePageWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        press_ = event->position().toPoint();
}

void HomePageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        ShowPageMenu(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint release = event->position().toPoint();
    const QPoint press = press_;
    // Back to a point outside the entries, so a release without its own press runs nothing. The
    // old point is copied first for the test below.
    press_ = QPoint(-1, -1);
    for (int i = 0; i < kEntryCount; ++i) {
        const QRect& r = items_[static_cast<size_t>(i)].rect;
        if (!r.isEmpty() && r.contains(release) && r.contains(press)) {
            // Returns at once, as running the entry may change the rectangles the loop is reading.
            RunEntry(i);
            return;
        }
    }
}

// The checked way in by index: RunEntry itself tests neither the range nor whether the entry is
// hidden.
void HomePageWidget::ClickEntry(int index) {
    if (index >= 0 && index < kEntryCount && !items_[static_cast<size_t>(index)].rect.isEmpty())
        RunEntry(index);
}

void HomePageWidget::FillPageMenu(PopupMenu& menu) {
    menu.minimumWidth = kPageMenuWidth;
    if (const int height = home_look::Metric(kMenuRowHeightSlot); height > 0)
        menu.itemHeight = height;
    menu.AppendItem(print_texts::LoadTextWithDefault(kBatchPrintText, "Batch Print (multi-file)..."), kBatchPrint);
    const plugins::PluginEntryRegistry& pluginEntries = plugins::PluginEntryRegistry::Instance();
    plugins::AppendPluginCommands(pluginEntries, menu);
    plugins::AppendPluginMenuItems(pluginEntries, menu, PELCARO_MENU_HOME_PAGE);
}

void HomePageWidget::ShowPageMenu(const QPoint& point) {
    PopupMenu menu(this);
    FillPageMenu(menu);
    const int chosen = TrackMenu(actions_, menu, mapToGlobal(point));
    // A plugin's item reaches its plugin directly.
    plugins::PluginEntryRegistry& pluginEntries = plugins::PluginEntryRegistry::Instance();
    // The command entries are asked first, and the menu items only if that call returns false; a
    // choice that either one takes ends here.
    if (pluginEntries.OnEntryCommand(chosen, plugins::EntrySurface::Command) ||
        plugins::InvokePluginMenuCommand(pluginEntries, chosen, nullptr))
        return;
    if (chosen == kBatchPrint)
        OnBatchPrint();
}

// Messages of the print job are collected in report and shown together, one per line; an empty
// report shows nothing.
void HomePageWidget::OnBatchPrint() {
    QStringList report;
    OnBatchPrintFiles(window(), &report);
    if (!report.isEmpty())
        Tell(actions_, this, report.join(u'\n'));
}

// An entry with a command goes to the owner of the page; the tabs and list buttons have none and
// are handled here. Refresh and clear act on the pane in sight and do nothing without one.
void HomePageWidget::RunEntry(int index) {
    const HomePageItem& item = items_[static_cast<size_t>(index)];
    if (item.command != 0) {
        OnHomeCommand(item.command);
        return;
    }
    switch (index) {
    case kRecentTab: ShowRecentTab(); break;
    case kStarredTab: ShowStarredTab(); break;
    case kCloudTab: ShowCloudTab(); break;
    case kRefreshButton:
        if (HomeFileListWindow* pane = VisiblePane()) {
            if (pane == static_cast<HomeFileListWindow*>(cloud_))
                cloud_->RefreshCloudList();
            else
                pane->Refresh();
        }
        break;
    case kListViewButton: SetViewMode(false); break;
    case kGridViewButton: SetViewMode(true); break;
    case kClearButton:
        if (HomeFileListWindow* pane = VisiblePane())
            pane->Clear();
        break;
    default: break;  // the invoice tool has no window here
    }
}

void HomePageWidget::OnHomeCommand(int command) {
    // An empty std::function throws when called, so a page made without a callback ignores its
    // commands.
    if (runCommand_)
        runCommand_(command);
}

void HomePageWidget::SetViewMode(bool grid) {
    // The two buttons work as a pair, so a click on the lit one changes nothing.
    if (items_[grid ? kGridViewButton : kListViewButton].selected)
        return;
    for (HomeFileListWindow* pane :
         {recent_, static_cast<HomeFileListWindow*>(starred_), static_cast<HomeFileListWindow*>(cloud_)}) {
        // Hidden panes are switched too; one not made yet takes its mode from the buttons when its
        // tab is opened.
        if (!pane)
            continue;
        if (grid)
            pane->SetGridMode();
        else
            pane->SetListMode();
    }
    items_[kListViewButton].selected = !grid;
    items_[kGridViewButton].selected = grid;
    update(items_[kListViewButton].rect.united(items_[kGridViewButton].rect).adjusted(-2, -2, 2, 2));
}

void HomePageWidget::SelectTab(int tab) {
    // The flags are set before ComputeLayout, which reads them for the tab icons and so for the
    // tab widths.
    for (int i = kRecentTab; i <= kCloudTab; ++i)
        items_[static_cast<size_t>(i)].selected = i == tab;
    ComputeLayout();
    update();
}

// Does nothing while the pane is in sight. Otherwise the other panes are hidden first, so that one
// list at a time fills the shared place.
void HomePageWidget::ShowRecentTab() {
    if (recent_ && recent_->isVisible())
        return;
    if (starred_)
        starred_->hide();
    if (cloud_)
        static_cast<QWidget*>(cloud_)->hide();
    if (recent_) {
        PlacePane(recent_);
        recent_->show();
    }
    SelectTab(kRecentTab);
}

void HomePageWidget::ShowStarredTab() {
    if (starred_ && starred_->isVisible())
        return;
    if (recent_)
        recent_->hide();
    // Made on the first visit; later visits just hide and show it, so it keeps its state.
    if (!starred_) {
        starred_ = new StarredFilePane(actions_, this);
        starred_->SetCornerRadius(kPaneCorner);
    }
    // The view buttons hold the mode for the panes, and a pane made just now has not been told it
    // yet.
    if (items_[kGridViewButton].selected)
        starred_->SetGridMode();
    else
        starred_->SetListMode();
    PlacePane(starred_);
    if (cloud_)
        static_cast<QWidget*>(cloud_)->hide();
    starred_->show();
    SelectTab(kStarredTab);
}

void HomePageWidget::ShowCloudTab() {
    if (cloud_ && static_cast<QWidget*>(cloud_)->isVisible())
        return;
    if (recent_)
        recent_->hide();
    if (starred_)
        starred_->hide();
    if (!cloud_) {
        cloud_ = new CloudFilePane(actions_, this);
        cloud_->SetCornerRadius(kPaneCorner);
    }
    if (items_[kGridViewButton].selected)
        cloud_->SetGridMode();
    else
        cloud_->SetListMode();
    // Placed before it is shown, because a pane made just above has had no place from
    // RecalcLayout.
    PlacePane(cloud_);
    cloud_->show();
    SelectTab(kCloudTab);
}
