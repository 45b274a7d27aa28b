/*
 * A frameless tool window with two buttons that each hide it and then run the callback given at
 * construction. While it is visible it filters the events of the whole application to notice
 * presses outside itself; showEvent installs that filter and hideEvent removes it, so the two must
 * stay paired.
 */
#include "security/hand-sign/PlacedSignaturePopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "security/hand-sign/HandSignTexts.h"
#include "security/look/SidePanelStyle.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace hand_sign_texts;

constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 26;
constexpr int kPad = 5;

}  // namespace

PlacedSignaturePopup::PlacedSignaturePopup(std::function<void()> onCopy, std::function<void()> onDelete)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), onCopy_(std::move(onCopy)), onDelete_(std::move(onDelete)) {
    copy_ = new PushButton(HandSignText(kCopy), this);
    delete_ = new PushButton(HandSignText(kDelete), this);
    copy_->setGeometry(kPad, kPad, kButtonWidth, kButtonHeight);
    delete_->setGeometry(2 * kPad + kButtonWidth, kPad, kButtonWidth, kButtonHeight);
    copy_->setToolTip(HandSignText(kCopyHint));
    delete_->setToolTip(HandSignText(kDelete));
    // Hides before calling back, so the bar is already gone when the callback changes the page or
    // opens something. An empty callback just hides.
    connect(copy_, &QAbstractButton::clicked, this, [this] {
        hide();
        if (onCopy_)
            onCopy_();
    });
    connect(delete_, &QAbstractButton::clicked, this, [this] {
        hide();
        if (onDelete_)
            onDelete_();
    });
    // Three gaps and two buttons across, 143 pixels; two gaps and one button down, 36 pixels.
    setFixedSize(3 * kPad + 2 * kButtonWidth, 2 * kPad + kButtonHeight);
}

bool PlacedSignaturePopup::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(event);
}

void PlacedSignaturePopup::showEvent(QShowEvent* event) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && active->windowHandle()) {
        // Creates the native window now, since windowHandle() is null without it. The transient
        // parent keeps the bar above the window that was active.
        create();
        windowHandle()->setTransientParent(active->windowHandle());
    }
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void PlacedSignaturePopup::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool PlacedSignaturePopup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Compared in screen coordinates, because the press may belong to another window. The
        // event is not consumed, so the same click still reaches what lies under it.
        if (!frameGeometry().contains(press->globalPosition().toPoint()))
            hide();
    }
    return QWidget::eventFilter(watched, event);
}

void PlacedSignaturePopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlacedSignaturePopup::paintEvent(QPaintEvent*) {
    const SidePanelStyle style = SidePanelStyle::Current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style.cardBorder, 1));
    painter.setBrush(style.panelBackground);
    // Inset by half a pixel so the one-pixel border stays crisp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
