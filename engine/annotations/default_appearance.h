// CMarkupAnnot_DefualAppearance: the default-appearance text (/DA) of an annotation and its
// colour operator: the first "g" with one operand, else the first "rg" with three, else the
// first "k" with four, read word by word.
#pragma once

#include <string>

namespace pdsdk::annot {

// Which colour operator a /DA text holds.
enum DaColorKind : int { kDaColorNone = 0, kDaColorGray = 1, kDaColorRgb = 2, kDaColorCmyk = 3 };

class CMarkupAnnot_DefualAppearance {
public:
    explicit CMarkupAnnot_DefualAppearance(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }

    // The colour operator with its operands, as words joined by single spaces; empty when
    // the text has none.
    std::string GetColorString() const;
    // The colour 0x00BBGGRR and the operator's kind; false, leaving both as they were, when
    // the text has no colour operator.
    bool GetColor(int& color, int& kind) const;
    // Puts " r g b rg" (components of 0 to 1) in place of every occurrence of the colour
    // operator, or appends it when there is none.
    void SetColor(int color);

private:
    struct ColorOperator {
        int kind = kDaColorNone;
        std::string words;     // operands and operator
        double operands[4] = {0, 0, 0, 0};
    };
    ColorOperator FindColor() const;

    std::string text_;
};

}  // namespace pdsdk::annot
