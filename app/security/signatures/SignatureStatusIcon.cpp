/*
 * Turns signature check results into a status mark and draws it. StatusIconOf maps one result,
 * SummaryStatusIcon reduces several marks to the gravest, and PaintStatusIcon draws a coloured
 * shape with a white glyph on top. Both the widget and StatusIconImage paint through
 * PaintStatusIcon, so a mark looks alike in a dialog and in a list.
 */
#include "security/signatures/SignatureStatusIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

#include "ui/ThemeManager.h"

namespace {

const QColor kValidColor(46, 158, 79);
const QColor kExpiredColor(232, 145, 45);
const QColor kCautionColor(222, 170, 20);
const QColor kInvalidColor(214, 69, 65);
const QColor kUnknownColor(138, 143, 152);

QColor ColorOf(StatusIcon icon) {
    switch (icon) {
    case StatusIcon::Valid: return kValidColor;
    case StatusIcon::Expired:
    case StatusIcon::ChangedAfterSigning: return kExpiredColor;
    case StatusIcon::UnknownSigner: return kCautionColor;
    case StatusIcon::Invalid: return kInvalidColor;
    // Leaves the switch for the return below, which also gives a value outside the enum a colour.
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
        // The dot of the exclamation mark is a line only 0.01 long; the pen's round caps swell it
        // into a dot. The question mark's dot is made the same way.
        glyph.moveTo(0, 0.2);
        glyph.lineTo(0, 0.21);
        break;
    case StatusIcon::UnknownSigner:
        // Lower in the triangle than in a disc.
        glyph.moveTo(0, -0.12);
        glyph.lineTo(0, 0.14);
        glyph.moveTo(0, 0.27);
        glyph.lineTo(0, 0.28);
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

// Never gives ChangedAfterSigning, since only the status and the signer's trust are read here; a
// caller that knows of later changes must set that mark itself.
StatusIcon StatusIconOf(const platform::crypto::SignatureResult& result) {
    using platform::crypto::SignatureStatus;
    switch (result.status) {
    case SignatureStatus::Valid: return result.signerTrusted ? StatusIcon::Valid : StatusIcon::UnknownSigner;
    case SignatureStatus::Invalid: return StatusIcon::Invalid;
    case SignatureStatus::Expired: return StatusIcon::Expired;
    // Any status not named above counts as not checked rather than as valid.
    default: return StatusIcon::Unknown;
    }
}

// The order of the tests is the order of gravity: Valid, UnknownSigner and Expired together give
// Expired.
StatusIcon SummaryStatusIcon(const std::vector<StatusIcon>& icons) {
    const auto any = [&icons](StatusIcon icon) { return std::find(icons.begin(), icons.end(), icon) != icons.end(); };
    if (any(StatusIcon::Invalid))
        return StatusIcon::Invalid;
    if (any(StatusIcon::ChangedAfterSigning))
        return StatusIcon::ChangedAfterSigning;
    if (any(StatusIcon::Expired))
        return StatusIcon::Expired;
    if (any(StatusIcon::UnknownSigner))
        return StatusIcon::UnknownSigner;
    // Without the test for an empty list, no signatures at all would fall through to Valid.
    if (icons.empty() || any(StatusIcon::Unknown))
        return StatusIcon::Unknown;
    return StatusIcon::Valid;
}

void PaintStatusIcon(QPainter& painter, const QRectF& area, StatusIcon icon) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(area.width(), area.height());
    const QPointF centre = area.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorOf(icon));
    if (icon == StatusIcon::UnknownSigner) {
        // A caution sign: a triangle with rounded corners, point up.
        const qreal half = side * 0.42;
        const QPointF corners[] = {centre + QPointF(0, -half), centre + QPointF(half, half * 0.8),
                                   centre + QPointF(-half, half * 0.8)};
        // The rounded corners come from a thick outline in the fill colour with round joins; at
        // side 40 it is 4.8 pixels wide.
        QPen edge(ColorOf(icon), side * 0.12);
        edge.setJoinStyle(Qt::RoundJoin);
        painter.setPen(edge);
        painter.drawPolygon(corners, 3);
    } else {
        // One pixel is left free all round, so the smoothed edge is not cut off: side 40 gives a
        // radius of 19.
        painter.drawEllipse(centre, side / 2 - 1, side / 2 - 1);
    }
    painter.translate(centre);
    // From here one unit is the whole side, so the pen width below scales too: 0.09 is 3.6 pixels
    // at side 40. The restore at the end undoes this for the caller.
    painter.scale(side, side);
    QPen pen(Qt::white, 0.09);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GlyphOf(icon));
    painter.restore();
}

QIcon StatusIconImage(StatusIcon icon, int side) {
    QPixmap image(side, side);
    // A new pixmap's content is undefined, so it must be cleared before the mark is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintStatusIcon(painter, QRectF(image.rect()), icon);
    return QIcon(image);
}

SignatureStatusIcon::SignatureStatusIcon(StatusIcon icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

void SignatureStatusIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ThemeManager::GetWindowBkColor()));
    PaintStatusIcon(painter, QRectF(rect()), icon_);
}
