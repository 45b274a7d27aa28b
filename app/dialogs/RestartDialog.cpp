/*
 * Shows a frameless, fixed-size question that draws everything but its two buttons by hand. The
 * constructor fixes the size, places the buttons and cuts the round corners; the area methods then
 * derive their rectangles from that geometry, and painting and mouse handling share them. The
 * mouse handlers feed the close box tracker, whose hot state paintEvent reads for the colours.
 * AskToRestart runs the dialog modally and turns its result into a bool.
 */
#include "dialogs/RestartDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 430;
constexpr int kHeight = 200;
constexpr int kCornerRadius = 6;
constexpr int kPictureSize = 40;
constexpr int kLineGap = 4;
constexpr int kBackgroundSlot = 31;
constexpr int kTitleSlot = 200;
constexpr int kMessageSlot = 204;
constexpr int kBandLineSlot = 65;
constexpr int kCloseHotSlot = 128;
constexpr int kCrossSlot = 131;
constexpr int kCrossHotSlot = 132;
constexpr int kAccentSlot = 24;

}  // namespace

RestartDialog::RestartDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(kWidth, kHeight);
    // Without tracking, Qt sends move events only while a button is held, and the close box could
    // not light up under a resting pointer.
    setMouseTracking(true);
    message_ = new QLabel(
        QStringLiteral("The language has been changed! \r\nPlease restart Pelcaro to apply this change."), this);
    // The label is only a holder for the text under its control id: paintEvent draws what
    // Message() reads from it.
    message_->hide();
    SetControlId(message_, kMessageId);
    restart_ = new PushButton(QStringLiteral("Restart Now"), this);
    later_ = new PushButton(QStringLiteral("Later"), this);
    SetControlId(restart_, kAnswerOk);
    SetControlId(later_, kAnswerCancel);
    restart_->setGeometry(kWidth - 24 - 120, kHeight - 48, 120, 30);
    // Placed from the right edge inwards: the restart button starts at 430 - 24 - 120 = 286, this
    // one at 286 - 12 - 100 = 174, both at y 152.
    later_->setGeometry(restart_->x() - 12 - 100, restart_->y(), 100, 30);
    restart_->setFocus();
    ApplyDialogButtonColors(restart_, later_);
    connect(restart_, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(later_, &QAbstractButton::clicked, this, &QDialog::reject);
    LocalizeDialog(this, kDialogId);
    title_ = LoadLangString(strings::kAttention);

    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask is made from rect(), so it needs the fixed size set above; a change of size would
    // need a new mask.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QString RestartDialog::Message() const { return message_->text(); }

QRect RestartDialog::CloseBox() const { return QRect(width() - 36, 12, 24, 24); }

QRect RestartDialog::PictureArea() const { return QRect(24, kBandHeight + 20, kPictureSize, kPictureSize); }

QRect RestartDialog::MessageArea() const {
    // QRect::right() is the last pixel inside, here 24 + 40 - 1 = 63, so adding 17 gives 80 and
    // leaves a gap of 16 pixels.
    const int left = PictureArea().right() + 17;
    // With the buttons at y 152 the height is 152 - 48 - 28 = 76; the area runs from y 68 to 144
    // and ends 8 pixels above them.
    return QRect(left, kBandHeight + 20, width() - left - 24, restart_->y() - kBandHeight - 28);
}

bool RestartDialog::event(QEvent* event) {
    // Answering true ends the handling here, so QDialog never sees this key press.
    if (IsLoneAltPress(event))
        return true;
    return QDialog::event(event);
}

void RestartDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ThemeColorOr(kBackgroundSlot, 0xF0F0F0));

    // The notice sign: a ring in the accent colour around an exclamation mark.
    const QRectF sign = QRectF(PictureArea()).adjusted(2, 2, -2, -2);
    const QColor accent = ThemeColorOr(kAccentSlot, 0x7479FF);
    painter.setPen(QPen(accent, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(sign);
    painter.setPen(QPen(accent, 3.5, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = sign.center();
    painter.drawLine(QPointF(centre.x(), sign.top() + 9), QPointF(centre.x(), centre.y() + 3));
    // A point takes the shape of the pen's cap, so the round cap makes this a dot 3.5 pixels wide.
    painter.drawPoint(QPointF(centre.x(), sign.bottom() - 8));

    const bool hot = closeBox_.Hot();
    PaintCloseBox(painter, CloseBox(),
                  hot ? ThemeColorOr(kCloseHotSlot, 0xE81123) : ThemeColorOr(kBackgroundSlot, 0xF0F0F0),
                  hot ? ThemeColorOr(kCrossHotSlot, 0xFFFFFF) : ThemeColorOr(kCrossSlot, 0x8C8C9D), 6);

    QFont titleFont = font();
    titleFont.setPointSizeF(10.5);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(ThemeColorOr(kTitleSlot, 0x242424));
    // The close box starts at x 394, so the title is 374 wide, ends at 386 and is elided before it
    // can touch the box.
    const QRect titleRect(12, 0, CloseBox().left() - 20, kBandHeight);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(title_, Qt::ElideRight, titleRect.width()));
    painter.setPen(QPen(ThemeColorOr(kBandLineSlot, 0xE0E0E0), 1));
    painter.drawLine(0, kBandHeight, width(), kBandHeight);

    QFont messageFont = font();
    messageFont.setPointSizeF(10.5);
    painter.setFont(messageFont);
    painter.setPen(ThemeColorOr(kMessageSlot, 0x242424));
    const std::vector<QRect> blocks = PromptDialog::LayoutMessage(Message(), MessageArea(), messageFont);
    const QStringList lines = Message().split(QStringLiteral("\r\n"));
    int top = MessageArea().top();
    // Block i is drawn with line i, so LayoutMessage must not return more blocks than the message
    // has CR LF parts.
    for (size_t i = 0; i < blocks.size(); ++i) {
        QRect block = blocks[i];
        block.moveTop(top);
        painter.drawText(block, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         lines.at(static_cast<qsizetype>(i)).trimmed());
        // bottom() is the last row inside the block, hence the 1: a block 20 high at y 68 ends at
        // 87 and the next starts at 92.
        top = block.bottom() + 1 + kLineGap;
    }
}

void RestartDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // The close box lies inside the title band, so it gets the press first; only a press it does
    // not take may start a window move. windowHandle() is null until the native window exists.
    if (!closeBox_.Press(CloseBox(), at) && TitleBand().contains(at) && windowHandle())
        windowHandle()->startSystemMove();
}

void RestartDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && closeBox_.Release(CloseBox(), event->position().toPoint()))
        reject();
}

void RestartDialog::mouseMoveEvent(QMouseEvent* event) {
    // Repaints only when the tracker reports a change, with one pixel more on each side for the
    // smoothed edges.
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox().adjusted(-1, -1, 1, 1));
}

bool AskToRestart(QWidget* parent) {
    RestartDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}
