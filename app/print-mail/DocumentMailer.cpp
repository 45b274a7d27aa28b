#include "print-mail/DocumentMailer.h"

#include <QMetaObject>
#include <QWidget>

#include <mutex>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "ui/kit/ToastTip.h"

namespace {

constexpr int kToastMs = 3000;

}  // namespace

// Carries a job's outcome from its worker to the mailer's thread, as long as the mailer
// lives; the mailer cuts it when it goes.
class MailOutcomeRelay : public MailJobListener {
public:
    explicit MailOutcomeRelay(DocumentMailer* mailer) : mailer_(mailer) {}

    void Cut() {
        std::lock_guard<std::mutex> lock(mutex_);
        mailer_ = nullptr;
    }

    void OnFinished(const MailOutcome& outcome) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued with the mailer as context: dropped if the mailer goes before it runs.
        if (mailer_)
            QMetaObject::invokeMethod(
                mailer_, [mailer = mailer_, outcome] { mailer->Told(outcome); }, Qt::QueuedConnection);
    }

private:
    std::mutex mutex_;
    DocumentMailer* mailer_;
};

DocumentMailer::DocumentMailer(QObject* parent, MailProgramRunner runner, Tell tell)
    : QObject(parent), runner_(std::move(runner)), tell_(std::move(tell)),
      relay_(std::make_shared<MailOutcomeRelay>(this)) {}

DocumentMailer::~DocumentMailer() { relay_->Cut(); }

DocumentMailer* DocumentMailer::Of(QObject* window) {
    if (auto* mailer = window->findChild<DocumentMailer*>(QString(), Qt::FindDirectChildrenOnly))
        return mailer;
    return new DocumentMailer(window);
}

MailOutcome DocumentMailer::Send(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                                 const QString& body, const QString& attachmentPath, const QString& attachmentName) {
    MailMessage message;
    message.to = SplitAddressList(to);
    message.cc = SplitAddressList(cc);
    message.bcc = SplitAddressList(bcc);
    message.subject = subject;
    message.body = body;
    if (!attachmentPath.isEmpty())
        message.attachments.push_back({attachmentPath, attachmentName});
    return Send(message);
}

MailOutcome DocumentMailer::Send(const MailMessage& message) {
    const MailOutcome checked = ProgramMailJob::CheckMessage(message);
    if (checked.code != kMailHanded)
        return checked;
    std::erase_if(jobs_, [](const auto& held) { return !held->IsRunning(); });
    auto job = std::make_shared<ProgramMailJob>(runner_);
    job->SetMessage(message);
    job->AddListener(relay_);
    job->SendAsync();
    jobs_.push_back(std::move(job));
    return {kMailHanded, LoadLangString(strings::kMailSending)};
}

void DocumentMailer::Told(const MailOutcome& outcome) {
    if (tell_) {
        tell_(outcome);
        return;
    }
    auto* window = qobject_cast<QWidget*>(parent());
    if (outcome.code == kMailHanded) {
        if (window)
            (new ToastTip(outcome.message, window))->ShowAtBottomFor(kToastMs);
        return;
    }
    PromptDialog prompt(QString(), outcome.message, window);
    prompt.DoModal();
}
