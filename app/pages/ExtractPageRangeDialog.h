// ExtractPageRangeDialog: asks which pages of the open document to copy into a new document,
// as a range text ("1,3,5,7-10") and a subset of it. OK checks the text against the page
// count and, when a piece names no page of the document, says so and stays open.
#pragma once

#include <QString>

#include "pages/PageDialogFrame.h"

class ComboBox;
class SkinnedEdit;

class ExtractPageRangeDialog : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 407;
    static constexpr int kRangeEditId = 1012;
    static constexpr int kSubsetSelectorId = 1163;

    explicit ExtractPageRangeDialog(QWidget* parent = nullptr);

    // A prepared range text; when not empty it is shown in place of the current page.
    void SetInitialRange(const QString& text);
    // The 0-based page the range starts from when there is no prepared text.
    void SetCurrentPage(int page);
    void SetPageCount(int count);

    // After OK: the checked range text and which of its pages are kept.
    const QString& RangeText() const { return rangeText_; }
    // 0 every page of the range, 1 its odd page numbers, 2 its even page numbers.
    int Subset() const { return subset_; }

    SkinnedEdit* RangeEdit() const { return edit_; }
    ComboBox* SubsetSelector() const { return selector_; }

protected:
    void showEvent(QShowEvent* event) override;
    void OnOk() override;

private:
    int pageCount_ = 0;
    QString initialRange_;
    QString rangeText_;
    int subset_ = 0;
    SkinnedEdit* edit_ = nullptr;
    QLabel* of_ = nullptr;
    ComboBox* selector_ = nullptr;
};
