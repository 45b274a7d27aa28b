// The custom tab of the UI configuration: its buttons, taken out of the seven built-in sets
// by id name, and its button among the tool pane's tabs.
#pragma once

class QWidget;
class ToolbarButtonGroup;
class ToolbarConfiguration;
struct CustomToolbarConfig;

// Fills the group with the configured buttons in configuration order: each name takes the
// first button with its command from the sets Read, Edit, .., Tool that is not taken yet;
// unresolved names are skipped. Answers how many buttons the group got (0: none, or the
// custom tab is not configured).
int BuildCustomTab(QWidget* strip, ToolbarButtonGroup& group, const ToolbarConfiguration& configuration);
// Adds, shows, hides or renames the custom tab's button in the tool pane's tab group.
void UpdateCustomTabButton(ToolbarButtonGroup& tabGroup, QWidget* owner, QWidget* target,
                           const CustomToolbarConfig& custom);
