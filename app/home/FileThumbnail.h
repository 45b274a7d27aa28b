// The first page of a PDF file as a small picture for the home page's tiles, and the loader
// that makes these pictures for one list on a thread of its own.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "base/jobs/BackgroundJob.h"

struct FileThumbnail {
    enum class Kind {
        Page,         // the first page, rendered
        Locked,       // the file needs a password
        Placeholder,  // no page to show: unreadable, damaged or without pages
    };
    Kind kind = Kind::Placeholder;
    QImage image;  // set for Page only
};

// Opens the file with the engine (without a password) and renders its first page into a
// width x height picture on white. Never throws; a file that cannot be shown is a
// Placeholder (or Locked). The engine document is the caller thread's own.
FileThumbnail RenderFileThumbnail(const QString& path, int width, int height);

// One loader per list: a new Start cancels the running job and waits for it, so never more
// than one job renders for a list. Each finished picture is handed, on the receiver's thread,
// to the callback with the path it belongs to, and only while the receiver still exists. The
// destructor cancels and waits.
class ThumbnailLoader {
public:
    using Delivery = std::function<void(const QString& path, const FileThumbnail& thumbnail)>;

    // The name of the loader's thread, as the system lists it.
    static constexpr char kThreadName[] = "file-thumbnails";

    ThumbnailLoader() = default;
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    void Start(QObject* receiver, const QStringList& paths, int width, int height, Delivery deliver);
    void Stop();
    bool IsRunning() const { return job_.IsRunning(); }

private:
    BackgroundJob job_{kThreadName};
};
