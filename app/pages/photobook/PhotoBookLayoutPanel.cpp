/*
 * Paints the side panel by hand and turns mouse input into layout and page-size choices. The
 * constructor fixes the rectangles of the box and the tiles; painting and hit testing both read
 * them, so what is drawn is what reacts. A move sets the hot state, a press is remembered, and the
 * release compares the two points before it runs the popup or picks a tile. An accepted choice is
 * stored first and then passed to its callback, which may be empty.
 */
#include "pages/photobook/PhotoBookLayoutPanel.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPainter>

#include "home/HomeLook.h"

namespace {

constexpr int kInset = 16;
constexpr int kBandHeight = 52;
constexpr int kPageSizeLabelTop = 66;
constexpr int kBoxTop = 96;
constexpr int kBoxHeight = 36;
constexpr int kStyleLabelTop = 152;
constexpr int kTileTop = 184;
constexpr int kTileHeight = 130;
constexpr int kTileGap = 8;
constexpr int kMiniGridArea = 88;
constexpr int kArrowRoom = 22;
constexpr int kCheckIconSize = 22;
constexpr int kCheckIconResource = 740;

constexpr int kBackground = 31;
constexpr int kBand = 32;
constexpr int kRule = 65;
constexpr int kBoxOutline = 68;
constexpr int kBoxOutlineHot = 69;
constexpr int kBoxFill = 556;
constexpr int kBoxFillHot = 70;
constexpr int kBoxText = 206;
constexpr int kHeadingText = 200;
constexpr int kTileFill = 580;
constexpr int kTileOutline = 581;
constexpr int kTileOutlineHot = 582;
constexpr int kMiniOutline = 583;
constexpr int kMiniFill = 584;
constexpr int kTileLabel = 606;

// Pixels of a tile's small drawing. A step is a cell plus the gap to the next one: 32 + 4 = 36
// across for 2 x 2.
struct MiniGrid {
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
    int stepX;
    int stepY;
    const char* label;
};
constexpr MiniGrid kGrids[PhotoBookLayoutPanel::kStyleCount] = {
    {2, 2, 32, 32, 36, 36, "2\u00d72"}, {2, 3, 32, 21, 36, 25, "2\u00d73"}, {3, 3, 22, 22, 26, 26, "3\u00d73"}};

QString InitialSizeText() { return QStringLiteral("A4(210 \u00d7 297 mm)"); }

}  // namespace

QPoint PhotoBookLayoutPanel::GridOf(int style) {
    // The clamp keeps the table index in range: -1 gives 2 x 2 and 7 gives 3 x 3.
    const MiniGrid& grid = kGrids[std::clamp(style, 0, kStyleCount - 1)];
    return {grid.columns, grid.rows};
}

PhotoBookLayoutPanel::PhotoBookLayoutPanel(SetLayoutFn setLayout, SetPageSizeFn setPageSize, QWidget* parent)
    : QWidget(parent), setLayout_(std::move(setLayout)), setPageSize_(std::move(setPageSize)),
      sizeText_(InitialSizeText()) {
    // Without tracking, moves arrive only while a button is held, and nothing would light up on
    // hover.
    setMouseTracking(true);
    setFixedWidth(kWidth);
    checkIcon_ = home_look::ResourcePicture(kCheckIconResource, 0, kCheckIconSize, kCheckIconSize);
    box_ = QRect(kInset, kBoxTop, kWidth - 2 * kInset, kBoxHeight);
    // (300 - 32 - 16) / 3 = 84, so the tiles start at x 16, 108 and 200, and the last ends 16
    // short of the panel's edge.
    const int tileWidth = (kWidth - 2 * kInset - 2 * kTileGap) / kStyleCount;
    for (int style = 0; style < kStyleCount; ++style)
        tiles_[static_cast<size_t>(style)] =
            QRect(kInset + style * (tileWidth + kTileGap), kTileTop, tileWidth, kTileHeight);
    // Set directly, so setLayout_ does not run here; ChooseStyle with this same style would return
    // early as well.
    style_ = kStartStyle;
}

