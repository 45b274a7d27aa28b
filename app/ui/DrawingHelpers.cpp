/*
 * Paints shadows, window edges, the close glyph and rounded rectangles straight onto a caller's
 * painter. Both shadow functions share one routine and differ only in where the right side starts.
 * The glyph takes its colours from the theme manager, lightened by a common per-channel formula.
 * Routines that change the pen or render hints save and restore the painter, so callers find it as
 * they left it.
 */
#include "ui/DrawingHelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <array>
#include <cmath>

#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"

namespace {

// Grey of each one-pixel line of a band, starting at the inner edge and getting lighter outwards.
constexpr std::array<uint32_t, 6> kEdgeLevels = {0xBB, 0xC1, 0xCA, 0xCF, 0xD2, 0xDD};
// Grey levels of the shadow's corners, read row by row.
constexpr std::array<uint32_t, 48> kCornerLevels = {
    0xCF, 0xD3, 0xD7, 0xDA, 0xDD, 0xE0, 0xD0, 0xD4, 0xD8, 0xDB, 0xDE, 0xE1, 0xD1, 0xD5, 0xD9, 0xDC,
    0xDF, 0xE2, 0xD3, 0xD7, 0xDB, 0xDE, 0xE1, 0xE4, 0xD4, 0xD8, 0xDC, 0xDF, 0xE2, 0xE5, 0xD6, 0xDA,
    0xDE, 0xE1, 0xE4, 0xE7, 0xD8, 0xDC, 0xE0, 0xE3, 0xE5, 0xE8, 0xDD, 0xE1, 0xE5, 0xE8, 0xEB, 0xEE,
};

// Every shadow pixel has the same alpha of 0x2D (45 of 255); only the grey varies, so what is
// already painted below shows through.
QColor ShadowGrey(uint32_t level) { return QColor::fromRgba((0x2Du << 24) | (level << 16) | (level << 8) | level); }

// Bands and corner points, drawn one pixel each; right is where the right band starts.
void DrawShadow(QPainter& painter, int outerLeft, const QRect& inner, int right) {
    const int l = inner.x(), t = inner.y();
    const int r = inner.x() + inner.width(), b = inner.y() + inner.height();
    painter.save();
    // With antialiasing each one-pixel line and point would smear over neighbouring pixels and the
    // levels would blend.
    painter.setRenderHint(QPainter::Antialiasing, false);
    auto line = [&painter](uint32_t level, int x1, int y1, int x2, int y2) {
        painter.setPen(QPen(ShadowGrey(level), 1));
        painter.drawLine(x1, y1, x2, y2);
    };
    auto point = [&painter](uint32_t level, int x, int y) {
        painter.setPen(QPen(ShadowGrey(level), 1));
        painter.drawPoint(x, y);
    };
    // Line i lies i pixels further out than the edge, so index 0 of the levels touches the
    // rectangle.
    for (int i = 0; i < 6; ++i)
        line(kEdgeLevels[i], l, t - i, r, t - i);
    for (int i = 0; i < 6; ++i)
        line(kEdgeLevels[i], l, b + i, r, b + i);
    for (int i = 0; i < 6; ++i)
        line(kEdgeLevels[i], l - i, t, l - i, b);
    for (int i = 0; i < 6; ++i)
        line(kEdgeLevels[i], right + i, t, right + i, b);
    // The index runs from 2 (c 0, row 5) to 37 (c 5, row 0), inside the 48 entries. Changing the 6
    // x 6 loops means checking these bounds again.
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 6; ++row)
            point(kCornerLevels[7 + 6 * c - row], outerLeft + c, t - row);
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 6; ++row)
            if (!(c >= 4 && row >= 4))
                point(kCornerLevels[2 + 6 * c + row], right + c, t - row);
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 6; ++row)
            point(kCornerLevels[7 + 6 * c - row], outerLeft + c, b + row);
    // Two rows more than the other corners; the outer two columns stop after six, which keeps the
    // highest index at 35.
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 8; ++row)
            if (!(c >= 4 && row >= 6))
                point(kCornerLevels[6 * c + row], right + c, b + row);
    painter.restore();
}

// Each channel scaled by factor and moved by offset, rounded half up; opaque.
uint32_t Wash(uint32_t argb, float factor, float offset) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        // Only the upper end is clamped, so factor and offset must not take a channel below zero.
        // The cast cuts off the fraction after 0.5 is added: 0x3D with 0.55 and 114.75 gives
        // 148.3, stored as 148.
        const float v = static_cast<float>((argb >> shift) & 0xFFu) * factor + offset;
        out |= static_cast<uint32_t>(std::min(255.0f, v + 0.5f)) << shift;
    }
    return out;
}

}  // namespace

