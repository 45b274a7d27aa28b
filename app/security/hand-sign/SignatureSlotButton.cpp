#include "security/hand-sign/SignatureSlotButton.h"

#include <QPainter>

#include "security/hand-sign/HandSignatureStore.h"
#include "security/look/SidePanelStyle.h"

namespace {

constexpr int kSideInset = 8;
constexpr int kPreviewHeight = 52;

}  // namespace

SignatureSlotButton::SignatureSlotButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void SignatureSlotButton::LoadSignature(const QString& path) {
    const QImage preview =
        RenderSignaturePreview(path, QSize(std::max(1, width() - 2 * kSideInset), kPreviewHeight), true);
    if (preview.isNull())
        return;
    path_ = path;
    preview_ = preview;
    update();
}

void SignatureSlotButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (!path_.isEmpty())
        LoadSignature(path_);
}

void SignatureSlotButton::paintEvent(QPaintEvent*) {
    const SidePanelStyle style = SidePanelStyle::Current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), style.cardBackground);
    const bool lit = isDown() || underMouse();
    painter.setPen(QPen(lit ? style.accent : style.cardBorder, lit ? 2 : 1));
    painter.setBrush(lit ? QBrush(style.accentWash) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    if (!preview_.isNull())
        painter.drawImage((width() - preview_.width()) / 2, (height() - preview_.height()) / 2, preview_);
}
