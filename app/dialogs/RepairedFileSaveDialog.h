// RepairedFileSaveDialog: asks before the first save of a document whose file was damaged and
// repaired when it opened, since saving replaces that file with what could be read. Run
// answers which way the user chose.
#pragma once

#include "ui/kit/SkinnedDialog.h"

class PushButton;
class QLabel;

class RepairedFileSaveDialog : public SkinnedDialog {
    Q_OBJECT
public:
    enum Answer { kCancel = 0, kReplace = 1, kSaveAs = 2 };

    explicit RepairedFileSaveDialog(const QString& fileName, QWidget* parent = nullptr);
    // Cancel, Esc and the close box answer kCancel.
    Answer Run();

    QString Message() const;
    PushButton* ReplaceButton() const { return replace_; }
    PushButton* SaveAsButton() const { return saveAs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* message_;
    PushButton* replace_;
    PushButton* saveAs_;
    PushButton* cancel_;
};
