/*
 * Holds the colour and font tables of the style windows and draws their shapes, swatches and
 * icons. Colour values keep red in the lowest byte, while the painting helpers take ARGB, so a
 * colour value passes through OpaqueOf before it reaches a pen or brush. Theme colours are looked
 * up at each drawing call. Functions that change the pen, brush, clip or transform save the
 * painter first and restore it, so callers can mix them freely.
 */
#include "annotations/popups/StyleKitPainting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"

namespace style_kit {

namespace {

using theme_color::ToQColor;

// Red goes into the lowest byte: Rgb(255, 101, 66) is 0x4265FF.
constexpr int Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// The wheel's eight sectors, clockwise from 0 degrees.
constexpr std::array<uint32_t, 8> kWheelColors = {0xFFFF5B4D, 0xFFFFB43B, 0xFFFFE44D, 0xFF5BD16A,
                                                  0xFF3CC8D6, 0xFF4D7BFF, 0xFFB45BFF, 0xFFFF5BC8};
constexpr uint32_t kNoColorStroke = 0xFFF25C5C;
constexpr double kCheckerCell = 6;
constexpr uint32_t kDarkText = 0xFF1A1A1A;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Colours darker than this (by their weighted brightness) carry white text.
constexpr int kDarkBrightness = 151;
// The order is what callers index by: entry 0 is taken as the YaHei family in IsSameFontFamily,
// and the font rows rely on the places of the Chinese names. FontFamilyAt decodes the strings as
// UTF-8, so the literals must be compiled to UTF-8.
const char* const kFontFamilyNames[kFontFamilyCount] = {
    "\u5fae\u8f6f\u96c5\u9ed1",
    "Segoe UI",
    "Arial",
    "Times New Roman",
    "Georgia",
    "Verdana",
    "Calibri",
    "Consolas",
    "\u5b8b\u4f53",
    "\u9ed1\u4f53",
    "\u6977\u4f53",
    "\u4eff\u5b8b",
};
const QString kYaHeiEnglish = QStringLiteral("Microsoft YaHei");

QPainterPath RoundRectPath(const QRectF& rect, double radius) {
    // The diameter is held to the shorter side. A box 40 by 10 with radius 12 gets min(24, 40, 10)
    // = 10, so its corners have radius 5 and its ends are half circles.
    const double diameter = std::min({radius * 2, rect.width(), rect.height()});
    QPainterPath path;
    path.addRoundedRect(rect, diameter / 2, diameter / 2);
    return path;
}

QPen RoundPen(uint32_t argb, double width) {
    QPen pen(ToQColor(argb), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A drop standing on its point, in grid units of the icon.
QPainterPath Drop(double unit, QPointF origin, double left, double top, double width, double height) {
    // The tip is the middle of the top edge, and the belly is a circle as wide as the drop,
    // resting on the bottom edge. With left 9, top 7.5, width 6 and height 9 the tip is at (12,
    // 7.5) and the belly spans 9 to 15 across and 10.5 to 16.5 down.
    const QPointF tip = origin + QPointF((left + width / 2) * unit, top * unit);
    const QRectF belly(origin.x() + left * unit, origin.y() + (top + height - width) * unit, width * unit,
                       width * unit);
    QPainterPath path(tip);
    path.lineTo(belly.left(), belly.center().y());
    // Qt measures arcs counter-clockwise from three o'clock, so 180 plus 180 runs from the belly's
    // left side through its bottom to its right; closing the path draws the line back to the tip.
    path.arcTo(belly, 180, 180);
    path.closeSubpath();
    return path;
}

}  // namespace

// Cells take their colour by index, so the order here is the order on screen.
const std::array<int, 12> kStrokeColors = {
    Rgb(0, 0, 0),    Rgb(138, 138, 138), Rgb(205, 205, 205), Rgb(255, 101, 66), Rgb(86, 111, 255), Rgb(208, 151, 255),
    Rgb(90, 90, 90), Rgb(255, 159, 66),  Rgb(255, 210, 63),  Rgb(47, 168, 79),  Rgb(31, 160, 160), Rgb(252, 153, 195),
};

// The no-colour entry comes first, which puts the struck-through disc in the first fill cell.
const std::array<int, 9> kFillColors = {
    kNoColor,           Rgb(255, 237, 233), Rgb(243, 245, 255), Rgb(221, 246, 255), Rgb(229, 255, 235),
    Rgb(255, 249, 234), Rgb(253, 236, 244), Rgb(242, 242, 244), Rgb(255, 228, 216),
};

QString FontFamilyAt(int index) {
    // An index out of range gives an empty string rather than a read past the table.
    return index >= 0 && index < kFontFamilyCount ? QString::fromUtf8(kFontFamilyNames[index]) : QString();
}

bool IsSameFontFamily(const QString& a, const QString& b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // The two YaHei names share no letters, so the plain comparison cannot join them; "microsoft
    // yahei" and the Chinese name count as equal here.
    const QString yaHei = FontFamilyAt(0);
    auto isYaHei = [&](const QString& name) {
        return name.compare(kYaHeiEnglish, Qt::CaseInsensitive) == 0 || name == yaHei;
    };
    return isYaHei(a) && isYaHei(b);
}

uint32_t OpaqueOf(int color) {
    const auto c = static_cast<uint32_t>(color);
    // Red and blue change places and alpha becomes full: 0x4265FF turns into 0xFFFF6542. kNoColor
    // would come out as opaque white, so callers that can meet it must test for it first.
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// The reverse of OpaqueOf; the alpha of the colour is dropped.
int ColorValueOf(const QColor& color) { return color.red() | color.green() << 8 | color.blue() << 16; }

void FillRoundRect(QPainter& painter, const QRectF& rect, double radius, uint32_t argb) {
    painter.fillPath(RoundRectPath(rect, radius), ToQColor(argb));
}

// The pen is centred on the outline, so half its width falls outside rect; callers that need the
// line inside shrink the rectangle by half the pen.
void StrokeRoundRect(QPainter& painter, const QRectF& rect, double radius, uint32_t argb, double penWidth) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ToQColor(argb), penWidth));
    painter.drawPath(RoundRectPath(rect, radius));
    painter.restore();
}

void DrawColorSwatch(QPainter& painter, const QRectF& cell, int color, bool ringOnly, bool selected) {
    painter.save();
    // Shrinking the disc by 2 leaves a gap to the accent ring, which runs along the edge of the
    // cell.
    const QRectF disc = selected ? cell.adjusted(2, 2, -2, -2) : cell;
    const QColor outline = ToQColor(ThemeSlotColor(kSwatchOutlineSlot));
    // This test comes before ringOnly, so no colour is drawn as the struck-through disc in both
    // styles.
    if (color == kNoColor) {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(disc);
        QPainterPath clip;
        clip.addEllipse(disc);
        painter.setClipPath(clip);
        painter.setPen(QPen(ToQColor(kNoColorStroke), 1.3));
        // The stroke is longer than the disc on purpose, and the clip trims it to the round edge.
        painter.drawLine(QPointF(disc.left() - 4, disc.bottom() + 2), QPointF(disc.right() + 4, disc.top() - 2));
        // The accent ring lies outside the disc, so it would be cut away if the clip stayed on.
        painter.setClipping(false);
    } else if (ringOnly) {
        painter.setPen(QPen(ToQColor(OpaqueOf(color)), 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide reaches 1 to either side, so the inset of 1 keeps the ring within the
        // disc's outline.
        painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    } else {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(ToQColor(OpaqueOf(color)));
        painter.drawEllipse(disc);
    }
    if (selected) {
        painter.setPen(QPen(ToQColor(ThemeSlotColor(kAccentSlot)), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(cell);
    }
    painter.restore();
}

void DrawCustomColorWheel(QPainter& painter, const QRectF& cell) {
    const double diameter = cell.width() - 2;
    const QRectF disc(cell.center().x() - diameter / 2, cell.center().y() - diameter / 2, diameter, diameter);
    painter.save();
    painter.setPen(Qt::NoPen);
    // Negative angles go clockwise from three o'clock: sector 3 starts at -135 degrees. The span
    // of 46 degrees instead of 45 hides the thin seams that antialiasing would leave between
    // neighbours.
    for (size_t i = 0; i < kWheelColors.size(); ++i) {
        painter.setBrush(ToQColor(kWheelColors[i]));
        // Qt turns counter-clockwise in sixteenths of a degree; each sector overlaps the next.
        painter.drawPie(disc, static_cast<int>(-45.0 * i * 16), -46 * 16);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ToQColor(ThemeSlotColor(kSwatchOutlineSlot)), 1));
    painter.drawEllipse(disc);
    painter.restore();
}

void FillCheckerTrack(QPainter& painter, const QRectF& rect, uint32_t first, uint32_t second) {
    painter.save();
    // The squares keep their full size at the right and bottom, and the clip cuts them: in a track
    // 20 wide the fourth column starts at 18 and shows 2 pixels.
    painter.setClipRect(rect);
    painter.fillRect(rect, ToQColor(first));
    int row = 0;
    for (double y = rect.top(); y < rect.bottom(); y += kCheckerCell, ++row) {
        int column = 0;
        for (double x = rect.left(); x < rect.right(); x += kCheckerCell, ++column) {
            if ((row + column) % 2 == 1)
                painter.fillRect(QRectF(x, y, kCheckerCell, kCheckerCell), ToQColor(second));
        }
    }
    painter.restore();
}

void DrawTextColorDot(QPainter& painter, const QRectF& rect, int color) {
    painter.save();
    painter.setPen(QPen(ToQColor(ThemeSlotColor(kSwatchOutlineSlot)), 1));
    painter.setBrush(ToQColor(OpaqueOf(color)));
    painter.drawEllipse(rect);
    painter.restore();
    const auto c = static_cast<uint32_t>(color);
    // The weights follow the eye's greater sensitivity to green. Rgb(255, 101, 66) gives 143,
    // below 151, so its letter is white; Rgb(255, 159, 66) gives 177 and gets a dark one.
    const int brightness = static_cast<int>(0.299 * (c & 0xFF) + 0.587 * (c >> 8 & 0xFF) + 0.114 * (c >> 16 & 0xFF));
    TextBoxFormat format;
    format.centre = true;
    format.singleLine = true;
    DrawTextInRect(painter, QStringLiteral("A"), rect, format, brightness < kDarkBrightness ? kWhite : kDarkText,
                   QStringLiteral("Inter"), 9, kFontBold);
}

void DrawStyleIcon(QPainter& painter, int icon, const QRectF& rect, uint32_t argb) {
    // The scale comes from the width alone, so rect should be square; in a taller one the picture
    // stays at the top. Pen widths scale too: 1.6 units are 1.6 pixels in a 24 pixel icon and
    // about 0.93 in a 14 pixel one.
    const double u = rect.width() / 24;
    const QPointF o = rect.topLeft();
    auto at = [&](double x, double y) { return o + QPointF(x * u, y * u); };
    const QRectF square(at(4, 4), at(20, 20));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(RoundPen(argb, 1.6 * u));
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case kIconBorderColor:
        painter.drawPath(RoundRectPath(square, 4 * u));
        painter.drawPath(Drop(u, o, 9, 7.5, 6, 9));
        break;
    case kIconFillColor:
        painter.fillPath(RoundRectPath(square, 4 * u), ToQColor(argb));
        // The drop is painted over the square in the background colour, not cut out, so it looks
        // like a hole where the surface behind has that colour.
        painter.fillPath(Drop(u, o, 9, 7.5, 6, 9), ToQColor(ThemeSlotColor(kBackgroundSlot)));
        break;
    case kIconPin: {
        painter.setPen(RoundPen(argb, 1.5 * u));
        // Moving the origin to the centre and back makes the upright pin turn about its own
        // middle; its point ends up at the lower right. The final restore undoes the transform.
        painter.translate(rect.center());
        painter.rotate(-45);
        painter.translate(-rect.center());
        painter.drawRoundedRect(QRectF(at(9, 4), at(15, 11)), u, u);
        painter.drawLine(at(7, 12), at(17, 12));
        painter.drawLine(at(12, 12), at(12, 20));
        break;
    }
    case kIconClose:
        painter.drawLine(at(6.8, 6.8), at(17.2, 17.2));
        painter.drawLine(at(17.2, 6.8), at(6.8, 17.2));
        break;
    case kIconChevron: {
        const QPointF chevron[3] = {at(6, 9), at(12, 15), at(18, 9)};
        painter.drawPolyline(chevron, 3);
        break;
    }
    case kIconOpacity: {
        // Sixteen squares of 4 units fill the frame from 4 to 20, and the clip rounds the outer
        // ones.
        const QPainterPath frame = RoundRectPath(square, 3 * u);
        painter.save();
        painter.setClipPath(frame);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                if ((row + column) % 2 == 0)
                    painter.fillRect(QRectF(at(4 + 4 * column, 4 + 4 * row), QSizeF(4 * u, 4 * u)), ToQColor(argb));
            }
        }
        // The clip has to end before the frame is drawn, or the outer half of its line would be
        // lost.
        painter.restore();
        painter.drawPath(frame);
        break;
    }
    case kIconTextColor: {
        TextBoxFormat format;
        format.centre = true;
        format.singleLine = true;
        painter.save();
        // The letter has a fixed point size, so only its box grows with the icon. The save and
        // restore around it shield the later drawing from state the text call may change.
        DrawTextInRect(painter, QStringLiteral("T"), QRectF(at(3, 3), QSizeF(18 * u, 18 * u)), format, argb,
                       QStringLiteral("Inter"), 11.25f, kFontBold);
        painter.restore();
        painter.fillPath(Drop(u, o, 16.2, 13.2, 4.6, 5.4), ToQColor(argb));
        break;
    }
    case kIconFont: {
        TextBoxFormat format;
        format.singleLine = true;
        painter.save();
        DrawTextInRect(painter, QStringLiteral("Aa"), rect, format, argb, QStringLiteral("Georgia"), 11.25f,
                       kFontRegular);
        painter.restore();
        break;
    }
    case kIconDuplicate:
        painter.drawRoundedRect(QRectF(at(8, 8), at(20, 20)), 2 * u, 2 * u);
        // Only the left and top edges of the rear sheet are drawn, since the front one would cover
        // the rest.
        painter.drawPolyline(QPolygonF({at(4, 15), at(4, 4), at(15, 4)}));
        break;
    case kIconDelete:
        painter.drawLine(at(4, 7), at(20, 7));
        painter.drawLine(at(9.5, 4), at(14.5, 4));
        painter.drawPolygon(QPolygonF({at(6, 7), at(7.2, 20), at(16.8, 20), at(18, 7)}));
        painter.drawLine(at(10, 11), at(10, 16.5));
        painter.drawLine(at(14, 11), at(14, 16.5));
        break;
    case kIconCheck: painter.drawPolyline(QPolygonF({at(5, 12.5), at(10, 17.5), at(19, 7)})); break;
    case kIconLineWidth:
        // Three lines of 1.2, 2 and 3 units replace the common pen; the final restore brings back
        // the caller's.
        painter.setPen(RoundPen(argb, 1.2 * u));
        painter.drawLine(at(4, 7), at(20, 7));
        painter.setPen(RoundPen(argb, 2.0 * u));
        painter.drawLine(at(4, 12), at(20, 12));
        painter.setPen(RoundPen(argb, 3.0 * u));
        painter.drawLine(at(4, 17.5), at(20, 17.5));
        break;
    // An unknown icon number draws nothing.
    default: break;
    }
    painter.restore();
}

}  // namespace style_kit
