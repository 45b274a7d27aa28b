// Showing a file in the desktop's file manager.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A program and its arguments, started as they stand (never through a shell).
struct ProgramCall {
    QString program;
    QStringList arguments;
};

// The fallback when no file manager answers on the session bus: the desktop's opener on the
// file's folder.
ProgramCall FolderOpenerCall(const QString& filePath);

// Asks the file manager (freedesktop FileManager1 on the session bus) to show the file
// selected in its folder; without one, opens the folder. False when neither could start.
bool ShowInFolder(const QString& filePath);

// Shows every file selected in its folder with one request to the file manager; without one,
// opens each folder once. False when nothing could start.
bool ShowItemsInFolders(const QStringList& filePaths);

}  // namespace platform
