// PageDesignDialog: what the four page-mark dialogs share on the skinned frame: the live
// preview with its page stepper, the preset row (presets, delete, save, apply to many files,
// page range), the font row, the opacity row, the margin block with its unit, and Apply and
// Cancel. Every change goes to the page designer at once, for the dialog's mark type, and
// the preview draws it again. The caller takes a snapshot of the designer before the dialog
// and puts it back after Cancel; Apply leaves the designer holding the mark to stamp.
#pragma once

#include <QString>

#include <functional>

#include "page-design/PageDesignPresetStore.h"
#include "ui/kit/SkinnedDialog.h"

class FontList;
class ColorSwatchButton;
class ComboBox;
class ImageButton;
class PageStepper;
class PushButton;
class Slider;
class SpinEdit;
class IPDF_Document;
class IPDF_PageDesigner;
class PageDesignPreview;
class QLabel;

class PageDesignDialog : public SkinnedDialog {
    Q_OBJECT
public:
    // Narrow enough for a 1600-pixel screen at twice the scale: only the height may scroll.
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 620;
    static constexpr int kMargin = 24;
    static constexpr int kRowHeight = 30;
    static constexpr int kPreviewWidth = 300;
    static constexpr int kColumnLeft = kMargin + kPreviewWidth + kMargin;  // the left edge of the dialog's own controls
    static constexpr int kColumnWidth = kWidth - kColumnLeft - kMargin;
    static constexpr int kLabelWidth = 96;
    // Control ids of the shared controls.
    static constexpr int kApplyId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kPresetSelectorId = 1163;
    static constexpr int kDeletePresetId = 1313;
    static constexpr int kSavePresetId = 1028;
    static constexpr int kApplyToMultipleId = 1551;
    static constexpr int kPageRangeId = 1550;
    static constexpr int kFontFaceId = 1112;
    static constexpr int kFontSizeId = 1114;
    static constexpr int kColorId = 1564;
    static constexpr int kOpacitySliderId = 1310;
    static constexpr int kOpacityFieldId = 1610;
    static constexpr int kUnitSelectorId = 1155;
    static constexpr int kMarginTopId = 1597;
    static constexpr int kMarginBottomId = 1600;
    static constexpr int kMarginLeftId = 1603;
    static constexpr int kMarginRightId = 1606;

    IPDF_PageDesigner& Designer() const { return designer_; }
    int MarkType() const { return markType_; }
    PageDesignPreview* Preview() const { return preview_; }
    PageStepper* Stepper() const { return stepper_; }
    ComboBox* PresetSelector() const { return presets_; }
    ImageButton* DeletePresetButton() const { return deletePreset_; }
    ImageButton* SavePresetButton() const { return savePreset_; }
    ImageButton* ApplyToMultipleButton() const { return applyToMultiple_; }
    // Enables "apply to many files": the runner opens the multi-file task dialog with this
    // dialog's mark once the mark's values are complete.
    void SetBatchRunner(std::function<void()> runner);
    ImageButton* PageRangeButton() const { return pageRange_; }
    QLabel* FontLabel() const { return fontLabel_; }
    ComboBox* FontFaceSelector() const { return fontFace_; }
    ComboBox* FontSizeSelector() const { return fontSize_; }
    ColorSwatchButton* ColorButton() const { return color_; }
    Slider* OpacitySlider() const { return opacitySlider_; }
    SpinEdit* OpacityField() const { return opacityField_; }
    ComboBox* UnitSelector() const { return unit_; }
    SpinEdit* MarginField(int id) const;
    PushButton* ApplyButton() const { return apply_; }
    // What Apply refused, as the dialog shows it; empty otherwise.
    QString ProblemText() const;
    void ShowProblem(const QString& text);

    // The preset row's operations, as its buttons run them.
    bool SavePreset(const QString& name);
    void LoadPreset(const QString& name);
    void DeleteSelectedPreset();  // asks first
    void RemovePreset(const QString& name);
    const PageDesignPresetStore& Presets() const { return store_; }

protected:
    PageDesignDialog(IPDF_PageDesigner& designer, int markType, const QString& presetKind, FontList* fonts,
                     int currentPage, const QString& title, QWidget* parent);

