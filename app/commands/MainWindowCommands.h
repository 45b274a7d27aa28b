// Command numbers of the main window's menus, keys and buttons, and of the document window
// commands those menus and keys reach.
#pragma once

namespace command_ids {

enum : int {
    // File.
    kFileOpen = 57601,
    kFileClose = 57602,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kFilePrint = 57607,
    kFileEmail = 134,
    kSaveToCloud = 33026,
    kProperties = 32816,
    kAppExit = 57665,
    // "Open Recent": entries 1 to 5, then 6 to 10.
    kRecentFirst = 33010,
    kRecentFifth = 33014,
    kRecentSixth = 34446,
    kRecentTenth = 34450,
    // "Create" and "Export To" of the file menu; the new-file menu's create commands.
    kCreateBlank = 33003,
    kCreateFromWord = 33028,
    kCreateFromExcel = 33005,
    kCreateFromPpt = 33006,
    kCreateFromImage = 33007,
    kCreateFromText = 33008,
    kCreateFromOfd = 33970,
    kCreateFromScanner = 33009,
    kExportImage = 33019,
    kExportWord = 33020,
    kExportPpt = 33021,
    kExportExcel = 33022,
    kNewBlankDocument = 32948,
    kNewFromWord = 32949,
    kNewFromPowerPoint = 32950,
    kNewFromExcel = 32951,
    kNewCombine = 32953,
    kNewFromImages = 32954,

    // Edit.
    kEditUndo = 57643,
    kEditRedo = 57644,
    kEditCut = 57635,
    kEditDelete = 57632,
    kEditCopy = 57634,
    kEditPaste = 57637,
    kEditSelectAll = 57642,
    kEditFind = 57636,
    kEditReplace = 57641,

    // View: the page view's zoom, pages and rotation.
    kZoomIn = 34723,
    kZoomOut = 34722,
    kZoomActualSize = 33502,
    kZoomFitPage = 33501,
    kZoomFitWidth = 33503,
    kZoomFitVisible = 33504,
    kPreviousPage = 33068,
    kNextPage = 33069,
    kRotateLeft = 34724,
    kRotateRight = 34725,
    kNavigationPanel = 33099,
    kGoToPage = 33901,
    kFullScreen = 33900,
    kExitFullScreen = 33902,

    // Interaction tools of the document window.
    kHandTool = 33071,
    kSelectTextTool = 33072,

    // Meanings the page view's context menu gives ids that mean something else in the main
    // window's menus (there: zoom in and out, previous page, organiser rotation, the select
    // text tool, the appearance popup).
    kPageMenuFitPage = 33065,
    kPageMenuActualSize = 33066,
    kPageMenuFitWidth = 33067,
    kPageMenuFitHeight = 33068,
    kPageMenuTwoPage = 33057,
    kShowInFolder = 33072,
    kViewZoomIn = 33065,
    kViewZoomOut = 33066,
    kOrganizerRotateLeft = 33057,

    // Windows and tabs.
    kCloseTab = 32955,
    kPrintAll = 32960,
    kHomeButton = 33941,
    // The home page's tools.
    kSplitPdfFile = 33950,
    kPhotoBook = 34752,
    kNextWindow = 57681,
    kPreviousWindow = 57682,

    // The main menu.
    kSetDefaultReader = 32861,
    kFeedback = 32817,
    kSupport = 32818,
    kHelp = 33079,
    kUserGuide = 33044,
    kAppearance = 33113,
    kAiCustomization = 33110,
    kBuildPlugin = 33112,
    kPlugins = 33111,
    kSignIn = 33904,
    kAppAbout = 32819,
    kCheckForUpdates = 33903,
};

}  // namespace command_ids
