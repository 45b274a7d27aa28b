// The check marks and enabled states of the document window's tool and page commands: which
// tool is current, whether the translation mode is on, and what the document permits.
#pragma once

#include <cstdint>
#include <optional>

struct CommandUpdate {
    std::optional<bool> enabled;  // unset: left as it is
    std::optional<bool> checked;
};

struct CommandContext {
    const char* toolName = nullptr;  // the current tool's name; null without one
    bool translationMode = false;
    uint32_t permissions = 0xFFFFFFFF;  // the document's permission word
    int pageCount = 0;
};

// Nothing changes without a current tool or for ids outside the document window's table.
CommandUpdate DocumentWindowCommandUpdate(int id, const CommandContext& context);