    // Call at the end of the subclass's constructor: shows the designer's values and the
    // preview, and from then on hands changes on.
    void FinishSetUp();
    bool IsSetUp() const { return setUp_; }

    // The shared rows a dialog asks for, at a height of its column.
    QLabel* AddLabel(const QString& text, int top, int left = kColumnLeft, int width = kLabelWidth);
    QLabel* AddHeading(const QString& text, int top);
    void AddFontRow(int top);
    void AddOpacityRow(int top);
    void AddMarginBlock(int top);

    // The dialog's own part of a change: after it the preview draws again.
    void Changed();

    // A dialog's own values into and out of a preset, and its check before Apply (empty when
    // the mark may be stamped).
    virtual void AddPresetValues(PresetValues& values) const = 0;
    virtual void ApplyPresetValues(const PresetValues& values) = 0;
    virtual QString ApplyProblem() const { return {}; }
    // False when a preset cannot be used here at all (it then changes nothing).
    virtual bool AcceptsPreset(const PresetValues&) { return true; }
    // The dialog's own controls show the designer's values; the shared rows show theirs.
    virtual void ShowDesignerValues() = 0;
    // The margin guides the preview draws; none by default.
    virtual void UpdateGuides() {}
    // "[None specified]" chosen: the dialog's defaults, shown and handed to the mark; a
    // dialog without defaults of its own keeps what it shows.
    virtual void ResetToDefaults() {}
    // Parts of the defaults: the font row's default face at the size a fresh mark of the
    // type has, full opacity, and the margins (points) shown in inches; each handed to the
    // mark.
    void ResetFontRow();
    void ResetOpacity();
    void ResetMargins(float left, float right, float top, float bottom);
    // The default face of the font row when the mark has none.
    IPDF_Document* Document() const;
    // Gives the mark the font row's face and size, made in the document as it is now: a font
    // the designer kept from before the document was last saved belongs to the file as it
    // was then, and would draw nothing on the pages of the saved one.
    void MakeMarkFontFromRow();

private:
    void BuildPresetRow();
    void OrderTabStops();
    void FillPresets(const QString& select);
    void OnPresetChosen();
    void OnSavePresetClicked();
    void OnPageRangeClicked();
    void OnFontFaceChosen();
    void OnFontSizeChosen();
    void OnColorClicked();
    void OnOpacityTyped();
    void OnOpacitySlid();
    void SetOpacity(int percent);
    void OnUnitChosen();
    void OnMarginTyped(int id);
    void ShowSharedValues();
    void ShowMargins(float left, float right, float top, float bottom);
    // The font size of a fresh mark of the dialog's type.
    int DefaultFontSize() const;
    // The face the font row offers first: the system's interface face when listed.
    int DefaultFaceItem() const;
    void OnApply();

    IPDF_PageDesigner& designer_;
    const int markType_;
    PageDesignPresetStore store_;
    FontList* fonts_;
    bool setUp_ = false;
    int unitShown_;
    PageDesignPreview* preview_ = nullptr;
    PageStepper* stepper_ = nullptr;
    ComboBox* presets_ = nullptr;
    ImageButton* deletePreset_ = nullptr;
    ImageButton* savePreset_ = nullptr;
    ImageButton* applyToMultiple_ = nullptr;
    ImageButton* pageRange_ = nullptr;
    QLabel* fontLabel_ = nullptr;
    ComboBox* fontFace_ = nullptr;
    ComboBox* fontSize_ = nullptr;
    ColorSwatchButton* color_ = nullptr;
    Slider* opacitySlider_ = nullptr;
    SpinEdit* opacityField_ = nullptr;
    ComboBox* unit_ = nullptr;
    SpinEdit* marginTop_ = nullptr;
    SpinEdit* marginBottom_ = nullptr;
    SpinEdit* marginLeft_ = nullptr;
    SpinEdit* marginRight_ = nullptr;
    PushButton* apply_ = nullptr;
    PushButton* cancel_ = nullptr;
    QLabel* problem_ = nullptr;
};
