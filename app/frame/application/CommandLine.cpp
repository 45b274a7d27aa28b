#include "frame/application/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <climits>

namespace {

const QStringList kSlashFlags = {QStringLiteral("/restart"), QStringLiteral("/register"), QStringLiteral("/regserver"),
                                 QStringLiteral("/registerperuser"), QStringLiteral("/regserverperuser")};
const QStringList kRegisterFlags = {QStringLiteral("register"), QStringLiteral("regserver"),
                                    QStringLiteral("registerperuser"), QStringLiteral("regserverperuser")};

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
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        if (IsFlag(argument)) {
            if (kRegisterFlags.contains(argument.mid(1), Qt::CaseInsensitive))
                parsed.registerShell = true;
            continue;
        }
        parsed.files << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
    }
    return parsed;
}

QString BuildHandOverMessage(const QString& programPath, const QStringList& arguments) {
    QJsonArray fields{programPath};
    for (const QString& argument : arguments)
        fields.append(argument);
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

QStringList FilesOfHandOverMessage(const QString& message) {
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    const QJsonArray fields = document.array();
    QStringList files;
    // The program path comes first.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString argument = fields.at(i).toString();
        if (argument.isEmpty() || IsFlag(argument) || argument.size() > PATH_MAX)
            continue;
        if (QFileInfo(argument).isAbsolute())
            files << QDir::cleanPath(argument);
    }
    return files;
}
