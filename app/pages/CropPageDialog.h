// CropPageDialog: crops pages or splits one page into tiles, on two tabs over one live preview.
// The crop tab takes four margins in a unit and a set of pages; OK hands them back and the
// caller crops. The split tab cuts the page it shows along the preview's lines; OK splits
// right away and closes on success. Margins the pages cannot take and page numbers outside
// the document are refused with the reason.
#pragma once

#include <vector>

#include "pages/CropGeometry.h"
#include "pages/PageDialogFrame.h"
#include "base/engine/EngineHandle.h"

class CheckBox;
class ComboBox;
class CropPreview;
class SkinnedEdit;
class PushButton;
class RadioButton;
class SegmentButton;
class IPDF_Page;
class DocumentInterface;
class QLabel;

class CropPageDialog : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 448;
    enum class Tab { Crop = 0, Split = 1 };
    enum class RangeChoice { AllPages = 0, CurrentPage = 1, Customize = 2 };
    enum class SplitMode { Horizontal = 0, Vertical = 1, Grid = 2 };
    // One press of a margin's step button, in the unit chosen.
    static constexpr double kMarginStep = 0.5;

    CropPageDialog(DocumentInterface& document, int currentPage, QWidget* parent = nullptr);
    ~CropPageDialog() override;

    // After OK on the crop tab: the 0-based pages and the margins in points of the pages as
    // shown.
    const std::vector<int>& Pages() const { return pages_; }
    const CropMargins& Margins() const { return margins_; }
    // After OK on the split tab: the split was made; the first tile to go to.
    bool SplitDone() const { return splitDone_; }
    int PageToShow() const { return pageToShow_; }

    void ShowTab(Tab tab);
    Tab CurrentTab() const { return tab_; }
    void SetUnit(CropUnit unit);
    CropUnit Unit() const { return unit_; }
    void SetRangeChoice(RangeChoice choice);
    void SetSplitMode(SplitMode mode);
    void ShowSplitPage(int index);
    int SplitPageIndex() const { return splitPage_; }

    CropPreview* Preview() const { return preview_; }
    // Top, bottom, left, right.
    SkinnedEdit* MarginEdit(int side) const { return marginEdits_[static_cast<size_t>(side)]; }
    PushButton* StepButton(int side, bool up) const;
    ComboBox* RangeBox() const { return rangeBox_; }
    SkinnedEdit* RangeEdit() const { return rangeEdit_; }
    ComboBox* SubsetBox() const { return subsetBox_; }
    ComboBox* RowsBox() const { return rowsBox_; }
    ComboBox* ColumnsBox() const { return columnsBox_; }
    CheckBox* KeepOriginalBox() const { return keepOriginal_; }
    QLabel* CroppedSizeLabel() const { return croppedSize_; }
    QLabel* SplitCountLabel() const { return splitCount_; }

protected:
    void OnOk() override;

private:
    void BuildCropTab(int left, int top);
    void BuildSplitTab(int left, int top);
    void LoadInitialMargins();
    CropMargins TypedMargins() const;
    void WriteMargins(const CropMargins& points);
    void StepMargin(int side, bool up);
    void UpdatePreviewMargins();
    void UpdateSplitLines();
    void UpdateSplitLabels();
    void AcceptCrop();
    void AcceptSplit();

    DocumentInterface& document_;
    const int pageCount_;
    const int currentPage_;
    EngineHandle<IPDF_Page> currentPageObject_;
    EngineHandle<IPDF_Page> splitPageObject_;
    int splitPage_ = 0;
    Tab tab_ = Tab::Crop;
    CropUnit unit_ = CropUnit::Inches;
    RangeChoice range_ = RangeChoice::CurrentPage;
    SplitMode splitMode_ = SplitMode::Horizontal;
    bool initialised_ = false;

    std::vector<int> pages_;
    CropMargins margins_;
    bool splitDone_ = false;
    int pageToShow_ = -1;

    CropPreview* preview_ = nullptr;
    SegmentButton* cropTabButton_ = nullptr;
    SegmentButton* splitTabButton_ = nullptr;
    std::vector<QWidget*> cropWidgets_;
    std::vector<QWidget*> splitWidgets_;
    ComboBox* unitBox_ = nullptr;
    std::vector<SkinnedEdit*> marginEdits_;
    std::vector<PushButton*> stepButtons_;
    ComboBox* rangeBox_ = nullptr;
    SkinnedEdit* rangeEdit_ = nullptr;
    ComboBox* subsetBox_ = nullptr;
    QLabel* croppedSize_ = nullptr;
    std::vector<RadioButton*> modeButtons_;
    ComboBox* rowsBox_ = nullptr;
    ComboBox* columnsBox_ = nullptr;
    CheckBox* keepOriginal_ = nullptr;
    QLabel* splitCount_ = nullptr;
    QLabel* splitPageLabel_ = nullptr;
};
