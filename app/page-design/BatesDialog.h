// BatesDialog: a running Bates number (least digit count, start, prefix, suffix) at any of six
// places of the header and footer, in a font, size, colour and opacity, inside margins, on a
// range of pages. A mark found in the document opens with its places and number.
#pragma once

#include <array>

#include "page-design/BatesToken.h"
#include "page-design/PageDesignDialog.h"

class CheckBox;
class SkinnedEdit;

class BatesDialog : public PageDesignDialog {
    Q_OBJECT
public:
    static constexpr int kPositionCount = 6;  // header left, centre, right, footer left, centre, right

    BatesDialog(IPDF_PageDesigner& designer, FontList* fonts, int currentPage, bool markFound, QWidget* parent);

    CheckBox* PositionButton(int position) const { return positions_[static_cast<size_t>(position)]; }
    SkinnedEdit* PrefixEdit() const { return prefix_; }
    SkinnedEdit* StartEdit() const { return start_; }
    SkinnedEdit* SuffixEdit() const { return suffix_; }
    SkinnedEdit* SampleEdit() const { return sample_; }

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
    std::array<CheckBox*, kPositionCount> positions_{};
    SkinnedEdit* prefix_ = nullptr;
    SkinnedEdit* start_ = nullptr;
    SkinnedEdit* suffix_ = nullptr;
    SkinnedEdit* sample_ = nullptr;
};
