// The host table a plugin gets from Create on: plain C functions that reach the loader
// through the table's host context.
#pragma once

#include "plugins/sdk/pelcaro_plugin.h"

namespace plugins {

class PluginLoader;

// Fills host and services so that each function serves loader.
void FillPluginHostTable(PluginLoader& loader, IPluginHost& host, PluginHostServices& services);

}  // namespace plugins
