// Restarting the program after a language change: the main window is closed the ordinary way
// (every modified document is offered for saving), and only when it really closed is the
// program started again, with an argument vector: "/restart", then the documents that were
// open, which the new start opens again.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Starts a program detached from this one; answers whether it started.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
bool StartDetachedProcess(const QString& program, const QStringList& arguments);

class ProgramRestart {
public:
    static constexpr char kRestartArgument[] = "/restart";

    explicit ProgramRestart(ProcessStarter starter = StartDetachedProcess);

    // Asks the main window to close; the restart, with the documents to open again, is
    // remembered only when it closed (a cancelled save prompt keeps the window open and nothing
    // restarts). Only files given by absolute path that still exist are passed on.
    bool CloseAndSchedule(QWidget* mainWindow, const QStringList& documents = {});
    bool IsScheduled() const { return scheduled_; }
    // Starts the program with "/restart" when a restart was scheduled. Call it once the
    // program has let go of its single-instance lock, so the new one does not hand its start
    // over to this one. Answers whether the new process started.
    bool StartIfScheduled(const QString& program);

private:
    ProcessStarter starter_;
    bool scheduled_ = false;
    QStringList documents_;
};
