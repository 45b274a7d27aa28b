// CSplitOutputDlg: where the parts of a split go and how they are named: the source's folder
// or one the user picks, names by top-level bookmarks or by label and number before or after
// the source's name, the separator, and whether existing files may be replaced.
#pragma once

#include "pages/PageDialogFrame.h"

class CVktEdt_CheckBox;
class CVktEdt_Edit;
class CVktEdt_RadioButton;

struct SplitOutputOptions {
    enum class Naming { Bookmarks = 0, LabelBefore = 1, LabelAfter = 2 };
    bool sameFolder = true;
    QString folder;
    Naming naming = Naming::LabelBefore;
    bool useLabel = true;
    QString label = QStringLiteral("Part");
    bool useSeparator = true;
    QString separator = QStringLiteral("-");
    bool overwrite = false;
};

class CSplitOutputDlg : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 426;

    // byBookmarks: the split goes by bookmarks, so their titles may name the parts;
    // sourceFolder: empty when the document has no file, so a folder must be picked.
    CSplitOutputDlg(const SplitOutputOptions& options, bool byBookmarks, const QString& sourceFolder,
                    QWidget* parent = nullptr);

    const SplitOutputOptions& Options() const { return options_; }

    CVktEdt_RadioButton* SameFolderButton() const { return sameFolder_; }
    CVktEdt_RadioButton* OtherFolderButton() const { return otherFolder_; }
    CVktEdt_Edit* FolderEdit() const { return folderEdit_; }
    CVktEdt_CheckBox* SeparatorBox() const { return useSeparator_; }
    CVktEdt_Edit* SeparatorEdit() const { return separatorEdit_; }
    CVktEdt_CheckBox* KeepExistingBox() const { return keepExisting_; }

protected:
    void OnOk() override;

private:
    void ChooseFolder();
    void UpdateEnabling();

    SplitOutputOptions options_;
    CVktEdt_RadioButton* sameFolder_ = nullptr;
    CVktEdt_RadioButton* otherFolder_ = nullptr;
    CVktEdt_Edit* folderEdit_ = nullptr;
    CVktEdt_RadioButton* namingButtons_[3] = {};
    CVktEdt_CheckBox* useLabel_ = nullptr;
    CVktEdt_Edit* labelEdit_ = nullptr;
    CVktEdt_CheckBox* useSeparator_ = nullptr;
    CVktEdt_Edit* separatorEdit_ = nullptr;
    CVktEdt_CheckBox* keepExisting_ = nullptr;
};
