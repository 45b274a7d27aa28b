/*
 * Names and writes the files around a redaction. The backup and the report go through QSaveFile,
 * so their target changes only on commit; the redacted copy is handed to the engine's creator.
 * Failures come back as false, without a message to the user.
 */
#include "security/redaction/RedactionFiles.h"

#include <QFile>
#include <QSaveFile>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "base/files/SameFile.h"
#include "security/redaction/RedactionTexts.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qint64 kCopyChunk = 1 << 20;
constexpr int kFullRewrite = 0;

}  // namespace

QString RedactionBackupPath(const QString& documentPath) { return documentPath + QStringLiteral(".backup.pdf"); }

QString RedactedCopyPath(const QString& documentPath) { return documentPath + QStringLiteral(".redacted.pdf"); }

// The copy is taken from the disk, so edits not yet saved are not in it. An earlier backup of the
// same name is replaced, and backupPath, which may be null, is set only once the commit has
// succeeded.
bool WriteRedactionBackup(const QString& documentPath, QString* backupPath) {
    const QString target = RedactionBackupPath(documentPath);
    if (documentPath.isEmpty() || SameFile(documentPath, target))
        return false;
    QFile source(documentPath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile backup(target);
    if (!backup.open(QIODevice::WriteOnly))
        return false;
    // Reading 1 MiB at a time keeps memory use flat: a file of 2.5 MiB takes three reads. An empty
    // read before the end counts as a read error.
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        if (chunk.isEmpty() || backup.write(chunk) != chunk.size()) {
            backup.cancelWriting();
            return false;
        }
    }
    if (!backup.commit())
        return false;
    if (backupPath)
        *backupPath = target;
    return true;
}

bool SaveRedactedCopy(IPDF_Document* engine, const QString& path) {
    // Without an engine document the handle stays null, so the test below covers that case too.
    EngineHandle<IPDF_Creator> creator{engine ? PDSDK_NewCreator() : nullptr};
    if (!creator || !creator->Attach(engine, kFullRewrite))
        return false;
    const std::u16string target = path.toStdU16String();
    return creator->SaveToFileW(target.c_str(), nullptr, nullptr) == kSaveDone;
}

QString RedactionReportText(const RedactionReport& report) {
    using namespace redaction_texts;
    const QString crlf = QStringLiteral("\r\n");
    QString text = RedactionText(kReportTitle) + crlf + crlf;
    text += RedactionText(kReportTime).arg(report.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) + crlf;
    // Values go into each line before it is joined on, so a "%1" within the path is not taken for
    // a later placeholder.
    text += RedactionText(kReportSource).arg(report.sourcePath) + crlf;
    text += RedactionText(kReportMarks).arg(report.marks) + crlf;
    text += RedactionText(kReportPages).arg(report.pages) + crlf;
    text += RedactionText(kReportObjects).arg(report.objects) + crlf;
    text += crlf + RedactionText(kReportNote) + crlf;
    return text;
}

bool WriteRedactionReport(const QString& path, const RedactionReport& report) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QByteArray(kByteOrderMark) + RedactionReportText(report).toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
