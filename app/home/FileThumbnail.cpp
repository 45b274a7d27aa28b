#include "home/FileThumbnail.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstring>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "base/engine/EngineHandle.h"

namespace {


constexpr int kLoadNeedsPassword = 3;
constexpr uint32_t kWhite = 0xFFFFFFFF;

QImage ToImage(const IPDF_DIBitmap& bitmap) {
    QImage image(bitmap.GetWidth(), bitmap.GetHeight(), QImage::Format_ARGB32);
    const uint8_t* source = bitmap.GetBuffer();
    if (!source)
        return {};
    const auto rowBytes = static_cast<size_t>(bitmap.GetWidth()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), source + static_cast<size_t>(y) * static_cast<size_t>(bitmap.GetPitch()), rowBytes);
    return image;
}

}  // namespace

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
    if (!page)
        return result;
    if (!page->IsParsed())
        page->ParseContent();
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, width, height));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!matrix || !bitmap || !context)
        return result;
    page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    bitmap->Clear(kWhite);
    context->AddPageLayer(page.get(), matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    QImage image = ToImage(*bitmap);
    if (image.isNull())
        return result;
    result.kind = FileThumbnail::Kind::Page;
    result.image = std::move(image);
    return result;
}

void ThumbnailLoader::Start(QObject* receiver, const QStringList& paths, int width, int height, Delivery deliver) {
    Stop();
    if (paths.isEmpty())
        return;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    finished_ = std::make_shared<std::atomic<bool>>(false);
    QPointer<QObject> target(receiver);
    thread_ = std::thread([target, paths, width, height, deliver = std::move(deliver), cancelled = cancelled_,
                           finished = finished_] {
        // Only images leave this thread: its engine context need not be shared with the windows.
        PDSDK_UseOwnThreadContext();
        for (const QString& path : paths) {
            if (cancelled->load())
                break;
            FileThumbnail thumbnail = RenderFileThumbnail(path, width, height);
            if (cancelled->load())
                break;
            // Posted to the application object, which outlives every list; the list is looked
            // up only there, on its own thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target, cancelled, deliver, path, thumbnail = std::move(thumbnail)] {
                    if (target && !cancelled->load())
                        deliver(path, thumbnail);
                },
                Qt::QueuedConnection);
        }
        finished->store(true);
    });
}

void ThumbnailLoader::Stop() {
    if (cancelled_)
        cancelled_->store(true);
    if (thread_.joinable())
        thread_.join();
}
