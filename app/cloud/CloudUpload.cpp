#include "cloud/CloudUpload.h"

#include <QEventLoop>

#include <memory>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "cloud/CloudFileList.h"
#include "cloud/CloudTransferJob.h"
#include "ui/kit/CVktEdt_ProgressWnd.h"

namespace {

constexpr char16_t kProgressTitle[] = u"Progress";

}  // namespace

CloudUploadOutcome UploadFileWithProgress(QWidget* owner, ICloudFileService& service, const QString& path,
                                          const QString& name) {
    CVktEdt_ProgressWnd window(owner, LoadLangString(strings::kUploading));
    window.SetRange(0, 100, 1);
    window.SetPos(0);
    window.GoModal(QString::fromUtf16(kProgressTitle), false);
    auto progress = std::make_shared<TransferProgress>(&window, [&window](int percent) { window.SetPos(percent); });
    QObject::connect(&window, &CVktEdt_ProgressWnd::Cancelled, &window, [progress] { progress->Cancel(); });

    CloudUploadOutcome outcome;
    QEventLoop loop;
    CloudTransferJob job;
    ICloudFileService* files = &service;
    job.Run<CloudUploadOutcome>(
        &loop,
        [files, progress, path, name] {
            CloudFileList list(files);
            QString key;
            CloudUploadOutcome result;
            result.ok = list.UploadFile(path, name, key, progress.get());
            result.cancelled = !result.ok && progress->IsCancelled() != 0;
            result.kind = list.ErrorKind();
            result.message = list.ErrorText();
            return result;
        },
        [&outcome, &loop](CloudUploadOutcome result) {
            outcome = std::move(result);
            loop.quit();
        });
    loop.exec();
    window.hide();
    return outcome;
}

QString CloudUploadFailureText(const QString& name, const CloudUploadOutcome& outcome) {
    return LoadLangString(strings::kSaveToCloudFailed).arg(name, cloud::DefaultCloudErrorMessage(outcome.kind, outcome.message));
}
