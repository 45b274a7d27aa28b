/*
 * Plays one media file in a window that sits over its annotation in the page, floats near it or
 * fills the screen. Start loads the playback library, connects its callbacks and begins playing;
 * from then on a 100 ms timer follows the annotation, copies the back end's state into the members
 * and repaints. Mouse and keys change those members at once and pass the command to the back end,
 * and the next poll brings in its real state. The window deletes itself on closing and removes the
 * media file with it.
 */
#include "annotations/media/MediaPlayerWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/media/MediaPlayerBar.h"
#include "annotations/media/MediaPlayerLayout.h"
#include "platform/media/MediaProbe.h"
#include "platform/playback/MediaPlayback.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

constexpr int kFollowMs = 100;
constexpr int kVolumeStep = 5;
constexpr int kMaxVolume = 100;
constexpr int kWheelNotch = 120;
constexpr double kMsPerSecond = 1000.0;
// Within this much of the end, playback counts as ended.
constexpr double kEndSlack = 0.15;

// Null anywhere along the way gives null, and the window then floats without a parent.
QWidget* ViewOf(PageViewItem* item) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

}  // namespace

MediaPlayerWindow::MediaPlayerWindow(PageViewItem* item, IPDF_Annot* annotation, Media media, bool inPage)
    : annot_(AnnotRef::Of(item, annotation)), media_(std::move(media)), view_(ViewOf(item)) {
    // Sound never plays in the page, whatever was asked for, and neither does media without a view
    // to sit in.
    inPage_ = inPage && !media_.isAudio && view_;
    if (inPage_)
        setParent(view_);
    else
        setParent(view_ ? view_->window() : nullptr, Qt::Tool);
    // close() therefore ends the object's life, soon after the call and not within it. Outside
    // holders need a pointer that notices this.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt no longer clears the background, so paintEvent has to cover every pixel; the black
    // picture area and the bar do that together.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held and the hover effects would
    // not work.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(media_.title);
    if (inPage_)
        RepositionInPage();
    else
        PlaceFloating(item);
}

// The window owns its media file. The playback object goes first, since it may still have the file
// open and its callbacks point to this window.
MediaPlayerWindow::~MediaPlayerWindow() {
    follow_.stop();
    player_.reset();
    QFile::remove(media_.path);
}

void MediaPlayerWindow::PlaceFloating(PageViewItem* item) {
    QRect window(QPoint(0, 0), media_.isAudio ? media_player::kFloatingSoundSize : media_player::kFloatingVideoSize);
    const QRect annotation = AnnotationRect();
    if (view_ && !annotation.isEmpty()) {
        // bottom() is the last row inside the rectangle, so the extra 1 gives a gap of exactly 8
        // pixels under the annotation.
        window.moveTopLeft(
            view_->mapToGlobal(QPoint(annotation.left(), annotation.bottom() + 1 + media_player::kGapBelowAnnotation)));
    }
    QScreen* screen = QGuiApplication::screenAt(window.topLeft());
    // The corner may lie on no screen at all, for instance when the annotation is scrolled far out
    // of sight; the view's own screen is used then.
    if (!screen && item && view_)
        screen = view_->screen();
    if (screen)
        window = media_player::KeepInside(window, screen->availableGeometry());
    setGeometry(window);
}

// Gives the rectangle in view pixels, or an empty one when the annotation or its page item can no
// longer be found. The annotation is looked up anew on each call and not kept as a pointer.
QRect MediaPlayerWindow::AnnotationRect(PageViewItem** found) const {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = annot_.Resolve(&item);
    if (found)
        *found = item;
    if (!annotation || !item)
        return {};
    const PageRect r = annotation->GetRect();
    const IntRect device = item->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    // QRect corners are inclusive, so a device span from 100 to 300 becomes 100 to 299, still 200
    // wide.
    return QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1));
}

void MediaPlayerWindow::Start(std::function<void(const QString& reason)> onFailure) {
    // Stored before anything else, because a missing library already ends in Fail.
    onFailure_ = std::move(onFailure);
    QString libraryError;
    const platform::PlaybackLibrary* library = platform::LoadPlaybackLibrary(&libraryError);
    if (!library) {
        Fail(QStringLiteral("Media cannot be played. %1").arg(libraryError));
        return;
    }
    if (!media_.isAudio) {
        // The back end hands over frames as stored; a clip filmed upright is turned here.
        platform::MediaProbeInfo info;
        // Only the rotation is used. A failed probe does not stop playback; the picture is then
        // shown without a turn from the file.
        if (platform::ProbeMediaFile(media_.path, false, 0, &info))
            turn_ = info.rotation;
    }
    platform::PlaybackCallbacks callbacks;
    if (!media_.isAudio)
        callbacks.onFrame = [this](const QImage& frame, int turn) { ShowFrame(frame, turn); };
    callbacks.onError = [this] { Fail(); };
    player_ = library->NewPlayback(!media_.isAudio, std::move(callbacks));
    show();
    raise();
    player_->SetSource(media_.path);
    // Set before Play so the first sound already has the right volume.
    ApplyVolume();
    player_->Play();
    playing_ = true;
    ended_ = false;
    follow_.start(kFollowMs, this);
    update();
}

