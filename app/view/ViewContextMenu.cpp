/*
 * Builds the page view's context menu as plain data from the given state; it shows nothing and
 * runs no command. ModeMenu makes the two submenus of modes from tables, and
 * ViewContextMenuEntries puts them among the single entries in display order.
 */
#include "view/ViewContextMenu.h"

#include <cstddef>

#include "IPDF_Viewer.h"

using namespace view_context_commands;

namespace {

// Ties a menu command to the viewer mode it stands for, so the check mark can be found by
// comparing modes.
struct ModeEntry {
    int id;
    const char* text;
    int mode;
};

constexpr ModeEntry kLayouts[] = {
    {kSinglePage, "Single Page", kLayoutSinglePage},
    {kSinglePageScrolling, "Single Page Scrolling", kLayoutContinuous},
    {kTwoPage, "Two Page", kLayoutFacing},
    {kTwoPageScrolling, "Two Page Scrolling", kLayoutContinuousFacing},
};

// The text after the tab is the shortcut shown beside the entry; it is a label and binds no key
// here.
constexpr ModeEntry kZoomModes[] = {
    {kActualSize, "Actual Size\tCtrl+0", kZoomActualSize},
    {kFitPage, "Fit Page\tCtrl+1", kZoomFitPage},
    {kFitWidth, "Fit Width\tCtrl+2", kZoomFitWidth},
    {kFitHeight, "Fit Height\tCtrl+3", kZoomFitHeight},
};

ContextMenuEntry Entry(int id, const char* text, bool enabled = true, bool checked = false) {
    ContextMenuEntry entry;
    entry.id = id;
    entry.text = text;
    entry.enabled = enabled;
    entry.checked = checked;
    return entry;
}

template <std::size_t N>
ContextMenuEntry ModeMenu(const char* text, const ModeEntry (&modes)[N], bool hasViewer, int current) {
    // The parent entry has id 0 because it only opens its submenu.
    ContextMenuEntry menu = Entry(0, text);
    // Without a viewer nothing is checked, whatever value current holds. A mode outside the table,
    // such as a zoom that is none of these four, leaves the submenu without a check mark too.
    for (const ModeEntry& mode : modes)
        menu.subEntries.push_back(Entry(mode.id, mode.text, true, hasViewer && mode.mode == current));
    return menu;
}

}  // namespace

std::vector<ContextMenuEntry> ViewContextMenuEntries(const ContextMenuState& state) {
    ContextMenuEntry layouts = ModeMenu("Page Display", kLayouts, state.hasViewer, state.layoutMode);
    // Added after the table's rows because it is no layout mode: it is not compared with the
    // current layout and carries no check mark.
    layouts.subEntries.push_back(Entry(kSeparateCoverPage, "Separate Cover Page"));
    const bool original = !state.translationResult;
    // Previous View and Next View are greyed only when a viewer is there and has nowhere to go,
    // whereas Print needs a viewer. Save As and Cross-Reading are off for a translation result.
    return {
        Entry(kZoomIn, "Zoom In\tCtrl++"),
        Entry(kZoomOut, "Zoom Out\tCtrl+-"),
        Entry(kRotateClockwise, "Rotate Clockwise"),
        Entry(kRotateCounterClockwise, "Rotate Counter Clockwise"),
        layouts,
        ModeMenu("Zoom Mode", kZoomModes, state.hasViewer, state.zoomMode),
        Entry(kPreviousView, "Previous View", !state.hasViewer || state.canGoBack),
        Entry(kNextView, "Next View", !state.hasViewer || state.canGoForward),
        Entry(kSaveAs, "Save As...\tCtrl+Shift+S", original),
        Entry(kPrint, "Print", state.hasViewer),
        Entry(kOpenContainingFolder, "Open Containing Folder", state.hasFolder),
        Entry(kDocumentProperties, "Document Properties..."),
        Entry(kCrossReading, "Cross-Reading", original),
        Entry(kTranslateDocument, "Translate Document", state.canTranslate),
        Entry(kRunPlugin, "Run plugin..."),
    };
}
