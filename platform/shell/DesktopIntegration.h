// The program's place on the desktop: its desktop entry with its icon, the file types it
// opens, and the default application for a file type (through xdg-mime).
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// A further way to start the program that the desktop offers beside opening a file: the
// program with these arguments before the files, under this name.
struct DesktopAction {
    QString id;
    QString name;
    QStringList arguments;
};

// What the desktop entry of the program says.
struct DesktopEntry {
    QString id;  // the file name without ".desktop"
    QString name;
    QString programPath;
    QString extension;    // the type of file it opens, by extension
    QString iconName;     // in the user's icon theme; none when empty
    QString windowClass;  // the class of the program's windows
    QList<DesktopAction> actions;
};

// The running program's own file.
QString ProgramPath();

// The desktop entry file of an application id: $XDG_DATA_HOME/applications/<id>.desktop.
QString DesktopEntryPath(const QString& applicationId);

// One argument of an Exec line as the desktop entry format wants it: quoted only when it
// holds a character the format reserves, with "%" doubled. The line is then escaped as any
// string value is.
QString ExecArgument(const QString& value);

// The text of the entry; empty when the extension has no known type.
QString DesktopEntryText(const DesktopEntry& entry);

// Writes the entry (only when its content changes). False when a field it needs is empty,
// the program does not exist or the entry cannot be written.
bool WriteDesktopEntry(const DesktopEntry& entry);

// Puts the pictures of an icon into the user's hicolor theme, each under its own size
// (square pictures only), rewriting only what changed. False when one cannot be written.
bool InstallIcon(const QString& name, const QList<QImage>& pictures);

// The entry, then the program as the user's default for the extension's type; true only when
// the desktop answers the program as that default afterwards.
bool RegisterFileAssociation(const DesktopEntry& entry);

}  // namespace platform
