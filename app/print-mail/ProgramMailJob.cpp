/*
 * Carries one mail from check to hand-off: Run checks the message, copies its attachments, lets
 * the runner start the mail program and turns the answer into an outcome. Every way out of Run
 * goes through Finish, so the end is reported once. The copies live in a temporary folder that Run
 * owns and that goes with it unless the mail was taken. CheckMessage, CopiesFolder and
 * RemoveCopies use no state of a job and can be called without one.
 */
#include "print-mail/ProgramMailJob.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

constexpr float kCheckedShare = 0.25f;
constexpr float kCopiedShare = 0.35f;

// Only pairs a code with its text, so the successful end uses it as well, with kMailHanded.
MailOutcome Refused(int code, unsigned text) { return {code, LoadLangString(text)}; }

// The folder of the copies in the user's cache; empty when there is no cache.
QString CopiesPath() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("mail"));
}

// Removes the folders of mails handed over longer ago than a mail program needs them.
void RemoveOldCopies(const QString& folder) {
    const QDateTime limit = QDateTime::currentDateTime().addSecs(
        -std::chrono::duration_cast<std::chrono::seconds>(ProgramMailJob::kCopyLifetime).count());
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A link is skipped so that nothing outside the cache is deleted through it. The lifetime
        // is 168 hours: a folder last changed 169 hours ago goes, one changed 167 hours ago stays.
        if (!entry.isSymLink() && entry.lastModified() < limit)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

// Copies every attachment into a new private folder and names the copies in the request.
MailOutcome CopyAttachments(const MailMessage& message, std::unique_ptr<QTemporaryDir>& folder,
                            MailHandOffRequest& request) {
    for (const MailAttachment& attachment : message.attachments) {
        const QFileInfo source(attachment.path);
        if (!source.isFile())
            return Refused(kMailAttachmentUnusable, strings::kMailAttachmentMissing);
        // The folder is made at the first attachment, so a mail without attachments creates none
        // and clears no old copies.
        if (!folder) {
            const QString copies = ProgramMailJob::CopiesFolder();
            if (copies.isEmpty())
                return Refused(kMailAttachmentUnusable, strings::kMailAttachmentNotCopied);
            RemoveOldCopies(copies);
            folder = std::make_unique<QTemporaryDir>(QDir(copies).filePath(QStringLiteral("XXXXXX")));
            if (!folder->isValid())
                return Refused(kMailAttachmentUnusable, strings::kMailAttachmentNotCopied);
        }
        const QString name =
            SafeAttachmentName(attachment.displayName.isEmpty() ? source.fileName() : attachment.displayName);
        // Two attachments of the same name each get a folder of their own.
        QDir target(folder->path());
        // For three attachments named report.pdf, the first lands in the folder itself, the second
        // in its subfolder 1 and the third in 2. For the third, mkdir of 1 fails because it
        // exists, which does no harm: the loop finds the name taken there and goes on.
        for (int n = 1; QFileInfo::exists(target.filePath(name)); ++n) {
            QDir(folder->path()).mkdir(QString::number(n));
            target = QDir(folder->filePath(QString::number(n)));
        }
        const QString copy = target.filePath(name);
        if (!QFile::copy(source.absoluteFilePath(), copy))
            return Refused(kMailAttachmentUnusable, strings::kMailAttachmentNotCopied);
        // QFile::copy brings the source's permissions along; these replace them, so other users
        // are kept out and a copy of a read-only file can still be written by its owner.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        request.attachments << copy;
    }
    return {};
}

}  // namespace

MailProgramAnswer RunMailProgram(const MailHandOffRequest& request) {
    const QString program = FindMailProgram();
    if (program.isEmpty())
        return MailProgramAnswer::NoMailProgram;
    QProcess process;
    process.setProgram(program);
    process.setArguments(MailProgramArguments(request));
    // The child finds the end of its input at once instead of waiting for this process to write.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return MailProgramAnswer::StartFailed;
    // No time limit: some mail programs keep it until their compose window closes.
    process.waitForFinished(-1);
    // A crash leaves no meaningful exit code, so it is sorted out before the code is looked at.
    if (process.exitStatus() != QProcess::NormalExit)
        return MailProgramAnswer::StartFailed;
    return process.exitCode() == 0 ? MailProgramAnswer::Took : MailProgramAnswer::Refused;
}

QString ProgramMailJob::CopiesFolder() {
    const QString folder = CopiesPath();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

void ProgramMailJob::RemoveCopies() {
    const QString folder = CopiesPath();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

MailOutcome ProgramMailJob::CheckMessage(const MailMessage& message) {
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc}) {
        for (const QString& address : *list) {
            if (!IsSafeAddress(address))
                return {kMailAddressRefused, LoadLangString(strings::kMailAddressRefused).arg(address)};
        }
    }
    for (const MailAttachment& attachment : message.attachments) {
        if (!QFileInfo(attachment.path).isFile())
            return Refused(kMailAttachmentUnusable, strings::kMailAttachmentMissing);
    }
    if (FindMailProgram().isEmpty())
        return Refused(kMailFailed, strings::kMailNoProgram);
    // The default outcome carries kMailHanded, which Run takes as leave to go on.
    return {};
}

MailOutcome ProgramMailJob::Finish(const MailOutcome& outcome) {
    NotifyProgress(outcome.code == kMailHanded ? 1.0f : 0.0f);
    NotifyFinished(outcome);
    return outcome;
}

MailOutcome ProgramMailJob::Run() {
    const MailMessage& message = Message();
    const MailOutcome checked = CheckMessage(message);
    if (checked.code != kMailHanded)
        return Finish(checked);
    NotifyProgress(kCheckedShare);
    if (IsCancelled())
        return Finish(Refused(kMailCancelled, strings::kMailCancelled));
    MailHandOffRequest request{message.subject, message.body, message.to, message.cc, message.bcc, {}};
    // A folder made here goes again unless the mail program took the message.
    std::unique_ptr<QTemporaryDir> folder;
    const MailOutcome copied = CopyAttachments(message, folder, request);
    if (copied.code != kMailHanded)
        return Finish(copied);
    NotifyProgress(kCopiedShare);
    // The last point at which a cancel counts: once the runner is called, its answer alone decides
    // the outcome.
    if (IsCancelled())
        return Finish(Refused(kMailCancelled, strings::kMailCancelled));
    NotifyEvent(QString::fromLatin1(kBeforeShowUi));
    const MailProgramAnswer answer = runner_(request);
    NotifyEvent(QString::fromLatin1(kAfterShowUi));
    switch (answer) {
    case MailProgramAnswer::Took:
        // The folder is null for a mail without attachments. On the other paths its destructor
        // deletes the copies, after Finish has reported.
        if (folder)
            folder->setAutoRemove(false);
        return Finish(Refused(kMailHanded, strings::kMailHanded));
    // CheckMessage found a program earlier, but RunMailProgram looks again and may find it gone by
    // then.
    case MailProgramAnswer::NoMailProgram: return Finish(Refused(kMailFailed, strings::kMailNoProgram));
    case MailProgramAnswer::Refused: return Finish(Refused(kMailFailed, strings::kMailNotTaken));
    case MailProgramAnswer::StartFailed: break;
    }
    return Finish(Refused(kMailFailed, strings::kMailStartFailed));
}
