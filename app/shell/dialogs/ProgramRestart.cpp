/*
 * Restarts the program in two steps: CloseAndSchedule notes whether the main window agreed to
 * close, and StartIfScheduled, called afterwards, starts the program.
 */
#include "shell/dialogs/ProgramRestart.h"

#include <QProcess>
#include <QWidget>

#include <utility>

bool StartDetachedProcess(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

ProgramRestart::ProgramRestart(ProcessStarter starter) : starter_(std::move(starter)) {}

bool ProgramRestart::CloseAndSchedule(QWidget* mainWindow) {
    scheduled_ = mainWindow && mainWindow->close();
    return scheduled_;
}

bool ProgramRestart::StartIfScheduled(const QString& program) {
    if (!scheduled_ || program.isEmpty())
        return false;
    // Cleared before the start, so one schedule gives at most one attempt.
    scheduled_ = false;
    return starter_(program, {QString::fromLatin1(kRestartArgument)});
}
