// CPermPwdDlg: the "Permission" page: the permission password and, below "More Options",
// what the document allows to a reader without it. The restrictions stay greyed until a
// permission password is typed: without one nothing would keep a reader to them.
#pragma once

#include <cstdint>

#include "security/PasswordPage.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class QLabel;

class CPermPwdDlg : public PasswordPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 567;
    static constexpr int kPrintListId = 1090;
    static constexpr int kChangesListId = 1091;

    explicit CPermPwdDlg(QWidget* parent);

    // Shows a permission value in the lists and boxes.
    void ShowPermissions(uint32_t permissions);
    // The permission value of what the lists and boxes show.
    uint32_t ComputePermissions() const;
    // Whether the password field holds a permission password, which the restrictions need.
    bool HasPermissionPassword() const;

    CVktEdt_ComboBox* PrintList() const { return printing_; }
    CVktEdt_ComboBox* ChangesList() const { return changes_; }
    CVktEdt_CheckBox* CopyBox() const { return copy_; }
    CVktEdt_CheckBox* AccessibilityBox() const { return accessibility_; }

private:
    void EnableRestrictions(bool enabled);

    CVktEdt_ComboBox* printing_;
    CVktEdt_ComboBox* changes_;
    CVktEdt_CheckBox* copy_;
    CVktEdt_CheckBox* accessibility_;
    QLabel* printingLabel_;
    QLabel* changesLabel_;
};
