// The button sets of the seven built-in tabs of the tab tool strip (Read, Edit, Comment,
// Convert, Organize, Protect, Tool): one table per tab, and the builder that turns a table
// into tool buttons of a group. The custom tab picks its buttons out of the same sets.
#pragma once

class QWidget;
class ToolbarButtonGroup;

// The fixed tabs by strip index.
enum class StripTab : int { Read = 0, Edit, Comment, Convert, Organize, Protect, Tool };
inline constexpr int kFixedTabCount = 7;

// The command of each fixed tab's button, by index (0 Read .. 6 Tool).
inline constexpr int kFixedTabCommands[kFixedTabCount] = {33037, 33038, 33039, 33042, 33040, 33041, 33044};

namespace strip_buttons {
enum : int {
    kDisplayMode = 34720,
    kHand = 34721,
    kZoomOut = 34722,
    kZoomIn = 34723,
    kRotateLeft = 34724,
    kRotateRight = 34725,
    kAiAssistant = 34729,
    kDigitalSignature = 12821,
    kRedaction = 12820,
};
}

// The windows the Protect tab's two drop-down buttons open; null when there is none.
struct ProtectPopups {
    QWidget* signature = nullptr;
    QWidget* redaction = nullptr;
};

// Appends the tab's buttons to the group: owner the strip, command target its parent.
void BuildTabButtons(StripTab tab, ToolbarButtonGroup& group, QWidget* strip, const ProtectPopups& popups);
