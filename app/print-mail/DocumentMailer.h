// DocumentMailer: hands a document to the user's mail program as the attachment of a new
// message. The attachment goes as a copy, under a safe name, in a private folder of its own in
// the user's cache. The mail program may read it long after the hand-off (when the message is
// finally sent, after the program has quit), so copies are kept for a week and removed by a
// later mail. Whether the message is then sent is the mail program's affair: success means
// "handed to the mail program".
#pragma once

#include <QObject>

#include <chrono>
#include <functional>

#include "platform/mail/MailProgram.h"
#include "print-mail/MailMessage.h"

// MailOutcome::code.
enum MailResultCode : int {
    kMailHanded = 0,
    kMailFailed = 2,             // no mail program, or it could not be started
    kMailAttachmentUnusable = 7,  // the file is missing or its copy failed
    kMailAddressRefused = 9,      // an address the mail program could misread
};

struct MailOutcome {
    int code = kMailHanded;
    QString message;  // for the user
};

class DocumentMailer : public QObject {
    Q_OBJECT
public:
    using HandOff = std::function<MailHandOff(const MailHandOffRequest&)>;

    // How long a copy handed to the mail program is kept.
    static constexpr std::chrono::hours kCopyLifetime{24 * 7};

    explicit DocumentMailer(QObject* parent = nullptr, HandOff handOff = HandToMailProgram);
    ~DocumentMailer() override;

    // Address texts are lists split by SplitAddressList; an empty attachment path sends no
    // attachment.
    MailOutcome Send(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                    const QString& body, const QString& attachmentPath, const QString& attachmentName);
    MailOutcome Send(const MailMessage& message);

    // The window's mailer, made on first use.
    static DocumentMailer* Of(QObject* window);
    // Where the copies are kept, one folder per mail; empty when there is no such folder.
    static QString CopiesFolder();

private:
    HandOff handOff_;
};
