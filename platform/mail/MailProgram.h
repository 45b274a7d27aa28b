// The hand-off of a new message to the user's mail program through xdg-email. The program
// is started with an argument vector (never through a shell) and left running: whether the
// message is then sent cannot be known, only that it was handed over.
#pragma once

#include <QString>
#include <QStringList>

struct MailHandOffRequest {
    QString subject;
    QString body;
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QStringList attachments;  // paths of files to attach
};

enum class MailHandOff { Handed, NoMailProgram, StartFailed };

// The full path of xdg-email found on PATH; empty when there is none.
QString FindMailProgram();
// The arguments given to xdg-email: "--utf8", the subject, body, copies and attachments as
// option values, then the addresses. The caller refuses addresses that xdg-email would read
// as options or mailto: links.
QStringList MailProgramArguments(const MailHandOffRequest& request);
MailHandOff HandToMailProgram(const MailHandOffRequest& request);
// The desktop's handler of mailto: links, as xdg-mime names it (for diagnostics); empty
// when none is known.
QString DefaultMailHandler();
