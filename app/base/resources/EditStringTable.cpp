#include "base/resources/EditStringTable.h"

#include <algorithm>
#include <iterator>

namespace {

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
};
static_assert(std::is_sorted(std::begin(kEditStrings), std::end(kEditStrings),
                             [](const EditString& a, const EditString& b) { return a.id < b.id; }));

}  // namespace

QString EditResourceString(unsigned id) {
    const auto found = std::lower_bound(std::begin(kEditStrings), std::end(kEditStrings), id,
                                        [](const EditString& entry, unsigned key) { return entry.id < key; });
    if (found == std::end(kEditStrings) || found->id != id)
        return QString();
    return QString::fromUtf8(found->text);
}