void MediaPlayerWindow::Fail(const QString& reason) {
    // The back end may report more than one error; only the first closes the window and reaches
    // the user.
    if (failed_)
        return;
    failed_ = true;
    follow_.stop();
    close();
    // The report waits for the event loop, after the window has gone.
    if (onFailure_)
        QTimer::singleShot(0, qApp, [onFailure = std::move(onFailure_), reason] { onFailure(reason); });
}

void MediaPlayerWindow::ShowFrame(const QImage& frame, int turn) {
    // A turn that comes with the frame wins over the one probed from the file. With 90 degrees, a
    // stored frame of 1920 by 1080 becomes 1080 by 1920, and the window is fitted to that upright
    // size.
    if (turn == 0)
        turn = turn_;
    frame_ = turn != 0 ? frame.transformed(QTransform().rotate(turn)) : frame;
    ++framesShown_;
    // Happens once, at the first usable frame while floating, so a size the user chooses later is
    // kept. Frames that arrive in full screen leave it pending.
    if (!sizedToVideo_ && !inPage_ && !fullScreen_)
        FitFloatingToVideo(frame_.size());
    update(VideoArea());
}

void MediaPlayerWindow::FitFloatingToVideo(const QSize& video) {
    if (video.isEmpty())
        return;
    sizedToVideo_ = true;
    resize(media_player::FloatingClientSize(video));
}

void MediaPlayerWindow::RepositionInPage() {
    // In full screen the geometry belongs to the screen and must not be pulled back to the page.
    if (!inPage_ || fullScreen_)
        return;
    const QRect annotation = AnnotationRect();
    if (annotation.isEmpty())
        return;
    const QRect wanted = media_player::InPageRect(annotation);
    // The timer calls this ten times a second, so the geometry is set only when the annotation has
    // moved or been resized on screen.
    if (wanted == lastInPage_)
        return;
    lastInPage_ = wanted;
    setGeometry(wanted);
}

void MediaPlayerWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() != follow_.timerId())
        return;
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = annot_.Resolve(&item);
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    int pageIndex = -1;
    PageItemInterface* current = document ? document->GetCurrentPageObject(&pageIndex) : nullptr;
    // The player closes when its annotation is gone or the document has moved to another page,
    // also when floating or in full screen. With no current page object to compare, it stays open.
    if (!annotation || (current && current != item)) {
        follow_.stop();
        close();
        return;
    }
    RepositionInPage();
    ReadPlayerState();
    update();
}

// Takes over state, duration and position from the back end, turning milliseconds into seconds.
void MediaPlayerWindow::ReadPlayerState() {
    if (!player_)
        return;
    switch (player_->State()) {
    case platform::PlaybackState::Playing:
        playing_ = true;
        ended_ = false;
        break;
    case platform::PlaybackState::Paused: playing_ = false; break;
    case platform::PlaybackState::Stopped:
        // Stopped counts as the end only if the media was playing before.
        if (playing_)
            ended_ = true;
        playing_ = false;
        break;
    }
    duration_ = static_cast<double>(player_->Duration()) / kMsPerSecond;
    position_ = static_cast<double>(player_->Position()) / kMsPerSecond;
    // Playback is paused just short of the end: a 60-second clip counts as ended at 59.9. The test
    // on ended_ keeps later polls of the paused player from pausing it again.
    if (duration_ > 0 && position_ >= duration_ - kEndSlack && !ended_) {
        ended_ = true;
        playing_ = false;
        player_->Pause();
    }
}

void MediaPlayerWindow::TogglePlayPause() {
    if (!player_)
        return;
    // Tested first, because playing_ is false at the end as well and a plain Play would resume
    // there and not at the beginning.
    if (ended_) {
        player_->SetPosition(0);
        position_ = 0;
        ended_ = false;
        playing_ = true;
        player_->Play();
    } else if (playing_) {
        player_->Pause();
        playing_ = false;
    } else {
        player_->Play();
        playing_ = true;
    }
    update();
}

// Does nothing until the duration is known. A fraction of 0.25 in a 120-second clip sets 30
// seconds, sent as 30000 ms. The position is stored right away so the bar follows a drag without
// waiting for the poll, and clearing ended_ lets Play go on from the new place.
void MediaPlayerWindow::SeekTo(double fraction) {
    if (!player_ || duration_ <= 0)
        return;
    position_ = std::clamp(fraction, 0.0, 1.0) * duration_;
    player_->SetPosition(static_cast<qint64>(position_ * kMsPerSecond));
    ended_ = false;
    update();
}

void MediaPlayerWindow::ApplyVolume() {
    // Muting sends 0 but leaves volume_ alone, so unmuting brings the old level back; 45 is sent
    // as 0.45.
    if (player_)
        player_->SetVolume(muted_ ? 0.0f : std::clamp(volume_ / static_cast<float>(kMaxVolume), 0.0f, 1.0f));
}

