/*
 * Draws and runs a dialog's caption, frame and close box by hand. CloseBox and ClientArea compute
 * the layout from the current size, and the close box painted is the same rectangle the mouse
 * handlers test. Press, move and leave keep two flags, closePressed_ and closeHot_; release turns
 * the first into a reject, and painting reads the second.
 */
#include "ui/kit/CVktEdt_SkinnedDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "ui/ThemeManager.h"

namespace {

// Theme slots of the skinned frame.
constexpr int kBandSlot = 32;
constexpr int kClientSlot = 31;
constexpr int kTitleSlot = 199;
constexpr int kOutlineSlot = 66;
constexpr int kDividerSlot = 50;
constexpr int kCloseHotFillSlot = 128;
constexpr int kCrossSlot = 131;
constexpr int kCrossHotSlot = 132;
constexpr int kCloseBoxSize = 24;
constexpr int kCrossInset = 6;
constexpr int kTitleLeft = 32;

QColor Slot(int slot) { return QColor::fromRgba(CVktEdt_ThemeManager::GetInstance()->Color(slot)); }

}  // namespace

CVktEdt_SkinnedDialog::CVktEdt_SkinnedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    // Without tracking, Qt reports moves just while a button is held, and the close box would not
    // light up under a hovering pointer.
    setMouseTracking(true);
}

QRect CVktEdt_SkinnedDialog::CloseBox() const {
    // In a dialog 400 wide the box starts at x = 356 and, with (50 - 24) / 2, at y = 13.
    return QRect(width() - 44, (kCaptionHeight - kCloseBoxSize) / 2, kCloseBoxSize, kCloseBoxSize);
}

QRect CVktEdt_SkinnedDialog::ClientArea() const {
    // A 400 x 300 dialog leaves a client area at (4, 50) sized 392 x 246.
    return QRect(kFrameWidth, kCaptionHeight, width() - 2 * kFrameWidth, height() - kCaptionHeight - kFrameWidth);
}

void CVktEdt_SkinnedDialog::PaintClient(QPainter&) {}

bool CVktEdt_SkinnedDialog::event(QEvent* event) {
    // The test is on the key itself, so a combination such as Alt+X, whose key is X, still reaches
    // QDialog.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
        return true;
    return QDialog::event(event);
}

void CVktEdt_SkinnedDialog::resizeEvent(QResizeEvent* event) {
    // Rounded corners cut by a mask, so they need no compositor.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask is in widget coordinates and does not scale, so it is rebuilt for each new size.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QDialog::resizeEvent(event);
}

void CVktEdt_SkinnedDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The band colour goes under everything; the client fill on top leaves it visible as the
    // caption and as a 4 pixel frame at the sides and bottom.
    painter.fillRect(rect(), Slot(kBandSlot));
    painter.fillRect(ClientArea(), Slot(kClientSlot));

    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(10.5);
    painter.setFont(titleFont);
    painter.setPen(Slot(kTitleSlot));
    // The title stops 8 pixels short of the close box: in a dialog 400 wide it gets 356 - 32 - 8 =
    // 316 pixels.
    const QRect title(kTitleLeft, 0, CloseBox().left() - kTitleLeft - 8, kCaptionHeight);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, title.width()));

    painter.setPen(QPen(Slot(kDividerSlot), 2));
    painter.drawLine(kFrameWidth, kCaptionHeight, width() - kFrameWidth, kCaptionHeight);

    const QRect box = CloseBox();
    QPainterPath boxPath;
    boxPath.addRoundedRect(QRectF(box), 3, 3);
    painter.fillPath(boxPath, closeHot_ ? Slot(kCloseHotFillSlot) : Slot(kBandSlot));
    painter.setPen(QPen(closeHot_ ? Slot(kCrossHotSlot) : Slot(kCrossSlot), 2));
    const QRectF cross = QRectF(box).adjusted(kCrossInset, kCrossInset, -kCrossInset, -kCrossInset);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());

    // Saved and restored so that a clip, transform or pen set by a subclass does not carry over to
    // the outline, which is drawn last and lies over the client part.
    painter.save();
    PaintClient(painter);
    painter.restore();

    QPainterPath outline;
    // The half pixel inset puts the 1 pixel pen on pixel centres, which keeps the line sharp and
    // inside the widget.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.setPen(QPen(Slot(kOutlineSlot), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void CVktEdt_SkinnedDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    closePressed_ = CloseBox().contains(at);
    // A press on the close box must not start a move, because the window system then takes over
    // the pointer and the release may not arrive here.
    if (!closePressed_ && at.y() < kCaptionHeight && windowHandle())
        windowHandle()->startSystemMove();
}

void CVktEdt_SkinnedDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    // Both press and release must fall in the box, so sliding off before letting go cancels the
    // close.
    const bool closes = closePressed_ && CloseBox().contains(event->position().toPoint());
    closePressed_ = false;
    if (closes)
        reject();
}

void CVktEdt_SkinnedDialog::mouseMoveEvent(QMouseEvent* event) {
    const bool hot = CloseBox().contains(event->position().toPoint());
    if (hot != closeHot_) {
        closeHot_ = hot;
        // One pixel wider on each side than the box, to cover antialiased edges.
        update(CloseBox().adjusted(-1, -1, 1, 1));
    }
    QDialog::mouseMoveEvent(event);
}

// Qt's default handler passes a double click on to mousePressEvent; dropping it in the caption
// band keeps the second click from starting another move.
void CVktEdt_SkinnedDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    // The caption does not maximise.
    if (event->position().y() >= kCaptionHeight)
        QDialog::mouseDoubleClickEvent(event);
}

void CVktEdt_SkinnedDialog::leaveEvent(QEvent* event) {
    // No move event follows once the pointer is outside, so the highlight has to be cleared here.
    if (closeHot_) {
        closeHot_ = false;
        update(CloseBox().adjusted(-1, -1, 1, 1));
    }
    QDialog::leaveEvent(event);
}
