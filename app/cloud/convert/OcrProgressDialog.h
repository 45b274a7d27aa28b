// OcrProgressDialog: the modal dialog that converts one file through the cloud service
// and shows how far it has come: upload, conversion on the service, download of the result
// beside the source. Its background job starts when the dialog is first shown; Cancel, Esc
// and the close box stop the transfer at once and wait for the worker before the dialog
// closes. Open Folder shows the result in the file manager.
#pragma once

#include <QString>

#include "base/jobs/BackgroundJob.h"
#include "cloud/convert/CancelSignal.h"
#include "cloud/convert/CloudConversionJob.h"
#include "ui/kit/SkinnedDialog.h"

class DialogLabel;
class ProgressBar;
class PushButton;
class IConvertService;

class OcrProgressDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kOpenFolderId = 1415;
    // The name of the conversion's thread, as the system lists it.
    static constexpr char kThreadName[] = "cloud-convert";

    // service may be null: the conversion then fails at once.
    OcrProgressDialog(IConvertService* service, int kind, const QString& sourcePath, const QString& password,
                      QWidget* parent = nullptr);
    ~OcrProgressDialog() override;

    void SetPollInterval(std::chrono::milliseconds interval) { request_.pollInterval = interval; }

    const QString& OutputPath() const { return outputPath_; }
    bool IsFinished() const { return finished_; }
    convert::ConversionStage Stage() const { return stage_; }
    PushButton* CancelButton() const { return cancel_; }
    PushButton* OpenFolderButton() const { return openFolder_; }
    ProgressBar* Bar() const { return bar_; }
    QString StatusText() const;
    QString PercentText() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class WorkerEvents;

    void StopWorker();
    void OnStage(convert::ConversionStage stage);
    void OnProgress(int position);
    void OnFinished(const convert::ConversionOutcome& outcome);
    void OnOpenFolder();

    IConvertService* service_;
    convert::ConversionRequest request_;
    convert::CancelSignal cancelSignal_;
    bool started_ = false;
    QString outputPath_;
    convert::ConversionStage stage_ = convert::ConversionStage::kPreparing;
    bool finished_ = false;

    PushButton* cancel_;
    PushButton* openFolder_;
    ProgressBar* bar_;
    DialogLabel* status_;
    DialogLabel* percent_;
    // Last, so that it goes first: the conversion ends before what it reads goes.
    BackgroundJob job_{kThreadName};
};
