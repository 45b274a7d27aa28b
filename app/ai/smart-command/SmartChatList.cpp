/*
 * Stacks chat bubbles in list coordinates and paints them shifted by one scroll offset. Adding a
 * bubble or resizing runs Layout, which measures each text and sets the rectangles and the content
 * height, and then ScrollToEnd, which derives the offset from them; that order matters. The wheel
 * changes only the offset, and painting changes neither.
 */
#include "ai/smart-command/SmartChatList.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr int kFirstTop = 20;
constexpr int kGap = 20;
constexpr int kPadding = 8;
constexpr int kSideMargin = 32;
constexpr int kCorner = 6;
constexpr int kTextInsetX = 4;
constexpr qreal kFontPoints = 9;
const QColor kUserBubble(0xDB, 0xEA, 0xFE);
const QColor kAssistantBubble(0xF1, 0xF3, 0xF5);

// Without a theme manager the caller's fallback colour is used, so the list can still paint.
QColor ThemeColor(int slot, QColor otherwise) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    return theme ? theme_color::ToQColor(theme->Color(slot)) : otherwise;
}

// Light bubbles under the light theme's dark text; in the dark theme the bubbles take the
// theme's control and line shades, under its light text.
QColor BubbleFill(int side) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    if (!theme || !theme->IsDarkMode())
        return side == SmartChatList::kUserSide ? kUserBubble : kAssistantBubble;
    return theme_color::ToQColor(
        theme->Color(side == SmartChatList::kUserSide ? theme_slot::kLine : theme_slot::kControlBackground));
}

// Card texts end their lines with CR LF; the bubble shows plain lines.
QString Shown(const QString& text) {
    QString shown = text;
    shown.remove(u'\r');
    while (shown.endsWith(u'\n'))
        shown.chop(1);
    return shown;
}

}  // namespace

// Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole area
// first.
SmartChatList::SmartChatList(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QFont SmartChatList::BubbleFont() const {
    QFont font = this->font();
    font.setPointSizeF(kFontPoints);
    return font;
}

void SmartChatList::AddBubble(const QString& text, int side) {
    bubbles_.push_back({QRect(), text, side});
    Layout();
    ScrollToEnd();
    update();
}

void SmartChatList::Layout() {
    const QFontMetrics metrics(BubbleFont());
    const int wrapWidth = std::max(1, width() - kSideMargin);
    int y = kFirstTop;
    for (SmartChatBubble& bubble : bubbles_) {
        // The very tall box lets only the width limit the text. Measuring and painting both go
        // through Shown, so they see the same string.
        const QRect measured =
            metrics.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft, Shown(bubble.text));
        const int w = measured.width() + 2 * kTextInsetX;
        const int h = measured.height();
        // QRect's corners are inclusive. A first text 100 wide and 15 high gives w 108 and a
        // bubble from (0, 12) to (116, 43), 117 by 32; the next y is 20 + 32 + 20 = 72.
        bubble.rect = QRect(QPoint(0, y - kPadding), QPoint(w + kPadding, y + h + kPadding));
        if (bubble.side == kUserSide)
            bubble.rect.moveLeft(width() - bubble.rect.width() - 1);
        y += bubble.rect.height() + kGap;
    }
    contentHeight_ = y;
}

void SmartChatList::ScrollToEnd() {
    if (bubbles_.empty())
        return;
    // Short content gets a positive offset that pushes it down: height 300 and content 72 give
    // 228. Longer content gets a negative one: with the last bottom at 500 the offset is -201,
    // which puts that bottom on the last row, 299.
    if (height() >= contentHeight_)
        scrollOffset_ = height() - contentHeight_;
    else
        scrollOffset_ = std::min(0, height() - 1 - bubbles_.back().rect.bottom());
    update();
}

void SmartChatList::resizeEvent(QResizeEvent*) {
    if (width() > 0 && height() > 0) {
        Layout();
        ScrollToEnd();
    }
}

void SmartChatList::wheelEvent(QWheelEvent* event) {
    // A long conversation scrolls within its content.
    const int lowest = std::min(0, height() - contentHeight_);
    // The range runs from lowest to 0, as lowest is never positive: height 300 and content 500
    // allow -200 to 0. A delta of 120 moves the list by 30 pixels.
    scrollOffset_ = std::clamp(scrollOffset_ + event->angleDelta().y() / 4, lowest, std::max(0, lowest));
    update();
}

void SmartChatList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ThemeColor(theme_slot::kWindowBackground, Qt::white));
    painter.setFont(BubbleFont());
    const QColor text = ThemeColor(theme_slot::kText, Qt::black);
    for (const SmartChatBubble& bubble : bubbles_) {
        // The half-pixel inset centres the one-pixel outline on whole pixels.
        const QRectF shape = QRectF(bubble.rect.translated(0, scrollOffset_)).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor fill = BubbleFill(bubble.side);
        painter.setPen(QPen(fill, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(shape, kCorner, kCorner);
        painter.setPen(text);
        // These insets undo the padding from Layout: a bubble 32 high leaves 32 - 1 - 16 = 15 for
        // a text measured at 15.
        painter.drawText(shape.adjusted(kTextInsetX, kPadding, -kTextInsetX, -kPadding),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Shown(bubble.text));
    }
}
