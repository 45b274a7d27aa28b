#include "frame/update/CheckForUpdates.h"

#include "base/resources/StringTable.h"
#include "base/values/AppVersion.h"
#include "dialogs/CVktEdt_PromptDlg.h"
#include "base/lang/LanguageLayer.h"
#include "frame/update/UpdateDownloadDlg.h"
#include "cloud/HttpRequest.h"
#include "ui/kit/CVktEdt_ToastTip.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <thread>

namespace {

void Tell(QWidget* parent, const QString& text) { CVktEdt_PromptDlg::ShowNotice(QString(), text, parent); }

// The tip "Checking for updates..." stays over the window until the answer arrives; this is
// only its longest life, should the answer never come.
constexpr int kCheckingTipMs = 120000;

// The prompt of an offer: "New version %s is released!", then the "What's New" lines.
bool OfferUpdate(QWidget* parent, const UpdateRecord& record) {
    QString text = LoadLangString(strings::kUpdateOffered).arg(record.version);
    const QString description = record.Description();
    if (!description.isEmpty()) {
        text += QStringLiteral("\r\n") + LoadLangString(strings::kUpdateWhatsNew);
        for (const QString& line : description.split(u'|'))
            text += QStringLiteral("\r\n\u2022 ") + line;
    }
    CVktEdt_PromptDlg prompt(QString(), text, parent);
    prompt.OkButton()->setText(LoadLangString(strings::kUpdateAccept));
    prompt.CancelButton()->setText(LoadLangString(strings::kUpdateSkip));
    return prompt.DoModal() == 1;
}

void OnChecked(QWidget* parent, UpdateCheckOutcome outcome, const UpdateRecord& record, bool quiet) {
    if (quiet && outcome != UpdateCheckOutcome::Available)
        return;
    if (outcome == UpdateCheckOutcome::Failed) {
        Tell(parent, LoadLangString(strings::kUpdateCheckFailed));
        return;
    }
    if (outcome == UpdateCheckOutcome::NoUpdate) {
        Tell(parent, LoadLangString(strings::kUpdateNone));
        return;
    }
    if (!OfferUpdate(parent, record))
        return;
    UpdateDownloadDlg dialog(record, UpdaterFolder(), parent);
    QString stored;
    switch (dialog.Run(stored)) {
    case UpdateDownloadOutcome::Stored:
        Tell(parent, LoadLangString(strings::kUpdateDownloaded).arg(stored));
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(stored).absolutePath()));
        break;
    case UpdateDownloadOutcome::DigestMismatch: Tell(parent, LoadLangString(strings::kUpdateDigestMismatch)); break;
    case UpdateDownloadOutcome::Failed: Tell(parent, LoadLangString(strings::kUpdateDownloadFailed)); break;
    case UpdateDownloadOutcome::Cancelled: break;
    }
}

// Runs the check on its own thread; destroyed, it aborts the check under way and joins the
// thread, which then ends at once. It lives as a child of the window it reports to, so a
// closed window never receives the answer and never waits on the service.
class UpdateCheckJob : public QObject {
public:
    UpdateCheckJob(QWidget* window, bool quiet) : QObject(window), window_(window), quiet_(quiet) {
        // A check the user asked for shows that it is running.
        if (!quiet && window) {
            checking_ = new CVktEdt_ToastTip(LoadLangString(strings::kUpdateChecking), window);
            checking_->ShowAtBottomFor(kCheckingTipMs);
        }
    }
    ~UpdateCheckJob() override {
        delete checking_.data();
        abandoned_ = true;
        if (worker_.joinable())
            worker_.join();
    }

    void Start(const UpdateSource& source) {
        const QString version = GetAppVersionString(true);
        const int language = Languages().CurrentLanguageId();
        QPointer<UpdateCheckJob> self(this);
        worker_ = std::thread([this, self, source, version, language] {
            const cloud::ThreadAbortScope abortWhenAbandoned([this] { return abandoned_.load(); });
            UpdateRecord record;
            QString reason;
            const UpdateCheckOutcome outcome = CheckForUpdate(source, version, language, record, reason);
            QMetaObject::invokeMethod(
                this, [self, outcome, record] {
                    if (!self)
                        return;
                    self->worker_.join();
                    delete self->checking_.data();
                    OnChecked(self->window_, outcome, record, self->quiet_);
                    self->deleteLater();
                },
                Qt::QueuedConnection);
        });
    }

private:
    QPointer<QWidget> window_;
    QPointer<CVktEdt_ToastTip> checking_;
    const bool quiet_;
    std::atomic<bool> abandoned_{false};
    std::thread worker_;
};

}  // namespace

void CheckForUpdates(QWidget* parent) {
    CheckForUpdates(parent, ProgramUpdateSource());
}

namespace {

void StartCheck(QWidget* parent, const UpdateSource& source, bool quiet) {
    QWidget* window = parent ? parent->window() : nullptr;
    auto* job = new UpdateCheckJob(window, quiet);
    if (!window)
        job->setParent(QCoreApplication::instance());
    job->Start(source);
}

}  // namespace

void CheckForUpdates(QWidget* parent, const UpdateSource& source) { StartCheck(parent, source, false); }

void CheckForUpdatesQuietly(QWidget* parent) { StartCheck(parent, ProgramUpdateSource(), true); }
