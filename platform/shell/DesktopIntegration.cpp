#include "platform/shell/DesktopIntegration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {
namespace {

constexpr int kToolTimeoutMs = 10000;

QString MimeTypeOf(const QString& extension) {
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

// An argument of an Exec line: quoted, with the characters the desktop entry format reserves
// inside quotes escaped by a backslash, and "%" doubled. The line is then escaped as any
// string value is.
QString ExecArgument(const QString& value) {
    QString quoted;
    for (const QChar c : value) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QLatin1String("%%"));
    return u'"' + quoted + u'"';
}

// A string value of a desktop entry: line breaks and backslashes escaped.
QString EntryString(QString value) {
    value.replace(u'\\', QLatin1String("\\\\"));
    value.replace(u'\n', QLatin1String("\\n"));
    value.replace(u'\r', QLatin1String("\\r"));
    return value;
}

}  // namespace

QString ProgramPath() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QCoreApplication::applicationFilePath() : self;
}

QString DesktopEntryPath(const QString& applicationId) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data + QStringLiteral("/applications/") + applicationId + QStringLiteral(".desktop");
}

bool WriteDesktopEntry(const QString& applicationId, const QString& displayName, const QString& extension,
                       const QString& programPath) {
    if (applicationId.isEmpty() || extension.isEmpty() || !QFileInfo(programPath).isFile())
        return false;
    const QString mimeType = MimeTypeOf(extension);
    if (mimeType.isEmpty())
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + EntryString(displayName) +
                          QStringLiteral("\nExec=") + EntryString(ExecArgument(programPath)) +
                          QStringLiteral(" %F\nMimeType=") + mimeType + QStringLiteral(";\nTerminal=false\n");
    const QString path = DesktopEntryPath(applicationId);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == entry.toUtf8())
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toUtf8());
    return file.commit();
}

bool RegisterFileAssociation(const QString& applicationId, const QString& displayName, const QString& extension,
                             const QString& programPath) {
    if (!WriteDesktopEntry(applicationId, displayName, extension, programPath))
        return false;
    QProcess tool;
    tool.start(QStringLiteral("xdg-mime"),
               {QStringLiteral("default"), applicationId + QStringLiteral(".desktop"), MimeTypeOf(extension)});
    return tool.waitForFinished(kToolTimeoutMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

}  // namespace platform
