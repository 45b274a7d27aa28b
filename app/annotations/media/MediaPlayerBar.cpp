/*
 * Draws the control bar from two inputs: the rectangles laid out for the current window size and a
 * snapshot of the playback state. Nothing is kept between calls, so a repaint with the same inputs
 * gives the same picture. Backgrounds go down first, then the glyphs, the seek track and the time.
 * The glyphs are drawn as lines and paths inset from their button rectangles, which ties their
 * size to the 28-pixel buttons of the layout.
 */
#include "annotations/media/MediaPlayerBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "ui/ThemeManager.h"

namespace {

// These values carry no alpha byte. They must go through the QColor constructor, which ignores
// alpha and gives an opaque colour; QColor::fromRgba would make them fully transparent.
constexpr QRgb kBarFill = 0x202020;
constexpr QRgb kBarLine = 0x404040;
constexpr QRgb kHoverFill = 0x383838;
constexpr QRgb kPlayGlyph = 0xF5F5F5;
constexpr QRgb kGlyph = 0xE6E6E6;
constexpr QRgb kTimeText = 0xDCDCDC;
constexpr QRgb kTrack = 0x505050;
constexpr QColor kMutedMark{235, 90, 90};
// The theme's slot for the part of the track already played.
constexpr int kElapsedSlot = 524;
constexpr int kFontPixels = 12;
constexpr int kGlyphInset = 8;
constexpr int kPlayInset = 7;
constexpr int kCornerArm = 5;
constexpr int kTitleGap = 8;

QFont BarFont() {
    QFont font;
    // Set in pixels and not points, so the text keeps its proportion to the layout, which is fixed
    // in pixels too.
    font.setPixelSize(kFontPixels);
    return font;
}

QPen GlyphPen() { return QPen(QColor(kGlyph), 2, Qt::SolidLine, Qt::FlatCap); }

// The inset of 7 leaves a 14-pixel glyph in a 28-pixel button. Pause is two bars, each a third of
// that width (about 4.7 pixels), with a gap of the same width between them; play is a triangle
// pointing right.
void PaintPlay(QPainter& painter, const QRect& button, bool playing) {
    const QRectF glyph = QRectF(button).adjusted(kPlayInset, kPlayInset, -kPlayInset, -kPlayInset);
    if (playing) {
        const double bar = glyph.width() / 3;
        painter.fillRect(QRectF(glyph.left(), glyph.top(), bar, glyph.height()), QColor(kPlayGlyph));
        painter.fillRect(QRectF(glyph.right() - bar, glyph.top(), bar, glyph.height()), QColor(kPlayGlyph));
        return;
    }
    QPainterPath triangle;
    triangle.moveTo(glyph.topLeft());
    triangle.lineTo(glyph.right(), glyph.center().y());
    triangle.lineTo(glyph.bottomLeft());
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(kPlayGlyph));
}

void PaintClose(QPainter& painter, const QRect& button) {
    const QRectF glyph = QRectF(button).adjusted(kGlyphInset, kGlyphInset, -kGlyphInset, -kGlyphInset);
    painter.setPen(GlyphPen());
    painter.drawLine(glyph.topLeft(), glyph.bottomRight());
    painter.drawLine(glyph.topRight(), glyph.bottomLeft());
}

// Four corner marks, pointing out (or in while full screen).
void PaintFullScreen(QPainter& painter, const QRect& button, bool inward) {
    const QRectF g = QRectF(button).adjusted(kGlyphInset, kGlyphInset, -kGlyphInset, -kGlyphInset);
    painter.setPen(GlyphPen());
    const QPointF corners[] = {g.topLeft(), g.topRight(), g.bottomRight(), g.bottomLeft()};
    for (const QPointF& corner : corners) {
        // These signs lead from the corner towards the middle. For the top-left corner taken as
        // (0, 0), the outward mark runs from there to (5, 0) and (0, 5); the inward mark starts at
        // (5, 5) and runs back to (0, 5) and (5, 0).
        const double toward = corner.x() < g.center().x() ? 1 : -1;
        const double down = corner.y() < g.center().y() ? 1 : -1;
        // Inward marks stand at the arm's end and point back to the corner.
        const QPointF at = inward ? corner + QPointF(toward * kCornerArm, down * kCornerArm) : corner;
        const double dx = inward ? -toward : toward;
        const double dy = inward ? -down : down;
        painter.drawLine(at, at + QPointF(dx * kCornerArm, 0));
        painter.drawLine(at, at + QPointF(0, dy * kCornerArm));
    }
}

