// The kit controls a plugin places on its panel, reached by handle: the host remembers
// every widget it made for plugins until the widget is destroyed, and answers only for
// those.
#pragma once

#include <QWidget>

#include "plugins/sdk/pelcaro_plugin.h"

namespace plugins {

void RememberPluginWidget(QWidget* widget);
// The remembered widget of a handle; null for anything else.
QWidget* FindPluginWidget(PluginWindow* window);
// Fields 1 to 12 of the panel table.
void FillPluginControlFunctions(PluginPanelUiApi& table);

}  // namespace plugins
