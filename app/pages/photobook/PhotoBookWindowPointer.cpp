// PhotoBookWindow: the mouse, the wheel and the keys: hovering, selecting, dragging the
// selection to a new place in the strip, the buttons, the remove crosses, scrolling with the
// wheel and the bars, and pictures dropped from outside.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>

#include "pages/photobook/PhotoBookLayoutPanel.h"
#include "pages/photobook/PhotoBookWindow.h"
#include "ui/ScrollBarHelper.h"
#include "ui/ThemeChangedEvent.h"

namespace {

// The strip moves this many pixels for each UpdateDrag call that finds the pointer at or past one
// of its ends.
constexpr int kAutoScrollStep = 30;
// A standard wheel notch reports a delta of 120, so the strip moves 120 * 120 / 120 = 120 pixels a
// notch.
constexpr int kWheelNotch = 120;
// Divides the wheel's delta for the preview: a notch of 120 scrolls it by 24.
constexpr int kPreviewWheelDivisor = 5;
constexpr int kMarkerWidth = 4;

}  // namespace

// Records the hovered picture and page, with -1 for none. The early return matters because this
// runs on plain mouse moves: without it every move would repaint the window.
void PhotoBookWindow::SetHot(int thumb, int page) {
    if (thumb == hotThumb_ && page == hotPage_)
        return;
    hotThumb_ = thumb;
    hotPage_ = page;
    update();
}

// The press point is kept until the release, where a click counts only if both points lie in the
// same rectangle. Focus is taken here so that the Delete key reaches keyPressEvent.
void PhotoBookWindow::mousePressEvent(QMouseEvent* event) {
    press_ = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        // A bar that is not shown has an empty track, which takes no press.
        for (ScrollBarHelper* bar : {previewBar_.get(), stripBar_.get()}) {
            if (bar->OnLButtonDown(press_.x(), press_.y()))
                return;
        }
    }
    QWidget::mousePressEvent(event);
}

// The scroll bars see the move first, so dragging a bar neither hovers nor drags pictures. Outside
// the content area the hover is dropped and a drag in progress stays as it was.
void PhotoBookWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool leftDown = event->buttons() & Qt::LeftButton;
    if (previewBar_->OnMouseMove(leftDown, point.x(), point.y()) ||
        stripBar_->OnMouseMove(leftDown, point.x(), point.y()))
        return;
    if (!ContentArea().contains(point)) {
        SetHot(-1, -1);
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        // A drag can start only from a press inside the strip. Once it runs, scrolling shifts
        // press_ and may carry it out of the strip, so dragging_ has to keep the drag alive.
        if (!strip_.contains(press_) && !dragging_)
            return;
        if (!book_.HasSelection()) {
            // The first move with the button down picks the pressed picture; the next one drags.
            const int pressed = ThumbAt(press_);
            if (pressed >= 0)
                book_.Select(pressed, false);
            return;
        }
        UpdateDrag(point);
        return;
    }
    const bool addHot = addButton_.contains(point);
    const bool applyHot = applyButton_.contains(point);
    // The button flags are compared before storing, so the window repaints only when the pointer
    // enters or leaves a button.
    if (addHot != addHot_ || applyHot != applyHot_) {
        addHot_ = addHot;
        applyHot_ = applyHot;
        update();
    }
    SetHot(ThumbAt(point), PageAt(point));
}

void PhotoBookWindow::UpdateDrag(const QPoint& point) {
    dragging_ = true;
    dragPoint_ = point;
    // Past either end of the strip it scrolls on; the pressed point follows so the dragged
    // picture stays under the pointer.
    const int before = stripScroll_;
    if (point.x() >= strip_.right())
        stripScroll_ += kAutoScrollStep;
    else if (point.x() <= strip_.left())
        stripScroll_ -= kAutoScrollStep;
    // Clamping comes before the difference is taken, so press_ moves by the real scroll only: 30
    // pixels in mid-strip, fewer near the limit and 0 at it.
    ClampScrolls();
    press_.rx() -= stripScroll_ - before;
    ComputeDropMarker(point);
    hotThumb_ = -1;
    update();
}

// Sets dropTarget_ to the picture the selection would land after, or to -1 when there is no place
// to drop, and dropMarker_ to the bar that shows it. It reads stripScroll_, so it must run after
// every scroll made during a drag.
void PhotoBookWindow::ComputeDropMarker(const QPoint& point) {
    const int count = book_.Count();
    // Each picture owns its step of the strip, the gap after it included, so the pointer
    // always names a place; past the last picture it names the last.
    int target = count > 0 ? std::clamp((point.x() - strip_.left() + stripScroll_) / kThumbStep, 0, count - 1) : -1;
    // The left half of a picture means the gap before it: over the left half of picture 2 the
    // target becomes 1, over its right half it stays 2. Picture 0 has nothing before it and keeps
    // 0.
    if (target > 0 && point.x() < ThumbRect(target).center().x())
        --target;
    // Dropping onto the first selected picture gives no target and no marker.
    if (target >= 0 && target == book_.FirstSelected())
        target = -1;
    dropTarget_ = target;
    dropMarker_ = QRect();
    if (target < 0)
        return;
    const QRect thumb = ThumbRect(target);
    // Target 0 stands for two places, before and after the first picture; the half under the
    // pointer tells them apart.
    const bool beforeFirst = target == 0 && (point.x() < thumb.center().x() || count == 1);
    // QRect::right() is the last pixel inside, hence the + 1 below. Between two pictures the bar
    // is centred in the gap: a gap of 12 would leave (12 - 4) / 2 = 4 pixels on each side.
    if (beforeFirst)
        dropMarker_ = QRect(thumb.left() - kMarkerWidth, thumb.top(), kMarkerWidth, thumb.height());
    else if (target == count - 1)
        dropMarker_ = QRect(thumb.right() + 1, thumb.top(), kMarkerWidth, thumb.height());
    else
        dropMarker_ = QRect(thumb.right() + 1 + (kThumbStep - kThumbWidth - kMarkerWidth) / 2, thumb.top(),
                            kMarkerWidth, thumb.height());
}

