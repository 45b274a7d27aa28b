// PrintDlg: the print dialog of this version: the printer (the built-in PDF printer asks for
// its file), the pages (all, the current page, or a typed range) and the copies. OK checks
// what was typed and writes the choices into the job; it prints nothing itself.
#pragma once

#include <QDialog>

class PrintJob;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class PrintDlg : public QDialog {
    Q_OBJECT
public:
    PrintDlg(PrintJob& job, QWidget* parent = nullptr);

    QComboBox* PrinterBox() const { return printers_; }
    QLineEdit* FileBox() const { return file_; }
    QLineEdit* RangeBox() const { return range_; }
    QLineEdit* CopiesBox() const { return copies_; }
    QRadioButton* AllPagesButton() const { return allPages_; }
    QRadioButton* CurrentPageButton() const { return currentPage_; }
    QRadioButton* CustomButton() const { return custom_; }

    void accept() override;

private:
    void OnPrinterChanged();
    void OnBrowse();
    bool CheckChoices();

    PrintJob& job_;
    QComboBox* printers_ = nullptr;
    QWidget* fileRow_ = nullptr;
    QLineEdit* file_ = nullptr;
    QRadioButton* allPages_ = nullptr;
    QRadioButton* currentPage_ = nullptr;
    QRadioButton* custom_ = nullptr;
    QLineEdit* range_ = nullptr;
    QLineEdit* copies_ = nullptr;
};
