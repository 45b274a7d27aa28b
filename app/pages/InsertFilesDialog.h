// InsertFilesDialog: asks which pages of a chosen PDF file to insert into the open document and
// where: all pages or a range text with a subset, and the first page, the last page or a page
// number, before or after it. OK checks the range against the file's pages and the page
// number against the document's, and says in the dialog what is wrong.
#pragma once

#include <QString>

#include "pages/PageDialogFrame.h"

class ComboBox;
class SkinnedEdit;
class RadioButton;

class InsertFilesDialog : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 403;
    static constexpr int kRangeEditId = 1012;
    static constexpr int kPageEditId = 1166;
    static constexpr int kAllRadioId = 1175;
    static constexpr int kRangeRadioId = 1176;
    static constexpr int kFirstPageRadioId = 1171;
    static constexpr int kLastPageRadioId = 1172;
    static constexpr int kPageRadioId = 1173;
    static constexpr int kSubsetSelectorId = 1178;
    static constexpr int kLocationSelectorId = 1163;
    static constexpr int kLocationBefore = 0;
    static constexpr int kLocationAfter = 1;

    explicit InsertFilesDialog(QWidget* parent = nullptr);

    void SetFilePath(const QString& path);
    void SetFilePageCount(int count);
    void SetDocumentPageCount(int count);
    // The 0-based first selected page, which preselects Page; below 0: First Page.
    void SetInsertPosition(int position);

    // After OK: where the pages go (0 to the document's page count), whether every page of
    // the file goes, else the checked range text and its subset (0 every page of the range,
    // 1 its odd page numbers, 2 its even page numbers).
    int InsertPosition() const { return position_; }
    bool AllPages() const { return allPages_; }
    const QString& RangeText() const { return rangeText_; }
    int Subset() const { return subset_; }

    RadioButton* AllRadio() const { return all_; }
    RadioButton* RangeRadio() const { return range_; }
    RadioButton* FirstPageRadio() const { return firstPage_; }
    RadioButton* LastPageRadio() const { return lastPage_; }
    RadioButton* PageRadio() const { return page_; }
    SkinnedEdit* RangeEdit() const { return rangeEdit_; }
    SkinnedEdit* PageEdit() const { return pageEdit_; }
    ComboBox* SubsetSelector() const { return subsetSelector_; }
    ComboBox* LocationSelector() const { return locationSelector_; }

protected:
    void OnOk() override;

private:
    void UpdateEnabled();

    int filePageCount_ = 0;
    int documentPageCount_ = 0;
    int position_ = 0;
    bool allPages_ = true;
    QString rangeText_;
    int subset_ = 0;
    QLabel* fileName_ = nullptr;
    QLabel* fileOf_ = nullptr;
    QLabel* documentOf_ = nullptr;
    RadioButton* all_ = nullptr;
    RadioButton* range_ = nullptr;
    RadioButton* firstPage_ = nullptr;
    RadioButton* lastPage_ = nullptr;
    RadioButton* page_ = nullptr;
    SkinnedEdit* rangeEdit_ = nullptr;
    SkinnedEdit* pageEdit_ = nullptr;
    ComboBox* subsetSelector_ = nullptr;
    ComboBox* locationSelector_ = nullptr;
};
