// What the plugin manager asks of the user and of the desktop: questions, messages, the
// folder to import, the restart offer and showing a folder. The program's come from
// ProgramPrompts; a test answers with its own.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

#include "plugins/ui/PluginPromptLines.h"

class QWidget;

struct PluginManagerPrompts {
    std::function<bool(const QString& question)> ask;  // true for yes
    std::function<void(const QString& message)> tell;
    std::function<std::filesystem::path()> chooseFolder;                          // empty when cancelled
    std::function<bool(const std::vector<MyPluginEntry>& changed)> offerRestart;  // true for "restart now"
    std::function<void(const std::filesystem::path& folder)> showFolder;

    // The program's message boxes, folder picker, install prompt and file manager, owned by parent.
    static PluginManagerPrompts ProgramPrompts(QWidget* parent);
};
