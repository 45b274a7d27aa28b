// The files around applying redactions: the backup of the document as it was last saved, the
// redacted copy and the text report, each written beside its target under a temporary name
// and renamed into place, so a failure leaves nothing half-written.
#pragma once

#include <QDateTime>
#include <QString>

class IPDF_Document;

// The document's path with ".backup.pdf" or ".redacted.pdf" appended (a.pdf gives
// a.pdf.backup.pdf): the whole name is kept, extension included.
QString RedactionBackupPath(const QString& documentPath);
QString RedactedCopyPath(const QString& documentPath);

// Copies the file on disk to its backup path; false (and nothing written) when it cannot be
// read, when the backup would be the document itself, or when writing fails.
bool WriteRedactionBackup(const QString& documentPath, QString* backupPath);

// Writes the engine document as a complete new file (no incremental update, objects nothing
// uses left out) to the path.
bool SaveRedactedCopy(IPDF_Document* engine, const QString& path);

struct RedactionReport {
    int marks = 0;
    int pages = 0;
    int objects = 0;
    QString sourcePath;
    QDateTime time;
};

// The report as lines ending in CR LF.
QString RedactionReportText(const RedactionReport& report);
// Writes the report as UTF-8 with a byte-order mark; false when the file cannot be written.
bool WriteRedactionReport(const QString& path, const RedactionReport& report);
