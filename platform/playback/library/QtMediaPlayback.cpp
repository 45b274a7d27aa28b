// The playback library: Qt Multimedia's player behind the program's playback interface.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/playback/MediaPlayback.h"

namespace {

// Media play through FFmpeg, which decodes what the conversion writes and more, whatever
// other back end the system has.
void PinFfmpegBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

class QtMediaPlayback final : public platform::MediaPlayback {
public:
    QtMediaPlayback(bool withVideo, platform::PlaybackCallbacks callbacks) : callbacks_(std::move(callbacks)) {
        PinFfmpegBackend();
        player_ = new QMediaPlayer(&owner_);
        // Without a sound device the picture plays alone: the back end's sound thread would
        // write to a device that is not there.
        if (!QMediaDevices::defaultAudioOutput().isNull()) {
            audio_ = new QAudioOutput(&owner_);
            player_->setAudioOutput(audio_);
        }
        if (withVideo) {
            sink_ = new QVideoSink(&owner_);
            player_->setVideoSink(sink_);
            QObject::connect(sink_, &QVideoSink::videoFrameChanged, &owner_, [this](const QVideoFrame& frame) {
                if (!frame.isValid() || !callbacks_.onFrame)
                    return;
                const int turn =
                    frame.rotationAngle() != QVideoFrame::Rotation0 ? static_cast<int>(frame.rotationAngle()) : 0;
                callbacks_.onFrame(frame.toImage(), turn);
            });
        }
        QObject::connect(player_, &QMediaPlayer::errorOccurred, &owner_, [this](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError)
                ReportError();
        });
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, &owner_, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                ReportError();
        });
    }

    ~QtMediaPlayback() override {
        // The player goes before the sink and the output it feeds.
        delete player_;
    }

    void SetSource(const QString& path) override { player_->setSource(QUrl::fromLocalFile(path)); }
    void Play() override { player_->play(); }
    void Pause() override { player_->pause(); }
    void SetPosition(qint64 ms) override { player_->setPosition(ms); }
    qint64 Position() const override { return player_->position(); }
    qint64 Duration() const override { return player_->duration(); }

    platform::PlaybackState State() const override {
        switch (player_->playbackState()) {
        case QMediaPlayer::PlayingState: return platform::PlaybackState::Playing;
        case QMediaPlayer::PausedState: return platform::PlaybackState::Paused;
        case QMediaPlayer::StoppedState: break;
        }
        return platform::PlaybackState::Stopped;
    }

    void SetVolume(float volume) override {
        if (audio_)
            audio_->setVolume(volume);
    }

private:
    void ReportError() {
        if (callbacks_.onError)
            callbacks_.onError();
    }

    platform::PlaybackCallbacks callbacks_;
    // Parent of the player and what it feeds; its slots run on the thread that made it.
    QObject owner_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QVideoSink* sink_ = nullptr;
};

class QtPlaybackLibrary final : public platform::PlaybackLibrary {
public:
    std::unique_ptr<platform::MediaPlayback> NewPlayback(bool withVideo,
                                                         platform::PlaybackCallbacks callbacks) const override {
        return std::make_unique<QtMediaPlayback>(withVideo, std::move(callbacks));
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* pelcaro_playback_library_v1() {
    static const QtPlaybackLibrary library;
    return static_cast<const platform::PlaybackLibrary*>(&library);
}
