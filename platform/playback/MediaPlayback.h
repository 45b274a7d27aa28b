// What the playback library (libPelcaroPlayback.so, over Qt Multimedia) offers the program:
// a player for one video or sound file that hands each video frame over as a picture. The
// library is opened the first time something is played.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

enum class PlaybackState { Stopped, Playing, Paused };

struct PlaybackCallbacks {
    // Each new frame, with the clockwise degrees the back end says it is turned (0 when it
    // says nothing). Runs on the thread that made the player.
    std::function<void(const QImage& frame, int turn)> onFrame;
    // Runs when the media cannot be played.
    std::function<void()> onError;
};

class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    // Starts reading the file; play() then plays it.
    virtual void SetSource(const QString& path) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void SetPosition(qint64 ms) = 0;
    virtual qint64 Position() const = 0;
    virtual qint64 Duration() const = 0;
    virtual PlaybackState State() const = 0;
    // 0..1; nothing without a sound device.
    virtual void SetVolume(float volume) = 0;
};

class PlaybackLibrary {
public:
    virtual ~PlaybackLibrary() = default;
    // A player; with video, frames go to callbacks.onFrame. Without a sound device the picture
    // plays alone.
    virtual std::unique_ptr<MediaPlayback> NewPlayback(bool withVideo, PlaybackCallbacks callbacks) const = 0;
};

constexpr char kPlaybackLibraryFile[] = "libPelcaroPlayback.so";
constexpr char kPlaybackLibraryEntry[] = "pelcaro_playback_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const PlaybackLibrary* LoadPlaybackLibrary(QString* error = nullptr);

}  // namespace platform
