// CPermPwdDlg: the "Permission" page: the permission password and, below "More Options",
// what the document allows to a reader without it.
#pragma once

#include <cstdint>

#include "security/PasswordPage.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;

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

    CVktEdt_ComboBox* PrintList() const { return printing_; }
    CVktEdt_ComboBox* ChangesList() const { return changes_; }
    CVktEdt_CheckBox* CopyBox() const { return copy_; }
    CVktEdt_CheckBox* AccessibilityBox() const { return accessibility_; }

private:
    CVktEdt_ComboBox* printing_;
    CVktEdt_ComboBox* changes_;
    CVktEdt_CheckBox* copy_;
    CVktEdt_CheckBox* accessibility_;
};