// Puts the drag fields back to their idle values and drops the selection. It requests no repaint
// itself.
void PhotoBookWindow::EndDrag() {
    dragging_ = false;
    dropTarget_ = -1;
    dropMarker_ = QRect();
    dragPoint_ = QPoint(-1, -1);
    book_.ClearSelection();
}

void PhotoBookWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The press point is copied before it is reset, because the reset must happen for any button
    // while the click tests below still need the old value.
    const QPoint press = press_;
    press_ = QPoint(-1, -1);
    if (event->button() != Qt::LeftButton)
        return;
    if (previewBar_->OnLButtonUp(point.x(), point.y()) || stripBar_->OnLButtonUp(point.x(), point.y()))
        return;
    if (dragging_) {
        // With target 0 the pointer's half decides between before and after the first picture, the
        // same test as in ComputeDropMarker, so the drop matches the marker.
        const bool atFront = dropTarget_ == 0 && point.x() < ThumbRect(0).center().x();
        MoveSelection(dropTarget_, atFront);
        return;
    }
    // A click counts only when pressed and released inside the same rectangle; sliding off before
    // letting go cancels it.
    const auto both = [&](const QRect& rect) { return rect.contains(point) && rect.contains(press); };
    // The crosses come first: they lie on a picture or a page, which a click would select.
    if (hotThumb_ >= 0 && both(RemoveImageRect(hotThumb_))) {
        // The cross acts on the hovered picture, not on the selection, which is cleared first.
        book_.ClearSelection();
        RemoveImage(hotThumb_);
        return;
    }
    if (hotPage_ >= 0 && both(RemovePageRect(hotPage_))) {
        RemovePage(hotPage_);
        return;
    }
    if (strip_.contains(point)) {
        const int thumb = ThumbAt(point);
        // Ctrl is passed on as the second argument of Select. A release in the strip but on no
        // picture leaves the selection alone.
        if (thumb >= 0)
            book_.Select(thumb, event->modifiers() & Qt::ControlModifier);
        update(strip_);
    } else if (book_.HasSelection()) {
        book_.ClearSelection();
        update(strip_);
    }
    // These tests follow the deselection above, so a click on a button outside the strip clears
    // the selection as well as running its command.
    if (both(addButton_))
        AddImages();
    else if (!book_.IsEmpty() && both(applyButton_))
        BuildDocument();
}

void PhotoBookWindow::wheelEvent(QWheelEvent* event) {
    // Accepted even for an empty book, so the wheel does not travel on to a parent widget.
    event->accept();
    if (book_.IsEmpty())
        return;
    const QPoint point = event->position().toPoint();
    // A sideways wheel reports only x, which then scrolls in place of y.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (header_.adjusted(-16, 0, 16, 0).contains(point)) {
        const int before = stripScroll_;
        stripScroll_ -= delta * kWheelNotch / 120;
        ClampScrolls();
        if (dragging_) {
            // As in UpdateDrag, the pressed point follows the scroll, and the drop place is worked
            // out again because other pictures now lie under a still pointer.
            press_.rx() -= stripScroll_ - before;
            ComputeDropMarker(point);
            hotThumb_ = -1;
        }
        update();
    } else if (previewArea_.contains(point)) {
        previewScroll_ -= delta / kPreviewWheelDivisor;
        ClampScrolls();
        update();
    }
}

void PhotoBookWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        RemoveSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PhotoBookWindow::leaveEvent(QEvent* event) {
    addHot_ = applyHot_ = false;
    SetHot(-1, -1);
    QWidget::leaveEvent(event);
}

// After a theme change the pictures are reloaded before the repaints are requested. The event
// still goes to the base class.
bool PhotoBookWindow::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        ReloadPictures();
        panel_->update();
        update();
    }
    return QWidget::event(event);
}

// Keeps the local, existing files whose suffix names a format the image reader supports. The
// suffix is lowered first, so "photo.JPG" passes; folders and web links are left out, and the
// content is not looked at.
QStringList PhotoBookWindow::DroppedPictures(const QMimeData& data) {
    QStringList pictures;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const QUrl& url : data.urls()) {
        const QFileInfo file(url.toLocalFile());
        if (url.isLocalFile() && file.isFile() && readable.contains(file.suffix().toLower().toUtf8()))
            pictures << file.absoluteFilePath();
    }
    return pictures;
}

// One usable picture is enough to accept the drag; dropEvent then adds just the usable ones.
void PhotoBookWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedPictures(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PhotoBookWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedPictures(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PhotoBookWindow::dropEvent(QDropEvent* event) {
    const QStringList pictures = DroppedPictures(*event->mimeData());
    if (pictures.isEmpty())
        return;
    event->acceptProposedAction();
    AddFiles(pictures);
}
