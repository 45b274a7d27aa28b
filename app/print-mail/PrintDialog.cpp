/*
 * Shows the choices for a print job and writes them into the job's own settings as they are made,
 * so the preview and the later printing read the same values. The constructor builds and fills the
 * controls, connects them, and then brings controls and settings into agreement. Changes that
 * affect the look of a sheet also refresh the preview. Print runs through accept: typed numbers
 * are taken first, then everything is validated, and only then do the grid, the printer and the
 * file get stored and the dialog close.
 */
#include "print-mail/PrintDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QStandardPaths>

#include "print-mail/PageRangeText.h"
#include "print-mail/PrintChoiceChecks.h"
#include "print-mail/PrintDialogGeometry.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintPreview.h"
#include "print-mail/PrintTexts.h"
#include "dialogs/PromptDialog.h"
#include "base/lang/Localize.h"
#include "base/settings/ProfileStore.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DimOverlay.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PageStepper.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SegmentButton.h"
#include "ui/kit/SpinEdit.h"

using namespace print_dlg_geometry;

// Suggests the file for printing to PDF. Only the last suffix is cut, so "plan.v2.pdf" becomes
// "plan.v2 (printed).pdf"; a title without a base name gives "printed.pdf". The home folder stands
// in when the documents folder is unknown or does not exist.
QString DefaultPdfFile(const QString& title) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString base = QFileInfo(title).completeBaseName();
    return QDir(folder).filePath((base.isEmpty() ? QStringLiteral("printed") : base + QStringLiteral(" (printed)")) +
                                 QStringLiteral(".pdf"));
}

namespace {

constexpr uint32_t kZoomLabelGrey = 0xFFA8A8A8;
constexpr float kLabelPoints = 9.0f;
constexpr float kHeaderPoints = 10.5f;
constexpr int kMaxZoomPercent = 800;
constexpr char kPrinterSection[] = "printer";

// Hands the widget back with its own type, so a control can be created, given its id and stored in
// a single expression.
template <typename Widget>
Widget* Place(Widget* widget, int id, const QRect& place) {
    SetControlId(widget, id);
    widget->setGeometry(place);
    return widget;
}

ComboBox* NewList(QWidget* parent, int id, const QRect& place) {
    auto* list = new ComboBox(parent);
    list->SetControlId(id);
    return Place(list, id, place);
}

CheckBox* NewCheck(const char* text, QWidget* parent, int id, const QRect& place) {
    return Place(new CheckBox(QString::fromUtf8(text), parent), id, place);
}

}  // namespace

PrintDialog::PrintDialog(PrintJob& job, QWidget* parent) : SkinnedDialog(parent), job_(job) {
    setWindowTitle(job.Title().isEmpty() ? print_texts::LoadTextWithDefault(12780, "Printer") : job.Title());
    setFixedSize(kWidth, kHeight);
    // On a small screen the settings scroll; Print and Cancel stay in view below them.
    KeepBottomInView(kHeight - kButtonTop + kButtonBandGap);
    // The later steps use the controls created here. Connect comes after FillLists, so the
    // selections made while filling run none of this dialog's handlers.
    CreateControls();
    PlaceControls();
    FillLists();
    LocalizeDialog(this, kDialogId);
    Connect();

    // The first showing of the Size page has put the settings on "Fit".
    ShowTab(kSizeTab);
    job_.Settings().handlingTab = kSizeTab;
    PrintSettings& settings = job_.Settings();
    // A grid the job did not set comes from the last print.
    if (!settings.gridGiven) {
        // The current grid is passed as the default for both values, and accept writes them back
        // under the same keys.
        ProfileStore store;
        if (store.GetValueCount(QString::fromLatin1(kPrinterSection)) > 0) {
            settings.columns = store.GetProfileInt(QString::fromLatin1(kPrinterSection),
                                                   QStringLiteral("HorzFacingCount"), settings.columns);
            settings.rows = store.GetProfileInt(QString::fromLatin1(kPrinterSection), QStringLiteral("VertFacingCount"),
                                                settings.rows);
        }
    }
    // Collating is switched on for each new dialog, whatever the job's settings held before.
    settings.collate = 1;
    settings.collateGiven = 1;
    collate_->SetCheck(1);
    grayscale_->SetCheck(settings.grayscale);
    printAsImage_->SetCheck(settings.printAsImage);
    reverse_->SetCheck(settings.reverse);
    autoRotate_->SetCheck(settings.autoRotate);
    autoCenter_->SetCheck(settings.autoCenter);
    // A job that names no copies starts at 1, and a given count below 1 is raised to 1.
    copies_->SetIntValue(settings.copiesGiven ? std::max(1, settings.copies) : 1);
    // Read back from the box, so the setting and the box start out equal.
    settings.copies = copies_->GetIntValue();

    rangeKind_->SetCurSel(kAllPagesItem);
    range_->SetActive(false);
    // Called by hand, because the printer was selected in FillLists before the signal was
    // connected.
    OnPrinterChanged();
    // Set only now that the controls have their first values, just ahead of the first full
    // refresh.
    ready_ = true;
    RefreshPreview();
}

