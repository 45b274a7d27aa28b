/*
 * Keeps a per-plugin streak of failures in a small text file that is read and rewritten whole on
 * each change. Counting a failure reads the old number, stores the next one and, at the threshold,
 * switches the plugin off through the separate disabled list. Ids are compared without regard to
 * case, and nothing is cached between calls.
 */
#include "plugins/tasks/TaskFailureCounter.h"

#include <cstdlib>

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include "plugins/PluginListFiles.h"
#include "plugins/tasks/TaskProtocol.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr qint64 kCounterFileLimit = 0x40000;

QStringList ReadLines(const fs::path& path) {
    QFile file(QString::fromStdString(path.string()));
    // A missing file has size 0 and then fails to open, so it also reads as no lines.
    if (file.size() > kCounterFileLimit || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Trimming removes the "\r" that SetFailureCount writes before each line feed.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        lines << line.trimmed();
    return lines;
}

// The id a counter line names, or empty for a line without "=" after its first character.
QString LineId(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    return equals >= 1 ? line.left(equals) : QString();
}

}  // namespace

fs::path TaskFailureFilePath(const fs::path& stateFolder) { return stateFolder / "plugin-task-failures.txt"; }

int GetFailureCount(const fs::path& stateFolder, const std::string& id) {
    const QString wanted = QString::fromStdString(id);
    for (const QString& line : ReadLines(TaskFailureFilePath(stateFolder))) {
        // For "pdf.tool=2" the text after the first "=" gives 2; text that is not a number gives
        // 0.
        if (LineId(line).compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(std::strtol(line.mid(line.indexOf(u'=') + 1).toStdString().c_str(), nullptr, 10));
    }
    return 0;
}

void SetFailureCount(const fs::path& stateFolder, const std::string& id, int count) {
    const QString plugin = QString::fromStdString(id);
    QStringList kept;
    for (const QString& line : ReadLines(TaskFailureFilePath(stateFolder))) {
        // Drops every line of this plugin, duplicates and other spellings of case included, and
        // keeps lines that name no id.
        if (!line.isEmpty() && LineId(line).compare(plugin, Qt::CaseInsensitive) != 0)
            kept << line;
    }
    if (count > 0)
        kept << QStringLiteral("%1=%2").arg(plugin).arg(count);
    QByteArray bytes;
    for (const QString& line : kept)
        bytes += line.toUtf8() + "\r\n";
    // QSaveFile replaces the old file only on commit, so a failed write leaves the previous counts
    // in place.
    QSaveFile file(QString::fromStdString(TaskFailureFilePath(stateFolder).string()));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

void CountTaskFailure(const fs::path& stateFolder, const std::string& id, std::string& message) {
    const int count = GetFailureCount(stateFolder, id) + 1;
    SetFailureCount(stateFolder, id, count);
    // With 2 on file this failure makes 3 and disables the plugin. The test is "at least", so a
    // plugin still enabled at a higher count is caught too, and one already disabled gets no
    // second notice.
    if (count >= kFailuresBeforeDisable && !IsPluginDisabled(stateFolder, id)) {
        SetPluginDisabled(stateFolder, id, true);
        message += " (the plugin failed " + std::to_string(count) +
                   " times in a row and was disabled; it can be enabled again in the plugin manager)";
    }
}

void ResetTaskFailures(const fs::path& stateFolder, const std::string& id) {
    if (IsValidTaskPluginId(id))
        SetFailureCount(stateFolder, id, 0);
}

}  // namespace plugins
