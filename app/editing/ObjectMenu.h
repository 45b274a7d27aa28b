// The context menus of the paragraph tool. The object menu of a picked image or path:
// clipboard, delete, the image commands of the image bar and the drawing order. The menu of
// marked content. The text menu. Each entry carries its command id as its data.
#pragma once

class QMenu;

namespace object_menu {

enum Command : int {
    kCut = 32842,
    kCopy = 32843,
    kDelete = 32844,
    kCrop = 32846,
    kExport = 32847,
    kReplace = 32848,
    kRotateLeft = 32849,
    kRotateRight = 32850,
    kSendToBack = 32851,
    kBringToTop = 32852,
    kMarkedDelete = 32825,
    kMarkedSelectAll = 32826,
    kMarkedDeselectAll = 32827,
    kTextCut = 32834,
    kTextCopy = 32835,
    kTextPaste = 32836,
    kTextDelete = 32837,
    kTextSelectAll = 32838,
    kTextDeselectAll = 32839,
};

// Fills the menu; the image-only entries are greyed for a path.
void Fill(QMenu& menu, bool image);
// The menu of marked content: Delete; Select All and Deselect All stay greyed.
void FillMarked(QMenu& menu);
// The text menu: Cut and Copy with a text selection only; Select All unless everything is
// selected, Deselect All only then.
void FillText(QMenu& menu, bool textSelected, bool allSelected);

}  // namespace object_menu
