// BackgroundDialog: puts a background behind the pages: a plain colour, an image file or one
// page of a PDF file, turned, scaled and made partly transparent, on a range of pages.
#pragma once

#include "page-design/PageDesignDialog.h"

class RadioButton;
class FileSourceRows;
class RotationScaleRows;

class BackgroundDialog : public PageDesignDialog {
    Q_OBJECT
public:
    enum class Source { Color, Image, Pdf };

    // sourceFromDocument: the designer's source file was read from a mark in the document,
    // where it is a name only; the user picks the file again before it is used.
    BackgroundDialog(IPDF_PageDesigner& designer, int currentPage, bool sourceFromDocument, QWidget* parent);

    Source ChosenSource() const { return source_; }
    void ChooseSource(Source source);
    // Takes a file as the source, as Browse does after the user chose it.
    bool TakeSourceFile(const QString& path);
    void ChooseColor(uint32_t argb);
    RotationScaleRows* Appearance() const { return appearance_; }
    FileSourceRows* SourceRows() const { return files_; }
    ColorSwatchButton* BackgroundColorButton() const { return colorButton_; }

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
    void HandSourceNow();
    void HandScaleAndRotation();
    void OnColorButton();

    Source source_ = Source::Color;
    uint32_t color_ = 0xFFE0E0E0;
    RadioButton* colorSource_ = nullptr;
    RadioButton* imageSource_ = nullptr;
    RadioButton* pdfSource_ = nullptr;
    ColorSwatchButton* colorButton_ = nullptr;
    QLabel* colorLabel_ = nullptr;
    FileSourceRows* files_ = nullptr;
    RotationScaleRows* appearance_ = nullptr;
};
