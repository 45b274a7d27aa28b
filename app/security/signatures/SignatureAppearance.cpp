/*
 * Turns the signer's texts and a style into the image of a visible signature. AppearanceSizeFor
 * picks a pixel size with the field's proportions, SignatureAppearanceLines decides which lines
 * appear, and RenderSignatureAppearance draws frame, seal and lines into an image of the size it
 * is given. Font sizes, margin and seal all derive from the image height within fixed limits, so a
 * low field still gets letters of a minimum size.
 */
#include "security/signatures/SignatureAppearance.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "security/signatures/SignatureTexts.h"

namespace {

using namespace signature_texts;

constexpr int kPictureWidth = 720;
constexpr int kPlainHeight = 160;
constexpr int kLowest = 60;
constexpr int kHighest = 420;
constexpr int kLabelWidth = 54;
const QColor kBorder(0xC9, 0xCE, 0xD6);
const QColor kNameColor(0x24, 0x28, 0x2E);
const QColor kLabelColor(0x8A, 0x8F, 0x98);
const QColor kValueColor(0x5C, 0x62, 0x6B);

// All points are fractions of the box's width, so the shield scales with the seal and the box is
// expected to be square. Here f is the shield's height and g its width, and the margins centre it:
// 0.22 + 0.56 + 0.22 and 0.16 + 0.68 + 0.16 both make 1. In a box of 52 the shield is about 29
// wide and 35 high.
void DrawSeal(QPainter& painter, QRectF box, bool red) {
    painter.fillRect(box, red ? QColor(0xF2, 0x69, 0x69, 0x18) : QColor(0xEE, 0xF0, 0xF4));
    QPen pen(red ? QColor(0xC8, 0x37, 0x37) : kValueColor, 1.8);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double s = box.width();
    const double top = box.top() + 0.16 * s, f = 0.68 * s, g = 0.56 * s, left = box.left() + 0.22 * s;
    QPainterPath shield;
    shield.moveTo(left + g / 2, top);
    shield.lineTo(left + g, top + 0.22 * f);
    shield.lineTo(left + g, top + 0.55 * f);
    shield.cubicTo(left + g, top + 0.82 * f, left + 0.7 * g, top + 0.95 * f, left + g / 2, top + f);
    shield.cubicTo(left + 0.3 * g, top + 0.95 * f, left, top + 0.82 * f, left, top + 0.55 * f);
    shield.lineTo(left, top + 0.22 * f);
    shield.closeSubpath();
    painter.drawPath(shield);
    QPainterPath tick;
    tick.moveTo(left + 0.28 * g, top + 0.52 * f);
    tick.lineTo(left + 0.45 * g, top + 0.68 * f);
    tick.lineTo(left + 0.74 * g, top + 0.36 * f);
    painter.drawPath(tick);
}

void DrawLine(QPainter& painter, const QFont& font, QRect box, int labelWidth, const QString& label,
              const QString& value) {
    painter.setFont(font);
    const QFontMetrics metrics(font);
    if (!label.isEmpty()) {
        painter.setPen(kLabelColor);
        painter.drawText(QRect(box.left(), box.top(), labelWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         label);
        // Moving the left edge keeps the right one, so the width used for eliding below shrinks by
        // the label column. The box is a copy, and the caller's rectangle stays as it was.
        box.setLeft(box.left() + labelWidth);
    }
    painter.setPen(kValueColor);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(value, Qt::ElideRight, box.width()));
}

}  // namespace

