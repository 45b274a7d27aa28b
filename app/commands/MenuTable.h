// The main window's menus and keys as tables: what each item reads in English, the command
// it sends and from which origin, and the keys that send commands. The language pack
// rewrites the texts (LocalizeMenu); the commands reach their handlers through the router.
#pragma once

#include <QKeyCombination>

#include <span>

#include "commands/CommandRouter.h"
#include "base/lang/Localize.h"

class QMenu;
class QWidget;

// The action property that keeps the origin of the action's command (a CommandOrigin as int).
inline constexpr char kCommandOriginProperty[] = "commandOrigin";

// One row of a menu. Rows at depth d + 1 right after a popup row at depth d are its items.
// A row without command and text is a separator; a row with text and no command a popup.
struct MenuRow {
    int depth;
    int command;
    const char* text;  // UTF-8
    CommandOrigin origin = CommandOrigin::Main;
    bool checkable = false;
};

// A menu of the main window's menu bar; its key names it in the language pack.
struct MenuDefinition {
    const char* key;
    const char* title;
    std::span<const MenuRow> rows;
};

struct KeyRow {
    QKeyCombination keys;
    int command;
    CommandOrigin origin = CommandOrigin::Main;
};

std::span<const MenuDefinition> MainWindowMenus();
std::span<const KeyRow> MainWindowKeys();
// The languages the main menu offers: the command and the language id it chooses.
struct LanguageCommand {
    int command;
    int languageId;
};
std::span<const LanguageCommand> LanguageCommands();

// The menu's English texts, as LocalizeMenu restores them.
MenuTemplate EnglishTemplate(std::span<const MenuRow> rows);
// Adds the rows' items to the menu, each command bound to the router from its origin.
void FillMenu(QMenu* menu, std::span<const MenuRow> rows, CommandRouter& router);
