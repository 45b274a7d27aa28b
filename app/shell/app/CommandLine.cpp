/*
 * Turns the argument list into a windowless job, a list of files with a register request, or a
 * message for a copy that already runs. BuildHandOverMessage and FilesOfHandOverMessage are the
 * two ends of one format, so a change to the separator or the order must be made in both. Just the
 * receiving end checks that a file exists.
 */
#include "shell/app/CommandLine.h"

#include <QDir>
#include <QFileInfo>

#include <climits>

namespace {

const QStringList kSlashFlags = {QStringLiteral("/restart"), QStringLiteral("/register"), QStringLiteral("/regserver"),
                                 QStringLiteral("/registerperuser"), QStringLiteral("/regserverperuser")};
const QStringList kRegisterFlags = {QStringLiteral("register"), QStringLiteral("regserver"),
                                    QStringLiteral("registerperuser"), QStringLiteral("regserverperuser")};

// Each quote is dropped on its own, so a text with a quote at one end only loses that one, and a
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

}  // namespace

CommandLineJob ParseCommandLineJob(const QStringList& arguments) {
    // Joined back with spaces, so a job argument that was split at its blanks is whole again:
    // -plugintask, my, file gives the argument "my file".
    const QString raw = arguments.join(u' ');
    const QLatin1String verify("-pluginpackverify");
    const QLatin1String task("-plugintask");
    CommandLineJob job;
    if (raw.startsWith(verify, Qt::CaseInsensitive)) {
        job.kind = CommandLineJob::Kind::PluginPackVerify;
        job.argument = JobArgument(raw.mid(verify.size()));
    } else if (raw.startsWith(task, Qt::CaseInsensitive)) {
        job.kind = CommandLineJob::Kind::PluginTask;
        job.argument = JobArgument(raw.mid(task.size()));
    } else if (raw.compare(QLatin1String("-register"), Qt::CaseInsensitive) == 0) {
        job.kind = CommandLineJob::Kind::Register;
    }
    return job;
}

ParsedCommandLine ParseCommandLine(const QStringList& arguments, const QString& workingFolder) {
    ParsedCommandLine parsed;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        if (IsFlag(argument)) {
            // The first character is cut off so that -register and /register match the same entry.
            if (kRegisterFlags.contains(argument.mid(1), Qt::CaseInsensitive))
                parsed.registerShell = true;
            continue;
        }
        parsed.files << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
    }
    return parsed;
}

QString BuildHandOverMessage(const QString& programPath, const QStringList& arguments) {
    QString message = programPath + u'|';
    for (const QString& argument : arguments)
        message += argument + u'|';
    return message;
}

QStringList FilesOfHandOverMessage(const QString& message) {
    // For "prog|a.pdf|" the split gives prog, a.pdf and an empty text, so fewer than three parts
    // mean no arguments.
    QStringList parts = message.split(u'|');
    // The program path comes first; the text after the last "|" is not an argument.
    if (parts.size() < 3)
        return {};
    parts.removeFirst();
    parts.removeLast();
    QStringList files;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.startsWith(u'-') || part.size() > PATH_MAX)
            continue;
        const QFileInfo info(part);
        // A relative name would be resolved against this process's working folder, not the
        // sender's, so it is dropped.
        if (info.isAbsolute() && info.isFile())
            files << info.absoluteFilePath();
    }
    return files;
}