std::vector<SignatureAppearanceLine> SignatureAppearanceLines(const SignatureAppearanceText& text,
                                                              const SignatureStyle& style) {
    std::vector<SignatureAppearanceLine> lines;
    if (style.showName)
        lines.push_back({true, QString(), SignatureText(kDigitallySignedBy).arg(text.name)});
    auto label = [&style](unsigned id) { return style.showLabels ? SignatureText(id) : QString(); };
    // The date line is added even when its text is empty, unlike the reason and the location
    // below.
    if (style.showDate)
        lines.push_back({false, label(kDateLabel), text.date});
    // The simple look is the name and the date only.
    if (style.look == SignatureStyle::kSimple)
        return lines;
    if (style.showReason && !text.reason.isEmpty())
        lines.push_back({false, label(kReasonLabel), text.reason});
    if (style.showLocation && !text.location.isEmpty())
        lines.push_back({false, label(kLocationLabel), text.location});
    return lines;
}

QSize AppearanceSizeFor(double fieldWidth, double fieldHeight) {
    // Also keeps the division below away from a zero or negative width.
    if (fieldWidth <= 1)
        return QSize(kPictureWidth, kPlainHeight);
    // A field of 200 x 50 gives 50 * 720 / 200 = 180; one of 300 x 20 gives 48, which is raised to
    // 60 and so no longer has the field's exact proportions.
    const int height = static_cast<int>(fieldHeight * kPictureWidth / fieldWidth);
    return QSize(kPictureWidth, std::clamp(height, kLowest, kHighest));
}

QImage RenderSignatureAppearance(QSize size, const SignatureAppearanceText& text, const SignatureStyle& style) {
    const int w = size.width(), h = size.height();
    if (w < 40 || h < 30)
        return {};
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(kBorder, 1));
    // The half-pixel offset puts the one-pixel pen on pixel centres; on whole coordinates
    // antialiasing would smear the frame over two pixels.
    painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    const int margin = std::max(h / 14, 6);
    // At a height of 160 the margin is 11 and the seal 52, so the text starts at 11 + 52 + 8 = 71.
    // At the lowest height, 30, the margin is 6 and the seal keeps its minimum of 28.
    const int seal = std::min(52, std::max(28, h - 2 * margin));
    int x = margin;
    if (style.look != SignatureStyle::kSimple) {
        DrawSeal(painter, QRectF(margin, (h - seal) / 2.0, seal, seal), style.look == SignatureStyle::kSeal);
        x = margin + seal + static_cast<int>(0.8 * margin);
    }
    const int textWidth = w - x - margin;
    const int nameSize = std::clamp(h / 7, 9, 20);
    const int detailSize = std::clamp(h / 9, 7, 14);
    const int step = detailSize + 4;
    QFont detail;
    detail.setPixelSize(detailSize);
    const std::vector<SignatureAppearanceLine> lines = SignatureAppearanceLines(text, style);
    // The values stand in one column, right of the widest label.
    int labelWidth = kLabelWidth;
    // Measured with the same font DrawLine gets, plus half a letter size as a gap; otherwise a
    // long translated label would run into its value.
    for (const SignatureAppearanceLine& line : lines)
        if (!line.isName && !line.label.isEmpty())
            labelWidth = std::max(labelWidth, QFontMetrics(detail).horizontalAdvance(line.label) + detailSize / 2);
    // At a height of 160 in the standard look y starts at 7, the name takes 20 + 5 and each detail
    // 14 + 4, so the details stand at 32, 50 and 68.
    int y = static_cast<int>(0.7 * margin);
    for (const SignatureAppearanceLine& line : lines) {
        if (!line.isName) {
            DrawLine(painter, detail, QRect(x, y, textWidth, step), labelWidth, line.label, line.value);
            y += step;
            continue;
        }
        QFont font;
        font.setPixelSize(style.look == SignatureStyle::kSimple ? nameSize + 2 : nameSize);
        font.setBold(style.look != SignatureStyle::kSimple);
        painter.setFont(font);
        painter.setPen(kNameColor);
        const QRect box(x, y, textWidth, nameSize + 6);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(line.value, Qt::ElideRight, textWidth));
        y += style.look == SignatureStyle::kSimple ? nameSize + 10 : nameSize + 5;
    }
    return picture;
}
