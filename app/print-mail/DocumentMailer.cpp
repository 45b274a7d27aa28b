/*
 * Checks a mail message, starts a ProgramMailJob for it and later tells the user how the hand-off
 * went. Send answers at once, either with the reason the message was refused or with a notice that
 * it is being sent; the job's real outcome arrives afterwards in Told. The running jobs are held
 * in jobs_.
 */
#include "print-mail/DocumentMailer.h"

#include <QWidget>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "ui/kit/ToastTip.h"

namespace {

constexpr int kToastMs = 3000;

}  // namespace

DocumentMailer::DocumentMailer(QObject* parent, MailProgramRunner runner, Tell tell)
    : QObject(parent), runner_(std::move(runner)), tell_(std::move(tell)) {}

DocumentMailer* DocumentMailer::Of(QObject* window) {
    // Only direct children are searched, so a mailer belonging to a nested object is not taken for
    // this window's own.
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
    // A refusal goes back to the caller alone; Told is not called for it.
    if (checked.code != kMailHanded)
        return checked;
    // Finished runs are dropped here, at the next send, and not when their outcome arrives.
    std::erase_if(jobs_, [](const auto& held) { return !held->IsRunning(); });
    auto job = std::make_shared<ProgramMailJob>(runner_);
    job->SetMessage(message);
    job->SendAsync(this, [this](const MailOutcome& outcome) { Told(outcome); });
    jobs_.push_back(std::move(job));
    return {kMailHanded, LoadLangString(strings::kMailSending)};
}

void DocumentMailer::Told(const MailOutcome& outcome) {
    if (tell_) {
        tell_(outcome);
        return;
    }
    // Null when the parent is not a widget: a success then passes silently, while a failure still
    // opens its prompt.
    auto* window = qobject_cast<QWidget*>(parent());
    if (outcome.code == kMailHanded) {
        if (window)
            (new ToastTip(outcome.message, window))->ShowAtBottomFor(kToastMs);
        return;
    }
    PromptDialog prompt(QString(), outcome.message, window);
    prompt.DoModal();
}
