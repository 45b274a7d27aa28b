/*
 * Looks up the built-in English texts for editing text and pictures by their number. The rows are
 * constant and sorted, EditResourceString searches them by halves, and marks such as %1 are
 * returned unfilled for the caller.
 */
#include "base/resources/EditStringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// In menu texts a real tab parts the label from its keys, as in Cut and Ctrl+X.
struct EditString {
    unsigned id;
    const char* text;  // UTF-8
};

// Sorted by number.
constexpr EditString kEditStrings[] = {
    {strings::kImagePointUnit, "pt"},
    {strings::kImageSizeLabel, "Size"},
    {strings::kMarkedDelete, "Delete\tDelete"},
    {strings::kMarkedSelectAll, "Select All\tCtrl+A"},
    {strings::kMarkedDeselectAll, "Deselect All"},
    {strings::kTextCut, "Cut\tCtrl+X"},
    {strings::kTextCopy, "Copy\tCtrl+C"},
    {strings::kTextPaste, "Paste\tCtrl+V"},
    {strings::kTextDelete, "Delete\tDelete"},
    {strings::kTextSelectAll, "Select All\tCtrl+A"},
    {strings::kTextDeselectAll, "Deselect All"},
    {strings::kImageCrop, "Crop Image"},
    {strings::kImageConstrainProportions, "Constrain Proportions"},
    {strings::kEditsUndoEndAtSave, "Saved. Edits of text and pictures made before saving can no longer be undone."},
    {strings::kImageExportPixels, "The picture could not be read from the page, so it was not saved."},
    {strings::kImageExportFormat, "Pictures cannot be saved as \"%1\". Choose a name ending in .png, .jpg or .bmp."},
    {strings::kImageExportFolder,
     "The picture could not be saved in the folder \"%1\": the folder does not exist or you may not write "
     "there. Choose another folder."},
    {strings::kImageExportWrite,
     "The picture could not be saved as \"%1\" (%2). The disk may be full. Nothing was written, and a file "
     "that had this name is kept as it was."},
};
// An unsorted row would make the search miss texts, so it stops the build. Equal numbers are not
// caught, and only the first such row would be found.
static_assert(std::is_sorted(std::begin(kEditStrings), std::end(kEditStrings),
                             [](const EditString& a, const EditString& b) { return a.id < b.id; }));

}  // namespace

QString EditResourceString(unsigned id) {
    const auto found = std::lower_bound(std::begin(kEditStrings), std::end(kEditStrings), id,
                                        [](const EditString& entry, unsigned key) { return entry.id < key; });
    // The search gives the nearest row not below id, so the number has to be compared as well. The
    // end is tested first because it holds no row to read.
    if (found == std::end(kEditStrings) || found->id != id)
        return QString();
    return QString::fromUtf8(found->text);
}
