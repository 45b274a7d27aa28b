// What the hand-off of a new message to the user's mail program needs: where xdg-email is,
// and the argument vector it is started with (never through a shell).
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

// The full path of xdg-email found on PATH; empty when there is none.
QString FindMailProgram();
// The arguments given to xdg-email: "--utf8", the subject, body, copies and attachments as
// option values, then the addresses. The caller refuses addresses that xdg-email would read
// as options or mailto: links.
QStringList MailProgramArguments(const MailHandOffRequest& request);
