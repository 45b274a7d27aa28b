/*
 * Animates a ring by a timer that starts with the widget: each tick advances the start angle and
 * schedules a repaint, and paintEvent draws from that angle.
 */
#include "ui/kit/LoadingSpinner.h"

#include <QPainter>
#include <QTimerEvent>

#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"

namespace {

constexpr uint32_t kRingAlpha = 0x28;
constexpr qreal kPenWidth = 3.0;
constexpr int kArcDegrees = 270;

}  // namespace

LoadingSpinner::LoadingSpinner(QWidget* parent) : QWidget(parent) { timer_.start(kTickMilliseconds, this); }

void LoadingSpinner::Advance() {
    // The remainder keeps the angle in 0 to 359: 350 goes to 0. A full turn takes 36 ticks, or 1.8
    // seconds.
    startAngle_ = (startAngle_ + kDegreesPerTick) % 360;
    update();
}

void LoadingSpinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId())
        Advance();
    else
        QWidget::timerEvent(event);
}

void LoadingSpinner::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme->Color(theme_slot::kWindowBackground)));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect square((width() - kDiameter) / 2, (height() - kDiameter) / 2, kDiameter, kDiameter);
    const uint32_t accent = theme->Color(theme_slot::kAccent);
    painter.setPen(QPen(QColor::fromRgba(theme_color::WithAlpha(accent, kRingAlpha)), kPenWidth));
    painter.drawEllipse(square);
    // Angles run clockwise from three o'clock here; Qt counts them the other way round.
    painter.setPen(QPen(QColor::fromRgba(accent), kPenWidth, Qt::SolidLine, Qt::RoundCap));
    // drawArc takes sixteenths of a degree, and negative values run clockwise. A start angle of 90
    // gives -1440, six o'clock, with a span of -4320.
    painter.drawArc(square, -startAngle_ * 16, -kArcDegrees * 16);
}
