// The installer download dialog: "Downloading...", a bar with its percentage and Cancel.
// The download runs on its own thread; the dialog ends when it is over or cancelled.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "base/jobs/BackgroundJob.h"
#include "frame/update/UpdateCheck.h"

class QLabel;
class QProgressBar;

class UpdateDownloadDialog : public QDialog {
    Q_OBJECT
public:
    // The name of the download's thread, as the system lists it.
    static constexpr char kThreadName[] = "update-download";
    UpdateDownloadDialog(UpdateRecord record, QString folder, QWidget* parent);
    ~UpdateDownloadDialog() override;

    // Runs the dialog; the outcome and, when stored, the installer's path.
    UpdateDownloadOutcome Run(QString& storedPath);

    int ShownPercent() const { return percent_; }

private:
    class Sink;
    void OnProgress(qint64 written, qint64 total);
    void OnFinished(UpdateDownloadOutcome outcome, const QString& path);

    UpdateRecord record_;
    QString folder_;
    std::unique_ptr<Sink> sink_;
    std::unique_ptr<FileDownloader> downloader_;
    QLabel* percentLabel_ = nullptr;
    QProgressBar* bar_ = nullptr;
    UpdateDownloadOutcome outcome_ = UpdateDownloadOutcome::Cancelled;
    QString storedPath_;
    int percent_ = 0;
    // Last, so that it goes first: the download ends before what it writes to goes.
    BackgroundJob job_{kThreadName};
};
