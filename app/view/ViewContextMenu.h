// The page view's own context menu: zoom and rotation, page layout and zoom mode with the
// current ones checked, going back and forward through the views, save as, the folder of the
// document, its properties, and running a task plugin on the document's file.
#pragma once

#include <vector>

namespace view_context_commands {

enum : int {
    kZoomIn = 32853,
    kZoomOut = 32854,
    kRotateClockwise = 32855,
    kRotateCounterClockwise = 33074,
    kSinglePage = 33055,
    kSinglePageScrolling = 33056,
    kTwoPage = 33057,
    kTwoPageScrolling = 33058,
    kSeparateCoverPage = 33059,
    kFitPage = 33065,
    kActualSize = 33066,
    kFitWidth = 33067,
    kFitHeight = 33068,
    kPreviousView = 32857,
    kNextView = 32856,
    kSaveAs = 33069,
    kPrint = 32859,
    kOpenContainingFolder = 33072,
    kDocumentProperties = 33073,
    kCrossReading = 34693,
    kTranslateDocument = 33075,
    kRunPlugin = 33113,
};

}  // namespace view_context_commands

struct ContextMenuState {
    bool hasViewer = false;
    bool canGoBack = false;
    bool canGoForward = false;
    int layoutMode = -1;  // the viewer's page layout
    int zoomMode = -1;    // the viewer's zoom mode
    // Translated and bilingual copies are not saved, printed or translated again.
    bool translationResult = false;
    bool hasFolder = false;     // the document has a file in a folder
    bool canTranslate = false;  // the program has translation
};

struct ContextMenuEntry {
    int id = 0;  // 0 for an entry that holds a sub-menu
    const char* text = "";
    bool enabled = true;
    bool checked = false;
    std::vector<ContextMenuEntry> subEntries;
};

std::vector<ContextMenuEntry> ViewContextMenuEntries(const ContextMenuState& state);