// The overlay is created on the parent's window, not on this dialog, so it has to be removed here
// or the window could stay dimmed. If the dialog was never shown there is none, and deleting null
// does nothing.
PrintDialog::~PrintDialog() { delete dim_.data(); }

// Creates the controls with empty rectangles; PlaceControls gives them their real ones. By default
// Qt moves the focus in the order of creation, so moving a line here also changes where the Tab
// key goes.
void PrintDialog::CreateControls() {
    printers_ = NewList(this, 1024, {});
    file_ = Place(new SkinnedEdit(this), 0, {});
    browse_ = Place(new PushButton(QStringLiteral("Browse..."), this), 0, {});
    copies_ = Place(new SpinEdit(true, this), 1025, {});
    copies_->SetControlId(1025);
    copies_->SetRange(1, kMaxCopies);
    collate_ = NewCheck("Collate", this, 1541, {});
    grayscale_ = NewCheck("Print in grayscale", this, 1026, {});
    printAsImage_ = NewCheck("Print as image", this, 1030, {});
    rangeKind_ = NewList(this, 1179, {});
    range_ = Place(new SpinEdit(false, this), 1031, {});
    range_->SetControlId(1031);
    tip_ = Place(new PushButton(QStringLiteral("?"), this), 1367, {});
    oddEvenLabel_ = Place(new QLabel(QStringLiteral("Odd or Even Page:"), this), 1285, {});
    oddEven_ = NewList(this, 1033, {});
    reverse_ = NewCheck("Reverse pages", this, 1034, {});
    const char* tabTexts[] = {"Size", "Poster", "Multiple", "Booklet"};
    for (int i = 0; i < 4; ++i)
        tabs_[static_cast<size_t>(i)] = Place(new SegmentButton(QString::fromLatin1(tabTexts[i]), this), 1035 + i, {});
    // Each tab is told of all four, itself included, so the group is the same whichever tab is
    // asked.
    for (SegmentButton* tab : tabs_) {
        for (SegmentButton* peer : tabs_)
            tab->AddToGroup(peer);
    }
    printWhat_ = NewList(this, 1043, {});
    paperSize_ = NewList(this, 1172, {});
    direction_ = NewList(this, 1171, {});
    autoRotate_ = NewCheck("Auto Rotate", this, 1040, {});
    autoCenter_ = NewCheck("Auto Center", this, 1041, {});
    bothSided_ = NewCheck("Both sided", this, 1032, {});
    flip_ = NewList(this, 1173, {});
    preview_ = Place(new PrintPreview(this), 1048, {});
    stepper_ = new PageStepper(this);
    print_ = Place(new PushButton(QStringLiteral("Print"), this), 1, {});
    cancel_ = Place(new PushButton(QStringLiteral("Cancel"), this), 2, {});
    ApplyDialogButtonColors(print_, cancel_);
}

