/*
 * Picks a font for typed signatures and draws text with it into a picture sized from the font's
 * metrics.
 */
#include "security/hand-sign/TypedSignature.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/fonts/ScriptFace.h"

namespace {

constexpr int kFontPixels = 96;

}  // namespace

QFont SignatureFont() {
    QFont font;
    const QString family = platform::FindHandwritingFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    else
        font.setItalic(true);
    // The size is set in pixels, not points, so the screen's resolution does not change the
    // picture's size.
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Black);
    return font;
}

QImage RenderTypedSignature(const QString& text, const QFont& font) {
    if (text.trimmed().isEmpty())
        return {};
    const QFontMetrics metrics(font);
    // The empty rectangle only anchors the measurement; the single-line flag keeps line breaks
    // from adding height.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 0, 0), Qt::TextSingleLine, text);
    // Slanted faces reach past their advance: the picture takes in both.
    const int width = std::max(bounds.width(), metrics.horizontalAdvance(text)) + metrics.height() / 4;
    const int height = metrics.height();
    QImage picture(width, height, QImage::Format_RGB888);
    // A new QImage holds undefined pixels, so the fill must come before any drawing.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter | Qt::TextSingleLine, text);
    return picture;
}
