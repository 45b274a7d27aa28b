// The print dialog's answers to the user's choices: printer and paper, pages, layout tabs,
// two-sided printing, and the preview that follows them.
#include <QMessageBox>

#include "print-mail/PaperSizes.h"
#include "print-mail/PrintDialog.h"
#include "print-mail/PrintDialogGeometry.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintPreview.h"
#include "print-mail/PrintTexts.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PageStepper.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SegmentButton.h"
#include "ui/kit/SpinEdit.h"

using namespace print_dlg_geometry;

PrintSettings& PrintDialog::LayoutSettings() { return job_.Settings(); }

void PrintDialog::ShowTab(Tab tab) {
    tabs_[tab - 1]->SetCheck(1);
    QWidget* shown = nullptr;
    switch (tab) {
    case kSizeTab:
        if (!sizePage_)
            sizePage_ = new PrintSizePage(*this, this);
        shown = sizePage_;
        break;
    case kPosterTab:
        if (!posterPage_)
            posterPage_ = new PrintPosterPage(*this, this);
        shown = posterPage_;
        break;
    case kMultipleTab:
        if (!multiplePage_)
            multiplePage_ = new PrintMultiplePage(*this, this);
        shown = multiplePage_;
        break;
    case kBookletTab:
        if (!bookletPage_)
            bookletPage_ = new PrintBookletPage(*this, this);
        shown = bookletPage_;
        break;
    }
    for (QWidget* page : std::initializer_list<QWidget*>{sizePage_, posterPage_, multiplePage_, bookletPage_}) {
        if (page && page != shown)
            page->hide();
    }
    shown->setGeometry(kLayoutPage.adjusted(1, 1, -1, -1));
    shown->show();
}

void PrintDialog::OnTab(Tab tab) {
    ShowTab(tab);
    PrintSettings& settings = job_.Settings();
    if (settings.handlingTab == tab) {
        if (tab == kSizeTab)
            sizePage_->ShowModeChecks();
        return;
    }
    settings.handlingTab = tab;
    ApplyLayout();
}

void PrintDialog::SwitchLayout(int sizeMode) {
    job_.Settings().sizeMode = sizeMode;
    if (job_.Settings().handlingTab != kSizeTab)
        ShowTab(kSizeTab);
    job_.Settings().handlingTab = kSizeTab;
    ApplyLayout();
}

void PrintDialog::ApplyLayout() {
    PrintSettings& settings = job_.Settings();
    int handling = settings.handling;
    switch (settings.handlingTab) {
    case kSizeTab: handling = settings.sizeMode; break;
    case kPosterTab: handling = kHandlingPoster; break;
    case kMultipleTab: handling = kHandlingMultiple; break;
    case kBookletTab: handling = kHandlingBooklet; break;
    default: break;
    }
    settings.SetHandling(handling);
    settings.gridOn = handling == kHandlingMultiple || handling == kHandlingBooklet ? 1 : 0;
    settings.pageBorder = 0;
    settings.paperTurned = 0;
    switch (handling) {
    case kHandlingMultiple:
        multiplePage_->ApplyPreset();
        settings.gap = 0.2f;
        break;
    case kHandlingCustomScale: settings.scale = sizePage_->CustomPercent() / 100; break;
    case kHandlingPoster: settings.scale = posterPage_->TilePercent() / 100; break;
    case kHandlingBooklet:
        settings.gap = 0.2f;
        settings.pageOrder = 0;
        settings.columns = 2;
        settings.rows = 1;
        break;
    default: break;
    }
    if (sizePage_)
        sizePage_->ShowChoosePaper(handling == kHandlingActualSize || handling == kHandlingFit ||
                                   handling == kHandlingShrink);
    settings.previewSheet = settings.previewFirst = 0;
    RefreshPreview();
}

void PrintDialog::RefreshPreview() {
    if (!ready_)
        return;
    PrintSettings& settings = job_.Settings();
    if (!job_.LayOut(printer_)) {
        preview_->Clear();
        stepper_->SetPageCount(0);
        return;
    }
    const int count = PrintPreview::PreviewCount(settings, job_.Layout());
    settings.previewSheet = std::clamp(settings.previewSheet, 0, std::max(0, count - 1));
    // Setting the count again after the page puts the buttons right for that page.
    stepper_->SetPageCount(count);
    stepper_->SetCurrentPage(settings.previewSheet);
    stepper_->SetPageCount(count);
    preview_->ShowSheet(job_, settings.previewSheet);
    reverse_->setEnabled(job_.ChosenPages().size() > 1);
    update(kViewSeparator);
}

void PrintDialog::OnPageStep() {
    job_.Settings().previewSheet = stepper_->CurrentPage();
    RefreshPreview();
}