void DrawRectShadow(QPainter& painter, const QRect& outer, const QRect& inner) {
    // For an inner x of 10 and width of 100 the right band starts at 111; the tight variant starts
    // it at 110.
    DrawShadow(painter, outer.x(), inner, inner.x() + inner.width() + 1);
}

void DrawTightRectShadow(QPainter& painter, int outerLeft, const QRect& inner) {
    DrawShadow(painter, outerLeft, inner, inner.x() + inner.width());
}

void DrawWindowBorder(const QWidget* window, QPainter& painter) {
    if (!window)
        return;
    const QColor edge(0xFB, 0xFB, 0xFB);
    const int w = window->width(), h = window->height();
    // The top row gets no band of its own. Width and height are sizes, so the last column and row
    // are at w - 1 and h - 1.
    painter.fillRect(QRect(0, 0, 1, h), edge);
    painter.fillRect(QRect(0, h - 1, w, 1), edge);
    painter.fillRect(QRect(w - 1, 0, 1, h), edge);
}

void DrawCloseGlyph(QPainter& painter, const QRect& rect, bool hover) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    // The fixed colours stand in while there is no theme manager instance.
    const uint32_t background = theme ? theme->Color(theme_slot::kWindowBackground) : 0xFFEBEBEB;
    const uint32_t text = theme ? theme->Color(theme_slot::kText) : 0xFF3D3D3D;
    const double l = rect.x(), t = rect.y();
    const double r = rect.x() + rect.width(), b = rect.y() + rect.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover) {
        QPainterPath plate;
        // Starts at the left end of the top left arc and runs clockwise; Qt counts angles
        // counterclockwise, hence the negative sweeps. The 12-pixel boxes give a radius of 6, and
        // the half pixel insets the plate on all sides.
        plate.moveTo(l + 0.5, t + 6.5);
        plate.arcTo(QRectF(l + 0.5, t + 0.5, 12, 12), 180, -90);
        plate.arcTo(QRectF(r - 12.5, t + 0.5, 12, 12), 90, -90);
        plate.arcTo(QRectF(r - 12.5, b - 12.5, 12, 12), 0, -90);
        plate.arcTo(QRectF(l + 0.5, b - 12.5, 12, 12), -90, -90);
        plate.closeSubpath();
        // 0.4 of the colour plus 153 (0.6 of 255) is a mix with 60 percent white: EB becomes F7.
        painter.fillPath(plate, theme_color::ToQColor(Wash(background, 0.4f, 153.0f)));
    }
    // At rest the cross is mixed with 45 percent white (114.75 of 255); hovering shows the full
    // text colour.
    const uint32_t glyph = hover ? text : Wash(text, 0.55f, 114.75f);
    painter.setPen(QPen(theme_color::ToQColor(glyph), 17.0 / 15.0));
    // Offsets count from the top left corner only, so the cross is centred just in a 26 x 26
    // rectangle.
    painter.drawLine(QPointF(l + 9, t + 9), QPointF(l + 17, t + 17));
    painter.drawLine(QPointF(l + 9, t + 17), QPointF(l + 17, t + 9));
    painter.restore();
}

void DrawProportionalRoundRect(QPainter& painter, float x, float y, float width, float height, float divisor,
                               uint32_t penColor, float penWidth, bool stroke, bool dash, bool fill,
                               uint32_t fillColor) {
    // The radii are divided by this value.
    if (divisor == 0.0f)
        return;
    double rx = (width / divisor) * 0.5;
    double ry = (height / divisor) * 0.5;
    // At 200 x 100 and divisor 4 the radii are 25 and 12.5, so both become 12.5. At 100 x 80 they
    // are 12.5 and 10 and the corners stay elliptical.
    if (std::abs(rx - ry) > 10.0)
        rx = ry = std::min(rx, ry);
    QPainterPath path;
    path.moveTo(x + rx, y);
    path.lineTo(x + width - rx, y);
    path.arcTo(QRectF(x + width - 2 * rx, y, 2 * rx, 2 * ry), 90, -90);
    path.lineTo(x + width, y + height - ry);
    path.arcTo(QRectF(x + width - 2 * rx, y + height - 2 * ry, 2 * rx, 2 * ry), 0, -90);
    path.lineTo(x + rx, y + height);
    path.arcTo(QRectF(x, y + height - 2 * ry, 2 * rx, 2 * ry), -90, -90);
    path.lineTo(x, y + ry);
    path.arcTo(QRectF(x, y, 2 * rx, 2 * ry), 180, -90);
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled before stroking, since the inner half of the stroke lies over the fill.
    if (fill)
        painter.fillPath(path, theme_color::ToQColor(fillColor));
    if (stroke)
        painter.strokePath(path, QPen(theme_color::ToQColor(penColor), penWidth, dash ? Qt::DashLine : Qt::SolidLine));
    painter.restore();
}
