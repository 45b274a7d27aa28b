// The context menu of a picked image or path: clipboard, delete, the image commands of the
// image bar and the drawing order. Each entry carries its command id as its data.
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
};

// Fills the menu; the image-only entries are greyed for a path, cropping always.
void Fill(QMenu& menu, bool image);

}  // namespace object_menu