void PrintDialog::OnPrinterChanged() {
    const QString name = printers_->DisplayText();
    job_.SetPrinterName(name);
    const bool pdfFile = PrinterList::IsPdfFilePrinter(name);
    file_->setVisible(pdfFile);
    browse_->setVisible(pdfFile);

    PrintSettings& settings = job_.Settings();
    const PrinterCapabilities capabilities = job_.Printers().Capabilities(name);
    // A printer without colour prints in grey whatever is chosen.
    settings.monochrome = capabilities.colour ? 0 : 1;
    if (!capabilities.colour)
        settings.grayscale = 1;
    grayscale_->SetCheck(settings.grayscale);
    grayscale_->setEnabled(capabilities.colour);
    // A printer that prints one side prints both in two passes; a file has no sides.
    duplexSupported_ = capabilities.duplex;
    bothSided_->setEnabled(!pdfFile);
    if (pdfFile)
        bothSided_->SetCheck(0);
    OnBothSided();
    FillPaperSizes();
    RefreshPreview();
}

void PrintDialog::FillPaperSizes() {
    PrintSettings& settings = job_.Settings();
    const std::vector<PaperSize> papers = PapersOfPrinter(job_.Printers().PageSizes(printers_->DisplayText()));
    const int wanted = settings.paperChosen ? settings.paperSize : kDefaultPaperCode;
    QSignalBlocker quiet(paperSize_);
    paperSize_->ResetContent();
    paperSize_->SetCurSel(-1);
    int selected = 0;
    for (size_t i = 0; i < papers.size(); ++i) {
        DropDownItem* item = paperSize_->AddString(print_texts::LoadTextWithDefault(papers[i].textId, papers[i].name));
        item->SetData(papers[i].code);
        if (papers[i].code == wanted)
            selected = static_cast<int>(i);
    }
    paperSize_->SetCurSel(selected);
    settings.paperSize = papers[static_cast<size_t>(selected)].code;
    settings.paperChosen = 1;
}

int PrintDialog::FlipValue() const { return flip_->GetCurSel() == 1 ? 3 : 2; }

void PrintDialog::OnBothSided() {
    const bool both = bothSided_->isEnabled() && bothSided_->GetCheck();
    job_.Settings().duplex = both && duplexSupported_ ? FlipValue() : 1;
    job_.Settings().bothSidesByHand = both && !duplexSupported_ ? FlipValue() : 0;
    flip_->setEnabled(both);
}

void PrintDialog::SetSinglePageTabs(bool singlePage) {
    PrintSettings& settings = job_.Settings();
    oddEven_->setEnabled(!singlePage);
    tabs_[kMultipleTab - 1]->setEnabled(!singlePage);
    tabs_[kBookletTab - 1]->setEnabled(!singlePage);
    if (singlePage) {
        // One page is not laid out several to a sheet: it is fitted on its own.
        if (settings.handlingTab == kMultipleTab || settings.handlingTab == kBookletTab) {
            tabBeforeSinglePage_ = settings.handlingTab;
            settings.sizeMode = kHandlingFit;
            sizePage_->ShowModeChecks();
            ShowTab(kSizeTab);
            settings.handlingTab = kSizeTab;
        }
    } else if (tabBeforeSinglePage_ != 0) {
        const Tab tab = static_cast<Tab>(tabBeforeSinglePage_);
        tabBeforeSinglePage_ = 0;
        ShowTab(tab);
        settings.handlingTab = tab;
    }
}

void PrintDialog::OnRangeKindChanged() {
    const int pageCount = job_.Document().PageCount();
    switch (rangeKind_->GetCurSel()) {
    case kCurrentPageItem:
        job_.SelectCurrentPage();
        range_->SetText(QString::number(job_.CurrentPage() + 1));
        range_->SetActive(false);
        SetSinglePageTabs(true);
        break;
    case kCustomItem:
        range_->SetActive(true);
        if (range_->GetText().isEmpty() || job_.Settings().rangeKind != kRangeCustom)
            range_->SetText(QStringLiteral("1-%1").arg(pageCount));
        job_.SelectCustomRange(range_->GetText());
        SetSinglePageTabs(false);
        break;
    default:
        job_.SelectAllPages();
        if (pageCount > 0)
            range_->SetText(QStringLiteral("1-%1").arg(pageCount));
        range_->SetActive(false);
        SetSinglePageTabs(false);
        break;
    }
    ApplyLayout();
}

void PrintDialog::OnRangeTextChanged() {
    if (rangeKind_->GetCurSel() != kCustomItem)
        return;
    // While the text is incomplete or names pages outside the document, all pages print.
    job_.SelectCustomRange(range_->GetText());
    job_.Settings().previewSheet = 0;
    RefreshPreview();
}

void PrintDialog::OnOddEvenChanged() {
    const int index = oddEven_->GetCurSel();
    job_.Settings().oddEven = index == 1 || index == 2 ? index : 0;
    job_.Settings().previewSheet = 0;
    RefreshPreview();
}

void PrintDialog::OnReversePages() {
    job_.Settings().reverse = reverse_->GetCheck();
    job_.Settings().previewSheet = 0;
    RefreshPreview();
}
