// CVktEdt_SavePromptDlg: asks whether to save a changed document before its window closes.
// DoModal answers 1 for Save, 7 for No and 2 for Cancel, the close box or Esc.
#pragma once

#include <QDialog>

#include "dialogs/DialogLook.h"

class QLabel;
class QPushButton;

class CVktEdt_SavePromptDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 573;

    explicit CVktEdt_SavePromptDlg(const QString& fileName, QWidget* parent = nullptr);
    int DoModal();

    // The question as the dialog shows it.
    QString Text() const;
    QRect CloseBox() const;
    QPushButton* SaveButton() const { return save_; }
    QPushButton* NoButton() const { return no_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* cancel_ = nullptr;
    CloseBoxTracker closeBox_;
};
