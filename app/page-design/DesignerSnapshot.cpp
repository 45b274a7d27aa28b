/*
 * Copies one mark type's settings out of the page designer on construction and writes them back in
 * Restore. The designer must still exist when Restore runs. Restore leaves the snapshot unchanged,
 * so it can be called more than once.
 */
#include "page-design/DesignerSnapshot.h"

#include "IPDF_PageDesigner.h"

namespace {

// Null becomes an empty string, and the copy no longer depends on the designer's buffer.
std::u16string Copy(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Reverses Copy for the source text and file, so a value that was null goes back as null, not as
// an empty string.
const char16_t* OrNull(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

DesignerSnapshot::DesignerSnapshot(IPDF_PageDesigner& designer, int markType) : designer_(designer), type_(markType) {
    font_ = designer.GetFont(type_, &fontSize_, &charset_, &underline_);
    fontName_ = Copy(designer.GetFontName(type_));
    fixedPrint_ = designer.GetFixedPrint(type_);
    color_ = designer.GetColor(type_);
    designer.GetPageRange(type_, &rangeStart_, &rangeEnd_, &odd_, &even_);
    sourceKind_ = designer.GetSourceKind(type_);
    // For other mark types text_ stays empty, and Restore then passes null as the source text.
    if (type_ == IPDF_PageDesigner::kWatermark)
        text_ = Copy(designer.GetWatermarkText());
    sourceFile_ = Copy(designer.GetSourceFile(type_));
    // Null is tested first because a string cannot be built from a null pointer.
    const char* secret = designer.GetSourceAuxText(type_);
    sourceSecret_ = secret ? secret : "";
    sourcePage_ = designer.GetSourcePage(type_);
    designer.GetPlacement(type_, &onTop_, &unit_, &horizontalAlign_, &horizontalOffset_, &verticalAlign_,
                          &verticalOffset_);
    designer.GetScaleRotationOpacity(type_, &scale_, &rotation_, &opacity_);
    designer.GetAppearance(type_, &onScreen_, &onPrint_);
    designer.GetMargins(type_, &left_, &right_, &top_, &bottom_);
    designer.GetShrinkToFit(type_, &shrink_);
    // Elements 0 to 2 are the header and 3 to 5 the footer; Restore relies on this order.
    texts_ = {Copy(designer.GetHeaderLeft(type_)),   Copy(designer.GetHeaderCenter(type_)),
              Copy(designer.GetHeaderRight(type_)),  Copy(designer.GetFooterLeft(type_)),
              Copy(designer.GetFooterCenter(type_)), Copy(designer.GetFooterRight(type_))};
    // The Bates calls take no mark type. Limiting them to Bates snapshots here and in Restore
    // keeps a snapshot of another type from overwriting the designer's Bates numbering.
    if (type_ == IPDF_PageDesigner::kBates) {
        batesDigits_ = designer.GetBatesDigits();
        batesStart_ = designer.GetBatesStart();
        batesPrefix_ = Copy(designer.GetBatesPrefix());
        batesSuffix_ = Copy(designer.GetBatesSuffix());
    }
}

void DesignerSnapshot::Restore() const {
    designer_.SetFont(type_, font_, fontName_.c_str(), fontSize_, charset_, underline_);
    designer_.SetFixedPrint(type_, fixedPrint_);
    designer_.SetColor(type_, color_);
    designer_.SetPageRange(type_, rangeStart_, rangeEnd_, odd_, even_);
    designer_.SetSource(type_, sourceKind_, OrNull(text_), OrNull(sourceFile_), sourceSecret_.c_str(), sourcePage_);
    designer_.SetPlacement(type_, onTop_, unit_, horizontalAlign_, horizontalOffset_, verticalAlign_, verticalOffset_);
    designer_.SetScaleRotationOpacity(type_, scale_, rotation_, opacity_);
    designer_.SetAppearance(type_, onScreen_, onPrint_);
    designer_.SetMargins(type_, left_, right_, top_, bottom_);
    designer_.SetShrinkToFit(type_, shrink_);
    designer_.SetHeaderTexts(type_, texts_[0].c_str(), texts_[1].c_str(), texts_[2].c_str());
    designer_.SetFooterTexts(type_, texts_[3].c_str(), texts_[4].c_str(), texts_[5].c_str());
    if (type_ == IPDF_PageDesigner::kBates)
        designer_.SetBatesNumbering(batesDigits_, batesStart_, batesPrefix_.c_str(), batesSuffix_.c_str());
}
