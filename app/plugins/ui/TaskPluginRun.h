// Running a task plugin on files from the program: "Run plugin..." of a document's context
// menus chooses among the enabled task plugins and runs one on the document's saved file;
// the plugin manager's Run runs the selected plugin on files the user picks. A run asks for
// the plugin's settings, the inputs and the output folder, runs the task under the progress
// window, offers to overwrite and retry when outputs exist, and shows what was produced.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugins/install/PluginManagerActions.h"
#include "plugins/tasks/PluginTaskHost.h"
#include "plugins/ui/PluginTaskWindows.h"

class QWidget;

// Where the plugins are and what the task host holds them against.
struct TaskRunPlaces {
    plugins::PluginPlaces places;
    plugins::TaskHostSetting host;

    static TaskRunPlaces Program();
};

// What a run asks of the user and the desktop; the program's message boxes, pickers and
// menus unless a caller gives its own.
struct TaskRunPrompts {
    std::function<void(const QString& message)> tell;
    std::function<void(const QString& message)> warn;
    std::function<bool(const QString& question)> ask;  // true for yes
    // The chosen candidate's position, or -1.
    std::function<int(const std::vector<plugins::InstalledPluginInfo>& candidates)> choosePlugin;
    // Empty when cancelled.
    std::function<std::vector<std::filesystem::path>()> pickInputs;
    std::function<std::filesystem::path(const std::filesystem::path& start)> pickOutputFolder;
    TaskOutputDesktop desktop;

    static TaskRunPrompts Program(QWidget* parent);
};

constexpr uint32_t kInteractiveTaskTimeoutMs = 60000;

// "Run plugin..." on a document whose file is documentPath.
void ChooseAndRunTaskPlugin(QWidget* parent, const QString& documentPath);
void ChooseAndRunTaskPlugin(QWidget* parent, const QString& documentPath, const TaskRunPlaces& places,
                            const TaskRunPrompts& prompts);

// The whole interactive run of plugin id; inputs and outputFolder are asked for when empty.
// True when the task succeeded and its output window was shown.
bool RunTaskPluginInteractive(QWidget* parent, const std::string& id, std::vector<std::filesystem::path> inputs,
                              std::filesystem::path outputFolder, const TaskRunPlaces& places,
                              const TaskRunPrompts& prompts);
