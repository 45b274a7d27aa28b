/*
 * Locates xdg-email and builds its argument list, one element per option or value, so spaces and
 * quotes in the text need no escaping.
 */
#include "platform/mail/MailProgram.h"

#include <QStandardPaths>

namespace {

constexpr char kMailProgram[] = "xdg-email";

}  // namespace

QString FindMailProgram() { return QStandardPaths::findExecutable(QString::fromLatin1(kMailProgram)); }

QStringList MailProgramArguments(const MailHandOffRequest& request) {
    QStringList arguments{QStringLiteral("--utf8")};
    if (!request.subject.isEmpty())
        arguments << QStringLiteral("--subject") << request.subject;
    if (!request.body.isEmpty())
        arguments << QStringLiteral("--body") << request.body;
    // The option is repeated for each address: two copies give --cc, first, --cc, second.
    for (const QString& address : request.cc)
        arguments << QStringLiteral("--cc") << address;
    for (const QString& address : request.bcc)
        arguments << QStringLiteral("--bcc") << address;
    for (const QString& file : request.attachments)
        arguments << QStringLiteral("--attach") << file;
    arguments << request.to;
    return arguments;
}