void MediaPlayerWindow::SetFullScreen(bool on) {
    if (on == fullScreen_)
        return;
    if (on) {
        // Geometry and mode have to be saved before setParent and showFullScreen change them.
        // setParent also hides the widget, so both branches show it again.
        savedGeometry_ = geometry();
        wasInPage_ = inPage_;
        inPage_ = false;
        // A window of its own: window managers leave tool windows framed.
        setParent(view_ ? view_->window() : nullptr, Qt::Window | Qt::FramelessWindowHint);
        fullScreen_ = true;
        showFullScreen();
        raise();
        activateWindow();
    } else {
        // Reset before RepositionInPage, which returns at once while full screen is on.
        fullScreen_ = false;
        if (wasInPage_ && view_) {
            setParent(view_, Qt::Widget);
            inPage_ = true;
            // Forgetting the last rectangle forces the geometry to be set again; an annotation
            // that has not moved would otherwise count as already in place and the window would
            // keep its full-screen size.
            lastInPage_ = QRect();
            RepositionInPage();
        } else {
            setParent(view_ ? view_->window() : nullptr, Qt::Tool);
            setGeometry(savedGeometry_);
        }
        show();
    }
    update();
}

QRect MediaPlayerWindow::VideoArea() const {
    return QRect(0, 0, width(), std::max(0, height() - media_player::kBarHeight));
}

void MediaPlayerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect video = VideoArea();
    painter.fillRect(video, Qt::black);
    if (media_.isAudio) {
        PaintSoundTitle(painter, video, media_.title);
    } else if (!frame_.isNull()) {
        // Fitted whole and centred, with black in the rest: a 640 by 480 frame in an area of 720
        // by 405 is drawn 540 by 405, leaving 90 pixels on each side.
        const QSize shown = frame_.size().scaled(video.size(), Qt::KeepAspectRatio);
        const QRect target(video.center() - QPoint(shown.width() / 2, shown.height() / 2), shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
    }
    // The mouse handlers lay out the bar with these same arguments; a change here has to be made
    // there too, or clicks would miss the drawn buttons.
    const media_player::BarRects rects = media_player::LayOutBar(size(), inPage_ && !fullScreen_);
    PlayerBarState state;
    state.playing = playing_;
    state.muted = muted_;
    state.fullScreen = fullScreen_;
    state.seeking = seeking_;
    state.position = position_;
    state.duration = duration_;
    state.pointer = pointer_;
    PaintPlayerBar(painter, rects, state);
}

void MediaPlayerWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const media_player::BarRects rects = media_player::LayOutBar(size(), inPage_ && !fullScreen_);
    if (rects.play.contains(at)) {
        TogglePlayPause();
    } else if (rects.close.contains(at)) {
        close();
    } else if (rects.fullScreen.contains(at)) {
        SetFullScreen(!fullScreen_);
    } else if (rects.mute.contains(at)) {
        muted_ = !muted_;
        ApplyVolume();
        update();
    } else if (rects.seek.contains(at)) {
        // Starts a drag that mouseMoveEvent continues until the release, even when the pointer
        // leaves the seek bar.
        seeking_ = true;
        SeekTo(media_player::SeekFraction(rects.seek, at.x()));
    }
}

void MediaPlayerWindow::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    if (seeking_)
        SeekTo(media_player::SeekFraction(media_player::LayOutBar(size(), inPage_ && !fullScreen_).seek, pointer_.x()));
    update();
}

void MediaPlayerWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The end of a drag is not a click, so letting go over the picture does not toggle playback.
    if (seeking_) {
        seeking_ = false;
        update();
        return;
    }
    // A click on the picture plays or pauses, as the play button does.
    if (!media_.isAudio && VideoArea().contains(event->position().toPoint()))
        TogglePlayPause();
}

void MediaPlayerWindow::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Small deltas, as from a touchpad, still count as one notch. A delta of 240 is two notches
    // and changes the volume by 10.
    const int notches = std::max(1, std::abs(delta) / kWheelNotch);
    volume_ += (delta > 0 ? kVolumeStep : -kVolumeStep) * notches;
    // Stepping below 0 mutes, and any step that leaves the volume above 0 unmutes, so turning the
    // wheel up also undoes the mute button.
    if (volume_ < 0) {
        volume_ = 0;
        muted_ = true;
    } else if (volume_ > kMaxVolume) {
        volume_ = kMaxVolume;
        muted_ = false;
    } else {
        muted_ = volume_ == 0;
    }
    ApplyVolume();
    update();
    event->accept();
}

void MediaPlayerWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space: TogglePlayPause(); break;
    case Qt::Key_Escape:
        // The first Escape leaves full screen, and only the next one closes the player.
        if (fullScreen_)
            SetFullScreen(false);
        else
            close();
        break;
    case Qt::Key_F11: SetFullScreen(!fullScreen_); break;
    // Returns before accept(), so keys not handled here can go on to the parent widget.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void MediaPlayerWindow::leaveEvent(QEvent*) {
    // This point lies outside all parts of the bar, so the hover effects disappear with the
    // pointer.
    pointer_ = QPoint(-1, -1);
    update();
}
