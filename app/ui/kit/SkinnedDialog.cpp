/*
 * Paints a dialog's whole frame itself and turns mouse input on it into closing, hovering and
 * window moves. CloseBox and ClientArea derive the layout from the current size, and both painting
 * and hit testing use them, so what is drawn and what reacts stay together. The fit_ object
 * supplies the viewport and scroll offset under which the client part is painted. Presses, moves
 * and releases share closePressed_ and closeHot_. FrameEdit records edits whose frames are worked
 * out from their geometry at each paint, so they follow edits that move.
 */
#include "ui/kit/SkinnedDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "ui/DrawingPrimitives.h"
#include "ui/ScreenFitScroller.h"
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
constexpr int kEditFrameSlot = 33;
constexpr int kCloseBoxSize = 24;
// The close box's right edge lies this far from the window's, its top this far above the
// window before it is centred on the band and the top border.
constexpr int kCloseBoxRightInset = 20;
constexpr int kCloseBoxRaise = 5;
constexpr int kCrossInset = 6;
constexpr int kTitleLeft = 32;
constexpr float kTitlePoints = 10.5f;
constexpr int kEditFrameGrowth = 2;
constexpr float kEditFrameCorner = 6.0f;

QColor Slot(int slot) { return QColor::fromRgba(ThemeManager::GetInstance()->Color(slot)); }

}  // namespace

SkinnedDialog::SkinnedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), fit_(new ScreenFitScroller(*this, kCaptionHeight)) {
    // Without tracking, moves arrive only while a button is down, and the close box could not
    // light up on hover.
    setMouseTracking(true);
}

void SkinnedDialog::showEvent(QShowEvent* event) {
    // The dialog centres itself over its parent first (only while it was never moved), and is
    // then fitted onto the screen, which moves it.
    QDialog::showEvent(event);
    fit_->Fit();
}

void SkinnedDialog::KeepBottomInView(int height) { fit_->SetFixedBottom(height); }

QRect SkinnedDialog::CloseBox() const {
    QRect box(width() - kCloseBoxRightInset - kCloseBoxSize, -kCloseBoxRaise, kCloseBoxSize, kCloseBoxSize);
    // The shift is (50 + 2 * 4 - 24) / 2 = 17, which puts the top of the box at -5 + 17 = 12. In a
    // dialog 400 wide its left edge is at 356.
    const int down = (kCaptionHeight + 2 * kFrameWidth - kCloseBoxSize) / 2;
    if (down > 0)
        box.translate(0, down);
    return box;
}

QMargins SkinnedDialog::ClientMargins() const {
    constexpr int kRoom = 12;
    // Gives 16 pixels at the left, right and bottom (4 + 12) and 62 at the top (50 + 12).
    return QMargins(kFrameWidth + kRoom, kCaptionHeight + kRoom, kFrameWidth + kRoom, kFrameWidth + kRoom);
}

QRect SkinnedDialog::ClientArea() const {
    return QRect(kFrameWidth, kCaptionHeight, width() - 2 * kFrameWidth, height() - kCaptionHeight - kFrameWidth);
}

void SkinnedDialog::PaintClient(QPainter&) {}

DialogLabel* SkinnedDialog::AddPaintedText(const QString& text, DialogLabel::Look look, const QRect& place) {
    auto* label = new DialogLabel(text, look, this);
    label->setGeometry(place);
    return label;
}

void SkinnedDialog::FrameEdit(QWidget* edit, QWidget* through, bool filled) {
    // Entries hold weak pointers, so an edit deleted later is skipped when the frames are listed
    // or painted.
    editFrames_.push_back({edit, through, filled});
    update();
}

QRect SkinnedDialog::FrameAround(const EditFrameEntry& entry) {
    // geometry() is relative to a widget's parent, so the edit and `through` must be direct
    // children of the dialog for the frame to land around them.
    QRect frame = entry.edit->geometry();
    if (entry.through)
        frame.setRight(entry.through->geometry().right());
    return frame.adjusted(-kEditFrameGrowth, -kEditFrameGrowth, kEditFrameGrowth, kEditFrameGrowth);
}

std::vector<QRect> SkinnedDialog::EditFrames() const {
    std::vector<QRect> frames;
    for (const EditFrameEntry& entry : editFrames_)
        if (entry.edit && entry.edit->isVisible())
            frames.push_back(FrameAround(entry));
    return frames;
}

