#include "ui/kit/Slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionSlider>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// The ring and the channel's open part.
constexpr int kThumbRingSlot = 33;
constexpr int kChannelHeight = 4;
// Room for the ring drawn 4 pixels around the thumb.
constexpr int kRingMargin = 5;

const ThemeManager& Theme() { return *ThemeManager::GetInstance(); }

// A capsule whose left half-circle is centred a quarter height inside the left edge and
// whose right half-circle is centred on the right edge.
void FillChannelCapsule(QPainter& painter, const QRect& rect, uint32_t color, bool gradient) {
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right() + 1;
    const int b = rect.bottom() + 1;
    const int h = b - t;
    QPainterPath path;
    // From the bottom of the left half-circle round its left side to its top, along the top
    // edge, round the right half-circle and back along the bottom edge.
    const QRectF leftBox(l - h / 4, t, h, h);
    path.arcMoveTo(leftBox, 270);
    path.arcTo(leftBox, 270, -180);
    path.lineTo(r, t);
    path.arcTo(QRectF(r - h / 2, t, h, h), 90, -180);
    path.lineTo(l + h / 4, b);
    path.closeSubpath();
    if (gradient) {
        QLinearGradient shade(QPointF(l, t + h / 2), QPointF(r, t + h / 2));
        shade.setColorAt(0, Qt::white);
        shade.setColorAt(1, QColor::fromRgba(color | 0xFF000000));
        painter.fillPath(path, shade);
    } else {
        painter.fillPath(path, QColor::fromRgba(color));
    }
}

}  // namespace

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Slider::SetGradient(bool on) {
    gradient_ = on;
    update();
}

void Slider::SetChannelColor(uint32_t argb) {
    channelColor_ = argb;
    update();
}

void Slider::SetBackgroundColor(uint32_t argb) {
    background_ = argb;
    update();
}

void Slider::SetThumbRingColor(uint32_t argb) {
    thumbRing_ = argb;
    update();
}

void Slider::initStyleOption(QStyleOptionSlider* option) const {
    QSlider::initStyleOption(option);
    option->rect = rect().adjusted(kRingMargin, 0, -kRingMargin, 0);
}

QRect Slider::ThumbRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

QRect Slider::ChannelRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect thumb = ThumbRect();
    // The channel runs between the thumb centre's extreme positions.
    const int inset = thumb.width() / 2;
    return QRect(groove.left() + inset, thumb.center().y() - kChannelHeight / 2 + 1, groove.width() - 2 * inset,
                 kChannelHeight);
}

void Slider::paintEvent(QPaintEvent*) {
    const ThemeManager& theme = Theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const uint32_t window = theme.Color(theme_slot::kWindowBackground);
    painter.fillRect(rect(), QColor::fromRgba(background_.value_or(window)));

    const QRect channel = ChannelRect();
    const QRect thumb = ThumbRect();
    const int centre = thumb.left() + thumb.width() / 2;
    const uint32_t channelColor = channelColor_.value_or(theme.Color(kThumbRingSlot));
    if (gradient_) {
        FillChannelCapsule(painter, channel, channelColor, true);
    } else {
        FillChannelCapsule(painter, channel, channelColor, false);
        // The done part in the text colour, so it reads in light and dark mode alike.
        if (centre > channel.left())
            FillChannelCapsule(painter,
                               QRect(QPoint(channel.left(), channel.top()), QPoint(centre - 1, channel.bottom())),
                               theme.Color(theme_slot::kText), false);
        if (centre + 1 < channel.right())
            FillChannelCapsule(painter,
                               QRect(QPoint(centre + 1, channel.top()), QPoint(channel.right(), channel.bottom())),
                               channelColor, false);
    }

    const int tw = thumb.width();
    const int g = thumb.top() + thumb.height() / 2 - tw / 2;
    const QRectF square(thumb.left(), g, tw, tw);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(thumbRing_.value_or(theme.Color(kThumbRingSlot))));
    painter.drawEllipse(square.adjusted(-4, -4, 4, 4));
    painter.setBrush(QColor::fromRgba(window));
    painter.drawEllipse(square.adjusted(-3, -3, 3, 3));
    painter.setBrush(QColor::fromRgba(theme.Color(theme_slot::kText)));
    painter.drawEllipse(square);

    if (hasFocus()) {
        // A keyboard user needs to see where the keys go.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgba(theme.Color(theme_slot::kAccent)), 1.0));
        painter.drawEllipse(square.adjusted(-4.5, -4.5, 4.5, 4.5));
    }
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    thumbHovered_ = ThumbRect().contains(event->position().toPoint());
    update();
    QSlider::mouseMoveEvent(event);
}

void Slider::leaveEvent(QEvent* event) {
    thumbHovered_ = false;
    QSlider::leaveEvent(event);
    update();
}
