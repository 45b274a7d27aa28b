// SessionEnd: what the program does when something other than the user ends it: the desktop
// session logging out (through Qt's session manager) or a SIGTERM or SIGHUP. Every changed
// document gets its recovery copy and the open files are recorded, so that the next start
// offers the changes back and opens the files again.
#pragma once

#include <QString>
#include <QStringList>

class Autosave;
class MainWindow;
class RecoveryStore;

class SessionEnd {
public:
    SessionEnd(MainWindow& frame, Autosave& autosave, RecoveryStore& store)
        : frame_(frame), autosave_(autosave), store_(store) {}

    // The session is about to end. Where it lets the program ask, every changed document is
    // asked about (a document the user does not save gets no copy); false when the user
    // cancelled, which asks the session not to end. Without that leave, nothing is asked.
    // Either way what is left is kept for the next start.
    bool CommitData(bool interactionAllowed);
    // Keeps a copy of every changed document and the list of open files.
    void KeepForNextStart();
    // The command that starts the program again with the files open now.
    QStringList RestartCommand(const QString& program) const;

private:
    MainWindow& frame_;
    Autosave& autosave_;
    RecoveryStore& store_;
};
