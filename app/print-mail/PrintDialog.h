// PrintDialog: the print dialog. On the left the preview of the current sheet with a stepper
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
#include "ui/kit/SkinnedDialog.h"

class CheckBox;
class ComboBox;
class DimOverlay;
class SkinnedEdit;
class PageStepper;
class PushButton;
class SegmentButton;
class SpinEdit;
class PrintJob;
class PrintPreview;
class QLabel;

// The file the built-in PDF printer writes unless the user names one: the printed file's
// name with " (printed)" in the user's documents folder.
QString DefaultPdfFile(const QString& title);

class PrintDialog : public SkinnedDialog, private PrintLayoutHost {
    Q_OBJECT
public:
    static constexpr int kDialogId = 551;
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 724;

    // The layout tabs in their order.
    enum Tab : int { kSizeTab = 1, kPosterTab = 2, kMultipleTab = 3, kBookletTab = 4 };
    // The items of the page range list.
    enum RangeItem : int { kAllPagesItem = 0, kCurrentPageItem = 1, kCustomItem = 2 };

    explicit PrintDialog(PrintJob& job, QWidget* parent = nullptr);
    ~PrintDialog() override;

    ComboBox* PrinterBox() const { return printers_; }
    SkinnedEdit* FileBox() const { return file_; }
    SpinEdit* CopiesBox() const { return copies_; }
    CheckBox* CollateBox() const { return collate_; }
    CheckBox* GrayscaleBox() const { return grayscale_; }
    CheckBox* PrintAsImageBox() const { return printAsImage_; }
    ComboBox* RangeKindBox() const { return rangeKind_; }
    SpinEdit* RangeBox() const { return range_; }
    ComboBox* OddEvenBox() const { return oddEven_; }
    CheckBox* ReverseBox() const { return reverse_; }
    SegmentButton* TabButton(Tab tab) const { return tabs_[tab - 1]; }
    PrintSizePage* SizePage() const { return sizePage_; }
    PrintPosterPage* PosterPage() const { return posterPage_; }
    PrintMultiplePage* MultiplePage() const { return multiplePage_; }
    PrintBookletPage* BookletPage() const { return bookletPage_; }
    ComboBox* PrintWhatBox() const { return printWhat_; }
    ComboBox* PaperSizeBox() const { return paperSize_; }
    ComboBox* DirectionBox() const { return direction_; }
    CheckBox* AutoRotateBox() const { return autoRotate_; }
    CheckBox* AutoCenterBox() const { return autoCenter_; }
    CheckBox* BothSidedBox() const { return bothSided_; }
    ComboBox* FlipBox() const { return flip_; }
    PrintPreview* Preview() const { return preview_; }
    PageStepper* Stepper() const { return stepper_; }
    PushButton* PrintButton() const { return print_; }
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
    QPointer<DimOverlay> dim_;
    bool ready_ = false;
    // The chosen printer prints both sides itself.
    bool duplexSupported_ = false;
    // The tab to go back to when a range of many pages is chosen after a single page.
    int tabBeforeSinglePage_ = 0;

    ComboBox* printers_ = nullptr;
    SkinnedEdit* file_ = nullptr;
    PushButton* browse_ = nullptr;
    SpinEdit* copies_ = nullptr;
    CheckBox* collate_ = nullptr;
    CheckBox* grayscale_ = nullptr;
    CheckBox* printAsImage_ = nullptr;
    ComboBox* rangeKind_ = nullptr;
    SpinEdit* range_ = nullptr;
    PushButton* tip_ = nullptr;
    QLabel* oddEvenLabel_ = nullptr;
    ComboBox* oddEven_ = nullptr;
    CheckBox* reverse_ = nullptr;
    std::array<SegmentButton*, 4> tabs_{};
    PrintSizePage* sizePage_ = nullptr;
    PrintPosterPage* posterPage_ = nullptr;
    PrintMultiplePage* multiplePage_ = nullptr;
    PrintBookletPage* bookletPage_ = nullptr;
    ComboBox* printWhat_ = nullptr;
    ComboBox* paperSize_ = nullptr;
    ComboBox* direction_ = nullptr;
    CheckBox* autoRotate_ = nullptr;
    CheckBox* autoCenter_ = nullptr;
    CheckBox* bothSided_ = nullptr;
    ComboBox* flip_ = nullptr;
    PrintPreview* preview_ = nullptr;
    PageStepper* stepper_ = nullptr;
    PushButton* print_ = nullptr;
    PushButton* cancel_ = nullptr;
};
