/*
 * Measures, places, paints and tracks a small widget of two parts: an icon at the left that can be
 * clicked and the page text beside it. MeasureText sets iconPart_, and the tooltip, hover, click
 * and paint handlers test or draw against that rectangle, so it has to be current before they run.
 * SetPage measures before and after storing the new numbers and moves the left edge when the width
 * differs. A press is remembered in downPoint_ until the release decides whether it was a click.
 */
#include "view/navbar/PageNumberBadge.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ShadowWindow.h"
#include "view/navbar/PageNavPainting.h"

namespace {

// The badge shows at least two digits on each side of the slash.
constexpr int kSmallestShownNumber = 10;
constexpr int kEdge = 6;
constexpr int kTextPadding = 24;
constexpr int kTextRightInset = 12;
constexpr int kCorner = 6;

constexpr int kBackgroundSlot = 430;
constexpr int kBorderSlot = 431;
constexpr int kIconPartSlot = 434;
constexpr int kIconPartHotSlot = 435;

constexpr int kExpandIcon = 1;

}  // namespace

// The size returned by MeasureText is dropped; the call is made for iconPart_, which would
// otherwise stay empty and take neither hover nor click.
PageNumberBadge::PageNumberBadge(QWidget* parent) : QWidget(parent), shadow_(SetUpPageNavWidget(*this, kShadowSize)) {
    MeasureText();
}

QString PageNumberBadge::PageText() const { return QStringLiteral("%1 / %2").arg(index_ + 1).arg(count_); }

// Page 7 of 250 is measured as "10 / 250" turned into "00 / 000". Going from page 9 to 10
// therefore leaves the width alone, while 99 to 100 widens it.
QSize PageNumberBadge::MeasureText() {
    // Measured with every digit a zero, so that the badge changes its size only with the
    // number of digits, whatever the face's digits are like.
    QString shown = QStringLiteral("%1 / %2")
                        .arg(std::max(index_ + 1, kSmallestShownNumber))
                        .arg(std::max(count_, kSmallestShownNumber));
    for (QChar& c : shown) {
        if (c.isDigit())
            c = u'0';
    }
    const QSize text = MeasurePageNavText(shown);
    const int strip = PageNavStripWidth();
    const int height = std::max(PageNavButtonSize(), text.height()) + 2 * kEdge;
    iconPart_ = QRect(0, 0, strip + kEdge, height);
    return QSize(strip + text.width() + kTextPadding, height);
}

void PageNumberBadge::SetPage(int index, int count) {
    if (index == index_ && count == count_)
        return;
    // Taken with the old numbers, so it must come before index_ and count_ are stored. The second
    // call leaves iconPart_ set for the new page.
    const QSize before = MeasureText();
    index_ = index;
    count_ = count;
    const QSize after = MeasureText();
    if (after.width() != before.width() && parentWidget()) {
        const QRect frame = geometry();
        // The right edge stays put: a badge at x 500 that is 100 wide and needs 108 moves to x 492
        // and still ends at 600.
        setGeometry(frame.x() + frame.width() - after.width(), frame.y(), after.width(), frame.height());
    }
    update();
}

void PageNumberBadge::UpdateShadow() {
    if (shadow_)
        shadow_->Render();
}

bool PageNumberBadge::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The rectangle given to showText makes the tip vanish once the pointer leaves the icon
        // part.
        const auto* help = static_cast<QHelpEvent*>(event);
        if (iconPart_.contains(help->pos()))
            QToolTip::showText(help->globalPos(), LoadLangString(strings::kPageNavShowBar), this, iconPart_);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PageNumberBadge::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask cuts the corners off the widget itself. It is a fixed shape, so it has to be
    // rebuilt for each new size.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCorner / 2.0, kCorner / 2.0);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void PageNumberBadge::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        downPoint_ = event->position().toPoint();
    // Accepted for every button, so that the press does not travel on to the parent widget.
    event->accept();
}

void PageNumberBadge::mouseMoveEvent(QMouseEvent* event) {
    const bool hovered = iconPart_.contains(event->position().toPoint());
    if (hovered != hovered_) {
        hovered_ = hovered;
        update(iconPart_);
    }
}

void PageNumberBadge::leaveEvent(QEvent* event) {
    if (hovered_) {
        hovered_ = false;
        update(iconPart_);
    }
    QWidget::leaveEvent(event);
}

void PageNumberBadge::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Both ends must lie in the icon part, so a drag into it or out of it is no click. The reset
    // value (-1, -1) lies outside iconPart_, so a release without a left press before it does not
    // count either.
    const bool clicked = iconPart_.contains(event->position().toPoint()) && iconPart_.contains(downPoint_);
    downPoint_ = QPoint(-1, -1);
    if (clicked)
        emit ExpandRequested();
}

void PageNumberBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect client = rect();
    const QRect outline = client.adjusted(0, 0, -1, -1);
    painter.fillRect(client, theme_color::ToQColor(ThemeSlotColor(kBackgroundSlot)));
    // The whole badge is drawn with the icon part's colour first and the text part is laid over
    // it, which leaves that colour showing only at the left.
    DrawRoundRect(painter, outline, kCorner, 1, ThemeSlotColor(kBorderSlot), true,
                  ThemeSlotColor(hovered_ ? kIconPartHotSlot : kIconPartSlot));
    const int textLeft = iconPart_.x() + iconPart_.width();
    DrawRoundRect(painter, QRect(textLeft, 0, client.width() - textLeft, client.height()).adjusted(0, 0, -1, -1),
                  kCorner, 1, ThemeSlotColor(kBorderSlot), true, ThemeSlotColor(kBackgroundSlot));
    // Covers the left border and rounded left corners of the text part, so that it meets the icon
    // part in a straight edge. One pixel is spared above and below for the border, and the fill
    // stops 12 pixels short of the right edge to keep the corners there: a badge 120 wide with
    // textLeft 40 is filled from x 40 to 107.
    painter.fillRect(QRect(textLeft, 1, client.width() - kTextRightInset - textLeft, client.height() - 2),
                     theme_color::ToQColor(ThemeSlotColor(kBackgroundSlot)));
    DrawPageNavIcon(painter, kExpandIcon, iconPart_);
    DrawPageNavText(painter, PageText(), QRect(textLeft, 0, client.width() - textLeft, client.height()),
                    Qt::AlignCenter);
}
