/*
 * Turns an attachment's stored name, bytes and dates into forms fit for the file system and the
 * screen. To open one, a caller reduces its name, classifies name and content, makes a private
 * folder and writes the file there. The functions share no state, and those that can fail give the
 * reason through their error argument.
 */
#include "panels/attachments/AttachmentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSaveFile>

#include <cstdlib>
#include <cstring>

#include "base/values/PdfDateTime.h"

namespace {

// mkdtemp needs the six trailing X characters and overwrites them in place, so the template is
// copied into a writable buffer first.
constexpr char kFolderTemplate[] = "/pelcaro-attachment-XXXXXX";
constexpr char kFallbackName[] = "attachment";

// Parts of MIME type names that mark programs, scripts and launchers.
constexpr const char* kExecutableMarks[] = {
    "executable",   "script",
    "x-desktop",    "sharedlib",
    "msdownload",   "dosexec",
    "ms-dos",       "portable-executable",
    "java-archive", "x-msi",
    "ms-installer", "shortcut",
    "x-sh",         "x-csh",
    "x-perl",       "x-python",
    "x-ruby",       "php",
    "javascript",   "ecmascript",
    "x-lua",        "x-tcl",
    "x-awk",        "x-bat",
    "x-cmd",        "x-powershell",
    "x-appimage",   "x-deb",
    "x-rpm",        "x-flatpak",
    "x-snap",       "x-object",
    "x-ms-wim",     "x-ms-application",
};

// Looks for the marks anywhere in the type's name, its aliases and the types it derives from, so a
// special kind of script is caught through its parent. "application/x-shellscript" matches
// "script". An invalid type counts as not executable.
bool IsExecutableType(const QMimeType& type) {
    if (!type.isValid())
        return false;
    QStringList names = type.allAncestors();
    names << type.name() << type.aliases();
    for (const QString& name : names) {
        for (const char* mark : kExecutableMarks) {
            if (name.contains(QLatin1String(mark), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

}  // namespace

QString AttachmentExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz"; ".profile", with its dot at 0, gives nothing.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString AttachmentSafeName(const QString& name) {
    QString base = name;
    // Both separators count, whatever system made the name: "..\docs\a.txt" becomes "a.txt".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.section(QLatin1Char('/'), -1);
    // Null characters go before the tests below, so that one hidden between two dots cannot keep
    // ".." from being recognised.
    base.remove(QChar(0));
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QLatin1String(kFallbackName);
    return base;
}

AttachmentOpenKind ClassifyAttachment(const QString& name, const QByteArray& data) {
    const QMimeDatabase database;
    const QMimeType byName = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QMimeType byContent = database.mimeTypeForData(data);
    // Refusal is tested before the PDF extension, so a script named "x.pdf" is refused by its
    // content. The "#!" test also covers scripts whose interpreter the type database does not
    // know.
    if (IsExecutableType(byName) || IsExecutableType(byContent) || data.startsWith("#!"))
        return AttachmentOpenKind::Refused;
    if (AttachmentExtension(name).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return AttachmentOpenKind::Pdf;
    return AttachmentOpenKind::Data;
}

QString MakePrivateAttachmentFolder(QString& error) {
    QByteArray path = QFile::encodeName(QDir::tempPath()) + kFolderTemplate;
    if (!mkdtemp(path.data())) {
        // errno is read straight after the failed call, before another call can change it.
        error = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    return QFile::decodeName(path);
}

bool WriteAttachmentFile(const QString& path, const QByteArray& data, QString& error) {
    QSaveFile file(path);
    // The steps run in order and stop at the first failure; a short write counts as one, so commit
    // never replaces the old file with partial data.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

std::string FileTimePdfDate(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    PdfDateTime value;
    value.year = static_cast<uint16_t>(local.date().year());
    value.month = static_cast<uint8_t>(local.date().month());
    value.day = static_cast<uint8_t>(local.date().day());
    value.hour = static_cast<uint8_t>(local.time().hour());
    value.minute = static_cast<uint8_t>(local.time().minute());
    value.second = static_cast<uint8_t>(local.time().second());
    const int offsetMinutes = local.offsetFromUtc() / 60;
    value.zoneHours = static_cast<int8_t>(offsetMinutes / 60);
    // The sign stays with the hours: an offset of -330 minutes gives -5 hours and 30 minutes.
    value.zoneMinutes = static_cast<uint8_t>(std::abs(offsetMinutes % 60));
    return value.ToPdfString();
}

QString AttachmentDateText(const QString& pdfDate) {
    // Fields the text does not reach start at the beginning of their range, not at the
    // current time.
    PdfDateTime value;
    value.year = 0;
    value.month = 1;
    value.day = 1;
    value.hour = value.minute = value.second = 0;
    value.Parse(pdfDate.toUtf8().constData());
    // Year 0, set above, still standing after the parse means that no date was found.
    return value.year == 0 ? QString() : FormatPackedDateTime(value, false, false);
}
