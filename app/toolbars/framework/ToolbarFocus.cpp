/*
 * Adapts a live list of toolbar buttons to ItemFocus: each callback calls stops() afresh, so an
 * index must fit the list of that moment.
 */
#include "toolbars/framework/ToolbarFocus.h"

#include "toolbars/framework/ToolbarButtonItem.h"

ItemFocus::Items ToolbarFocusItems(ToolbarTabStops stops) {
    ItemFocus::Items items;
    items.count = [stops] { return static_cast<int>(stops().size()); };
    items.rect = [stops](int index) { return stops()[static_cast<size_t>(index)]->Rect(); };
    items.usable = [stops](int index) { return !stops()[static_cast<size_t>(index)]->IsDisabled(); };
    return items;
}
