// PermissionsPasswordDialog: the "Permission" page: the permission password and, below "More Options",
// what the document allows to a reader without it. The restrictions stay greyed until a
// permission password is typed: without one nothing would keep a reader to them.
#pragma once

#include <cstdint>

#include "security/PasswordPage.h"

class CheckBox;
class ComboBox;
class QLabel;

class PermissionsPasswordDialog : public PasswordPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 567;
    static constexpr int kPrintListId = 1090;
    static constexpr int kChangesListId = 1091;

    explicit PermissionsPasswordDialog(QWidget* parent);

    // Shows a permission value in the lists and boxes.
    void ShowPermissions(uint32_t permissions);
    // The permission value of what the lists and boxes show.
    uint32_t ComputePermissions() const;
    // Whether the password field holds a permission password, which the restrictions need.
    bool HasPermissionPassword() const;

    ComboBox* PrintList() const { return printing_; }
    ComboBox* ChangesList() const { return changes_; }
    CheckBox* CopyBox() const { return copy_; }
    CheckBox* AccessibilityBox() const { return accessibility_; }

private:
    void EnableRestrictions(bool enabled);

    ComboBox* printing_;
    ComboBox* changes_;
    CheckBox* copy_;
    CheckBox* accessibility_;
    QLabel* printingLabel_;
    QLabel* changesLabel_;
};
