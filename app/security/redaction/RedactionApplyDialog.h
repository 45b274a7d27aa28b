// RedactionApplyDialog: asks before applying the marks: how many there are, on which pages they
// are applied, whether a backup of the file is written first and whether the document's
// metadata, attachments and bookmarks go too. It warns that this cannot be undone and that signatures break.
#pragma once

#include "security/look/RedactionUiDialog.h"

class CheckBox;
class ComboBox;
class PushButton;
class QLabel;

class RedactionApplyDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    enum Range { kAllPages = 0, kCurrentPage = 1 };

    RedactionApplyDialog(int marks, int pages, int signedSignatures, QWidget* parent);

    Range ChosenRange() const;
    bool CreateBackup() const;
    bool RemoveMetadata() const;
    bool RemoveAttachmentsAndBookmarks() const;

    ComboBox* RangeList() const { return range_; }
    CheckBox* BackupBox() const { return backup_; }
    CheckBox* MetadataBox() const { return metadata_; }
    CheckBox* HiddenContentBox() const { return hidden_; }
    QLabel* WarningLabel() const { return warning_; }
    PushButton* ApplyButton() const { return apply_; }

private:
    ComboBox* range_;
    CheckBox* backup_;
    CheckBox* metadata_;
    CheckBox* hidden_;
    QLabel* warning_;
    PushButton* apply_;
};
