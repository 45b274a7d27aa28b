// WatermarkSettingsDialog: composes a watermark: its source (a text of one or more lines in a
// font, size and colour,
// an image file or one page of a PDF file), rotation, scale, opacity, whether it lies in
// front of or behind the page content, its alignment and offsets, and its pages.
#pragma once

#include "page-design/PageDesignDialog.h"

class RadioButton;
class MarkTextBox;
class FileSourceRows;
class RotationScaleRows;

class WatermarkSettingsDialog : public PageDesignDialog {
    Q_OBJECT
public:
    enum class Source { Text, Image, Pdf };

    // sourceFromDocument: the designer's source file was read from a mark in the document,
    // where it is a name only; the user picks the file again before an image or PDF is used.
    WatermarkSettingsDialog(IPDF_PageDesigner& designer, FontList* fonts, int currentPage, bool sourceFromDocument,
                            QWidget* parent);

    Source ChosenSource() const { return source_; }
    void ChooseSource(Source source);
    MarkTextBox* TextBox() const { return text_; }
    RotationScaleRows* Appearance() const { return appearance_; }
    // Takes a file as the source, as Browse does after the user chose it.
    bool TakeSourceFile(const QString& path);
    QLabel* SourceFileLabel() const;
    FileSourceRows* SourceRows() const { return files_; }

protected:
    void AddPresetValues(PresetValues& values) const override;
    void ApplyPresetValues(const PresetValues& values) override;
    bool AcceptsPreset(const PresetValues& values) override;
    QString ApplyProblem() const override;
    void ShowDesignerValues() override;

private:
    void BuildControls(const QString& documentName);
    void ShowSourceControls();
    void HandSource();
    // The source the controls show, into the designer.
    void HandSourceNow();
    void HandScaleAndRotation();
    void HandPlacement();
    float OffsetShown(float value, int unitIndex) const;
    float OffsetHeld(float shown, int unitIndex) const;

    Source source_ = Source::Text;
    RadioButton* textSource_ = nullptr;
    RadioButton* imageSource_ = nullptr;
    RadioButton* pdfSource_ = nullptr;
    MarkTextBox* text_ = nullptr;
    FileSourceRows* files_ = nullptr;
    RotationScaleRows* appearance_ = nullptr;
    RadioButton* front_ = nullptr;
    RadioButton* back_ = nullptr;
    ComboBox* placementUnit_ = nullptr;
    ComboBox* horizontal_ = nullptr;
    ComboBox* vertical_ = nullptr;
    SpinEdit* offsetX_ = nullptr;
    SpinEdit* offsetY_ = nullptr;
};
