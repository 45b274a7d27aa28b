// SplitOutputDialog: where the parts of a split go and how they are named: the source's folder
// or one the user picks, names by top-level bookmarks or by label and number before or after
// the source's name, the separator, and whether existing files may be replaced.
#pragma once

#include "pages/PageDialogFrame.h"

class CheckBox;
class SkinnedEdit;
class RadioButton;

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

class SplitOutputDialog : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 426;

    // byBookmarks: the split goes by bookmarks, so their titles may name the parts;
    // sourceFolder: empty when the document has no file, so a folder must be picked.
    SplitOutputDialog(const SplitOutputOptions& options, bool byBookmarks, const QString& sourceFolder,
                      QWidget* parent = nullptr);

    const SplitOutputOptions& Options() const { return options_; }

    RadioButton* SameFolderButton() const { return sameFolder_; }
    RadioButton* OtherFolderButton() const { return otherFolder_; }
    SkinnedEdit* FolderEdit() const { return folderEdit_; }
    CheckBox* SeparatorBox() const { return useSeparator_; }
    SkinnedEdit* SeparatorEdit() const { return separatorEdit_; }
    CheckBox* KeepExistingBox() const { return keepExisting_; }

protected:
    void OnOk() override;

private:
    void ChooseFolder();
    void UpdateEnabling();

    SplitOutputOptions options_;
    RadioButton* sameFolder_ = nullptr;
    RadioButton* otherFolder_ = nullptr;
    SkinnedEdit* folderEdit_ = nullptr;
    RadioButton* namingButtons_[3] = {};
    CheckBox* useLabel_ = nullptr;
    SkinnedEdit* labelEdit_ = nullptr;
    CheckBox* useSeparator_ = nullptr;
    SkinnedEdit* separatorEdit_ = nullptr;
    CheckBox* keepExisting_ = nullptr;
};
