#include "frame/update/CheckForUpdates.h"

#include "base/resources/StringTable.h"
#include "base/jobs/HeldJob.h"
#include "base/values/AppVersion.h"
#include "dialogs/PromptDialog.h"
#include "base/lang/LanguageLayer.h"
#include "frame/update/UpdateDownloadDialog.h"
#include "cloud/HttpRequest.h"
#include "ui/kit/ToastTip.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

namespace {

void Tell(QWidget* parent, const QString& text) { PromptDialog::ShowNotice(QString(), text, parent); }

// The tip "Checking for updates..." stays over the window until the answer arrives; this is
// only its longest life, should the answer never come.
constexpr int kCheckingTipMs = 120000;
// The name of the check's thread, as the system lists it.
constexpr char kCheckThreadName[] = "update-check";

// The prompt of an offer: "New version %s is released!", then the "What's New" lines.
bool OfferUpdate(QWidget* parent, const UpdateRecord& record) {
    QString text = LoadLangString(strings::kUpdateOffered).arg(record.version);
    const QString description = record.Description();
    if (!description.isEmpty()) {
        text += QStringLiteral("\r\n") + LoadLangString(strings::kUpdateWhatsNew);
        for (const QString& line : description.split(u'|'))
            text += QStringLiteral("\r\n\u2022 ") + line;
    }
    PromptDialog prompt(QString(), text, parent);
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
    UpdateDownloadDialog dialog(record, UpdaterFolder(), parent);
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

}  // namespace

void CheckForUpdates(QWidget* parent) { CheckForUpdates(parent, ProgramUpdateSource()); }

namespace {

// The check is held by the window it reports to: a closed window aborts the check under way,
// never receives the answer and never waits on the service.
void StartCheck(QWidget* parent, const UpdateSource& source, bool quiet) {
    QWidget* window = parent ? parent->window() : nullptr;
    // A check the user asked for shows that it is running.
    QPointer<ToastTip> checking;
    if (!quiet && window) {
        checking = new ToastTip(LoadLangString(strings::kUpdateChecking), window);
        checking->ShowAtBottomFor(kCheckingTipMs);
    }
    const QString version = GetAppVersionString(true);
    const int language = Languages().CurrentLanguageId();
    QObject* holder = window ? static_cast<QObject*>(window) : QCoreApplication::instance();
    HeldJob::Start(holder, kCheckThreadName,
                   [source, version, language, window = QPointer<QWidget>(window), checking,
                    quiet](const BackgroundJob::Control& control) {
                       const cloud::ThreadAbortScope abortWhenAbandoned([&control] { return control.IsCancelled(); });
                       UpdateRecord record;
                       QString reason;
                       const UpdateCheckOutcome outcome = CheckForUpdate(source, version, language, record, reason);
                       control.Post([window, checking, outcome, record, quiet] {
                           delete checking.data();
                           OnChecked(window, outcome, record, quiet);
                       });
                   });
}

}  // namespace

void CheckForUpdates(QWidget* parent, const UpdateSource& source) { StartCheck(parent, source, false); }

void CheckForUpdatesQuietly(QWidget* parent) { StartCheck(parent, ProgramUpdateSource(), true); }
