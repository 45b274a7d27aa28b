// The program's command line: the jobs that run without a window, the files to open, and
// the message a later start hands to the running copy.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLineJob {
    enum class Kind { None, PluginPackVerify, PluginTask, PluginInstall, Register };
    Kind kind = Kind::None;
    QString argument;
};

// The job the arguments after the program path ask for: "-pluginpackverify",
// "-plugintask" or "-plugininstall" at the start (any letter case; the rest, trimmed and without one pair of
// quotes, is the argument), or exactly "-register".
CommandLineJob ParseCommandLineJob(const QStringList& arguments);

struct ParsedCommandLine {
    QStringList files;           // absolute paths, in order
    bool registerShell = false;  // one of the register flags
};

// Flags begin with "-" (or are one of the few "/" flags the program itself writes, such as
// "/restart"); everything else names a file, made absolute against `workingFolder`.
ParsedCommandLine ParseCommandLine(const QStringList& arguments, const QString& workingFolder);

// The hand-over message: a JSON array of texts, the program path first, then every
// argument, so that any file name (with "|", blanks or line feeds) arrives as it was.
QString BuildHandOverMessage(const QString& programPath, const QStringList& arguments);

// The files a hand-over message names: the absolute paths among the arguments after the
// program path that are not flags, whether or not they exist (opening one that does not
// tells the user). Texts longer than a path can be are ignored, as is a message that is not
// such an array.
QStringList FilesOfHandOverMessage(const QString& message);
