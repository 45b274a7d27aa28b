// The names the UI configuration gives toolbar and panel buttons ("ID_MBTN_VIEW_ZOOMIN"),
// bound to their command ids, and the plugin tab names ("PLUGIN_TAB_3").
#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "plugins/runtime/PluginEntryRegistry.h"

// The name of the first table row with that command; null for 0 and ids not in the table.
const char* LookupButtonIdName(int id);
// The command of a table name (exact, case-sensitive), else of a plugin tab name; nothing
// when the name is neither.
std::optional<int> ResolveButtonIdName(const QString& name);
std::optional<int> ResolveButtonIdNameA(std::string_view name);
// n for "PLUGIN_TAB_" followed by n (decimal, no leading zero, below 50), else -1.
int ParsePluginTabCategory(std::string_view name);
inline int PluginTabCommandId(int n) { return plugins::kFirstPluginTabCommand + n; }