void PrintDialog::PlaceControls() {
    printers_->setGeometry(kPrinter);
    file_->setGeometry(kFile);
    browse_->setGeometry(kBrowse);
    copies_->setGeometry(kCopies);
    collate_->setGeometry(kCollate);
    grayscale_->setGeometry(kGrayscale);
    printAsImage_->setGeometry(kPrintAsImage);
    rangeKind_->setGeometry(kRangeKind);
    range_->setGeometry(kRange);
    tip_->setGeometry(kTip);
    oddEvenLabel_->setGeometry(kOddEvenLabel);
    oddEven_->setGeometry(kOddEven);
    reverse_->setGeometry(kReverse);
    for (int i = 0; i < 4; ++i)
        tabs_[static_cast<size_t>(i)]->setGeometry(kRight + i * kTabStep, kTabTop, kTabWidth, kTabHeight);
    printWhat_->setGeometry(kPrintWhat);
    paperSize_->setGeometry(kPaperSize);
    direction_->setGeometry(kDirection);
    autoRotate_->setGeometry(kAutoRotate);
    autoCenter_->setGeometry(kAutoCenter);
    bothSided_->setGeometry(kBothSided);
    flip_->setGeometry(kFlip);
    preview_->setGeometry(kPreview);
    // Starts half the stepper's width left of the frame's centre, which centres it under the
    // preview.
    stepper_->setGeometry(kPreviewFrame.center().x() - PageStepper::kWidth / 2, kStepperTop, PageStepper::kWidth,
                          PageStepper::kHeight);
    // The buttons are laid out from the right edge inwards. Print has to be placed first, because
    // Cancel takes its position from it.
    print_->setGeometry(kWidth - 20 - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(print_->x() - kButtonWidth - 12, kButtonTop, kButtonWidth, kButtonHeight);
}

// The order of the items is part of their meaning, since the handlers turn list indexes into
// settings: item 2 of the print-what list is stored as 2, which PrintsAnnotation reads as stamps.
// A new item in the middle would shift the ones after it.
void PrintDialog::FillLists() {
    using print_texts::LoadTextWithDefault;
    rangeKind_->AddString(LoadTextWithDefault(34285, "All pages"));
    rangeKind_->AddString(LoadTextWithDefault(34286, "Current page"));
    rangeKind_->AddString(LoadTextWithDefault(34287, "Customize"));
    oddEven_->AddString(LoadTextWithDefault(156, "All pages in range"));
    oddEven_->AddString(LoadTextWithDefault(157, "Odd pages only"));
    oddEven_->AddString(LoadTextWithDefault(158, "Even pages only"));
    // Keeps a stored value outside the three items from selecting nothing: 5 becomes 2.
    oddEven_->SetCurSel(std::clamp(job_.Settings().oddEven, 0, 2));
    printWhat_->AddString(LoadTextWithDefault(138, "Document"));
    if (job_.Settings().allowMarkups) {
        printWhat_->AddString(LoadTextWithDefault(139, "Document and Markups"));
        printWhat_->AddString(LoadTextWithDefault(140, "Document and Stamps"));
        printWhat_->AddString(LoadTextWithDefault(141, "Form field only"));
    }
    int& printWhat = job_.Settings().printWhat;
    // printWhat is a reference, so the correction reaches the settings. Where markups are not
    // allowed the list has one item, and a stored 2 falls back to 0.
    if (printWhat < 0 || printWhat >= printWhat_->Count())
        printWhat = 0;
    printWhat_->SetCurSel(printWhat);
    direction_->AddString(LoadTextWithDefault(34300, "Portrait"));
    direction_->AddString(LoadTextWithDefault(34302, "Landscape"));
    direction_->SetCurSel(0);
    // Matches item 0, Portrait; the direction handler stores 1 for portrait and 2 for landscape.
    job_.Settings().orientation = 1;
    flip_->AddString(LoadTextWithDefault(34303, "Flip on long edge"));
    flip_->AddString(LoadTextWithDefault(34304, "Flip on short edge"));
    flip_->SetCurSel(0);
    for (const QString& name : job_.Printers().Names())
        printers_->AddString(name);
    // A printer name that is not in the list gives a negative index, and the first printer is
    // selected instead.
    const int current = printers_->FindStringExact(job_.PrinterName());
    printers_->SetCurSel(current >= 0 ? current : 0);
    file_->setText(job_.PdfFile().isEmpty() ? DefaultPdfFile(job_.Title()) : job_.PdfFile());
}

void PrintDialog::Connect() {
    connect(print_, &QAbstractButton::clicked, this, &PrintDialog::accept);
    connect(cancel_, &QAbstractButton::clicked, this, &PrintDialog::reject);
    connect(browse_, &QAbstractButton::clicked, this, &PrintDialog::OnBrowse);
    connect(printers_, &ComboBox::SelectionChanged, this, &PrintDialog::OnPrinterChanged);
    connect(rangeKind_, &ComboBox::SelectionChanged, this, &PrintDialog::OnRangeKindChanged);
    connect(range_, &SpinEdit::Changed, this, &PrintDialog::OnRangeTextChanged);
    connect(oddEven_, &ComboBox::SelectionChanged, this, &PrintDialog::OnOddEvenChanged);
    connect(reverse_, &QAbstractButton::clicked, this, &PrintDialog::OnReversePages);
    connect(tip_, &QAbstractButton::clicked, this,
            [this] { PromptDialog(QString(), QStringLiteral("e.g. 2,4-8,9-11"), this).DoModal(); });
    // The tab numbers start at 1 while the array starts at 0: the button at i = 2, Multiple,
    // passes 3. Capturing i by value gives each button its own number.
    for (int i = 0; i < 4; ++i)
        connect(tabs_[static_cast<size_t>(i)], &QAbstractButton::clicked, this,
                [this, i] { OnTab(static_cast<Tab>(i + 1)); });
    connect(copies_, &SpinEdit::Changed, this, [this] { job_.Settings().copies = copies_->GetIntValue(); });
    connect(collate_, &QAbstractButton::clicked, this, [this] { job_.Settings().collate = collate_->GetCheck(); });
    connect(printAsImage_, &QAbstractButton::clicked, this,
            [this] { job_.Settings().printAsImage = printAsImage_->GetCheck(); });
    // One helper serves the boxes whose change shows in the preview, with the setting named by a
    // pointer to member. box and field are captured by value because the slot runs long after the
    // helper has returned.
    const auto previewBox = [this](CheckBox* box, int PrintSettings::*field) {
        connect(box, &QAbstractButton::clicked, this, [this, box, field] {
            job_.Settings().*field = box->GetCheck();
            RefreshPreview();
        });
    };
    previewBox(grayscale_, &PrintSettings::grayscale);
    previewBox(autoRotate_, &PrintSettings::autoRotate);
    previewBox(autoCenter_, &PrintSettings::autoCenter);
    connect(printWhat_, &ComboBox::SelectionChanged, this, [this] {
        const int index = printWhat_->GetCurSel();
        // An index outside 1 to 3, such as a missing selection, is stored as 0, the plain
        // document.
        job_.Settings().printWhat = index >= 1 && index <= 3 ? index : 0;
        RefreshPreview();
    });
    connect(direction_, &ComboBox::SelectionChanged, this, [this] {
        job_.Settings().orientation = direction_->GetCurSel() == 1 ? 2 : 1;
        // In Multiple handling the preset is applied again after the orientation has changed, and
        // before the refresh, so that the preview follows both.
        if (job_.Settings().handling == kHandlingMultiple)
            multiplePage_->ApplyPreset();
        RefreshPreview();
    });
    connect(paperSize_, &ComboBox::SelectionChanged, this, [this] {
        if (const DropDownItem* item = paperSize_->GetSelectedItem()) {
            job_.Settings().paperSize = item->GetData();
            // Records that the paper came from a selection in the list.
            job_.Settings().paperChosen = 1;
        }
        RefreshPreview();
    });
    connect(bothSided_, &QAbstractButton::clicked, this, &PrintDialog::OnBothSided);
    // The flip list shares the check box's handler, since the two controls together describe one
    // choice.
    connect(flip_, &ComboBox::SelectionChanged, this, &PrintDialog::OnBothSided);
    connect(stepper_, &PageStepper::Stepped, this, &PrintDialog::OnPageStep);
}

void PrintDialog::showEvent(QShowEvent* event) {
    SkinnedDialog::showEvent(event);
    // The window behind is dimmed while the dialog is up.
    if (!dim_ && parentWidget()) {
        // A dialog can receive more than one show event; an overlay that already exists is kept,
        // so the window is not dimmed twice.
        dim_ = new DimOverlay(parentWidget()->window());
        dim_->CoverParent();
    }
}

void PrintDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    // Returning without a call to the base class leaves the event accepted, so these keys do not
    // travel on to the parent.
    case Qt::Key_PageDown: return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stands for Print, but only while that button is enabled. Otherwise the key is
        // swallowed, and the base class does not get to press a default button.
        if (print_->isEnabled())
            accept();
        return;
    default: SkinnedDialog::keyPressEvent(event);
    }
}

