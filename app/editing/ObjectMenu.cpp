/*
 * Fills context menus from small tables of command, text id and enabling rule. No action is
 * connected to anything here: the command id stored as the action's data is how the code showing
 * the menu can tell which entry was chosen. Entries are appended to whatever the menu already
 * holds, in table order.
 */
#include "editing/ObjectMenu.h"

#include <QAction>
#include <QMenu>

#include "base/lang/LanguageLayer.h"
#include "base/resources/EditStringTable.h"
#include "base/resources/StringTable.h"

namespace object_menu {

namespace {

// One row of the object menu. In a separator row the command is only a filler and is not read.
struct Entry {
    Command command;
    unsigned text;
    bool imageOnly;
};

// A zero text is a separator.
constexpr Entry kEntries[] = {
    {kCut, strings::kImageCut, false},
    {kCopy, strings::kImageCopy, false},
    {kDelete, strings::kImageDelete, false},
    {kDelete, 0, false},
    {kCrop, strings::kImageCrop, true},
    {kReplace, strings::kImageReplace, true},
    {kExport, strings::kImageExport, true},
    {kRotateLeft, strings::kImageRotateLeft, false},
    {kRotateRight, strings::kImageRotateRight, false},
    {kDelete, 0, false},
    {kBringToTop, strings::kImageBringToTop, false},
    {kSendToBack, strings::kImageSendToBack, false},
};

}  // namespace

void Fill(QMenu& menu, bool image) {
    for (const Entry& entry : kEntries) {
        if (entry.text == 0) {
            menu.addSeparator();
            // Skipping the rest keeps a separator's filler command from turning into a second
            // Delete entry.
            continue;
        }
        QAction* action = menu.addAction(LoadLangString(entry.text));
        action->setData(static_cast<int>(entry.command));
        // With image false, only the rows marked imageOnly, such as Crop, are greyed; they stay in
        // place so the layout is the same for both kinds.
        action->setEnabled(image || !entry.imageOnly);
    }
}

void FillMarked(QMenu& menu) {
    const struct {
        Command command;
        unsigned text;
        bool enabled;
    } entries[] = {{kMarkedDelete, strings::kMarkedDelete, true},
                   {kMarkedSelectAll, strings::kMarkedSelectAll, false},
                   {kMarkedDeselectAll, strings::kMarkedDeselectAll, false}};
    for (const auto& entry : entries) {
        QAction* action = menu.addAction(LoadLangString(entry.text));
        action->setData(static_cast<int>(entry.command));
        action->setEnabled(entry.enabled);
    }
}

// The two flags are independent, but exactly one of Select All and Deselect All is enabled. Paste
// is enabled without looking at the clipboard.
void FillText(QMenu& menu, bool textSelected, bool allSelected) {
    const struct {
        Command command;
        unsigned text;
        bool enabled;
    } entries[] = {{kTextCut, strings::kTextCut, textSelected},
                   {kTextCopy, strings::kTextCopy, textSelected},
                   {kTextPaste, strings::kTextPaste, true},
                   {kTextDelete, strings::kTextDelete, true},
                   {kTextSelectAll, strings::kTextSelectAll, !allSelected},
                   {kTextDeselectAll, strings::kTextDeselectAll, allSelected}};
    for (const auto& entry : entries) {
        QAction* action = menu.addAction(LoadLangString(entry.text));
        action->setData(static_cast<int>(entry.command));
        action->setEnabled(entry.enabled);
    }
}

}  // namespace object_menu
