// CBatesDlg: a running Bates number (least digit count, start, prefix, suffix) at any of six
// places of the header and footer, in a font, size, colour and opacity, inside margins, on a
// range of pages. A mark found in the document opens with its places and number.
#pragma once

#include <array>

#include "page-design/BatesToken.h"
#include "page-design/PageDesignDialog.h"

class CVktEdt_CheckBox;
class CVktEdt_Edit;

class CBatesDlg : public PageDesignDialog {
    Q_OBJECT
public:
    static constexpr int kPositionCount = 6;  // header left, centre, right, footer left, centre, right

    CBatesDlg(IPDF_PageDesigner& designer, CFontList* fonts, int currentPage, bool markFound, QWidget* parent);

    CVktEdt_CheckBox* PositionButton(int position) const { return positions_[static_cast<size_t>(position)]; }
    CVktEdt_Edit* PrefixEdit() const { return prefix_; }
    CVktEdt_Edit* StartEdit() const { return start_; }
    CVktEdt_Edit* SuffixEdit() const { return suffix_; }
    CVktEdt_Edit* SampleEdit() const { return sample_; }

protected:
    void AddPresetValues(PresetValues& values) const override;
    void ApplyPresetValues(const PresetValues& values) override;
    QString ApplyProblem() const override;
    void ShowDesignerValues() override;
    void ResetToDefaults() override;

private:
    void BuildControls();
    BatesNumber ShownNumber() const;
    // The number and the six places as the controls show them, into the designer; false
    // (and nothing handed on) while the prefix or suffix would break the token.
    bool HandNumberNow();
    void HandNumber();
    void LoadFromMark();

    bool markFound_;
    std::array<CVktEdt_CheckBox*, kPositionCount> positions_{};
    CVktEdt_Edit* prefix_ = nullptr;
    CVktEdt_Edit* start_ = nullptr;
    CVktEdt_Edit* suffix_ = nullptr;
    CVktEdt_Edit* sample_ = nullptr;
};
