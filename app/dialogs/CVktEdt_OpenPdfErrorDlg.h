// CVktEdt_OpenPdfErrorDlg: tells the user that a file cannot be opened, and why when known.
#pragma once

#include <QDialog>

class CVktEdt_OpenPdfErrorDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 489;

    explicit CVktEdt_OpenPdfErrorDlg(QWidget* parent = nullptr);
    // Names the file in the window's caption.
    void SetFileName(const QString& fileName);
    // Replaces the general text by the reason the file did not open.
    void SetMessage(const QString& text);
    QString Text() const;
    int DoModal();

private:
    class QLabel* text_ = nullptr;
};
