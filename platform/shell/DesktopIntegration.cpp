/*
 * Makes a program known to the desktop: it writes the program's desktop entry and icons into the
 * user's data folder and makes the entry the default for a file type. The entry text is composed
 * in memory, with its values escaped for the format, and written only when it differs from the
 * file on disk. Registration builds on that entry, then sets the default through xdg-mime and asks
 * for it back, so success means the desktop really names this entry.
 */
#include "platform/shell/DesktopIntegration.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

constexpr int kToolTimeoutMs = 10000;
// The characters that make the desktop entry format want an argument quoted.
constexpr QStringView kReservedCharacters = u" \t\n\"'\\><~|&;$*?#()`";
// The characters escaped by a backslash inside quotes.
constexpr QStringView kEscapedInQuotes = u"\"`$\\";
// The field code that stands for the files the program is given.
constexpr char kFilesFieldCode[] = "%F";

// The extension must bring its dot: ".pdf" is looked up as "file.pdf". Only the name is matched,
// so no such file need exist. An unknown extension yields Qt's default type, reported here as
// empty.
QString MimeTypeOf(const QString& extension) {
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

// A string value of a desktop entry: line breaks and backslashes escaped.
QString EntryString(QString value) {
    // Backslashes go first; later they would also double the ones added for line breaks and tabs.
    value.replace(u'\\', QLatin1String("\\\\"));
    value.replace(u'\n', QLatin1String("\\n"));
    value.replace(u'\r', QLatin1String("\\r"));
    value.replace(u'\t', QLatin1String("\\t"));
    return value;
}

// Escapes in two layers, first as a command argument and then as an entry string, so one backslash
// in an argument ends up as four in the file.
QString ExecLine(const QString& programPath, const QStringList& arguments) {
    QStringList words{ExecArgument(programPath)};
    for (const QString& argument : arguments)
        words << ExecArgument(argument);
    // Added without ExecArgument, which would double the percent sign and turn the field code into
    // plain text.
    words << QLatin1String(kFilesFieldCode);
    return EntryString(words.join(u' '));
}

// Writes the bytes unless the file already holds them.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    // An error in the write above makes commit fail too, so its result covers both steps.
    return file.commit();
}

// Runs xdg-mime; its standard output when it ended well, nullopt otherwise.
std::optional<QByteArray> RunXdgMime(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdg-mime"), arguments);
    // A tool that is not installed, one that runs past ten seconds and one that exits with an
    // error all give nullopt.
    if (!tool.waitForFinished(kToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

}  // namespace

QString ProgramPath() {
    // The link leads to the running executable itself; Qt's own answer serves when it cannot be
    // resolved.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QCoreApplication::applicationFilePath() : self;
}

QString DesktopEntryPath(const QString& applicationId) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data + QStringLiteral("/applications/") + applicationId + QStringLiteral(".desktop");
}

QString ExecArgument(const QString& value) {
    QString argument = value;
    argument.replace(u'%', QLatin1String("%%"));
    // The percent sign is not a reserved character, so "50%" becomes 50%% without quotes, while an
    // empty value needs quotes to remain an argument at all.
    const bool quoted = value.isEmpty() || std::any_of(value.begin(), value.end(),
                                                       [](QChar c) { return kReservedCharacters.contains(c); });
    if (!quoted)
        return argument;
    QString escaped;
    for (const QChar c : argument) {
        if (kEscapedInQuotes.contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return u'"' + escaped + u'"';
}

// An extension without a known type gives an empty text, which WriteDesktopEntry takes as a
// failure, so no entry is written without a MimeType line.
QString DesktopEntryText(const DesktopEntry& entry) {
    const QString mimeType = MimeTypeOf(entry.extension);
    if (mimeType.isEmpty())
        return {};
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + EntryString(entry.name) +
                   QStringLiteral("\nExec=") + ExecLine(entry.programPath, {}) + u'\n';
    if (!entry.iconName.isEmpty())
        text += QStringLiteral("Icon=") + EntryString(entry.iconName) + u'\n';
    if (!entry.windowClass.isEmpty())
        text += QStringLiteral("StartupWMClass=") + EntryString(entry.windowClass) + u'\n';
    text += QStringLiteral("MimeType=") + mimeType + QStringLiteral(";\nTerminal=false\n");
    if (entry.actions.isEmpty())
        return text;
    QStringList ids;
    for (const DesktopAction& action : entry.actions)
        ids << action.id;
    text += QStringLiteral("Actions=") + ids.join(u';') + QStringLiteral(";\n");
    for (const DesktopAction& action : entry.actions) {
        text += QStringLiteral("\n[Desktop Action ") + action.id + QStringLiteral("]\nName=") +
                EntryString(action.name) + QStringLiteral("\nExec=") + ExecLine(entry.programPath, action.arguments) +
                u'\n';
    }
    return text;
}

bool WriteDesktopEntry(const DesktopEntry& entry) {
    if (entry.id.isEmpty() || !QFileInfo(entry.programPath).isFile())
        return false;
    const QString text = DesktopEntryText(entry);
    return !text.isEmpty() && WriteIfChanged(DesktopEntryPath(entry.id), text.toUtf8());
}

bool InstallIcon(const QString& name, const QList<QImage>& pictures) {
    const QString themeFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icons/hicolor/");
    bool written = true;
    for (const QImage& picture : pictures) {
        // A null or non-square picture ends the installation, since the folder name has one size
        // for both sides; icons written before it stay.
        if (picture.isNull() || picture.width() != picture.height())
            return false;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // Both %1 take the width, so a 48 pixel picture goes to "48x48/apps/".
        const QString path =
            themeFolder + QStringLiteral("%1x%1/apps/").arg(picture.width()) + name + QStringLiteral(".png");
        // The write stands left of the && so that it still runs after an earlier one has failed.
        written = WriteIfChanged(path, png) && written;
    }
    return written;
}

bool RegisterFileAssociation(const DesktopEntry& entry) {
    // The entry has to be on disk before xdg-mime is told to use it by its file name.
    if (!WriteDesktopEntry(entry))
        return false;
    const QString mimeType = MimeTypeOf(entry.extension);
    const QString file = entry.id + QStringLiteral(".desktop");
    if (!RunXdgMime({QStringLiteral("default"), file, mimeType}))
        return false;
    // What the desktop answers now is what it opens such files with: the first entry named.
    const std::optional<QByteArray> answer = RunXdgMime({QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // Trimming removes the line break that ends the tool's output; of "a.desktop;b.desktop" only
    // "a.desktop" is compared.
    return answer && QString::fromUtf8(*answer).trimmed().section(u';', 0, 0) == file;
}

}  // namespace platform