// All proportions come from the inset glyph, 12 pixels square in a 28-pixel button: a box 3.6 wide
// and 4.8 high that opens into a cone of full height ending at 7.2.
void PaintSpeaker(QPainter& painter, const QRect& button, bool muted) {
    const QRectF g = QRectF(button).adjusted(kGlyphInset, kGlyphInset, -kGlyphInset, -kGlyphInset);
    QPainterPath speaker;
    const double body = g.width() * 0.3;
    speaker.moveTo(g.left(), g.center().y() - g.height() * 0.2);
    speaker.lineTo(g.left() + body, g.center().y() - g.height() * 0.2);
    speaker.lineTo(g.left() + g.width() * 0.6, g.top());
    speaker.lineTo(g.left() + g.width() * 0.6, g.bottom());
    speaker.lineTo(g.left() + body, g.center().y() + g.height() * 0.2);
    speaker.lineTo(g.left(), g.center().y() + g.height() * 0.2);
    speaker.closeSubpath();
    painter.fillPath(speaker, QColor(kGlyph));
    painter.setPen(QPen(QColor(kGlyph), 1.5));
    // Qt measures arc angles in sixteenths of a degree from three o'clock, so this runs from -50
    // to +50 degrees and the sound wave opens to the right.
    painter.drawArc(QRectF(g.left() + g.width() * 0.4, g.top() + 2, g.width() * 0.6, g.height() - 4), -50 * 16,
                    100 * 16);
    // Drawn last so that the stroke lies over the speaker and its wave.
    if (muted) {
        painter.setPen(QPen(kMutedMark, 2));
        painter.drawLine(g.topLeft(), g.bottomRight());
    }
}

void PaintSeek(QPainter& painter, const QRect& seek, const PlayerBarState& state) {
    if (seek.width() <= 0)
        return;
    const int middle = seek.center().y();
    painter.fillRect(QRect(QPoint(seek.left(), middle - 2), QPoint(seek.right(), middle + 1)), QColor(kTrack));
    // An unknown duration of 0 counts as nothing played, which also avoids the division. For
    // example, 30 of 120 seconds on a track 400 wide puts elapsed 100 pixels from the left end.
    const double played = state.duration > 0 ? std::clamp(state.position / state.duration, 0.0, 1.0) : 0.0;
    const int elapsed = seek.left() + static_cast<int>(std::lround(seek.width() * played));
    if (elapsed > seek.left()) {
        // The corner points of a QRect are inclusive, hence elapsed - 1 for the last filled
        // column.
        painter.fillRect(QRect(QPoint(seek.left(), middle - 2), QPoint(elapsed - 1, middle + 1)),
                         QColor::fromRgba(ThemeSlotColor(kElapsedSlot)));
    }
    // The handle shows while the pointer is over the track, and during a drag also when the
    // pointer has strayed off it.
    if (state.seeking || seek.contains(state.pointer))
        painter.fillRect(QRect(elapsed - 3, middle - 6, 6, 12), QColor(kPlayGlyph));
}

}  // namespace

// The painter is saved and restored around the work, so the antialiasing, pen and font set here do
// not reach the caller's later drawing.
void PaintPlayerBar(QPainter& painter, const media_player::BarRects& rects, const PlayerBarState& state) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rects.bar, QColor(kBarFill));
    painter.fillRect(QRect(rects.bar.left(), rects.bar.top(), rects.bar.width(), 1), QColor(kBarLine));
    // The hover fill has to precede the glyphs or it would cover them. The close rectangle may be
    // empty and is skipped then.
    for (const QRect& button : {rects.play, rects.mute, rects.fullScreen, rects.close}) {
        if (!button.isEmpty() && button.contains(state.pointer))
            painter.fillRect(button, QColor(kHoverFill));
    }
    PaintPlay(painter, rects.play, state.playing);
    if (!rects.close.isEmpty())
        PaintClose(painter, rects.close);
    PaintFullScreen(painter, rects.fullScreen, state.fullScreen);
    PaintSpeaker(painter, rects.mute, state.muted);
    PaintSeek(painter, rects.seek, state);
    if (!rects.time.isEmpty()) {
        painter.setFont(BarFont());
        painter.setPen(QColor(kTimeText));
        const QString time = QStringLiteral("%1 / %2").arg(media_player::FormatMediaTime(state.position),
                                                           media_player::FormatMediaTime(state.duration));
        // Right-aligned, so the text ends next to the mute button whatever its length; when it
        // does not fit, the end of the duration is cut first.
        painter.drawText(rects.time, Qt::AlignRight | Qt::AlignVCenter,
                         QFontMetrics(painter.font()).elidedText(time, Qt::ElideRight, rects.time.width()));
    }
    painter.restore();
}

void PaintSoundTitle(QPainter& painter, const QRect& area, const QString& title) {
    painter.save();
    painter.setFont(BarFont());
    painter.setPen(QColor(kGlyph));
    const QString text = title.isEmpty() ? QStringLiteral("Audio") : title;
    const QRect line = area.adjusted(kTitleGap, 0, -kTitleGap, -kTitleGap);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignBottom,
                     QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, line.width()));
    painter.restore();
}
