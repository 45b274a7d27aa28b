// DefaultAppearanceText: the default-appearance text (/DA) of an annotation, its
// colour operator (the first "g" with one operand, else the first "rg" with three, else the
// first "k" with four) and its font operator (the first "Tf" after a name and a size), read
// word by word.
#pragma once

#include <optional>
#include <string>

namespace pdsdk::annot {

// Which colour operator a /DA text holds.
enum DaColorKind : int { kDaColorNone = 0, kDaColorGray = 1, kDaColorRgb = 2, kDaColorCmyk = 3 };

class DefaultAppearanceText {
public:
    explicit DefaultAppearanceText(std::string text) : text_(std::move(text)) {}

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
    // The font resource name (without the slash) and size of the font operator; false,
    // leaving both as they were, when the text has none.
    bool GetFont(std::string& name, float& size) const;
    // Puts "/name size Tf" in place of the font operator, or before the text when there is
    // none.
    void SetFont(const std::string& name, float size);

private:
    struct ColorOperator {
        int kind = kDaColorNone;
        std::string words;  // operands and operator
        double operands[4] = {0, 0, 0, 0};
    };
    ColorOperator FindColor() const;
    struct FontOperator {
        std::string name;  // without the slash
        float size = 0;
        size_t begin = 0;  // where the operator's words stand in the text
        size_t end = 0;
    };
    std::optional<FontOperator> FindFont() const;

    std::string text_;
};

}  // namespace pdsdk::annot
