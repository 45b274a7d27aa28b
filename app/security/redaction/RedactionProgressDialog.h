// RedactionProgressDialog: the small window that shows how far applying has come. The work runs on
// the user-interface thread, so each step repaints the window at once.
#pragma once

#include "security/look/RedactionUiDialog.h"

class ProgressBar;
class QLabel;

class RedactionProgressDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    explicit RedactionProgressDialog(QWidget* parent);

    // Limited to 0..100.
    void SetProgress(int percent);
    int Progress() const;
    QString PercentText() const;

private:
    ProgressBar* bar_;
    QLabel* percent_;
};
