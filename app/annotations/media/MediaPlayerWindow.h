// MediaPlayerWindow: plays the video or sound of one rich-media annotation, from a file
// already taken out of the document into the private media folder. A video plays in the page,
// over its annotation (at least 120 x 80) and moving with it as the view scrolls or zooms, or
// in a floating tool window under it sized to the picture; a sound plays in a small floating
// window with its title. Every kind can go full screen (F11 or the bar's button; Escape comes
// back). The bar under the picture plays and pauses, seeks, mutes, and shows the time; the
// wheel sets the volume. At the end playback pauses, and playing again starts over.
//
// The window follows its annotation every 100 ms and closes itself when the annotation left
// its page or the document moved on to another page. Closing it deletes its file.
#pragma once

#include <QBasicTimer>
#include <QPointer>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

#include "annotations/AnnotRef.h"

class IPDF_Annot;
class PageViewItem;
namespace platform {
class MediaPlayback;
}

class MediaPlayerWindow final : public QWidget {
public:
    struct Media {
        QString path;
        bool isAudio = false;
        QString title;
    };

    // Made for the annotation shown on the page item; hidden until Start. inPage is kept only
    // for a video on a page item with a view.
    MediaPlayerWindow(PageViewItem* item, IPDF_Annot* annotation, Media media, bool inPage);
    ~MediaPlayerWindow() override;

    // Shows the window and starts playing. onFailure runs once when the media cannot be
    // played (after the window has been asked to close); when the playback library cannot be
    // opened it runs with the reason, else with an empty text.
    void Start(std::function<void(const QString& reason)> onFailure);

    // Whether the window plays that annotation.
    bool Shows(IPDF_Annot* annotation) const { return annotation && annot_.Refers(annotation); }
    DocumentInterface* Document() const { return annot_.Document(); }
    const QString& MediaPath() const { return media_.path; }

    bool IsInPage() const { return inPage_; }
    bool IsFullScreenShown() const { return fullScreen_; }
    bool IsPlaying() const { return playing_; }
    bool HasEnded() const { return ended_; }
    bool IsMuted() const { return muted_; }
    int Volume() const { return volume_; }
    double Position() const { return position_; }
    double Duration() const { return duration_; }
    // How many video frames have been shown, and the last one.
    int FramesShown() const { return framesShown_; }
    const QImage& LastFrame() const { return frame_; }

    void TogglePlayPause();
    // Seeks to the fraction (0..1) of the length; nothing before the length is known.
    void SeekTo(double fraction);
    void SetFullScreen(bool on);
    // Moves the in-page window over its annotation when that moved.
    void RepositionInPage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The annotation's rectangle in the view's client pixels; empty when it is gone.
    QRect AnnotationRect(PageViewItem** item = nullptr) const;
    void PlaceFloating(PageViewItem* item);
    void ShowFrame(const QImage& frame, int turn);
    void FitFloatingToVideo(const QSize& video);
    void ApplyVolume();
    void ReadPlayerState();
    void Fail(const QString& reason = QString());
    QRect VideoArea() const;

    AnnotRef annot_;
    Media media_;
    QPointer<QWidget> view_;
    std::unique_ptr<platform::MediaPlayback> player_;
    std::function<void(const QString& reason)> onFailure_;
    QBasicTimer follow_;
    QImage frame_;
    // Clockwise degrees the clip's frames are turned when shown.
    int turn_ = 0;
    int framesShown_ = 0;
    bool sizedToVideo_ = false;
    bool inPage_ = false;
    bool fullScreen_ = false;
    bool wasInPage_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool seeking_ = false;
    bool muted_ = false;
    bool failed_ = false;
    int volume_ = 100;
    double position_ = 0;
    double duration_ = 0;
    QPoint pointer_{-1, -1};
    QRect lastInPage_;
    QRect savedGeometry_;
};
