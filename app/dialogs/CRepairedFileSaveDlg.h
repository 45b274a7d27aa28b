// CRepairedFileSaveDlg: asks before the first save of a document whose file was damaged and
// repaired when it opened, since saving replaces that file with what could be read. Run
// answers which way the user chose.
#pragma once

#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_PushButton;
class QLabel;

class CRepairedFileSaveDlg : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    enum Answer { kCancel = 0, kReplace = 1, kSaveAs = 2 };

    explicit CRepairedFileSaveDlg(const QString& fileName, QWidget* parent = nullptr);
    // Cancel, Esc and the close box answer kCancel.
    Answer Run();

    QString Message() const;
    CVktEdt_PushButton* ReplaceButton() const { return replace_; }
    CVktEdt_PushButton* SaveAsButton() const { return saveAs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* message_;
    CVktEdt_PushButton* replace_;
    CVktEdt_PushButton* saveAs_;
    CVktEdt_PushButton* cancel_;
};
