/*
 * Holds the main window's menus, keys and language commands as constant tables, and turns menu
 * rows into either a text template or a live menu. The rows are a flat list whose depth gives the
 * nesting. LevelTemplate and FillLevel walk it the same way: each call handles one level, calls
 * itself after a popup row, and shares one running index with its caller. FillLevel also gives
 * each command its id, origin and check setting and binds it to the router, which from then on
 * sets its state. The tables are never changed; they are only handed out as spans.
 */
#include "commands/MenuTable.h"

#include <QAction>
#include <QMenu>

#include "commands/MainWindowCommands.h"

namespace {

using namespace command_ids;
constexpr CommandOrigin kPageMenu = CommandOrigin::PageMenu;
// The select-text tool whose selections go to the right panel's translation page.
constexpr int kTranslateTextToolCommand = 34238;

// Some numbers have two meanings, and the origin tells them apart: kShowInFolder is 33072, the
// same as kSelectTextTool in the Edit menu, so its row is sent from the page menu's origin. The
// recent files use two separate runs of ids, 33010 to 33014 and 34446 to 34450, so an entry's
// position can't be had by subtracting kRecentFirst alone: the sixth entry is 34446, not 33015.
constexpr MenuRow kFileMenu[] = {
    {0, kFileOpen, "Open"},
    {0, 0, "Open Recent"},
    {1, kRecentFirst, "No Recent"},
    {1, kRecentFirst + 1, "Recent File2"},
    {1, kRecentFirst + 2, "Recent File3"},
    {1, kRecentFirst + 3, "Recent File4"},
    {1, kRecentFifth, "Recent File5"},
    {1, kRecentSixth, "Recent File6"},
    {1, kRecentSixth + 1, "Recent File7"},
    {1, kRecentSixth + 2, "Recent File8"},
    {1, kRecentSixth + 3, "Recent File9"},
    {1, kRecentTenth, "Recent File10"},
    {0, 0, "Create"},
    {1, kCreateBlank, "Blank Document"},
    {1, 0, nullptr},
    {1, kCreateFromWord, "From Word"},
    {1, kCreateFromExcel, "From Excel"},
    {1, kCreateFromPpt, "From PPT"},
    {1, kCreateFromImage, "From Image"},
    {1, kCreateFromText, "From Text"},
    {1, 0, nullptr},
    {1, kCreateFromOfd, "From OFD"},
    {1, 0, nullptr},
    {1, kCreateFromScanner, "From Scanner..."},
    {0, 0, nullptr},
    {0, kFileSave, "Save"},
    {0, kFileSaveAs, "Save As"},
    {0, kSaveToCloud, "Save To Cloud"},
    {0, kShowInFolder, "Open Containing Folder", kPageMenu},
    {0, 0, nullptr},
    {0, 0, "Export To"},
    {1, kExportImage, "Image"},
    {1, kExportWord, "Word (.docx)"},
    {1, kExportPpt, "PowerPoint (.pptx)"},
    {1, kExportExcel, "Excel (.xlsx)"},
    {0, 0, nullptr},
    {0, kFilePrint, "Print..."},
    {0, 0, nullptr},
    {0, kProperties, "Properties..."},
    {0, 0, nullptr},
    {0, kFileEmail, "E-mail"},
    {0, kEditUndo, "Undo"},
    {0, kEditRedo, "Redo"},
    {0, 0, nullptr},
    {0, kAppExit, "Exit"},
};

// kSelectTextTool keeps the main origin here, which is what separates it from the File menu's
// kShowInFolder with the same number. The three tools are checkable so that the router's refresh
// can mark them; it leaves the check mark of other actions alone.
constexpr MenuRow kEditMenu[] = {
    {0, kEditUndo, "Undo"},
    {0, kEditRedo, "Redo"},
    {0, 0, nullptr},
    {0, kEditCut, "Cu&t"},
    {0, kEditCopy, "&Copy"},
    {0, kEditPaste, "&Paste"},
    {0, kEditDelete, "&Delete"},
    {0, kEditSelectAll, "Select All"},
    {0, 0, nullptr},
    {0, kEditFind, "Find"},
    {0, kEditReplace, "Replace"},
    {0, 0, nullptr},
    {0, kHandTool, "Hand", CommandOrigin::Main, true},
    {0, kSelectTextTool, "Select Text", CommandOrigin::Main, true},
    {0, kTranslateTextToolCommand, "Translate Text", CommandOrigin::Main, true},
};

// The Page Display rows need the page menu's origin: kPageMenuTwoPage is 33057, which is also
// kOrganizerRotateLeft. Sent from the main origin, the number would follow the ordinary route
// instead of a stop set for the page menu.
constexpr MenuRow kViewMenu[] = {
    {0, kZoomIn, "Zoom in"},
    {0, kZoomOut, "Zoom out"},
    {0, kZoomActualSize, "Actual size"},
    {0, kZoomFitPage, "Fit page"},
    {0, kZoomFitWidth, "Fit width"},
    {0, kZoomFitVisible, "Fit visible"},
    {0, 0, nullptr},
    {0, 0, "Page Display"},
    {1, 33055, "Single Page", kPageMenu, true},
    {1, 33056, "Single Page Scrolling", kPageMenu, true},
    {1, kPageMenuTwoPage, "Two Page", kPageMenu, true},
    {1, 33058, "Two Page Scrolling", kPageMenu, true},
    {0, 0, nullptr},
    {0, kPreviousPage, "Previous Page"},
    {0, kNextPage, "Next Page"},
    {0, kGoToPage, "Go to Page..."},
    {0, 0, nullptr},
    {0, kRotateLeft, "Rotate left"},
    {0, kRotateRight, "Rotate right"},
    {0, 0, nullptr},
    {0, kNavigationPanel, "Show/Hide navigation panel", CommandOrigin::Main, true},
    {0, kFullScreen, "Full Screen", CommandOrigin::Main, true},
};

constexpr MenuRow kWindowMenu[] = {
    {0, kHomeButton, "Home"},
    {0, 0, nullptr},
    {0, kNextWindow, "Next Document"},
    {0, kPreviousWindow, "Previous Document"},
    {0, 0, nullptr},
    {0, kPrintAll, "Print all"},
    {0, kCloseTab, "Close this tab"},
};

// Menu 412 with the eleven languages it lists.
constexpr MenuRow kMainMenu[] = {
    {0, kSetDefaultReader, "Set as Default PDF Reader"},
    {0, kFeedback, "Feedback"},
    {0, kSupport, "Support..."},
    {0, kHelp, "Help"},
    {0, kUserGuide, "User Guide"},
    {0, 0, "Languages"},
    {1, 12001, "English", CommandOrigin::Main, true},
    {1, 12002, "Français", CommandOrigin::Main, true},
    {1, 12004, "Deutsch", CommandOrigin::Main, true},
    {1, 12005, "Italiano", CommandOrigin::Main, true},
    {1, 12006, "Español", CommandOrigin::Main, true},
    {1, 12007, "Português", CommandOrigin::Main, true},
    {1, 12009, "中文简体", CommandOrigin::Main, true},
    {1, 12010, "中文繁體", CommandOrigin::Main, true},
    {1, 12011, "日本語", CommandOrigin::Main, true},
    {1, 12016, "Türkçe ", CommandOrigin::Main, true},
    {1, 32986, "Русский", CommandOrigin::Main, true},
    {0, kAppearance, "Appearance"},
    {0, 0, nullptr},
    {0, kAiCustomization, "AI Customization"},
    {0, kBuildPlugin, "Build a Plugin"},
    {0, kPlugins, "Plugins..."},
    {0, 0, nullptr},
    {0, kSignIn, "Sign In..."},
    {0, kCheckForUpdates, "Check for Updates..."},
    {0, kAppAbout, "About"},
};

// Each span points at one of the arrays above, which last as long as the program, so callers may
// keep the rows without copying them.
constexpr MenuDefinition kMenus[] = {
    {"577", "&File", kFileMenu},      {"EditMenu", "&Edit", kEditMenu},
    {"ViewMenu", "&View", kViewMenu}, {"WindowMenu", "&Window", kWindowMenu},
    {"412", "&Menu", kMainMenu},
};

// Ctrl+3 shows why a row carries both the keypad mark and an origin. With keypad 3 it sends
// kPreviousPage, and with the main keyboard's 3 it sends kPageMenuFitHeight; both are 33068, so
// only the page menu origin on the second tells the handlers which is meant. The keypad rows rely
// on the router's KeypadActionFor, which matches the mark exactly. When adding a second key for a
// command, put it after the one the menu should show.
constexpr KeyRow kKeys[] = {
    {Qt::CTRL | Qt::Key_O, kFileOpen},
    {Qt::CTRL | Qt::Key_S, kFileSave},
    // Keys the window takes first: a copy is saved, and the zoom steps, whatever the
    // document window's commands say at the moment.
    {Qt::CTRL | Qt::SHIFT | Qt::Key_S, kFileSaveAs, CommandOrigin::FrameKey},
    // X11 reports the keypad's keys to shortcuts without their keypad mark: the zoom steps
    // take the main keyboard's plus and minus as well (and "=", plus without Shift). The first
    // key of a command is the one its menu item shows.
    {Qt::CTRL | Qt::Key_Plus, kZoomIn, CommandOrigin::FrameKey},
    {Qt::CTRL | Qt::Key_Minus, kZoomOut, CommandOrigin::FrameKey},
    {Qt::CTRL | Qt::Key_Equal, kZoomIn, CommandOrigin::FrameKey},
    {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus, kZoomIn, CommandOrigin::FrameKey},
    {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus, kZoomOut, CommandOrigin::FrameKey},
    {Qt::CTRL | Qt::Key_Z, kEditUndo},
    {Qt::ALT | Qt::Key_Backspace, kEditUndo},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, kEditRedo},
    {Qt::CTRL | Qt::Key_Y, kEditRedo},
    {Qt::CTRL | Qt::Key_X, kEditCut},
    {Qt::SHIFT | Qt::Key_Delete, kEditCut},
    {Qt::CTRL | Qt::Key_C, kEditCopy},
    {Qt::CTRL | Qt::Key_V, kEditPaste},
    {Qt::CTRL | Qt::Key_A, kEditSelectAll},
    {Qt::CTRL | Qt::Key_F, kEditFind},
    {Qt::CTRL | Qt::Key_H, kEditReplace},
    {Qt::CTRL | Qt::Key_P, kFilePrint},
    {Qt::CTRL | Qt::Key_Q, kAppExit},
    {Qt::CTRL | Qt::Key_D, kProperties},
    {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0, kZoomActualSize},
    {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_1, kZoomFitPage},
    {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_2, kZoomFitWidth},
    {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_3, kPreviousPage},
    // The same zooms on the main keyboard's digits; Ctrl+3 there fits the page's height.
    {Qt::CTRL | Qt::Key_0, kZoomActualSize},
    {Qt::CTRL | Qt::Key_1, kZoomFitPage},
    {Qt::CTRL | Qt::Key_2, kZoomFitWidth},
    {Qt::CTRL | Qt::Key_3, kPageMenuFitHeight, kPageMenu},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_L, kRotateLeft},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_R, kRotateRight},
    {Qt::CTRL | Qt::Key_G, kGoToPage},
    {Qt::Key_F4, kNavigationPanel},
    {Qt::Key_F11, kFullScreen},
    {Qt::Key_Escape, kExitFullScreen},
    {Qt::CTRL | Qt::Key_W, kCloseTab},
    {Qt::CTRL | Qt::Key_Tab, kNextWindow},
    // The first keys of a command are the ones its menu item shows; with Shift held, X11
    // reports Tab as Backtab, so that key takes the command too.
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, kPreviousWindow},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, kPreviousWindow},
};

