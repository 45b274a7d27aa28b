// The program's command line: the jobs that run without a window, the files to open, and
// the message a later start hands to the running copy.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLineJob {
    enum class Kind { None, PluginPackVerify, PluginTask, Register };
    Kind kind = Kind::None;
    QString argument;
};

// The job the arguments after the program path ask for: "-pluginpackverify" or
// "-plugintask" at the start (any letter case; the rest, trimmed and without one pair of
// quotes, is the argument), or exactly "-register".
CommandLineJob ParseCommandLineJob(const QStringList& arguments);

struct ParsedCommandLine {
    QStringList files;       // absolute paths, in order
    bool registerShell = false;  // one of the register flags
};

// Flags begin with "-" (or are one of the few "/" flags the program itself writes, such as
// "/restart"); everything else names a file, made absolute against `workingFolder`.
ParsedCommandLine ParseCommandLine(const QStringList& arguments, const QString& workingFolder);

// The hand-over message: every argument, the program path first, each followed by "|".
QString BuildHandOverMessage(const QString& programPath, const QStringList& arguments);

// The files a hand-over message names: the arguments after the program path that do not
// begin with "-" and name an existing file. Texts longer than a path can be are ignored.
QStringList FilesOfHandOverMessage(const QString& message);
