#include "print-mail/DocumentMailer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

MailOutcome Refused(int code, const QString& message) { return {code, message}; }

}  // namespace

DocumentMailer::DocumentMailer(QObject* parent, HandOff handOff) : QObject(parent), handOff_(std::move(handOff)) {}

DocumentMailer::~DocumentMailer() = default;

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
    MailHandOffRequest request;
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc}) {
        for (const QString& address : *list) {
            if (!IsSafeAddress(address))
                return Refused(kMailAddressRefused, QStringLiteral("The address \"%1\" cannot be used.").arg(address));
        }
    }
    request.to = message.to;
    request.cc = message.cc;
    request.bcc = message.bcc;
    request.subject = message.subject;
    request.body = message.body;

    std::unique_ptr<QTemporaryDir> folder;
    for (const MailAttachment& attachment : message.attachments) {
        const QFileInfo source(attachment.path);
        if (!source.isFile())
            return Refused(kMailAttachmentUnusable, QStringLiteral("The file to attach cannot be found."));
        if (!folder)
            folder = std::make_unique<QTemporaryDir>();
        const QString name =
            SafeAttachmentName(attachment.displayName.isEmpty() ? source.fileName() : attachment.displayName);
        // Two attachments of the same name each get a folder of their own.
        QDir target(folder->path());
        for (int n = 1; QFileInfo::exists(target.filePath(name)); ++n) {
            QDir(folder->path()).mkdir(QString::number(n));
            target = QDir(folder->filePath(QString::number(n)));
        }
        const QString copy = target.filePath(name);
        if (!folder->isValid() || !QFile::copy(source.absoluteFilePath(), copy))
            return Refused(kMailAttachmentUnusable, QStringLiteral("The file to attach could not be copied."));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        request.attachments << copy;
    }

    switch (handOff_(request)) {
    case MailHandOff::Handed:
        if (folder)
            folders_.push_back(std::move(folder));
        return {kMailHanded, QStringLiteral("Handed to the mail program.")};
    case MailHandOff::NoMailProgram:
        return Refused(kMailFailed, QStringLiteral("No mail program was found. Install xdg-utils and set up a mail program."));
    case MailHandOff::StartFailed: break;
    }
    return Refused(kMailFailed, QStringLiteral("The mail program could not be started."));
}