void SkinnedDialog::PaintEditFrames(QPainter& painter) const {
    // Child geometry already moves with the scrolled part, so the frames need no offset.
    painter.save();
    // The same clip as for the client part, so a frame scrolled partly out of view does not spill
    // over the rest of the window.
    painter.setClipRect(fit_->Viewport());
    // Lines on pixel centres, so that a one-pixel outline stays one pixel wide.
    painter.translate(0.5, 0.5);
    const uint32_t outline = ThemeManager::GetInstance()->Color(kEditFrameSlot);
    const uint32_t fill = ThemeManager::GetInstance()->Color(kClientSlot);
    for (const EditFrameEntry& entry : editFrames_) {
        if (!entry.edit || entry.edit->isHidden())
            continue;
        DrawRoundRect(painter, FrameAround(entry), kEditFrameCorner, 1.0f, outline, entry.filled, fill);
    }
    painter.restore();
}

bool SkinnedDialog::event(QEvent* event) {
    // Qt offers a key as ShortcutOverride before it sends the KeyPress, so both are consumed. Alt
    // with a letter reports the letter as its key and passes on to QDialog.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
        return true;
    return QDialog::event(event);
}

void SkinnedDialog::resizeEvent(QResizeEvent* event) {
    // Rounded corners cut by a mask, so they need no compositor.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // A mask does not scale with the window, so it is rebuilt for each size. QRegion takes
    // whole-pixel points, hence the rounding by toPolygon.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QDialog::resizeEvent(event);
}

void SkinnedDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The band colour first covers the whole window; the client fill on top leaves it showing as
    // the caption and the frame.
    painter.fillRect(rect(), Slot(kBandSlot));
    painter.fillRect(ClientArea(), Slot(kClientSlot));

    // The title is centred on the band below the top border, and stops short of the close box.
    const QRect title(kTitleLeft, kFrameWidth, CloseBox().left() - kTitleLeft - 8, kCaptionHeight);
    TextBoxFormat titleFormat;
    titleFormat.ellipsis = true;
    titleFormat.singleLine = true;
    DrawTextInRect(painter, windowTitle(), title, titleFormat, Slot(kTitleSlot).rgba(),
                   ThemeManager::GetInstance()->FaceName(), kTitlePoints, kFontBold);

    // The pen is 2 wide and centred on y = 50, so the rule covers rows 49 and 50, half in the band
    // and half in the client area.
    painter.setPen(QPen(Slot(kDividerSlot), 2));
    painter.drawLine(kFrameWidth, kCaptionHeight, width() - kFrameWidth, kCaptionHeight);

    const QRect box = CloseBox();
    QPainterPath boxPath;
    boxPath.addRoundedRect(QRectF(box), 3, 3);
    painter.fillPath(boxPath, closeHot_ ? Slot(kCloseHotFillSlot) : Slot(kClientSlot));
    painter.setPen(QPen(closeHot_ ? Slot(kCrossHotSlot) : Slot(kCrossSlot), 2));
    const QRectF cross = QRectF(box).adjusted(kCrossInset, kCrossInset, -kCrossInset, -kCrossInset);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());

    painter.save();
    painter.setClipRect(fit_->Viewport());
    // Lets PaintClient draw in unscrolled coordinates. The restore must come before the edit
    // frames, whose geometry has the scrolling in it already.
    painter.translate(-fit_->Offset());
    PaintClient(painter);
    painter.restore();
    PaintEditFrames(painter);

    QPainterPath outline;
    // Half a pixel inwards puts the one-pixel pen on the centres of the border pixels. Drawn last,
    // so that neither the fills nor the client part cover the outline.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.setPen(QPen(Slot(kOutlineSlot), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void SkinnedDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // Only remembered here; the release decides, so dragging off the box before letting go cancels
    // the close.
    closePressed_ = CloseBox().contains(at);
    if (!closePressed_ && at.y() < kCaptionHeight && windowHandle())
        windowHandle()->startSystemMove();
}

void SkinnedDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    const bool closes = closePressed_ && CloseBox().contains(event->position().toPoint());
    // Cleared wherever the release happens, so that an abandoned press cannot combine with a later
    // release.
    closePressed_ = false;
    if (closes)
        reject();
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent* event) {
    const bool hot = CloseBox().contains(event->position().toPoint());
    if (hot != closeHot_) {
        closeHot_ = hot;
        // One pixel larger on each side, to take in the box's antialiased edge.
        update(CloseBox().adjusted(-1, -1, 1, 1));
    }
    QDialog::mouseMoveEvent(event);
}

void SkinnedDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    // The caption does not maximise.
    if (event->position().y() >= kCaptionHeight)
        QDialog::mouseDoubleClickEvent(event);
}

void SkinnedDialog::leaveEvent(QEvent* event) {
    // No more moves arrive once the pointer has left, so the highlight has to be dropped here.
    if (closeHot_) {
        closeHot_ = false;
        update(CloseBox().adjusted(-1, -1, 1, 1));
    }
    QDialog::leaveEvent(event);
}
