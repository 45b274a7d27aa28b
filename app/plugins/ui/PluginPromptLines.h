// The plugins an install prompt names, and the lines it lists them in: one line per plugin
// (with its explanation in the offer), at most eight, and a line telling how many more there
// are whenever plugins were left out.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct MyPluginEntry {
    std::string name;  // the plugin id
    std::string title;
    std::string version;
    std::string explain;  // why it is offered; shown in the offer only
};

enum class PromptMode { Offer = 0, Ready = 1, RestartAfterChange = 2 };

// The user's answer to an install prompt: its first button; "Later", which asks again at the
// next start (closing the prompt answers this too); or "Not now", offered in the offer only,
// which declines these plugin versions for good.
enum class PromptAnswer { Accept, Later, NotNow };

constexpr int kPromptLineLimit = 8;
constexpr int kPromptExplainLimit = 60;

QStringList BuildPromptLines(PromptMode mode, const std::vector<MyPluginEntry>& entries);
