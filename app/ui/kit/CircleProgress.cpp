/*
 * Draws a ring, a progress arc over it and the percentage in the middle. The setters store a value
 * and ask for a repaint; each paint reads the theme again, so colours that were not set explicitly
 * pick up a theme change.
 */
#include "ui/kit/CircleProgress.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

#include "ui/ThemeManager.h"

namespace {

constexpr int kTrackSlot = 66;
constexpr int kTextPixels = 26;
// Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
constexpr int kTopAngle = 90 * 16;
constexpr int kFullTurn = 360 * 16;

}  // namespace

CircleProgress::CircleProgress(QWidget* parent) : QWidget(parent) {}

void CircleProgress::SetPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    setAccessibleName(QStringLiteral("%1%").arg(percent_));
    // Painting happens before this returns, so progress shows even if the caller is busy and does
    // not get back to the event loop; the other setters can wait for it.
    repaint();
}

void CircleProgress::SetRingWidth(int width) {
    ringWidth_ = std::max(width, 1);
    update();
}

void CircleProgress::SetColors(uint32_t track, uint32_t arc, uint32_t text) {
    track_ = track;
    arc_ = arc;
    text_ = text;
    update();
}

void CircleProgress::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme->Color(theme_slot::kWindowBackground)));
    painter.setRenderHint(QPainter::Antialiasing);
    const int cx = width() / 2;
    const int cy = height() / 2;
    // The pen straddles the edge of the box, so half its width lies outside. A 100 x 80 widget
    // with a ring of 6 gives d = 68, leaving 3 spare pixels above and below the stroke.
    const int d = std::min(width(), height()) - 2 * ringWidth_;
    if (d > 0) {
        const QRect box(cx - d / 2, cy - d / 2, d, d);
        QPen pen(QColor::fromRgba(track_.value_or(theme->Color(kTrackSlot))), ringWidth_, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawArc(box, kTopAngle, -kFullTurn);
        // Skipped at zero, where the round cap could still leave a dot at the top.
        if (percent_ > 0) {
            pen.setColor(QColor::fromRgba(arc_.value_or(theme->Color(theme_slot::kAccent))));
            painter.setPen(pen);
            // A negative span runs clockwise. Multiplying before dividing keeps the precision: 25
            // percent gives -5760 * 25 / 100 = -1440, a quarter turn.
            painter.drawArc(box, kTopAngle, -kFullTurn * percent_ / 100);
        }
    }
    QFont font(theme->FaceName());
    font.setPixelSize(kTextPixels);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(text_.value_or(theme->Color(theme_slot::kText))));
    // A rectangle twice the widget's size around the same centre, so the number stays centred even
    // in a widget smaller than the text.
    painter.drawText(QRect(cx - width(), cy - height(), 2 * width(), 2 * height()), Qt::AlignCenter,
                     QStringLiteral("%1%").arg(percent_));
}
