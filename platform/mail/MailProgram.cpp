#include "platform/mail/MailProgram.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr char kMailProgram[] = "xdg-email";
constexpr char kMimeProgram[] = "xdg-mime";
constexpr int kQueryTimeoutMs = 5000;

}  // namespace

QString FindMailProgram() { return QStandardPaths::findExecutable(QString::fromLatin1(kMailProgram)); }

QStringList MailProgramArguments(const MailHandOffRequest& request) {
    QStringList arguments{QStringLiteral("--utf8")};
    if (!request.subject.isEmpty())
        arguments << QStringLiteral("--subject") << request.subject;
    if (!request.body.isEmpty())
        arguments << QStringLiteral("--body") << request.body;
    for (const QString& address : request.cc)
        arguments << QStringLiteral("--cc") << address;
    for (const QString& address : request.bcc)
        arguments << QStringLiteral("--bcc") << address;
    for (const QString& file : request.attachments)
        arguments << QStringLiteral("--attach") << file;
    arguments << request.to;
    return arguments;
}

MailHandOff HandToMailProgram(const MailHandOffRequest& request) {
    const QString program = FindMailProgram();
    if (program.isEmpty())
        return MailHandOff::NoMailProgram;
    return QProcess::startDetached(program, MailProgramArguments(request)) ? MailHandOff::Handed
                                                                          : MailHandOff::StartFailed;
}

QString DefaultMailHandler() {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(kMimeProgram));
    if (program.isEmpty())
        return QString();
    QProcess query;
    query.start(program, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitCode() != 0)
        return QString();
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}
