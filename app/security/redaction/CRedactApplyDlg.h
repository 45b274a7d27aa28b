// CRedactApplyDlg: asks before applying the marks: how many there are, on which pages they
// are applied, whether a backup of the file is written first and whether the document's
// metadata, attachments and bookmarks go too. It warns that this cannot be undone and that signatures break.
#pragma once

#include "security/look/CRedactUiDlg.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class CVktEdt_PushButton;
class QLabel;

class CRedactApplyDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    enum Range { kAllPages = 0, kCurrentPage = 1 };

    CRedactApplyDlg(int marks, int pages, int signedSignatures, QWidget* parent);

    Range ChosenRange() const;
    bool CreateBackup() const;
    bool RemoveMetadata() const;
    bool RemoveAttachmentsAndBookmarks() const;

    CVktEdt_ComboBox* RangeList() const { return range_; }
    CVktEdt_CheckBox* BackupBox() const { return backup_; }
    CVktEdt_CheckBox* MetadataBox() const { return metadata_; }
    CVktEdt_CheckBox* HiddenContentBox() const { return hidden_; }
    QLabel* WarningLabel() const { return warning_; }
    CVktEdt_PushButton* ApplyButton() const { return apply_; }

private:
    CVktEdt_ComboBox* range_;
    CVktEdt_CheckBox* backup_;
    CVktEdt_CheckBox* metadata_;
    CVktEdt_CheckBox* hidden_;
    QLabel* warning_;
    CVktEdt_PushButton* apply_;
};
