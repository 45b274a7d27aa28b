/*
 * Shows a modal dialog while a background job downloads the installer. Progress travels from the
 * downloader through the sink to the user-interface thread as queued calls, and the final outcome
 * is posted the same way round, closing the dialog. Run then waits for the job before it returns,
 * so the worker no longer uses the dialog's members by then.
 */
#include "frame/update/UpdateDownloadDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

// Hands the downloader's reports to the dialog on the user-interface thread.
class UpdateDownloadDialog::Sink : public DownloadProgressSink {
public:
    explicit Sink(UpdateDownloadDialog* dialog) : dialog_(dialog) {}
    void SetTotal(int64_t total) override { total_ = total; }
    void Progress(int64_t written, int64_t) override {
        QPointer<UpdateDownloadDialog> dialog = dialog_;
        // The total is copied at the time of the report; it is -1 until SetTotal has been called.
        const int64_t total = total_;
        // Widgets may only be touched on their own thread, so the call is queued to the dialog's
        // event loop instead of being made here.
        QMetaObject::invokeMethod(
            dialog_,
            [dialog, written, total] {
                if (dialog)
                    dialog->OnProgress(written, total);
            },
            Qt::QueuedConnection);
    }
    // Nothing to do: the end is reported with its full outcome through OnFinished.
    void Done(bool) override {}

private:
    UpdateDownloadDialog* dialog_;
    std::atomic<int64_t> total_{-1};
};

UpdateDownloadDialog::UpdateDownloadDialog(UpdateRecord record, QString folder, QWidget* parent)
    : QDialog(parent), record_(std::move(record)), folder_(std::move(folder)) {
    setWindowTitle(LoadLangString(strings::kUpdateDownloadTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LoadLangString(strings::kUpdateDownloading), this));
    auto* row = new QHBoxLayout;
    bar_ = new QProgressBar(this);
    // Matches the whole percentages that OnProgress sets.
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    percentLabel_ = new QLabel(QStringLiteral("0%"), this);
    row->addWidget(bar_, 1);
    row->addWidget(percentLabel_);
    layout->addLayout(row);
    auto* cancel = new QPushButton(LoadLangString(strings::kCancel), this);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(360);
    // The sink comes first because the downloader is given a plain pointer to it.
    sink_ = std::make_unique<Sink>(this);
    downloader_ = std::make_unique<FileDownloader>(sink_.get());
}

UpdateDownloadDialog::~UpdateDownloadDialog() {
    // Cancelling first keeps the wait below from lasting until the whole download is over.
    downloader_->Cancel();
    job_.Wait();
}

UpdateDownloadOutcome UpdateDownloadDialog::Run(QString& storedPath) {
    // This function runs on the job's thread and reads record_, folder_ and downloader_, which
    // must stay unchanged until the job has ended.
    job_.Start(this, [this](const BackgroundJob::Control& control) {
        QString path;
        const UpdateDownloadOutcome outcome = DownloadInstaller(record_, folder_, *downloader_, path);
        control.Post([this, outcome, path] { OnFinished(outcome, path); });
    });
    // Progress and the finish call are delivered by the event loop that exec runs. Cancel ends it
    // with Rejected, OnFinished with Accepted.
    if (exec() != QDialog::Accepted) {
        downloader_->Cancel();
        job_.Wait();
        // A download that completed while the user cancelled is kept as it was stored.
        if (outcome_ != UpdateDownloadOutcome::Stored)
            outcome_ = UpdateDownloadOutcome::Cancelled;
    } else {
        job_.Wait();
    }
    storedPath = storedPath_;
    return outcome_;
}

void UpdateDownloadDialog::OnProgress(qint64 written, qint64 total) {
    percent_ = DownloadPercent(written, total);
    bar_->setValue(percent_);
    percentLabel_->setText(QString::number(percent_) + u'%');
}

void UpdateDownloadDialog::OnFinished(UpdateDownloadOutcome outcome, const QString& path) {
    // Outcome and path are stored before accept, since Run reads them once exec has returned.
    outcome_ = outcome;
    storedPath_ = path;
    accept();
}
