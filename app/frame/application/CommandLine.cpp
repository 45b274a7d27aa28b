/*
 * Turns an argument list into a windowless job or into files to open or print, and carries the
 * latter from one copy of the program to another. HandOverArguments writes a ParsedCommandLine
 * back as arguments, BuildHandOverMessage packs them as JSON, and ParseHandOverMessage unpacks
 * them and runs ParseCommandLine again. What HandOverArguments writes must therefore stay readable
 * to ParseCommandLine, including the fixed places after the file of "/pt".
 */
#include "frame/application/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <climits>

namespace {

// Listed one by one because an absolute path also begins with "/": "/p" is a flag, "/home/u/a.pdf"
// is a file.
const QStringList kSlashFlags = {QStringLiteral("/restart"),
                                 QStringLiteral("/register"),
                                 QStringLiteral("/regserver"),
                                 QStringLiteral("/registerperuser"),
                                 QStringLiteral("/regserverperuser"),
                                 QStringLiteral("/p"),
                                 QStringLiteral("/pt")};
const QStringList kRegisterFlags = {QStringLiteral("register"), QStringLiteral("regserver"),
                                    QStringLiteral("registerperuser"), QStringLiteral("regserverperuser")};
// After the file of "/pt": its printer, driver and port.
constexpr int kPrintToFields = 3;

// Trimming comes first, so blanks inside the quotes stay. Each end is checked by itself, and a
// lone quote leaves an empty text.
QString JobArgument(const QString& rest) {
    QString argument = rest.trimmed();
    if (argument.startsWith(u'"'))
        argument.remove(0, 1);
    if (argument.endsWith(u'"'))
        argument.chop(1);
    return argument;
}

bool IsFlag(const QString& argument) {
    return argument.startsWith(u'-') || kSlashFlags.contains(argument, Qt::CaseInsensitive);
}

// A switch matches written with "/" or "-", in any letter case.
bool IsSwitch(const QString& argument, const char* name) {
    // name + 1 skips the "-" the switch constants begin with, so "/PT" and "-pt" both compare as
    // "pt".
    return (argument.startsWith(u'/') || argument.startsWith(u'-')) &&
           argument.mid(1).compare(QLatin1String(name + 1), Qt::CaseInsensitive) == 0;
}

// The absolute path an argument names; empty when it names none.
QString FileOf(const QString& argument, const QString& workingFolder) {
    if (argument.isEmpty() || argument.size() > PATH_MAX)
        return {};
    if (workingFolder.isEmpty())
        return QFileInfo(argument).isAbsolute() ? QDir::cleanPath(argument) : QString();
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
}

}  // namespace

CommandLineJob ParseCommandLineJob(const QStringList& arguments) {
    // Joining restores an argument that was split at single blanks: "-plugininstall", "my", "pack"
    // gives "my pack". As "-register" is compared with the whole joined text, any further argument
    // makes it no job.
    const QString raw = arguments.join(u' ');
    const QLatin1String verify("-pluginpackverify");
    const QLatin1String task("-plugintask");
    const QLatin1String install("-plugininstall");
    CommandLineJob job;
    if (raw.startsWith(verify, Qt::CaseInsensitive)) {
        job.kind = CommandLineJob::Kind::PluginPackVerify;
        job.argument = JobArgument(raw.mid(verify.size()));
    } else if (raw.startsWith(task, Qt::CaseInsensitive)) {
        job.kind = CommandLineJob::Kind::PluginTask;
        job.argument = JobArgument(raw.mid(task.size()));
    } else if (raw.startsWith(install, Qt::CaseInsensitive)) {
        job.kind = CommandLineJob::Kind::PluginInstall;
        job.argument = JobArgument(raw.mid(install.size()));
    } else if (raw.compare(QLatin1String("-register"), Qt::CaseInsensitive) == 0) {
        job.kind = CommandLineJob::Kind::Register;
    }
    return job;
}

ParsedCommandLine ParseCommandLine(const QStringList& arguments, const QString& workingFolder) {
    ParsedCommandLine parsed;
    // The mode is settled before any file is read, so a file named ahead of "/p" is printed too,
    // and "/pt" wins over "/p" in either order.
    enum class Print { None, Files, ToPrinter } print = Print::None;
    for (const QString& argument : arguments) {
        if (IsSwitch(argument, kPrintToSwitch))
            print = Print::ToPrinter;
        else if (IsSwitch(argument, kPrintSwitch) && print == Print::None)
            print = Print::Files;
    }
    // The printer, driver and port of "/pt" stand where they are, even when empty.
    int printToField = 0;
    for (const QString& argument : arguments) {
        // With "/pt a.pdf Laser drv out.pdf" in /home/u, Laser becomes the printer, drv is only
        // counted, and the port becomes /home/u/out.pdf. This stands before the flag test, which
        // would otherwise drop a printer name beginning with "-".
        if (print == Print::ToPrinter && !parsed.print.files.isEmpty() && printToField < kPrintToFields) {
            if (printToField == 0)
                parsed.print.printer = argument;
            else if (printToField == 2)
                parsed.print.port = workingFolder.isEmpty() ? argument : FileOf(argument, workingFolder);
            ++printToField;
            continue;
        }
        if (IsFlag(argument)) {
            if (kRegisterFlags.contains(argument.mid(1), Qt::CaseInsensitive))
                parsed.registerShell = true;
            continue;
        }
        const QString file = FileOf(argument, workingFolder);
        if (file.isEmpty())
            continue;
        if (print == Print::None)
            parsed.files << file;
        else if (print == Print::Files || parsed.print.files.isEmpty())
            parsed.print.files << file;
    }
    return parsed;
}

QStringList HandOverArguments(const ParsedCommandLine& parsed) {
    QStringList arguments = parsed.files;
    if (parsed.print.files.isEmpty())
        return arguments;
    const DirectPrintRequest& print = parsed.print;
    if (print.printer.isEmpty() && print.port.isEmpty())
        return arguments << QLatin1String(kPrintSwitch) << print.files;
    // The empty text holds the driver's place; without it the port would be taken for the driver
    // and lost.
    return arguments << QLatin1String(kPrintToSwitch) << print.files.first() << print.printer << QString()
                     << print.port;
}

QString BuildHandOverMessage(const QString& programPath, const QStringList& arguments) {
    QJsonArray fields{programPath};
    for (const QString& argument : arguments)
        fields.append(argument);
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

ParsedCommandLine ParseHandOverMessage(const QString& message) {
    const QJsonArray fields = QJsonDocument::fromJson(message.toUtf8()).array();
    QStringList arguments;
    // The program path comes first.
    for (qsizetype i = 1; i < fields.size(); ++i)
        arguments << fields.at(i).toString();
    // Without a working folder a port is kept as it stands; the sending copy has already resolved
    // it.
    return ParseCommandLine(arguments, QString());
}
