// CCropPageDlg: crops pages or splits one page into tiles, on two tabs over one live preview.
// The crop tab takes four margins in a unit and a set of pages; OK hands them back and the
// caller crops. The split tab cuts the page it shows along the preview's lines; OK splits
// right away and closes on success. Margins the pages cannot take and page numbers outside
// the document are refused with the reason.
#pragma once

#include <vector>

#include "pages/CropGeometry.h"
#include "pages/PageDialogFrame.h"
#include "base/engine/EngineHandle.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class CVktEdt_CropPreview;
class CVktEdt_Edit;
class CVktEdt_PushButton;
class CVktEdt_RadioButton;
class CVktEdt_SegmentButton;
class IPDF_Page;
class iVktEdt_Document;
class QLabel;

class CCropPageDlg : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 448;
    enum class Tab { Crop = 0, Split = 1 };
    enum class RangeChoice { AllPages = 0, CurrentPage = 1, Customize = 2 };
    enum class SplitMode { Horizontal = 0, Vertical = 1, Grid = 2 };
    // One press of a margin's step button, in the unit chosen.
    static constexpr double kMarginStep = 0.5;

    CCropPageDlg(iVktEdt_Document& document, int currentPage, QWidget* parent = nullptr);
    ~CCropPageDlg() override;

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

    CVktEdt_CropPreview* Preview() const { return preview_; }
    // Top, bottom, left, right.
    CVktEdt_Edit* MarginEdit(int side) const { return marginEdits_[static_cast<size_t>(side)]; }
    CVktEdt_PushButton* StepButton(int side, bool up) const;
    CVktEdt_ComboBox* RangeBox() const { return rangeBox_; }
    CVktEdt_Edit* RangeEdit() const { return rangeEdit_; }
    CVktEdt_ComboBox* SubsetBox() const { return subsetBox_; }
    CVktEdt_ComboBox* RowsBox() const { return rowsBox_; }
    CVktEdt_ComboBox* ColumnsBox() const { return columnsBox_; }
    CVktEdt_CheckBox* KeepOriginalBox() const { return keepOriginal_; }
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

    iVktEdt_Document& document_;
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

    CVktEdt_CropPreview* preview_ = nullptr;
    CVktEdt_SegmentButton* cropTabButton_ = nullptr;
    CVktEdt_SegmentButton* splitTabButton_ = nullptr;
    std::vector<QWidget*> cropWidgets_;
    std::vector<QWidget*> splitWidgets_;
    CVktEdt_ComboBox* unitBox_ = nullptr;
    std::vector<CVktEdt_Edit*> marginEdits_;
    std::vector<CVktEdt_PushButton*> stepButtons_;
    CVktEdt_ComboBox* rangeBox_ = nullptr;
    CVktEdt_Edit* rangeEdit_ = nullptr;
    CVktEdt_ComboBox* subsetBox_ = nullptr;
    QLabel* croppedSize_ = nullptr;
    std::vector<CVktEdt_RadioButton*> modeButtons_;
    CVktEdt_ComboBox* rowsBox_ = nullptr;
    CVktEdt_ComboBox* columnsBox_ = nullptr;
    CVktEdt_CheckBox* keepOriginal_ = nullptr;
    QLabel* splitCount_ = nullptr;
    QLabel* splitPageLabel_ = nullptr;
};
