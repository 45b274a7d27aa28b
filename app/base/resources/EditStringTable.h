// The built-in English texts of content editing (the image bar and the paragraph tool's
// menus), by string number. ResourceString consults them after the program's other tables;
// the numbers share their number space.
#pragma once

#include <QString>

namespace strings {

enum : unsigned {
    kImagePointUnit = 1297,
    kImageSizeLabel = 1298,
    kMarkedDelete = 32825,
    kMarkedSelectAll = 32826,
    kMarkedDeselectAll = 32827,
    kTextCut = 32834,
    kTextCopy = 32835,
    kTextPaste = 32836,
    kTextDelete = 32837,
    kTextSelectAll = 32838,
    kTextDeselectAll = 32839,
    kImageCrop = 32846,
    kImageConstrainProportions = 34459,
    kEditsUndoEndAtSave = 34460,
    kImageExportPixels = 34481,
    kImageExportFormat = 34482,
    kImageExportFolder = 34483,
    kImageExportWrite = 34484,
};

}  // namespace strings

// The text of the number; empty when the table has none.
QString EditResourceString(unsigned id);
