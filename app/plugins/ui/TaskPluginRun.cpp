/*
 * Takes a task plugin from the user's choice to its output window. The menu entry narrows the
 * installed plugins to enabled ones of a task class, settles on one and hands its id to the
 * interactive run. That run looks the plugin up again, collects settings, inputs and an output
 * folder in that order, and only then starts the task behind the progress window. Messages,
 * questions, menu and file pickers go through TaskRunPrompts, where a caller can put its own
 * functions; an empty or negative answer from a picker ends the run quietly.
 */
#include "plugins/ui/TaskPluginRun.h"

#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>

#include "plugins/ui/PluginMessageBox.h"
#include "plugins/CheckHelpers.h"
#include "plugins/PluginChecks.h"
#include "plugins/PluginManifest.h"
#include "plugins/tasks/TaskFailureCounter.h"
#include "plugins/tasks/TaskWorkspace.h"
#include "plugins/ui/PluginRunTexts.h"
#include "plugins/ui/PluginSettingsForm.h"
#include "ui/kit/PopupMenu.h"

namespace {

namespace fs = std::filesystem;
namespace texts = plugin_run_texts;

// The progress window is captioned with the plugin's title; its body says what is going on.
plugins::TaskResult RunWithProgress(QWidget* parent, const QString& title, const plugins::TaskRequest& request,
                                    const plugins::TaskHostSetting& host) {
    PluginTaskProgressWindow progress(title, parent);
    // The lambda holds its own copy of host, so the callable does not lean on the caller's
    // reference while the window runs the task.
    return progress.RunTask(request,
                            [host](const plugins::TaskRequest& task) { return plugins::PluginTaskHost(task, host); });
}

}  // namespace

TaskRunPlaces TaskRunPlaces::Program() { return {plugins::PluginPlaces::Program(), plugins::ProgramTaskHostSetting()}; }

// The functions capture parent as a bare pointer, so the prompts must not be used after that
// widget is gone.
TaskRunPrompts TaskRunPrompts::Program(QWidget* parent) {
    TaskRunPrompts prompts;
    prompts.tell = [parent](const QString& message) { TellPluginMessage(parent, message); };
    // Copied after tell is set; copied earlier, warn would be an empty function, and calling it
    // throws.
    prompts.warn = prompts.tell;
    prompts.ask = [parent](const QString& question) { return AskPluginQuestion(parent, question); };
    prompts.choosePlugin = [parent](const std::vector<plugins::InstalledPluginInfo>& candidates) {
        PopupMenu menu(parent);
        // Menu ids start at 1, which leaves 0 free to mean no choice. Taking 1 off the answer
        // gives the position: the second entry has id 2 and yields 1, while 0 yields -1.
        for (size_t i = 0; i < candidates.size(); ++i)
            menu.AppendItem(QString::fromStdString(candidates[i].title), static_cast<int>(i) + 1);
        const QPoint at = QCursor::pos();
        return menu.TrackPopup(0, at.x(), at.y()) - 1;
    };
    prompts.pickInputs = [parent] {
        std::vector<fs::path> inputs;
        for (const QString& file : QFileDialog::getOpenFileNames(parent, texts::Text(texts::kChooseInputFiles),
                                                                 QString(), texts::Text(texts::kInputFilter)))
            if (!file.isEmpty())
                inputs.emplace_back(file.toStdString());
        return inputs;
    };
    prompts.pickOutputFolder = [parent](const fs::path& start) {
        // A cancelled dialog gives an empty string and so an empty path, which the run takes as
        // giving up.
        const QString folder = QFileDialog::getExistingDirectory(parent, texts::Text(texts::kChooseOutputFolder),
                                                                 QString::fromStdString(start.string()));
        return fs::path(folder.toStdString());
    };
    prompts.desktop = TaskOutputDesktop::Program(parent);
    return prompts;
}

void ChooseAndRunTaskPlugin(QWidget* parent, const QString& documentPath) {
    ChooseAndRunTaskPlugin(parent, documentPath, TaskRunPlaces::Program(), TaskRunPrompts::Program(parent));
}

