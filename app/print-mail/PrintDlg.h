// PrintDlg: the print dialog. On the left the preview of the current sheet with a stepper
// through the sheets; on the right the printer (and, for the built-in PDF printer, its
// file), copies, collation and colour, the pages to print (all, the current page or a typed
// range; odd or even pages; reverse order), the layout tabs Size, Poster, Multiple and
// Booklet with their pages, what to print, paper size and direction, auto rotation and
// centring, and two-sided printing. Every choice goes into the job's settings at once and
// the preview follows; Print checks what was typed and accepts, and the job then prints.
#pragma once

#include <QPointer>
#include <QPrinter>

#include <array>

#include "print-mail/PrintLayoutPages.h"
#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class CVktEdt_DimOverlayWnd;
class CVktEdt_Edit;
class CVktEdt_PageStepper;
class CVktEdt_PushButton;
class CVktEdt_SegmentButton;
class CVktEdt_SpinEdit;
class PrintJob;
class PrintPreviewCtrl;
class QLabel;

class PrintDlg : public CVktEdt_SkinnedDialog, private PrintLayoutHost {
    Q_OBJECT
public:
    static constexpr int kDialogId = 551;
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 724;

    // The layout tabs in their order.
    enum Tab : int { kSizeTab = 1, kPosterTab = 2, kMultipleTab = 3, kBookletTab = 4 };
    // The items of the page range list.
    enum RangeItem : int { kAllPagesItem = 0, kCurrentPageItem = 1, kCustomItem = 2 };

    explicit PrintDlg(PrintJob& job, QWidget* parent = nullptr);
    ~PrintDlg() override;

    CVktEdt_ComboBox* PrinterBox() const { return printers_; }
    CVktEdt_Edit* FileBox() const { return file_; }
    CVktEdt_SpinEdit* CopiesBox() const { return copies_; }
    CVktEdt_CheckBox* CollateBox() const { return collate_; }
    CVktEdt_CheckBox* GrayscaleBox() const { return grayscale_; }
    CVktEdt_CheckBox* PrintAsImageBox() const { return printAsImage_; }
    CVktEdt_ComboBox* RangeKindBox() const { return rangeKind_; }
    CVktEdt_SpinEdit* RangeBox() const { return range_; }
    CVktEdt_ComboBox* OddEvenBox() const { return oddEven_; }
    CVktEdt_CheckBox* ReverseBox() const { return reverse_; }
    CVktEdt_SegmentButton* TabButton(Tab tab) const { return tabs_[tab - 1]; }
    PrintSizePage* SizePage() const { return sizePage_; }
    PrintPosterPage* PosterPage() const { return posterPage_; }
    PrintMultiplePage* MultiplePage() const { return multiplePage_; }
    PrintBookletPage* BookletPage() const { return bookletPage_; }
    CVktEdt_ComboBox* PrintWhatBox() const { return printWhat_; }
    CVktEdt_ComboBox* PaperSizeBox() const { return paperSize_; }
    CVktEdt_ComboBox* DirectionBox() const { return direction_; }
    CVktEdt_CheckBox* AutoRotateBox() const { return autoRotate_; }
    CVktEdt_CheckBox* AutoCenterBox() const { return autoCenter_; }
    CVktEdt_CheckBox* BothSidedBox() const { return bothSided_; }
    CVktEdt_ComboBox* FlipBox() const { return flip_; }
    PrintPreviewCtrl* Preview() const { return preview_; }
    CVktEdt_PageStepper* Stepper() const { return stepper_; }
    CVktEdt_PushButton* PrintButton() const { return print_; }
    // The zoom label over the preview: the scale of the sheet's first page.
    QString ZoomText() const;

    // Print: the checks, then the choices go to the job and the dialog accepts.
    void accept() override;

protected:
    void PaintClient(QPainter& painter) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // PrintLayoutHost.
    PrintSettings& LayoutSettings() override;
    void SwitchLayout(int sizeMode) override;
    void ApplyLayout() override;
    void RefreshPreview() override;

    void CreateControls();
    void PlaceControls();
    void FillLists();
    void Connect();

    void ShowTab(Tab tab);
    void OnTab(Tab tab);
    void OnPrinterChanged();
    void FillPaperSizes();
    void OnRangeKindChanged();
    void OnRangeTextChanged();
    void OnOddEvenChanged();
    void OnReversePages();
    void OnBothSided();
    void OnPageStep();
    void OnBrowse();
    void SetSinglePageTabs(bool singlePage);
    int FlipValue() const;
    bool ValidateSettings();
    bool CheckOutputFile();
    void ShowMessage(const QString& text);

    PrintJob& job_;
    QPrinter printer_{QPrinter::HighResolution};
    QPointer<CVktEdt_DimOverlayWnd> dim_;
    bool ready_ = false;
    // The chosen printer prints both sides itself.
    bool duplexSupported_ = false;
    // The tab to go back to when a range of many pages is chosen after a single page.
    int tabBeforeSinglePage_ = 0;

    CVktEdt_ComboBox* printers_ = nullptr;
    CVktEdt_Edit* file_ = nullptr;
    CVktEdt_PushButton* browse_ = nullptr;
    CVktEdt_SpinEdit* copies_ = nullptr;
    CVktEdt_CheckBox* collate_ = nullptr;
    CVktEdt_CheckBox* grayscale_ = nullptr;
    CVktEdt_CheckBox* printAsImage_ = nullptr;
    CVktEdt_ComboBox* rangeKind_ = nullptr;
    CVktEdt_SpinEdit* range_ = nullptr;
    CVktEdt_PushButton* tip_ = nullptr;
    QLabel* oddEvenLabel_ = nullptr;
    CVktEdt_ComboBox* oddEven_ = nullptr;
    CVktEdt_CheckBox* reverse_ = nullptr;
    std::array<CVktEdt_SegmentButton*, 4> tabs_{};
    PrintSizePage* sizePage_ = nullptr;
    PrintPosterPage* posterPage_ = nullptr;
    PrintMultiplePage* multiplePage_ = nullptr;
    PrintBookletPage* bookletPage_ = nullptr;
    CVktEdt_ComboBox* printWhat_ = nullptr;
    CVktEdt_ComboBox* paperSize_ = nullptr;
    CVktEdt_ComboBox* direction_ = nullptr;
    CVktEdt_CheckBox* autoRotate_ = nullptr;
    CVktEdt_CheckBox* autoCenter_ = nullptr;
    CVktEdt_CheckBox* bothSided_ = nullptr;
    CVktEdt_ComboBox* flip_ = nullptr;
    PrintPreviewCtrl* preview_ = nullptr;
    CVktEdt_PageStepper* stepper_ = nullptr;
    CVktEdt_PushButton* print_ = nullptr;
    CVktEdt_PushButton* cancel_ = nullptr;
};
