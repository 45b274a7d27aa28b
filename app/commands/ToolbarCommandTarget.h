// Where a toolbar button's command goes and where its state comes from: the command router
// of the window that holds the button's command target. A button without a target serves
// the application's main window.
#pragma once

#include "commands/CommandRouter.h"

class QWidget;

// The router of the target's top-level window; with no target (or a target whose window has
// none), the router of the first top-level window that has one. Null when there is none.
CommandRouter* FindCommandRouter(const QWidget* target);
// The window that stands for "the main window": the first top-level window with a router.
QWidget* ToolbarMainWindow();
// Dispatches the command through that router; false when there is no router or no stop
// took the command.
bool SendToolbarCommand(const QWidget* target, int id, CommandOrigin origin = CommandOrigin::Main);
