/*
 * Puts a language pack's texts on the widgets of a dialog and the actions of a menu, finding each
 * by the id stored in its property, so SetControlId and SetCommandId must have run before. For a
 * dialog, the window comes first and then its children, each through one lookup that can bring a
 * text, a place or both. For a menu, the English texts are written back before the pack's texts go
 * over them, because some popups are looked up by the text they show.
 */
#include "base/lang/Localize.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "base/lang/LanguageLayer.h"

namespace {

// A property that was never set reads as an invalid QVariant, so widgets without an id are left
// alone.
bool ControlIdOf(const QWidget* widget, QString& key) {
    const QVariant id = widget->property(kControlIdProperty);
    if (!id.isValid())
        return false;
    key = QString::number(id.toUInt());
    return true;
}

void SetWidgetText(QWidget* widget, const QString& text, bool isDialog) {
    // Windows are tested before the classes below. A widget of none of these classes gets a window
    // title, so the content of a text field, for example, is not overwritten.
    if (isDialog || widget->isWindow())
        widget->setWindowTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else
        widget->setWindowTitle(text);
}

void LocalizeDialogWindow(LanguageLayer& layer, const char* section, const QString& dialogKey, QWidget* window,
                          const QString& itemKey, bool dialogItself) {
    const LangGeometry entry = SplitAllAttrib(layer.LookupDialogText(section, dialogKey, itemKey, dialogItself));
    if (entry.Complete()) {
        // Left and top both 0 mean a new size only: 0, 0, 80, 24 makes the control 80 by 24 where
        // it stands.
        if (entry.left == 0 && entry.top == 0)
            window->resize(entry.width, entry.height);
        else
            window->setGeometry(entry.left, entry.top, entry.width, entry.height);
    }
    if (!entry.text.isEmpty())
        SetWidgetText(window, entry.text, dialogItself);
}

QString EscapedTabs(QString text) { return text.replace(u'\t', QLatin1String("\\t")); }

// Searches depth first and returns the first match. An action that opens a popup is not itself
// compared, only the items inside it.
QAction* FindCommand(QMenu* menu, int commandId) {
    for (QAction* action : menu->actions()) {
        if (QMenu* popup = action->menu()) {
            if (QAction* found = FindCommand(popup, commandId))
                return found;
        } else if (!action->isSeparator() && CommandId(action) == commandId) {
            return action;
        }
    }
    return nullptr;
}

// Popups are matched by position, which counts separators, so the template must list those too.
// Commands are searched by id from root, so one that sits elsewhere in the menu is still found.
void RestoreMenuTexts(QMenu* root, QMenu* menu, const MenuTemplate& english) {
    const QList<QAction*> actions = menu->actions();
    for (size_t position = 0; position < english.size(); ++position) {
        const MenuTemplateItem& item = english[position];
        if (item.isPopup) {
            if (position >= static_cast<size_t>(actions.size()))
                return;
            QAction* action = actions.at(static_cast<qsizetype>(position));
            action->setText(item.text);
            if (action->menu())
                RestoreMenuTexts(root, action->menu(), item.popup);
        } else if (item.commandId != 0) {
            if (QAction* action = FindCommand(root, item.commandId))
                action->setText(item.text);
        }
    }
}

void ApplyMenuTexts(LanguageLayer& layer, const char* section, QMenu* menu, const QString& menuKey,
                    const QString& parentKey) {
    // In these two menus a popup's key is its current text, which must still be English here. In
    // others it is the path of positions: the popup at position 2 has the key |2, and one at
    // position 1 inside it |2|1.
    const bool keyedByText = menuKey == QLatin1String("128") || menuKey == QLatin1String("129");
    const QList<QAction*> actions = menu->actions();
    for (qsizetype position = 0; position < actions.size(); ++position) {
        QAction* action = actions.at(position);
        if (action->isSeparator())
            continue;
        QMenu* popup = action->menu();
        QString key;
        if (!popup)
            key = QString::number(CommandId(action));
        else if (keyedByText)
            key = EscapedTabs(action->text());
        else
            key = parentKey + u'|' + QString::number(position);
        // A command without an id reads as 0 and keeps its text.
        if (!popup && key == QLatin1String("0"))
            continue;
        QString text = layer.LookupMenuText(section, menuKey, key);
        // An item shows its keys as the platform writes them, from its own shortcuts: a key
        // text after a tab in the pack is left out.
        if (!popup)
            text = text.section(u'\t', 0, 0);
        if (!text.isEmpty())
            action->setText(text);
        // Runs even when the popup itself got no text, since its items have keys of their own. The
        // key was built before setText changed the text.
        if (popup)
            ApplyMenuTexts(layer, section, popup, menuKey, key);
    }
}

}  // namespace

void SetControlId(QWidget* widget, int id) { widget->setProperty(kControlIdProperty, id); }

void SetCommandId(QAction* action, int id) { action->setProperty(kCommandIdProperty, id); }

int CommandId(const QAction* action) { return action->property(kCommandIdProperty).toInt(); }

void LocalizeDialog(LanguageLayer& layer, const char* section, QWidget* dialog, const QString& dialogKey) {
    if (!layer.IsPackLoaded() || !dialog)
        return;
    LocalizeDialogWindow(layer, section, dialogKey, dialog, QStringLiteral("0"), true);
    // The search covers all descendants, so controls inside group boxes are reached as well.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        QString itemKey;
        if (ControlIdOf(child, itemKey))
            LocalizeDialogWindow(layer, section, dialogKey, child, itemKey, false);
    }
}

void LocalizeDialog(QWidget* dialog, int dialogId) {
    LocalizeDialog(Languages(), kLanguagePackSection, dialog, QString::number(dialogId));
}

void LocalizeMenu(LanguageLayer& layer, const char* section, QMenu* menu, const QString& menuKey,
                  const MenuTemplate& english) {
    if (!menu)
        return;
    // Done without a pack too, which is what brings the English menu back after a pack is gone.
    RestoreMenuTexts(menu, menu, english);
    if (layer.IsPackLoaded())
        ApplyMenuTexts(layer, section, menu, menuKey, QString());
}
