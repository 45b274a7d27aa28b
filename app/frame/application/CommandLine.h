// The program's command line: the jobs that run without a window, the files to open, and
// the message a later start hands to the running copy.
#pragma once

#include <QString>
#include <QStringList>

#include "print-mail/DirectPrint.h"

struct CommandLineJob {
    enum class Kind { None, PluginPackVerify, PluginTask, PluginInstall, Register };
    Kind kind = Kind::None;
    QString argument;
};

// The job the arguments after the program path ask for: "-pluginpackverify",
// "-plugintask" or "-plugininstall" at the start (any letter case; the rest, trimmed and without one pair of
// quotes, is the argument), or exactly "-register".
CommandLineJob ParseCommandLineJob(const QStringList& arguments);

// The print switches ("/p" and "/pt", also written with "-", in any letter case): "/p" prints
// the files named; "/pt" prints the one file named on the printer named after it, which a
// driver and a port may follow (the port names the file of the built-in PDF printer).
inline constexpr char kPrintSwitch[] = "-p";
inline constexpr char kPrintToSwitch[] = "-pt";

struct ParsedCommandLine {
    QStringList files;           // absolute paths, in order, to open
    bool registerShell = false;  // one of the register flags
    DirectPrintRequest print;    // the files to print instead of opening them; none asked when empty
};

// Flags begin with "-" (or are one of the few "/" flags the program knows, such as
// "/restart" and the print switches); everything else names a file, made absolute against
// `workingFolder` (without one, only absolute paths count), or the printer, driver and port
// that follow the file of "/pt" (the port made absolute too, as it may name a file).
ParsedCommandLine ParseCommandLine(const QStringList& arguments, const QString& workingFolder);

// The arguments that ask a running copy for the same as the parsed command line.
QStringList HandOverArguments(const ParsedCommandLine& parsed);

// The hand-over message: a JSON array of texts, the program path first, then every
// argument, so that any file name (with "|", blanks or line feeds) arrives as it was.
QString BuildHandOverMessage(const QString& programPath, const QStringList& arguments);

// What a hand-over message asks for: the arguments after the program path, parsed without a
// working folder, so that only absolute paths name files, whether or not they exist (opening
// one that does not tells the user). Texts longer than a path can be are ignored, as is a
// message that is not such an array.
ParsedCommandLine ParseHandOverMessage(const QString& message);
