// Renaming a file inside its own folder, with a name the user typed: the name is a base name
// (no folder part), and an existing file is never replaced.
#pragma once

#include <QString>

enum class RenameOutcome { Renamed, BadName, Exists, Failed };

struct RenameResult {
    RenameOutcome outcome = RenameOutcome::Failed;
    QString newPath;  // set when renamed
    QString reason;   // the system's words when the rename failed
};

// A base name: not empty, not "." or "..", without "/" or NUL.
bool IsValidBaseName(const QString& name);

// Renames path to newName in the same folder. The check for an existing file and the rename
// are one step, so a file that appears meanwhile is not replaced either.
RenameResult RenameFileInPlace(const QString& path, const QString& newName);

// The user's words for an outcome that is not Renamed.
QString RenameErrorText(const RenameResult& result, const QString& newName);
