/*
 * Renders the pages of a document one by one and saves each image under a newly reserved name,
 * directly or on a background job. PageImageExporter owns its document and lets the job fill
 * result_, so the result may be read only once the job has ended. A page that fails is noted and
 * the loop goes on, while a cancel keeps the files already written.
 */
#include "pages/PageImageExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include "IPDF_Document.h"
#include "pages/NewFileNames.h"
#include "pages/PageCopies.h"

EngineDocumentHandle CopyForExport(IPDF_Document& shown) { return CopyOfAllPages(shown); }

QString ExportFolder(const QString& chosenFolder, const QString& documentName) {
    const QString name = CleanFileName(documentName);
    // A name that cleaning leaves empty is refused, or the images would land in the chosen folder
    // itself.
    if (chosenFolder.isEmpty() || name.isEmpty())
        return {};
    const QString folder = QDir(chosenFolder).filePath(name);
    if (!QDir().mkpath(folder))
        return {};
    const QFileInfo info(folder);
    // mkpath also succeeds for a folder that already exists, so the right to write is checked
    // separately.
    return info.isDir() && info.isWritable() ? info.absoluteFilePath() : QString();
}

PageImagesExportResult ExportPageImages(IPDF_Document& document, const QString& folder, const QString& documentName,
                                        ImageFormat format, const std::atomic<bool>& stop,
                                        const std::function<void(int, int)>& progress) {
    PageImagesExportResult result;
    const int pageCount = document.GetPageCount();
    const QString extension = ImageExtension(format);
    for (int index = 0; index < pageCount; ++index) {
        if (stop) {
            result.cancelled = true;
            break;
        }
        const QImage image = RenderPageForExport(document, index);
        // A cancel during rendering ends here, before a file is reserved for the page.
        if (stop) {
            result.cancelled = true;
            break;
        }
        // A page without an image gets an empty path and so takes the failure branch below.
        const NewFile file =
            image.isNull()
                ? NewFile{}
                : ReserveNewFile(folder, documentName + QStringLiteral("_Page%1").arg(index + 1), extension, false);
        if (!file.path.isEmpty() && WriteImageFile(image, file.path, format)) {
            result.written << file.path;
        } else {
            // The reserved file is removed again so that a failed page leaves no empty or partial
            // image.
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

void PageImageExporter::Start(QObject* receiver, std::function<void(int, int)> progress,
                              std::function<void()> finished) {
    // An exporter runs once: later calls return without calling finished.
    if (started_ || !document_)
        return;
    started_ = true;
    job_.Start(
        receiver,
        [this, progress = std::move(progress)](const BackgroundJob::Control& control) {
            const auto tell = [&control, &progress](int done, int total) {
                if (progress)
                    control.Post([progress, done, total] { progress(done, total); });
            };
            result_ = ExportPageImages(*document_, folder_, documentName_, format_, control.CancelFlag(), tell);
        },
        [finished = std::move(finished)](const BackgroundJob::Outcome&) {
            if (finished)
                finished();
        });
}

void PageImageExporter::Stop() {
    // Cancel comes first, or Wait would last until every page was exported.
    job_.Cancel();
    job_.Wait();
}
