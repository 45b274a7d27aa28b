// The built-in English texts of the toolbars (the tool pane, the tab tool strip, the
// floating tool groups and the floating view toolbar), by string number. ResourceString
// consults them after the program's main table.
#pragma once

#include <QString>

// Empty when the number has no toolbar text.
QString ToolbarResourceString(unsigned id);
