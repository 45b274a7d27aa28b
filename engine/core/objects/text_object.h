// PageTextObject: the text of one show operation (Tj, TJ, ' or ").
//
// The object keeps its character codes, each with the TJ adjustment that follows it,
// the origin of its first character in the list's space, and its text state (font, size,
// spacing, matrix, render mode; graphic_states.h). From these it computes where each
// character starts and ends along the baseline and the bounds of its glyphs; every
// mutator below recomputes them.
//
// Positions are offsets along the baseline in text space (font size, character and word
// spacing and adjustments applied, horizontal scale 1 because the scale is folded into
// the text matrix): along x for horizontal fonts, along y (downwards negative) for
// vertical ones. Character i's origin in the list's space is the text origin plus its
// start offset mapped by the text matrix (CharOrigin).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/objects/page_object.h"

struct TextObjectChar {
    uint32_t code = 0;
    // The TJ number after this character, in thousandths of text space (positive moves the
    // next character back, as in TJ); 0 for none.
    float adjustAfter = 0;

    bool operator==(const TextObjectChar& other) const = default;
};

struct CharExtent {
    float start = 0;  // where the glyph's advance begins
    float end = 0;    // start + the glyph's advance (spacing and adjustments excluded)
};

class PageTextObject : public PageObject {
public:
    PageTextObject() = default;

    Type GetType() const override { return kText; }
    std::unique_ptr<PageObject> Clone() const override;
    bool CopyFrom(const PageObject& other) override;
    // Recomputes the character positions and the glyph bounds.
    void CalcBoundingBox() override;

    // Characters.
    const std::vector<TextObjectChar>& Chars() const { return chars_; }
    size_t CountChars() const { return chars_.size(); }
    void SetChars(std::vector<TextObjectChar> chars);
    // Replaces count characters from first by the given ones (a splice; each keeps its own
    // adjustment). first and count are clamped to the text.
    void ReplaceChars(size_t first, size_t count, const std::vector<TextObjectChar>& replacement);
    // Clears every TJ adjustment (the codes stay).
    void ClearAdjustments();

    // Placement.
    fz_point Origin() const { return origin_; }
    // Moves the text so that it starts at (x, y); the bounds move by the same amount.
    void SetOrigin(float x, float y);
    // Moves the text and its bounds by (dx, dy).
    void Move(float dx, float dy);
    // The text matrix (2x2, see TextStateData::matrix) with the origin as translation.
    fz_matrix TextMatrix() const;

    // Layout, valid after any mutator.
    const std::vector<CharExtent>& CharPositions() const { return positions_; }
    // The advance of the whole text: where a following character would start.
    float Advance() const { return advance_; }
    // Character i's origin in the list's space.
    fz_point CharOrigin(size_t i) const;
    bool IsVertical() const;

    // Text state shorthands.
    PdfFont* Font() const;
    float FontSize() const;
    int RenderMode() const;
    // Changes the text state (a private copy of the record); the caller recomputes with
    // CalcBoundingBox when it changes what affects layout.
    TextStateData& MutableTextState() { return States().textState.MakePrivate(); }

    // The text as UTF-16: each code's Unicode text in order; codes without one add nothing.
    std::u16string GetUnicodeText() const;
    // The advance of a space in this object's text space (font size applied), or a quarter
    // of the font box when the font has no space.
    float SpaceWidth() const;

protected:
    void TransformGeometry(const fz_matrix& m) override;

private:
    std::vector<TextObjectChar> chars_;
    std::vector<CharExtent> positions_;
    float advance_ = 0;
    fz_point origin_{0, 0};
};
