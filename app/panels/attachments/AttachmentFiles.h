// What the attachments view does with files, apart from any window: the size text of a row,
// the extension of a name, whether an attachment may be opened and how, a private folder for
// opened attachments, writing a file so that a failure leaves the old one as it was, and the
// PDF date of a file's times.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>

// The text after the last dot of the name, when that dot is not its first character.
QString AttachmentExtension(const QString& name);

// The name reduced to a base name that is safe inside a folder ("attachment" when nothing
// usable is left).
QString AttachmentSafeName(const QString& name);

enum class AttachmentOpenKind {
    Pdf,      // opened by this program
    Data,     // handed to the desktop's viewer for its type
    Refused,  // a program, script or launcher: never opened
};

// Judged by the name and by the content: anything either of them shows to be executable is
// refused.
AttachmentOpenKind ClassifyAttachment(const QString& name, const QByteArray& data);

// A new folder only the user can enter (0700) under the temporary folder; empty on failure,
// with the reason in error.
QString MakePrivateAttachmentFolder(QString& error);

// Writes the data to a temporary file beside the path and renames it over the path; on failure
// the file that was there is untouched and error holds the reason.
bool WriteAttachmentFile(const QString& path, const QByteArray& data, QString& error);

// The time as a PDF date in local time with its offset ("D:YYYYMMDDHHmmSS+HH'mm'").
std::string FileTimePdfDate(const QDateTime& time);

// A PDF date as the locale shows a date and time; empty when the text holds no date (no
// year), so that an attachment without one shows none.
QString AttachmentDateText(const QString& pdfDate);