void ChooseAndRunTaskPlugin(QWidget* parent, const QString& documentPath, const TaskRunPlaces& places,
                            const TaskRunPrompts& prompts) {
    // The task reads the file on disk, so a document without a path, or whose file no longer
    // exists, has nothing to offer it.
    if (documentPath.isEmpty() || !QFileInfo::exists(documentPath)) {
        prompts.tell(texts::Text(texts::kSaveFirst));
        return;
    }
    std::vector<plugins::InstalledPluginInfo> candidates;
    for (plugins::InstalledPluginInfo& info : plugins::ListInstalled(places.places))
        if (info.enabled && plugins::IsTaskPluginClass(info.pluginClass))
            candidates.push_back(std::move(info));
    if (candidates.empty()) {
        prompts.tell(texts::Text(texts::kNoTaskPlugins));
        return;
    }
    // A single candidate runs without a menu. The range check covers both a dismissed menu and a
    // caller's own function: with three candidates, 0 to 2 go on, while -1 or 3 end here without a
    // message.
    const int chosen = candidates.size() == 1 ? 0 : prompts.choosePlugin(candidates);
    if (chosen < 0 || static_cast<size_t>(chosen) >= candidates.size())
        return;
    RunTaskPluginInteractive(parent, candidates[chosen].id, {fs::path(documentPath.toStdString())}, {}, places,
                             prompts);
}

bool RunTaskPluginInteractive(QWidget* parent, const std::string& id, std::vector<fs::path> inputs,
                              fs::path outputFolder, const TaskRunPlaces& places, const TaskRunPrompts& prompts) {
    // The id may come from a caller that did no filtering, so presence and the enabled state are
    // both checked here.
    const std::optional<plugins::InstalledPluginInfo> info = plugins::FindInstalled(places.places, id);
    if (!info) {
        prompts.tell(texts::Text(texts::kNoTaskPlugins));
        return false;
    }
    const QString title = QString::fromStdString(info->title);
    // A disabled plugin is refused before anything is asked of the user.
    if (!info->enabled) {
        // The stored failure count only selects the wording: at kFailuresBeforeDisable or more the
        // text gives the number of failures, below that it just says the plugin is disabled.
        const int failures = plugins::GetFailureCount(places.places.stateFolder, info->id);
        prompts.warn(failures >= plugins::kFailuresBeforeDisable
                         ? texts::Text(texts::kDisabledAfterFailures).arg(title).arg(failures)
                         : texts::Text(texts::kDisabledPlugin).arg(title));
        return false;
    }
    // An unreadable manifest leaves the schema empty: the run goes on without a form.
    plugins::PluginManifest manifest;
    std::string unread;
    plugins::ReadManifest(info->folder, manifest, unread);
    plugins::TaskRequest request;
    if (!AskPluginSettings(parent, manifest.settingsSchema, title, request.settings))
        return false;
    // The picker is called only when the caller gave no inputs, and its answer is stored before
    // being tested; still empty means the user cancelled.
    if (inputs.empty() && (inputs = prompts.pickInputs()).empty())
        return false;
    // The check above guarantees at least one input, which front() needs. This must also stay
    // ahead of the move of inputs into the request.
    if (outputFolder.empty() && (outputFolder = prompts.pickOutputFolder(inputs.front().parent_path())).empty())
        return false;
    request.pluginId = info->id;
    request.inputs = std::move(inputs);
    // Copied rather than moved, because the output window needs the folder again after the run.
    request.outputFolder = outputFolder;
    request.timeoutMs = kInteractiveTaskTimeoutMs;
    plugins::TaskResult result = RunWithProgress(parent, title, request, places.host);
    // Only an output conflict is retried, and only once, with the same request plus overwrite.
    // Answering no leaves the first result in place for the checks below.
    if (!result.ok && result.outputConflict && prompts.ask(texts::Text(texts::kOverwriteQuestion))) {
        request.overwrite = true;
        result = RunWithProgress(parent, title, request, places.host);
    }
    // Tested before ok, so that stopping the task on purpose is not reported as a plugin failure.
    if (result.cancelled) {
        prompts.tell(texts::Text(texts::kCancelled));
        return false;
    }
    if (!result.ok) {
        prompts.warn(texts::RunFailureText(title, QString::fromStdString(result.message)));
        return false;
    }
    PluginTaskOutputWindow output(result, outputFolder, prompts.desktop, parent);
    output.RunModalLoop();
    return true;
}
