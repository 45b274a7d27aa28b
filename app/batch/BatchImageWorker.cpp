// Pages to images: every page at 96 dpi as "Page<n>_<name>" in a folder of the file's name.
// A file that cannot be opened, or whose images cannot all be written, fails and leaves no
// images behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "IPDF_Document.h"
#include "batch/BatchOutputPlace.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"
#include "pages/PageImageFiles.h"

namespace batch {

using namespace batch_texts;

namespace {

void RemoveImages(const QStringList& images, const QString& folder, bool folderMade) {
    for (const QString& image : images)
        QFile::remove(image);
    if (folderMade)
        QDir().rmdir(folder);
}

// The image folder: the file's name in the output folder, used as it is when it is a folder
// already; empty when there is no place for it.
QString ImageFolder(const QString& outputFolder, const QString& baseName, bool& made) {
    made = false;
    if (outputFolder.isEmpty())
        return {};
    QString folder = QDir(outputFolder).filePath(baseName);
    if (QFileInfo(folder).isDir())
        return folder;
    if (QFileInfo::exists(folder))
        folder = FreeFolderPath(outputFolder, baseName);
    made = !folder.isEmpty() && QDir().mkpath(folder);
    return made ? folder : QString();
}

}  // namespace

void RunPageImages(RunFrame& run) {
    const bool png = TaskCodeOf(run.Settings().operation) == kTaskPdfToPng;
    const ImageFormat format = png ? ImageFormat::Png : ImageFormat::Jpeg;
    run.ForEachOpenedFile([&](int row, IPDF_Document& document) {
        const QString& path = run.File(row).path;
        const QString baseName = SafeFileStem(BaseNameOf(path), QStringLiteral("Pages"));
        bool folderMade = false;
        const QString folder = ImageFolder(run.OutputFolderFor(path), baseName, folderMade);
        if (folder.isEmpty())
            return run.Fail(row, BatchText(kOutputFolderUnwritable));
        const int pages = document.GetPageCount();
        QStringList written;
        QString failure;
        for (int page = 0; page < pages && failure.isEmpty(); ++page) {
            if (run.Stopped()) {
                failure = BatchText(kCancelled);
                break;
            }
            const QImage image = RenderPageForExport(document, page);
            const QString file =
                FreeFilePath(folder, QStringLiteral("Page%1_%2").arg(page + 1).arg(baseName), ImageExtension(format));
            if (image.isNull() || file.isEmpty() || !WriteImageFile(image, file, format)) {
                failure = BatchText(file.isEmpty() ? kNoFreeName : kSaveFailed);
                break;
            }
            written << file;
            run.Progress(row, static_cast<int>((page + 1) * 100.0f / pages + 0.5f));
        }
        if (!failure.isEmpty()) {
            RemoveImages(written, folder, folderMade);
            run.Fail(row, failure);
        } else {
            run.AddOutputFolder(folder);
            run.Succeed(row, folder);
        }
    });
}

}  // namespace batch
