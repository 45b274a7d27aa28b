// The check marks and enabled states of the document window's tool and page commands: which
// tool is current, whether the translation mode is on, what the document permits, whether
// it can undo, redo and be saved, and how far the view can still zoom.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct CommandUpdate {
    std::optional<bool> enabled;  // unset: left as it is
    std::optional<bool> checked;
    QString reason;  // why a disabled command is unavailable; empty when it says nothing
};

struct CommandContext {
    const char* toolName = nullptr;  // the current tool's name; null without one
    int toolSubMode = 0;             // the current tool's sub-mode
    bool translationMode = false;
    uint32_t permissions = 0xFFFFFFFF;  // the document's permission word
    int pageCount = 0;
    bool canUndo = false;
    bool canRedo = false;
    bool modified = false;
    bool annotationsSelected = false;
    bool canPaste = false;  // the clipboard holds something the page view pastes
    bool navPanelShown = false;
    bool canTranslate = false;   // the program has translation
    std::optional<double> zoom;  // unset without a viewer
    // Whether the program has the tool of that name; unset, every tool counts as there.
    std::function<bool(const char* name)> toolAvailable;
};

// Tool check marks are left unchanged without a current tool; ids outside the document
// window's table change nothing.
CommandUpdate DocumentWindowCommandUpdate(int id, const CommandContext& context);
