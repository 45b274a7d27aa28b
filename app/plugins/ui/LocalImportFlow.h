// "Import local plugin...": picks a folder, checks it, shows who signed it and what it may
// do, records the publisher as trusted for task plugins, and installs it in the user plugins
// folder, where it can be run at once.
#pragma once

#include "plugins/ui/PluginManagerPrompts.h"

namespace plugins {
struct PluginPlaces;
}

// True when a plugin was installed.
bool ImportLocalPlugin(const PluginManagerPrompts& prompts, const plugins::PluginPlaces& places);
