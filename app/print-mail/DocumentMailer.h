// DocumentMailer: hands a document to the user's mail program as the attachment of a new
// message. The attachment goes as a copy, under a safe name, in a private temporary folder
// that lives as long as the mailer (the mail program reads it after the hand-off). Whether
// the message is then sent is the mail program's affair: success means "handed to the mail
// program".
#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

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

    explicit DocumentMailer(QObject* parent = nullptr, HandOff handOff = HandToMailProgram);
    ~DocumentMailer() override;

    // Address texts are lists split by SplitAddressList; an empty attachment path sends no
    // attachment.
    MailOutcome Send(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                    const QString& body, const QString& attachmentPath, const QString& attachmentName);
    MailOutcome Send(const MailMessage& message);

    // The window's mailer, made on first use; its copies go with the window.
    static DocumentMailer* Of(QObject* window);

private:
    HandOff handOff_;
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};
