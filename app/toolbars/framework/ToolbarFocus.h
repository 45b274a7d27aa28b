// ToolbarFocus: the keyboard focus of a window that paints toolbar buttons: the buttons the
// window lists, in their order, as the items of an ItemFocus; a disabled button is passed by,
// and Enter or Space clicks the current one where it stands.
#pragma once

#include <functional>
#include <vector>

#include "ui/kit/ItemFocus.h"

class ToolbarButtonItem;

// The buttons now shown, in reading order.
using ToolbarTabStops = std::function<std::vector<ToolbarButtonItem*>()>;

ItemFocus::Items ToolbarFocusItems(ToolbarTabStops stops);
