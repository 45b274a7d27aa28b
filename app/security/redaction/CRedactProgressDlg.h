// CRedactProgressDlg: the small window that shows how far applying has come. The work runs on
// the user-interface thread, so each step repaints the window at once.
#pragma once

#include "security/look/CRedactUiDlg.h"

class CVktEdt_ProgressCtrl;
class QLabel;

class CRedactProgressDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    explicit CRedactProgressDlg(QWidget* parent);

    // Limited to 0..100.
    void SetProgress(int percent);
    int Progress() const;
    QString PercentText() const;

private:
    CVktEdt_ProgressCtrl* bar_;
    QLabel* percent_;
};
