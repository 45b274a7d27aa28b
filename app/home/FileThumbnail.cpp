/*
 * Renders the first page of a document file to an image, either directly or for a list of files on
 * a background job. The loader passes each file's result to the delivery callback as soon as it is
 * ready, failures included, and a new start ends the previous run first.
 */
#include "home/FileThumbnail.h"

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "base/engine/EngineHandle.h"
#include "base/engine/PageRendering.h"

namespace {

constexpr int kLoadNeedsPassword = 3;

}  // namespace

// A locked file is told apart by its kind; other failures return the result as it was constructed.
// The document is declared before the page, so the page handle is destroyed first.
FileThumbnail RenderFileThumbnail(const QString& path, int width, int height) {
    FileThumbnail result;
    if (path.isEmpty() || width <= 0 || height <= 0)
        return result;
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return result;
    const int loaded = document->LoadFromFileW(reinterpret_cast<const char16_t*>(path.utf16()), 0);
    if (loaded == kLoadNeedsPassword) {
        result.kind = FileThumbnail::Kind::Locked;
        return result;
    }
    if (loaded != 0 || document->GetPageCount() < 1)
        return result;
    EngineHandle<IPDF_Page> page(document->LoadPage(0));
    const EngineHandle<IPDF_DIBitmap> bitmap = page ? RenderPageToSize(*page, width, height) : nullptr;
    QImage image = bitmap ? CopyBitmapPixels(*bitmap) : QImage();
    if (image.isNull())
        return result;
    result.kind = FileThumbnail::Kind::Page;
    result.image = std::move(image);
    return result;
}

void ThumbnailLoader::Start(QObject* receiver, const QStringList& paths, int width, int height, Delivery deliver) {
    // Comes before the empty check, so starting with no paths still ends the run under way.
    Stop();
    if (paths.isEmpty())
        return;
    job_.Start(receiver, [paths, width, height, deliver = std::move(deliver)](const BackgroundJob::Control& control) {
        // Only images leave this thread: its engine context need not be shared with the windows.
        PDSDK_UseOwnThreadContext();
        for (const QString& path : paths) {
            // Looked at between files only: a page being rendered is finished before a stop takes
            // effect.
            if (control.IsCancelled())
                break;
            FileThumbnail thumbnail = RenderFileThumbnail(path, width, height);
            control.Post([deliver, path, thumbnail = std::move(thumbnail)] { deliver(path, thumbnail); });
        }
    });
}

void ThumbnailLoader::Stop() {
    // Cancelling first matters: waiting alone would last until the whole list had been rendered.
    job_.Cancel();
    job_.Wait();
}
