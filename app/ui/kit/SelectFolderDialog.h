// SelectFolderDialog: asks for a destination folder: a prompt, a folder field, a browse button
// that opens the system's folder chooser, OK and Cancel. After OK the chosen folder ends with
// "/" unless it is empty; it is not checked for existence (the caller reports what it cannot
// use).
#pragma once

#include <QString>

#include <functional>

#include "ui/kit/SkinnedDialog.h"

class SkinnedEdit;
class ImageButton;
class PushButton;
class QLabel;

class SelectFolderDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 380;
    static constexpr int kFolderEditId = 1077;
    static constexpr int kBrowseId = 1027;
    static constexpr int kPromptId = 1269;
    // Asks for a folder starting at the given one; an empty answer means cancelled.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;

    explicit SelectFolderDialog(QWidget* parent = nullptr);

    void SetStartFolder(const QString& folder);
    const QString& ChosenFolder() const { return chosen_; }
    void SetFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }

    // The chosen folder for a typed text: "/" appended unless it is empty or ends with one.
    static QString WithTrailingSeparator(const QString& folder);

    SkinnedEdit* FolderEdit() const { return edit_; }
    ImageButton* BrowseButton() const { return browse_; }
    PushButton* OkButton() const { return ok_; }
    PushButton* CancelButton() const { return cancel_; }

protected:
    void PaintClient(QPainter& painter) override;

private:
    void OnBrowse();
    void OnOk();

    QString chosen_;
    QLabel* prompt_ = nullptr;
    SkinnedEdit* edit_ = nullptr;
    ImageButton* browse_ = nullptr;
    PushButton* ok_ = nullptr;
    PushButton* cancel_ = nullptr;
    FolderChooser chooser_;
};

// Asks for a destination folder starting at startFolder. Answers false when cancelled; after
// true, *folder holds the choice (possibly empty).
bool AskForFolder(QWidget* parent, const QString& startFolder, QString* folder);
