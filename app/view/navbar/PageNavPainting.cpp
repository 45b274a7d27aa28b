/*
 * Supplies the navigation bar's measures, text and icon drawing, and widget set-up. Sizes, font
 * face, text colour and icons are asked from ThemeManager at each call, so nothing is cached here.
 * Measuring and drawing share PageNavFont, which keeps measured rectangles in step with the drawn
 * text.
 */
#include "view/navbar/PageNavPainting.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ShadowStyle.h"
#include "ui/kit/ShadowWindow.h"

namespace {

constexpr float kPageTextPoints = 10.5f;
constexpr int kPageTextSlot = 439;
constexpr float kShadowCorner = 5.0f;

// A soft shadow reaching size pixels beyond the window.
ShadowStyle PageNavShadowStyle(int size) {
    ShadowStyle style = MakeDefaultShadowStyle(kShadowCorner);
    // A size of 5 gives a margin of 10 and a first-layer blur of 5.
    style.margin = 2 * size;
    style.layers[0].blur = size;
    return style;
}

}  // namespace

int PageNavButtonSize() { return ThemeManager::GetInstance()->GetPageNavButtonSize(); }

int PageNavStripWidth() { return ThemeManager::GetInstance()->GetPageNavStripWidth(); }

QFont PageNavFont() { return MakeUiFont(ThemeManager::GetInstance()->FaceName(), kPageTextPoints, kFontRegular); }

// Rounds up, so a text 16.2 wide gets 17 pixels and is not cut.
QSize MeasurePageNavText(const QString& text) {
    const QFontMetricsF metrics(PageNavFont());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text))),
                 static_cast<int>(std::ceil(metrics.height())));
}

void DrawPageNavText(QPainter& painter, const QString& text, const QRect& box, Qt::Alignment alignment) {
    painter.save();
    painter.setFont(PageNavFont());
    painter.setPen(theme_color::ToQColor(ThemeManager::GetInstance()->Color(kPageTextSlot)));
    painter.drawText(box, static_cast<int>(alignment) | Qt::TextSingleLine, text);
    painter.restore();
}

void DrawPageNavIcon(QPainter& painter, int image, const QRect& box) {
    const QImage* icon = ThemeManager::GetInstance()->GetPageNavigationIcon(image);
    if (!icon || icon->isNull())
        return;
    // The device-independent size keeps a high-resolution image centred at its intended size.
    const QSizeF size = icon->deviceIndependentSize();
    const QPointF at(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2);
    painter.drawImage(QRectF(at, size), *icon);
}

ShadowWindow* SetUpPageNavWidget(QWidget& widget, int shadowSize) {
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held and parts could not light
    // up on hover.
    widget.setMouseTracking(true);
    widget.setFocusPolicy(Qt::NoFocus);
    // A widget without a parent gets no shadow, so callers must accept null.
    if (!widget.parentWidget())
        return nullptr;
    auto* shadow = new ShadowWindow(&widget);
    shadow->SetStyle(PageNavShadowStyle(shadowSize));
    return shadow;
}
