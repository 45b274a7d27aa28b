// Exporting the pages of a document as image files: the export works on a copy of the
// document as it is shown (unsaved changes included), renders each page at 96 pixels per
// inch and writes name_PageN.ext into a folder of the document's name inside the chosen one.
// An existing image is never replaced: the new one takes a numbered name beside it.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "base/engine/EngineHandle.h"
#include "base/jobs/BackgroundJob.h"
#include "pages/PageImageFiles.h"

struct PageImagesExportResult {
    QStringList written;
    // 1-based numbers of the pages that could not be rendered or written.
    QList<int> failedPages;
    bool cancelled = false;
};

// A copy of the document in memory, for an export on another thread; null when it cannot be
// made.
EngineDocumentHandle CopyForExport(IPDF_Document& shown);

// The folder the images go into: a folder of the document's name in the chosen one, made
// when missing; empty when it cannot be made or is no folder to write to.
QString ExportFolder(const QString& chosenFolder, const QString& documentName);

// Exports every page; progress is told (pages done, page count) after each page, and stop is
// read before each page and after rendering it.
PageImagesExportResult ExportPageImages(IPDF_Document& document, const QString& folder, const QString& documentName,
                                        ImageFormat format, const std::atomic<bool>& stop,
                                        const std::function<void(int done, int total)>& progress = {});

// Runs ExportPageImages as a background job over a document it owns. Stop() (and the
// destructor) asks the job to end and waits for it.
class QObject;

class PageImageExporter {
public:
    // The name of the export's thread, as the system lists it.
    static constexpr char kThreadName[] = "page-images";

    PageImageExporter(EngineDocumentHandle document, QString folder, QString documentName, ImageFormat format);
    ~PageImageExporter();
    PageImageExporter(const PageImageExporter&) = delete;
    PageImageExporter& operator=(const PageImageExporter&) = delete;

    // Both calls run on the receiver's thread while the export and the receiver exist: the
    // progress until the export is stopped, finished once it has ended, stopped or not.
    void Start(QObject* receiver, std::function<void(int done, int total)> progress, std::function<void()> finished);
    void Stop();
    // After the finished call, or after Stop.
    const PageImagesExportResult& Result() const { return result_; }

private:
    EngineDocumentHandle document_;
    const QString folder_;
    const QString documentName_;
    const ImageFormat format_;
    PageImagesExportResult result_;
    bool started_ = false;
    // Last, so that it goes first: the export ends before what it reads goes.
    BackgroundJob job_{kThreadName};
};
