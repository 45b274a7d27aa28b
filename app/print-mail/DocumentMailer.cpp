#include "print-mail/DocumentMailer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

MailOutcome Refused(int code, const QString& message) { return {code, message}; }

// Removes the folders of mails handed over longer ago than a mail program needs them.
void RemoveOldCopies(const QString& folder) {
    const QDateTime limit = QDateTime::currentDateTime().addSecs(
        -std::chrono::duration_cast<std::chrono::seconds>(DocumentMailer::kCopyLifetime).count());
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!entry.isSymLink() && entry.lastModified() < limit)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace

QString DocumentMailer::CopiesFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return {};
    const QString folder = QDir(cache).filePath(QStringLiteral("mail"));
    if (!QDir().mkpath(folder))
        return {};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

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
                return Refused(kMailAddressRefused, LoadLangString(strings::kMailAddressRefused).arg(address));
        }
    }
    request.to = message.to;
    request.cc = message.cc;
    request.bcc = message.bcc;
    request.subject = message.subject;
    request.body = message.body;

    // A folder made here goes again unless the mail program took the message.
    std::unique_ptr<QTemporaryDir> folder;
    for (const MailAttachment& attachment : message.attachments) {
        const QFileInfo source(attachment.path);
        if (!source.isFile())
            return Refused(kMailAttachmentUnusable, LoadLangString(strings::kMailAttachmentMissing));
        if (!folder) {
            const QString copies = CopiesFolder();
            if (copies.isEmpty())
                return Refused(kMailAttachmentUnusable, LoadLangString(strings::kMailAttachmentNotCopied));
            RemoveOldCopies(copies);
            folder = std::make_unique<QTemporaryDir>(QDir(copies).filePath(QStringLiteral("XXXXXX")));
            if (!folder->isValid())
                return Refused(kMailAttachmentUnusable, LoadLangString(strings::kMailAttachmentNotCopied));
        }
        const QString name =
            SafeAttachmentName(attachment.displayName.isEmpty() ? source.fileName() : attachment.displayName);
        // Two attachments of the same name each get a folder of their own.
        QDir target(folder->path());
        for (int n = 1; QFileInfo::exists(target.filePath(name)); ++n) {
            QDir(folder->path()).mkdir(QString::number(n));
            target = QDir(folder->filePath(QString::number(n)));
        }
        const QString copy = target.filePath(name);
        if (!QFile::copy(source.absoluteFilePath(), copy))
            return Refused(kMailAttachmentUnusable, LoadLangString(strings::kMailAttachmentNotCopied));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        request.attachments << copy;
    }

    switch (handOff_(request)) {
    case MailHandOff::Handed:
        if (folder)
            folder->setAutoRemove(false);
        return {kMailHanded, LoadLangString(strings::kMailHanded)};
    case MailHandOff::NoMailProgram:
        return Refused(kMailFailed, LoadLangString(strings::kMailNoProgram));
    case MailHandOff::StartFailed: break;
    }
    return Refused(kMailFailed, LoadLangString(strings::kMailStartFailed));
}
