// RenameDialog: asks for a new name of a file. The caller sets the current name, and, to have
// the dialog rename a file itself, the file; OK is enabled while the typed name is a valid
// base name that differs from the current one. When the rename fails (a file of that name
// exists, or the system refuses) the dialog stays open and says why.
#pragma once

#include <QString>

#include "ui/kit/SkinnedDialog.h"

class PdfDocument;
class SkinnedEdit;
class PushButton;
class QLabel;

class RenameDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 522;
    static constexpr int kNameLabelId = 1467;
    static constexpr int kNameEditId = 1166;

    explicit RenameDialog(QWidget* parent = nullptr);

    // The name shown when the dialog opens; after OK, the name chosen.
    void SetName(const QString& name);
    const QString& Name() const { return name_; }
    // The file OK renames in its folder; without one, OK only hands the name back.
    void SetFile(const QString& path) { file_ = path; }
    // The file's path after a rename.
    const QString& RenamedPath() const { return renamedPath_; }
    // Why OK could not rename (empty when nothing went wrong).
    QString ErrorText() const;

    SkinnedEdit* NameEdit() const { return edit_; }
    PushButton* OkButton() const { return ok_; }
    PushButton* CancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTextChanged(const QString& text);
    void OnOk();

    QString name_;
    QString file_;
    QString renamedPath_;
    SkinnedEdit* edit_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* error_ = nullptr;
    PushButton* ok_ = nullptr;
    PushButton* cancel_ = nullptr;
};

// Asks for a new name of the file at path and renames it in its folder. Answers the new path,
// or an empty string when the user cancelled.
QString RenameFileWithDialog(QWidget* parent, const QString& path);

// The same for an open document: after the rename the document stays open at its new path.
bool RenameOpenDocument(QWidget* parent, PdfDocument& document);
