/*
 * Shows a print job's choices as a form and writes them back to the job only once they pass the
 * checks. The constructor fills the widgets from the job, and signals keep the PDF file row and
 * the range field in step with the printer and page choice. Pressing Print runs accept(), which
 * lets CheckChoices() refuse or ask before it copies anything. Cancel therefore leaves the job's
 * settings as they were.
 */
#include "print-mail/PrintDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "print-mail/PageRangeText.h"
#include "print-mail/PrintChoiceChecks.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintTexts.h"

namespace {

// Proposes a file in the documents folder, or in the home folder when the first is unknown or does
// not exist. A title "report.pdf" gives "report (printed).pdf", and an empty title gives
// "printed.pdf".
QString DefaultPdfFile(const QString& title) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Only the last suffix is dropped, so "plan.v2.pdf" keeps "plan.v2".
    const QString base = QFileInfo(title).completeBaseName();
    return QDir(folder).filePath((base.isEmpty() ? QStringLiteral("printed") : base + QStringLiteral(" (printed)")) +
                                 QStringLiteral(".pdf"));
}

}  // namespace

// The dialog holds the job by reference, so the job must outlive it.
PrintDlg::PrintDlg(PrintJob& job, QWidget* parent) : QDialog(parent), job_(job) {
    setWindowTitle(job.Title().isEmpty() ? QStringLiteral("Print") : QStringLiteral("Print - %1").arg(job.Title()));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);

    printers_ = new QComboBox(this);
    for (const QString& name : job.Printers().Names())
        printers_->addItem(name);
    // Needs the filled list: a name that is not in it leaves the selection unchanged.
    printers_->setCurrentText(job.PrinterName());
    form->addRow(QStringLiteral("Printer:"), printers_);

    // One container for field and button, so OnPrinterChanged() can hide or show them together.
    fileRow_ = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow_);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    file_ = new QLineEdit(job.PdfFile().isEmpty() ? DefaultPdfFile(job.Title()) : job.PdfFile(), fileRow_);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), fileRow_);
    fileLayout->addWidget(file_);
    fileLayout->addWidget(browse);
    form->addRow(QStringLiteral("PDF file:"), fileRow_);

    auto* pages = new QWidget(this);
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    // The radio buttons exclude one another because they share the parent "pages"; another parent
    // would break that.
    allPages_ = new QRadioButton(QStringLiteral("All pages"), pages);
    currentPage_ = new QRadioButton(QStringLiteral("Current page"), pages);
    custom_ = new QRadioButton(QStringLiteral("Customize"), pages);
    // Starts as the whole document, "1-12" for 12 pages, and stays disabled until Customize is
    // chosen.
    range_ = new QLineEdit(QStringLiteral("1-%1").arg(job.Document().PageCount()), pages);
    range_->setPlaceholderText(QStringLiteral("e.g. 2,4-8,9-11"));
    range_->setToolTip(QStringLiteral("e.g. 2,4-8,9-11"));
    range_->setEnabled(false);
    allPages_->setChecked(true);
    pagesLayout->addWidget(allPages_);
    pagesLayout->addWidget(currentPage_);
    auto* customRow = new QHBoxLayout();
    customRow->addWidget(custom_);
    customRow->addWidget(range_);
    pagesLayout->addLayout(customRow);
    form->addRow(QStringLiteral("Pages:"), pages);

    copies_ = new QLineEdit(QString::number(job.Settings().copies), this);
    form->addRow(QStringLiteral("Copies:"), copies_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Print"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &PrintDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintDlg::reject);
    connect(printers_, &QComboBox::currentTextChanged, this, &PrintDlg::OnPrinterChanged);
    connect(browse, &QPushButton::clicked, this, &PrintDlg::OnBrowse);
    connect(custom_, &QRadioButton::toggled, range_, &QLineEdit::setEnabled);
    // The first selection was made before the signal was connected, so the file row is brought in
    // step by hand.
    OnPrinterChanged();
}

void PrintDlg::OnPrinterChanged() { fileRow_->setVisible(PrinterList::IsPdfFilePrinter(printers_->currentText())); }

void PrintDlg::OnBrowse() {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF file"), file_->text(),
                                                      QStringLiteral("PDF Files (*.pdf)"));
    // An empty name means the file dialog was cancelled; the path already typed stays.
    if (!file.isEmpty())
        file_->setText(file);
}

// Checks range, copies and PDF file in that order and stops at the first refusal, after telling
// the user. It changes nothing in the job.
bool PrintDlg::CheckChoices() {
    const int pageCount = job_.Document().PageCount();
    if (custom_->isChecked() && !page_range::IsValid(range_->text(), pageCount)) {
        QMessageBox::warning(this, QString(),
                             print_texts::LoadTextWithDefault(print_texts::kEnterValidRange, "Please enter a valid range."));
        return false;
    }
    int copies = 0;
    switch (CheckCopies(copies_->text(), &copies)) {
    case CopiesCheck::Refused:
        QMessageBox::information(this, QString(), QStringLiteral("The value of 'copies' cannot be empty. Please enter a value."));
        copies_->setText(QStringLiteral("1"));
        return false;
    case CopiesCheck::AskFirst: {
        QString question = print_texts::LoadTextWithDefault(print_texts::kReallyPrintCopies,
                                                            "Do you really want to print %ld copies?");
        // The text carries a C style placeholder, which QString::arg() would not fill, so it is
        // replaced as plain text.
        question.replace(QLatin1String("%ld"), QString::number(copies));
        // Anything but Yes, closing the box included, goes back to the dialog.
        if (QMessageBox::warning(this, QString(), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        break;
    }
    case CopiesCheck::Accepted: break;
    }
    if (PrinterList::IsPdfFilePrinter(printers_->currentText())) {
        const QString file = file_->text().trimmed();
        if (file.isEmpty() || QFileInfo(file).isDir()) {
            QMessageBox::warning(this, QString(), QStringLiteral("Choose the PDF file to print to."));
            return false;
        }
        // A path typed into the field has not passed through the save dialog, so replacing a file
        // is confirmed here.
        if (QFileInfo::exists(file) &&
            QMessageBox::question(this, QString(), QStringLiteral("%1 already exists. Replace it?").arg(QFileInfo(file).fileName())) !=
                QMessageBox::Yes)
            return false;
    }
    return true;
}

void PrintDlg::accept() {
    if (!CheckChoices())
        return;
    job_.SetPrinterName(printers_->currentText());
    // Made absolute now, so a later change of the working directory does not move the target.
    job_.SetPdfFile(QFileInfo(file_->text().trimmed()).absoluteFilePath());
    int copies = 1;
    // Called again only for the number; the question about it was already answered in
    // CheckChoices().
    CheckCopies(copies_->text(), &copies);
    job_.Settings().copies = copies;
    job_.Settings().copiesGiven = 1;
    if (currentPage_->isChecked())
        job_.SelectCurrentPage();
    else if (custom_->isChecked())
        job_.SelectCustomRange(range_->text());
    else
        job_.SelectAllPages();
    // Comes last, so the job holds the choices before the dialog reports that it was accepted.
    QDialog::accept();
}
