// The two windows around one run of a task plugin. PluginTaskProgressWindow runs the task as a
// background job, shows the percentage and message the task reports and lets the user ask it
// to stop; it stays until the task has ended, and Enter does not close it. PluginTaskOutputWindow
// lists the files the task produced and opens one (plain data files only) or their folder.
#pragma once

#include <filesystem>
#include <functional>

#include "base/jobs/BackgroundJob.h"
#include "plugins/tasks/TaskProtocol.h"
#include "plugins/ui/PluginPopupWindow.h"

class PushButton;
class QLabel;
class QListWidget;
class QProgressBar;

class PluginTaskProgressWindow : public PluginPopupWindow {
    Q_OBJECT
public:
    using TaskRunner = std::function<plugins::TaskResult(const plugins::TaskRequest& request)>;

    PluginTaskProgressWindow(const QString& title, QWidget* parent = nullptr);

    // Runs the request through runner on the job's thread while the window is shown; answers
    // the task's result once the task has ended.
    plugins::TaskResult RunTask(plugins::TaskRequest request, TaskRunner runner);

    QLabel* Status() const { return status_; }
    QProgressBar* Bar() const { return bar_; }
    PushButton* CancelButton() const { return cancel_; }

    // Asks the task to stop; the window closes once it has.
    void OnCloseRequest() override;
    // Enter ends nothing while the task runs: only its end closes the window.
    void OnOkRequest() override {}

private:
    // What the task reports while it runs.
    void ShowProgress(int percent, const QString& message);

    // The name of the task's thread, as the system lists it.
    static constexpr char kThreadName[] = "plugin-task";

    bool finished_ = false;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    PushButton* cancel_ = nullptr;
    // Last, so that it goes first: a task still running is asked to stop and waited for.
    BackgroundJob job_{kThreadName};
};

// What the output window asks of the desktop; tests give their own.
struct TaskOutputDesktop {
    std::function<bool(const std::filesystem::path& file)> openFile;  // the desktop's opener
    // The file manager, showing the item selected in its folder.
    std::function<bool(const std::filesystem::path& item)> showInFolder;
    std::function<void(const QString& message)> tell;

    static TaskOutputDesktop Program(QWidget* parent);
};

class PluginTaskOutputWindow : public PluginPopupWindow {
    Q_OBJECT
public:
    PluginTaskOutputWindow(plugins::TaskResult result, std::filesystem::path outputFolder, TaskOutputDesktop desktop,
                           QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    PushButton* OpenFileButton() const { return openFile_; }
    PushButton* OpenFolderButton() const { return openFolder_; }

    // The first copied file, else the outputs folder's first output; empty when neither.
    std::filesystem::path FileToOpen() const;
    // The folder of the first copied file, else the run's output folder, else the outputs folder.
    std::filesystem::path FolderToOpen() const;
    void OpenFile();
    void OpenFolder();

private:
    plugins::TaskResult result_;
    std::filesystem::path outputFolder_;
    TaskOutputDesktop desktop_;
    QListWidget* list_ = nullptr;
    PushButton* openFile_ = nullptr;
    PushButton* openFolder_ = nullptr;
};