// The language id can't be worked out from the command: 12001 chooses 0 but 12002 chooses 13, so
// each pair is written out. The table has more commands than the main menu lists, for example
// 12008, but each language row of that menu needs its pair here.
constexpr LanguageCommand kLanguages[] = {
    {12001, 0},  {12002, 13}, {12004, 15}, {12005, 17}, {12006, 28}, {12007, 23}, {12008, 9},
    {12009, 6},  {12010, 7},  {12011, 32}, {12012, 5},  {12013, 8},  {12014, 21}, {12015, 29},
    {12016, 30}, {12017, 16}, {12020, 24}, {12021, 39}, {12022, 38}, {32986, 26}, {32988, 33},
};

// The rows of one level, starting at `next`; `next` ends past them.
MenuTemplate LevelTemplate(std::span<const MenuRow> rows, size_t& next, int depth) {
    MenuTemplate level;
    // The level ends at the first row of another depth. Depth may therefore rise only by one and
    // only right after a popup row; a deeper row anywhere else would end the top level early and
    // drop the rows after it.
    while (next < rows.size() && rows[next].depth == depth) {
        const MenuRow& row = rows[next++];
        MenuTemplateItem item;
        item.text = row.text ? QString::fromUtf8(row.text) : QString();
        item.commandId = row.command;
        // A separator also has command 0, so the text decides: "Open Recent" becomes a popup,
        // while a row without text stays an item with no text and no command.
        item.isPopup = row.command == 0 && row.text;
        if (item.isPopup)
            item.popup = LevelTemplate(rows, next, depth + 1);
        level.push_back(std::move(item));
    }
    return level;
}

