/*
 * Shows a line of text in an opaque rounded box over the parent widget: the tip starts hidden, and
 * both show calls raise it and start a single-shot timer whose timeout hides it again.
 */
#include "ui/kit/ToastTip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

namespace {

constexpr int kTextPadding = 40;
constexpr int kSideMargin = 20;
constexpr int kBottomGap = 60;

}  // namespace

ToastTip::ToastTip(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    hide();
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void ToastTip::ShowFor(int milliseconds) {
    show();
    raise();
    // A negative delay counts as 0, which hides the tip as soon as the event loop runs.
    hideTimer_.start(std::max(milliseconds, 0));
}

void ToastTip::ShowAtBottomFor(int milliseconds, int height) {
    if (const QWidget* owner = parentWidget()) {
        QFont textFont = font();
        textFont.setPointSizeF(kTextPoints);
        const int width =
            std::min(QFontMetrics(textFont).horizontalAdvance(text_) + kTextPadding, owner->width() - kSideMargin);
        // In an 800 by 600 parent, text 200 wide gives a width of 240 at x 280, and the default
        // height of 44 gives y 496.
        setGeometry((owner->width() - width) / 2, owner->height() - height - kBottomGap, width, height);
    }
    ShowFor(milliseconds);
}

void ToastTip::resizeEvent(QResizeEvent* event) {
    // The rounded outline follows every size the tip is given.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerDiameter / 2.0, kCornerDiameter / 2.0);
    // paintEvent fills the full rectangle; this mask is what cuts the corners off.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QWidget::resizeEvent(event);
}

void ToastTip::paintEvent(QPaintEvent*) {
    // The tip is opaque: blended over a page, the page's own text showed through its words.
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    // The OR forces full alpha: 0x80112233 becomes 0xFF112233.
    painter.fillRect(rect(), QColor::fromRgba(theme->Color(button_slot::kToastBackground) | 0xFF000000));
    DrawTextInRect(painter, text_, QRectF(rect()), TextBoxFormat{.centre = true, .ellipsis = true, .singleLine = true},
                   theme->Color(button_slot::kToastText) | 0xFF000000, theme->FaceName(), kTextPoints, kFontRegular);
}
