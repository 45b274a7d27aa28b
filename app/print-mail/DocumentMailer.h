// DocumentMailer: hands a document to the user's mail program as the attachment of a new
// message. What keeps a message from going (a hostile address, a missing file, no mail
// program) is answered at once; the hand-off itself runs as a mail job on a worker, and once
// the mail program has taken the message, or refused it, the mailer says so. A mailer that goes
// waits for the hand-offs under way.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "print-mail/MailMessage.h"
#include "print-mail/ProgramMailJob.h"

class DocumentMailer : public QObject {
    Q_OBJECT
public:
    // Tells the user the outcome; unset, a tip over the window tells a success and a prompt a
    // failure.
    using Tell = std::function<void(const MailOutcome&)>;

    static constexpr std::chrono::hours kCopyLifetime = ProgramMailJob::kCopyLifetime;

    explicit DocumentMailer(QObject* parent = nullptr, MailProgramRunner runner = RunMailProgram, Tell tell = {});

    // Address texts are lists split by SplitAddressList; an empty attachment path sends no
    // attachment. kMailHanded means the message is on its way to the mail program.
    MailOutcome Send(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                     const QString& body, const QString& attachmentPath, const QString& attachmentName);
    MailOutcome Send(const MailMessage& message);

    // The window's mailer, made on first use.
    static DocumentMailer* Of(QObject* window);
    // Where the copies are kept, one folder per mail; empty when there is no such folder.
    static QString CopiesFolder() { return ProgramMailJob::CopiesFolder(); }

private:
    void Told(const MailOutcome& outcome);

    MailProgramRunner runner_;
    Tell tell_;
    // The runs under way; the mailer goes only once each has handed its message over.
    std::vector<std::shared_ptr<ProgramMailJob>> jobs_;
};