// Gives the scale of the first page that is not blank on the first sheet in the preview, or the
// settings' scale when there is no such page.
QString PrintDialog::ZoomText() const {
    const PrintSettings& settings = job_.Settings();
    double scale = settings.scale;
    const std::vector<int> sheets = PrintPreview::SheetsOf(settings, job_.Layout(), settings.previewSheet);
    if (!sheets.empty()) {
        for (int position : job_.Layout().EntriesOfSheet(sheets.front())) {
            const PrintPageEntry& entry = settings.pages[static_cast<size_t>(position)];
            if (!entry.IsBlank()) {
                scale = entry.scale;
                break;
            }
        }
    }
    // Two decimals are printed first, so the point is there to stop the trimming of zeros: a scale
    // of 1 goes from "100.00" to "100." to "100%", and 0.945 ends as "94.5%".
    QString text = QString::asprintf("%0.2lf", 100 * scale);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('%');
}

void PrintDialog::PaintClient(QPainter& painter) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const QString face = theme->FaceName();
    const uint32_t line = theme->Color(theme_slot::kLine);
    DrawRoundRect(painter, kPreviewFrame, 6, 1, line, true, theme->Color(theme_slot::kPanelBackground));
    TextBoxFormat left;
    for (const auto& [text, box] : {std::pair{"Copies:", kCopiesLabel}, std::pair{"Page size:", kPaperLabel},
                                    std::pair{"Orientation:", kDirectionLabel}})
        DrawTextInRect(painter, QString::fromLatin1(text), box, left, theme->Color(theme_slot::kSecondaryText), face,
                       kLabelPoints, kFontRegular);
    DrawTextInRect(painter, QStringLiteral("Pages to Print"), kPagesHeader, left, theme->Color(theme_slot::kText), face,
                   kHeaderPoints, kFontBold);
    DrawTextInRect(painter, QStringLiteral("Adjustment & Handling"), kHandlingHeader, left,
                   theme->Color(theme_slot::kText), face, kHeaderPoints, kFontBold);
    DrawRoundCapLine(painter, line, 2, kTitleSeparator.left(), kTitleSeparator.center().y(), kTitleSeparator.right(),
                     kTitleSeparator.center().y());

    // The separator over the preview carries the zoom label.
    const int middle = kViewSeparator.center().y();
    DrawRoundCapLine(painter, line, 1, kViewSeparator.left(), middle, kViewSeparator.right(), middle);
    // Without pages there is no scale to show, and the separator stays unbroken.
    if (!job_.Settings().pages.empty()) {
        const QString zoom = ZoomText();
        const QSize size = MeasureText(zoom, face, kLabelPoints, kFontRegular);
        // The box is 8 wider and 2 higher than the text, 38 by 14 for a text of 30 by 12. Filling
        // it with the panel's background cuts a gap into the separator, so the line has to be
        // drawn before it and the text after it.
        QRect box(0, 0, size.width() + 8, size.height() + 2);
        box.moveCenter(kViewSeparator.center());
        painter.fillRect(box, QColor::fromRgba(theme->Color(theme_slot::kPanelBackground)));
        TextBoxFormat centred;
        centred.centre = true;
        DrawTextInRect(painter, zoom, box, centred, kZoomLabelGrey, face, kLabelPoints, kFontRegular);
    }
    DrawRoundRect(painter, QRect(kLayoutPage.left(), kLayoutPage.top(), kColumnWidth, kLayoutPage.height() + 2), 2, 1,
                  line, false, 0);
}

