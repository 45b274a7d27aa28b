// Command numbers of the main window's menus and keys.
#pragma once

namespace command_ids {

enum : int {
    kFileOpen = 57601,
    kFileClose = 57602,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kAppAbout = 57664,
    kAppExit = 57665,
    kNextWindow = 57681,
    kPreviousWindow = 57682,
};

}  // namespace command_ids