void PhotoBookLayoutPanel::ChooseStyle(int style) {
    if (style < 0 || style >= kStyleCount || style == style_)
        return;
    style_ = style;
    // The check icon sticks out past a tile's top right corner by about 7 pixels, so the repaint
    // reaches beyond the tiles upward and to the right.
    QRect tiles = tiles_[0].united(tiles_[kStyleCount - 1]).adjusted(0, -24, 24, 0);
    update(tiles);
    const QPoint grid = GridOf(style);
    if (setLayout_)
        setLayout_(grid.x(), grid.y());
}

bool PhotoBookLayoutPanel::TakePageSize(const PhotoBookPageSizeChoice& choice) {
    // Checked before anything is stored, so a refused choice leaves index and text as they were
    // and runs no callback. An empty edit in the popup arrives as 0 and ends here.
    if (!choice.size.IsUsable() || choice.index < 0 || choice.index > photo_book::kCustomSizeIndex)
        return false;
    sizeIndex_ = choice.index;
    sizeText_ = choice.text;
    if (choice.index == photo_book::kCustomSizeIndex) {
        custom_ = choice.size;
        // The custom row's text carries no size of its own: 200 by 300 shows as "Customize
        // |200×300 mm".
        sizeText_ += QStringLiteral("|%1\u00d7%2 mm").arg(custom_.width).arg(custom_.height);
    }
    // custom_ goes along even for a preset, and then still holds the last custom size.
    if (setPageSize_)
        setPageSize_(sizeIndex_, custom_);
    update(box_);
    return true;
}

void PhotoBookLayoutPanel::RunPageSizePopup() {
    const QRect anchor(mapToGlobal(box_.topLeft()), box_.size());
    // The custom size is offered only while it is in use; after a preset the edits start empty.
    PhotoBookPageSizePopup popup(anchor, sizeIndex_,
                                 sizeIndex_ == photo_book::kCustomSizeIndex ? custom_ : photo_book::PageSizeMm{}, this);
    popup.exec();
    // The result of exec() is no guide: a press outside the popup rejects the dialog yet leaves a
    // choice.
    if (popup.HasChoice())
        TakePageSize(popup.Choice());
    // The pointer may be elsewhere after the popup; the next move over the panel sets the hot
    // state afresh.
    boxHot_ = false;
    update(box_);
}

void PhotoBookLayoutPanel::SetHot(int hotTile, bool boxHot) {
    if (hotTile == hotTile_ && boxHot == boxHot_)
        return;
    hotTile_ = hotTile;
    boxHot_ = boxHot;
    update();
}

void PhotoBookLayoutPanel::mousePressEvent(QMouseEvent* event) {
    press_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void PhotoBookLayoutPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    int hot = -1;
    for (int style = 0; style < kStyleCount; ++style)
        if (TileRect(style).contains(point))
            hot = style;
    SetHot(hot, box_.contains(point));
    QWidget::mouseMoveEvent(event);
}

void PhotoBookLayoutPanel::leaveEvent(QEvent* event) {
    SetHot(-1, false);
    QWidget::leaveEvent(event);
}

void PhotoBookLayoutPanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const QPoint press = press_;
    // Reset before the popup starts its own event loop, so a press serves one release; (-1, -1)
    // lies in no tile and not in the box.
    press_ = QPoint(-1, -1);
    if (box_.contains(point) && box_.contains(press)) {
        RunPageSizePopup();
        return;
    }
    for (int style = 0; style < kStyleCount; ++style) {
        // Dragging off a tile, or from one tile to another, chooses nothing.
        if (TileRect(style).contains(point) && TileRect(style).contains(press)) {
            ChooseStyle(style);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void PhotoBookLayoutPanel::PaintTile(QPainter& painter, int style) const {
    const QRect tile = TileRect(style);
    const bool lit = style == style_ || style == hotTile_;
    painter.setPen(QPen(home_look::Color(lit ? kTileOutlineHot : kTileOutline), 1));
    painter.setBrush(home_look::Color(kTileFill));
    painter.drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const MiniGrid& grid = kGrids[style];
    const QRect area(tile.left(), tile.top(), tile.width(), kMiniGridArea);
    // The last cell has no gap after it: 3 x 3 is 2 * 26 + 22 = 74 wide, so it starts 5 in from
    // the edge of an 84 wide tile.
    const int blockWidth = (grid.columns - 1) * grid.stepX + grid.cellWidth;
    const int blockHeight = (grid.rows - 1) * grid.stepY + grid.cellHeight;
    const int left = area.left() + (area.width() - blockWidth) / 2;
    const int top = area.top() + (area.height() - blockHeight) / 2 + 6;
    painter.setPen(QPen(home_look::Color(kMiniOutline), 0.81));
    painter.setBrush(home_look::Color(kMiniFill));
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            painter.drawRoundedRect(
                QRectF(left + column * grid.stepX, top + row * grid.stepY, grid.cellWidth, grid.cellHeight), 0.8, 0.8);
    painter.setFont(home_look::Font(12));
    painter.setPen(home_look::Color(kTileLabel));
    painter.drawText(QRect(area.left(), area.bottom(), area.width(), tile.bottom() - area.bottom()),
                     Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(grid.label));
    if (style == style_) {
        const QPoint centre(tile.right() - 4, tile.top() + 4);
        if (!checkIcon_.isNull()) {
            painter.drawImage(centre - QPoint(kCheckIconSize / 2, kCheckIconSize / 2), checkIcon_);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(home_look::Color(kTileOutlineHot));
            painter.drawEllipse(centre, kCheckIconSize / 2 - 2, kCheckIconSize / 2 - 2);
            painter.setPen(QPen(Qt::white, 2));
            painter.drawPolyline(QPolygon({centre + QPoint(-5, 0), centre + QPoint(-1, 4), centre + QPoint(5, -4)}));
        }
    }
}

void PhotoBookLayoutPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), home_look::Color(kBackground));
    painter.fillRect(QRect(0, 0, width(), kBandHeight), home_look::Color(kBand));
    painter.fillRect(QRect(0, kBandHeight - 1, width(), 1), home_look::Color(kRule));
    const QFont heading = home_look::Font(10.5, true);
    painter.setFont(heading);
    painter.setPen(home_look::Color(kHeadingText));
    painter.drawText(QRect(kInset, 0, width() - kInset, kBandHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Page Layout Settings"));
    painter.drawText(QRect(kInset, kPageSizeLabelTop, width() - kInset, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Page Size"));
    painter.drawText(QRect(kInset, kStyleLabelTop, width() - kInset, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Layout Style"));

    painter.setPen(QPen(home_look::Color(boxHot_ ? kBoxOutlineHot : kBoxOutline), 1));
    painter.setBrush(home_look::Color(boxHot_ ? kBoxFillHot : kBoxFill));
    painter.drawRoundedRect(QRectF(box_).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QPoint arrow(box_.right() - 10 - 6, box_.center().y());
    painter.setPen(QPen(home_look::Color(kBoxText), 1.5));
    painter.drawPolyline(QPolygon({arrow + QPoint(-5, -2), arrow + QPoint(0, 3), arrow + QPoint(5, -2)}));
    painter.setFont(home_look::Font(9));
    // Ends left of the arrow: the text stops at x 251 and the arrow starts at 262, so a long text
    // is cut with dots instead of running under it.
    const QRect textRect = box_.adjusted(10, 0, -10 - kArrowRoom, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(sizeText_, Qt::ElideRight, textRect.width()));
    for (int style = 0; style < kStyleCount; ++style)
        PaintTile(painter, style);
}
