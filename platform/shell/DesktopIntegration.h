// The program's place on the desktop: its desktop entry, the file types it opens, and the
// default application for a file type (through xdg-mime).
#pragma once

#include <QString>

namespace platform {

// The running program's own file.
QString ProgramPath();

// The desktop entry file of an application id: $XDG_DATA_HOME/applications/<id>.desktop.
QString DesktopEntryPath(const QString& applicationId);

// Writes the desktop entry that opens files of the extension's type with the program (only
// when its content changes). False when an argument is empty, the program does not exist or
// the entry cannot be written.
bool WriteDesktopEntry(const QString& applicationId, const QString& displayName, const QString& extension,
                       const QString& programPath);

// The desktop entry, then the program as the user's default for the extension's type.
bool RegisterFileAssociation(const QString& applicationId, const QString& displayName, const QString& extension,
                             const QString& programPath);

}  // namespace platform
