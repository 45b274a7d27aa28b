/*
 * Keeps the last data it was given and renders it anew at each paint, through the same function
 * that makes the signature's picture, at the widget's current size.
 */
#include "security/signatures/SignaturePreview.h"

#include <QPainter>

#include "security/signatures/SignatureTexts.h"

namespace {

const QColor kBorder(0xC9, 0xCE, 0xD6);
const QColor kPromptColor(0xA6, 0xA6, 0xA6);
constexpr int kPromptPixels = 11;

}  // namespace

SignaturePreview::SignaturePreview(QWidget* parent) : QWidget(parent) {}

void SignaturePreview::SetData(bool hasId, const SignatureAppearanceText& text, const SignatureStyle& style) {
    hasId_ = hasId;
    text_ = text;
    style_ = style;
    // Schedules a repaint; the new values are drawn when control returns to the event loop.
    update();
}

QImage SignaturePreview::Picture() const {
    return hasId_ ? RenderSignatureAppearance(size(), text_, style_) : QImage();
}

void SignaturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage picture = Picture();
    // The picture is null without an ID, but also when the widget is below 40 x 30; both cases
    // fall through to the prompt.
    if (!picture.isNull()) {
        painter.drawImage(0, 0, picture);
        return;
    }
    painter.fillRect(rect(), Qt::white);
    painter.setPen(kBorder);
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom, hence the
    // smaller one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPixelSize(kPromptPixels);
    painter.setFont(font);
    painter.setPen(kPromptColor);
    painter.drawText(rect(), Qt::AlignCenter, signature_texts::SignatureText(signature_texts::kChooseIdToPreview));
}
