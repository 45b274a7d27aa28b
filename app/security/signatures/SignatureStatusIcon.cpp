#include "security/signatures/SignatureStatusIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/ThemeManager.h"

namespace {

const QColor kValidColor(46, 158, 79);
const QColor kExpiredColor(232, 145, 45);
const QColor kInvalidColor(214, 69, 65);
const QColor kUnknownColor(138, 143, 152);

QColor ColorOf(StatusIcon icon) {
    switch (icon) {
    case StatusIcon::Valid: return kValidColor;
    case StatusIcon::Expired:
    case StatusIcon::ChangedAfterSigning: return kExpiredColor;
    case StatusIcon::Invalid: return kInvalidColor;
    case StatusIcon::Unknown: break;
    }
    return kUnknownColor;
}

// The glyph inside the disc, in a square of side 1 centred at the origin.
QPainterPath GlyphOf(StatusIcon icon) {
    QPainterPath glyph;
    switch (icon) {
    case StatusIcon::Valid:
        glyph.moveTo(-0.22, 0.02);
        glyph.lineTo(-0.06, 0.18);
        glyph.lineTo(0.24, -0.16);
        break;
    case StatusIcon::Invalid:
        glyph.moveTo(-0.17, -0.17);
        glyph.lineTo(0.17, 0.17);
        glyph.moveTo(0.17, -0.17);
        glyph.lineTo(-0.17, 0.17);
        break;
    case StatusIcon::Expired:
    case StatusIcon::ChangedAfterSigning:
        glyph.moveTo(0, -0.24);
        glyph.lineTo(0, 0.06);
        glyph.moveTo(0, 0.2);
        glyph.lineTo(0, 0.21);
        break;
    case StatusIcon::Unknown:
        glyph.moveTo(-0.13, -0.1);
        glyph.cubicTo(-0.13, -0.3, 0.15, -0.3, 0.15, -0.12);
        glyph.cubicTo(0.15, 0.0, 0, 0.0, 0, 0.08);
        glyph.moveTo(0, 0.21);
        glyph.lineTo(0, 0.22);
        break;
    }
    return glyph;
}

}  // namespace

StatusIcon StatusIconOf(platform::crypto::SignatureStatus status) {
    using platform::crypto::SignatureStatus;
    switch (status) {
    case SignatureStatus::Valid: return StatusIcon::Valid;
    case SignatureStatus::Invalid: return StatusIcon::Invalid;
    case SignatureStatus::Expired: return StatusIcon::Expired;
    default: return StatusIcon::Unknown;
    }
}

StatusIcon SummaryStatusIcon(const std::vector<StatusIcon>& icons) {
    const auto any = [&icons](StatusIcon icon) { return std::find(icons.begin(), icons.end(), icon) != icons.end(); };
    if (any(StatusIcon::Invalid))
        return StatusIcon::Invalid;
    if (any(StatusIcon::ChangedAfterSigning))
        return StatusIcon::ChangedAfterSigning;
    if (any(StatusIcon::Expired))
        return StatusIcon::Expired;
    if (icons.empty() || any(StatusIcon::Unknown))
        return StatusIcon::Unknown;
    return StatusIcon::Valid;
}

SignatureStatusIcon::SignatureStatusIcon(StatusIcon icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

void SignatureStatusIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(CVktEdt_ThemeManager::GetWindowBkColor()));
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorOf(icon_));
    painter.drawEllipse(centre, side / 2 - 1, side / 2 - 1);
    painter.translate(centre);
    painter.scale(side, side);
    QPen pen(Qt::white, 0.09);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GlyphOf(icon_));
}