void PrintDialog::ShowMessage(const QString& text) { QMessageBox::warning(this, QString(), text); }

// Runs the checks one after another and stops at the first that fails, after telling the user why
// or after the user declines a question. It also stores the checked number of copies in the
// settings.
bool PrintDialog::ValidateSettings() {
    PrintSettings& settings = job_.Settings();
    const int pageCount = job_.Document().PageCount();
    // The typed range counts only while "Customize" is selected; leftover text under another
    // choice does not block printing.
    if (rangeKind_->GetCurSel() == kCustomItem && !page_range::IsValid(range_->GetText(), pageCount)) {
        ShowMessage(print_texts::LoadTextWithDefault(print_texts::kEnterValidRange, "Please enter a valid range."));
        return false;
    }
    int copies = 0;
    switch (CheckCopies(copies_->GetText(), &copies)) {
    case CopiesCheck::Refused:
        QMessageBox::information(this, QString(),
                                 QStringLiteral("The value of 'copies' cannot be empty. Please enter a value."));
        // The box and the setting both go back to 1, so they agree when the user returns to the
        // dialog.
        copies_->SetIntValue(1);
        settings.copies = 1;
        return false;
    case CopiesCheck::AskFirst: {
        QString question = print_texts::LoadTextWithDefault(print_texts::kReallyPrintCopies,
                                                            "Do you really want to print %ld copies?");
        // The number is put in by plain replacement, so the loaded text is never used as a format
        // string.
        question.replace(QLatin1String("%ld"), QString::number(copies));
        if (QMessageBox::warning(this, QString(), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        break;
    }
    case CopiesCheck::Accepted: break;
    }
    settings.copies = copies;
    if (settings.handling == kHandlingCustomScale || settings.handling == kHandlingPoster) {
        const bool poster = settings.handling == kHandlingPoster;
        const double zoom = (poster ? posterPage_->TileScaleText() : sizePage_->ScaleText()).toDouble();
        if (zoom <= 0 || zoom > kMaxZoomPercent) {
            ShowMessage(QString::asprintf("Page zoom must be between %.1f%% and %d%% ", 0.1, kMaxZoomPercent));
            poster ? posterPage_->FocusTileScale() : sizePage_->FocusScaleBox();
            return false;
        }
    }
    // Looks up the scale the way ZoomText does, so the value checked is the one the zoom label
    // shows.
    const std::vector<int> sheets = PrintPreview::SheetsOf(settings, job_.Layout(), settings.previewSheet);
    double scale = settings.scale;
    if (!sheets.empty()) {
        const std::vector<int> entries = job_.Layout().EntriesOfSheet(sheets.front());
        for (int position : entries) {
            if (!settings.pages[static_cast<size_t>(position)].IsBlank()) {
                scale = settings.pages[static_cast<size_t>(position)].scale;
                break;
            }
        }
    }
    if (scale <= 0) {
        ShowMessage(QStringLiteral("Please enter a different scale value."));
        return false;
    }
    // Comes last, so the user is not asked about replacing a file for a job that another check
    // would still refuse.
    return CheckOutputFile();
}

bool PrintDialog::CheckOutputFile() {
    // On any other printer the file box does not matter, and whatever it holds is accepted.
    if (!PrinterList::IsPdfFilePrinter(printers_->DisplayText()))
        return true;
    const QString file = file_->text().trimmed();
    if (file.isEmpty() || QFileInfo(file).isDir()) {
        ShowMessage(QStringLiteral("Choose the PDF file to print to."));
        return false;
    }
    // Only Yes goes on; closing the question by other means counts as a refusal.
    if (QFileInfo::exists(file) &&
        QMessageBox::question(this, QString(),
                              QStringLiteral("%1 already exists. Replace it?").arg(QFileInfo(file).fileName())) !=
            QMessageBox::Yes)
        return false;
    return true;
}

void PrintDialog::accept() {
    // Numbers typed a moment ago count.
    sizePage_->TakeTypedScale();
    // The poster page may not exist, so it is asked only when there is one. Both calls have to
    // come before ValidateSettings, which reads the typed scales.
    if (posterPage_)
        posterPage_->TakeTypedValues();
    if (!ValidateSettings())
        return;
    PrintSettings& settings = job_.Settings();
    settings.copiesGiven = 1;
    // A grid that the job brought along is not stored, so it does not replace the one remembered
    // from the user's own prints.
    if (!settings.gridGiven) {
        ProfileStore store;
        store.WriteProfileInt(QString::fromLatin1(kPrinterSection), QStringLiteral("HorzFacingCount"),
                              settings.columns);
        store.WriteProfileInt(QString::fromLatin1(kPrinterSection), QStringLiteral("VertFacingCount"), settings.rows);
    }
    // The job gets its printer and file only after validation, so a refused attempt leaves both as
    // they were.
    job_.SetPrinterName(printers_->DisplayText());
    if (PrinterList::IsPdfFilePrinter(printers_->DisplayText()))
        job_.SetPdfFile(QFileInfo(file_->text().trimmed()).absoluteFilePath());
    // Has to be the last step: it ends exec with Accepted, and RunPrintJob then prints from the
    // job as it stands.
    SkinnedDialog::accept();
}

void PrintDialog::OnBrowse() {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF file"), file_->text(),
                                                      QStringLiteral("PDF Files (*.pdf)"));
    // A cancelled file dialog gives an empty name, and the box keeps the path it had.
    if (!file.isEmpty())
        file_->setText(file);
}
