// Puts the tool pane at the top of a main window: a fixed band (CVktEdt_Rebar) under the
// menus that holds the pane, without a UI configuration (the window applies one).
#pragma once

#include "toolbars/pane/CVktEdt_ToolPane.h"

class QMainWindow;

// The pane, owned by its band, which the window owns.
CVktEdt_ToolPane* InstallToolPane(QMainWindow& window, iVktEdt_AppHost* host, CVktEdt_ToolPane::Services services);
// The band that holds the window's pane; null without one.
CVktEdt_Rebar* FindToolPaneBand(const QMainWindow& window);
