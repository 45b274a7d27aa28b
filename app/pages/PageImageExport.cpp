#include "pages/PageImageExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_PageOrganizer.h"
#include "pages/NewFileNames.h"
#include "pdsdk.h"

namespace {

constexpr float kScratchSize = 1.0f;

}  // namespace

EngineDocumentHandle CopyForExport(IPDF_Document& shown) {
    EngineDocumentHandle copy(PDSDK_NewDocument());
    const int pageCount = shown.GetPageCount();
    if (!copy || !copy->CreateNew(kScratchSize, kScratchSize, 0))
        return nullptr;
    std::vector<int> pages(static_cast<size_t>(std::max(0, pageCount)));
    for (int k = 0; k < pageCount; ++k)
        pages[static_cast<size_t>(k)] = k;
    if (pageCount > 0) {
        EngineHandle<IPDF_PageOrganizer> organizer(shown.CreatePageOrganizer());
        if (!organizer)
            return nullptr;
        organizer->ExtractPages(pages.data(), pageCount, copy.get());
    }
    if (copy->GetPageCount() != pageCount)
        return nullptr;
    return copy;
}

QString ExportFolder(const QString& chosenFolder, const QString& documentName) {
    const QString name = CleanFileName(documentName);
    if (chosenFolder.isEmpty() || name.isEmpty())
        return {};
    const QString folder = QDir(chosenFolder).filePath(name);
    if (!QDir().mkpath(folder))
        return {};
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() ? info.absoluteFilePath() : QString();
}

ImageExportResult ExportPageImages(IPDF_Document& document, const QString& folder, const QString& documentName,
                                   ImageFormat format, const std::atomic<bool>& stop,
                                   const std::function<void(int, int)>& progress) {
    ImageExportResult result;
    const int pageCount = document.GetPageCount();
    const QString extension = ImageExtension(format);
    for (int index = 0; index < pageCount; ++index) {
        if (stop) {
            result.cancelled = true;
            break;
        }
        const QImage image = RenderPageForExport(document, index);
        if (stop) {
            result.cancelled = true;
            break;
        }
        const NewFile file = image.isNull() ? NewFile{}
                                            : ReserveNewFile(folder, documentName + QStringLiteral("_Page%1").arg(index + 1),
                                                             extension, false);
        if (!file.path.isEmpty() && WriteImageFile(image, file.path, format)) {
            result.written << file.path;
        } else {
            if (file.created)
                QFile::remove(file.path);
            result.failedPages << index + 1;
        }
        if (progress)
            progress(index + 1, pageCount);
    }
    return result;
}

PageImageExporter::PageImageExporter(EngineDocumentHandle document, QString folder, QString documentName,
                                     ImageFormat format)
    : document_(std::move(document)), folder_(std::move(folder)), documentName_(std::move(documentName)),
      format_(format) {}

PageImageExporter::~PageImageExporter() { Stop(); }

void PageImageExporter::Start(std::function<void(int, int)> progress, std::function<void()> finished) {
    if (worker_.joinable() || !document_)
        return;
    worker_ = std::thread([this, progress = std::move(progress), finished = std::move(finished)] {
        result_ = ExportPageImages(*document_, folder_, documentName_, format_, stop_, progress);
        if (finished)
            finished();
    });
}

void PageImageExporter::Stop() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}
