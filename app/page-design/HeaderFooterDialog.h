// HeaderFooterDialog: texts of one or more lines at the left, centre and right of the header
// and of the footer, with page-number and date tokens the engine fills in on each page, in a
// font, size and colour, inside margins, on a range of pages.
#pragma once

#include <array>

#include "page-design/PageDesignDialog.h"

class MarkTextBox;

class HeaderFooterDialog : public PageDesignDialog {
    Q_OBJECT
public:
    enum Position : int { kHeaderLeft, kHeaderCenter, kHeaderRight, kFooterLeft, kFooterCenter, kFooterRight };
    static constexpr int kPositionCount = 6;

    HeaderFooterDialog(IPDF_PageDesigner& designer, FontList* fonts, int currentPage, QWidget* parent);

    MarkTextBox* TextBox(Position position) const { return texts_[position]; }
    ComboBox* PageNumberFormats() const { return pageFormats_; }
    ComboBox* DateFormats() const { return dateFormats_; }
    // Puts the chosen page-number or date token into the text box last typed in.
    void InsertPageNumber();
    void InsertDate();

protected:
    void AddPresetValues(PresetValues& values) const override;
    void ApplyPresetValues(const PresetValues& values) override;
    QString ApplyProblem() const override;
    void ShowDesignerValues() override;
    void ResetToDefaults() override;
    void UpdateGuides() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void HandTexts();
    // The six texts as the boxes show them, into the designer.
    void HandTextsNow();
    void InsertToken(const QString& token);

    std::array<MarkTextBox*, kPositionCount> texts_{};
    MarkTextBox* lastText_ = nullptr;
    ComboBox* pageFormats_ = nullptr;
    ComboBox* dateFormats_ = nullptr;
};
