// Puts the tool pane at the top of a main window: a fixed band (ToolPaneBand) under the
// menus that holds the pane, without a UI configuration (the window applies one).
#pragma once

#include "toolbars/pane/MainToolPane.h"

class QMainWindow;

// The pane, owned by its band, which the window owns.
MainToolPane* InstallToolPane(QMainWindow& window, AppHost* host, MainToolPane::Services services);
// The band that holds the window's pane; null without one.
ToolPaneBand* FindToolPaneBand(const QMainWindow& window);
