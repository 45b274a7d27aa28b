// A message to hand to the mail program, and the rules its parts follow: address lists
// split at semicolons and line breaks, addresses that could steer the mail program refused,
// attachment names reduced to a safe base name.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct MailAttachment {
    QString path;
    // The name the recipient sees; taken from the path when empty.
    QString displayName;
};

struct MailMessage {
    QString subject;
    QString body;
    QStringList to;
    QStringList cc;
    QStringList bcc;
    std::vector<MailAttachment> attachments;
};

// Splits at ";", CR LF and LF; each part loses its leading and trailing spaces; empty parts
// and exact repeats are dropped.
QStringList SplitAddressList(const QString& text);
// An address the mail program reads as an address and nothing else: it does not start
// with "-", holds no "mailto:", no "?" and no control character.
bool IsSafeAddress(const QString& address);
// The file name an attachment copy gets: the last part of the name, without control
// characters, path separators or leading dots and dashes; "attachment" when nothing is
// left.
QString SafeAttachmentName(const QString& displayName);
