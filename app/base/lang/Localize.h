// Applying a language pack to windows and menus.
//
// Controls are known by their control id, kept in the widget property "controlId"; menu
// commands by their command id, kept in the action property "commandId". The dialog window
// itself has the control id 0.
#pragma once

#include <QString>

#include <vector>

class LanguageLayer;
class QAction;
class QMenu;
class QWidget;

inline constexpr char kControlIdProperty[] = "controlId";
inline constexpr char kCommandIdProperty[] = "commandId";

void SetControlId(QWidget* widget, int id);
void SetCommandId(QAction* action, int id);
int CommandId(const QAction* action);

// The English menu as the program builds it: commands with their ids, popups with their items.
struct MenuTemplateItem {
    QString text;
    int commandId = 0;  // 0 for separators and popups
    std::vector<MenuTemplateItem> popup;
    bool isPopup = false;
};
using MenuTemplate = std::vector<MenuTemplateItem>;

// Rewrites the dialog's texts (and, where the pack says so, its controls' places and sizes)
// from the pack's entry of the dialog. Nothing happens without a pack.
void LocalizeDialog(LanguageLayer& layer, const char* section, QWidget* dialog, const QString& dialogKey);
void LocalizeDialog(QWidget* dialog, int dialogId);

// Writes the template's English texts back into the menu, then the pack's texts over them.
void LocalizeMenu(LanguageLayer& layer, const char* section, QMenu* menu, const QString& menuKey,
                  const MenuTemplate& english);