// Adds exactly one action per row, separators and popups included, just as LevelTemplate makes one
// item per row. In a menu that was empty before, the two therefore line up position by position; a
// change to one walk must be made in the other.
void FillLevel(QMenu* menu, std::span<const MenuRow> rows, size_t& next, int depth, CommandRouter& router) {
    while (next < rows.size() && rows[next].depth == depth) {
        const MenuRow& row = rows[next++];
        if (!row.text) {
            menu->addSeparator();
        } else if (row.command == 0) {
            // The parent menu owns the submenu that addMenu creates, so nothing has to be deleted
            // here.
            FillLevel(menu->addMenu(QString::fromUtf8(row.text)), rows, next, depth + 1, router);
        } else {
            QAction* action = menu->addAction(QString::fromUtf8(row.text));
            SetCommandId(action, row.command);
            // The property is for code that holds only the action. The router keeps the origin it
            // is given in BindAction, so changing the property later doesn't change where the
            // command goes.
            action->setProperty(kCommandOriginProperty, static_cast<int>(row.origin));
            action->setCheckable(row.checkable);
            router.BindAction(action, row.origin);
        }
    }
}

}  // namespace

std::span<const MenuDefinition> MainWindowMenus() { return kMenus; }

std::span<const KeyRow> MainWindowKeys() { return kKeys; }

std::span<const LanguageCommand> LanguageCommands() { return kLanguages; }

MenuTemplate EnglishTemplate(std::span<const MenuRow> rows) {
    size_t next = 0;
    return LevelTemplate(rows, next, 0);
}

// Appends to whatever the menu already holds and doesn't clear it: a second call on the same menu
// would add and bind every item again. The texts go in as English.
void FillMenu(QMenu* menu, std::span<const MenuRow> rows, CommandRouter& router) {
    size_t next = 0;
    FillLevel(menu, rows, next, 0, router);
}
