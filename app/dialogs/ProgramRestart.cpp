/*
 * Closes the main window, remembers which open documents are still files on disk, and later starts
 * the program again with them.
 */
#include "dialogs/ProgramRestart.h"

#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include <utility>

bool StartDetachedProcess(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

ProgramRestart::ProgramRestart(ProcessStarter starter) : starter_(std::move(starter)) {}

bool ProgramRestart::CloseAndSchedule(QWidget* mainWindow, const QStringList& documents) {
    // Each call replaces the earlier state, so a refused close also drops a restart scheduled
    // before.
    scheduled_ = mainWindow && mainWindow->close();
    documents_.clear();
    if (scheduled_) {
        // A document closed unsaved is opened again as its file is; one whose file went is not.
        for (const QString& document : documents) {
            const QFileInfo file(document);
            if (file.isAbsolute() && file.isFile())
                documents_ << file.absoluteFilePath();
        }
    }
    return scheduled_;
}

bool ProgramRestart::StartIfScheduled(const QString& program) {
    if (!scheduled_ || program.isEmpty())
        return false;
    // Cleared before the start, so one schedule gives one attempt, even when the starter fails.
    scheduled_ = false;
    return starter_(program, QStringList{QString::fromLatin1(kRestartArgument)} + documents_);
}
