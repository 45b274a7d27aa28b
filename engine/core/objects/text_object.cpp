/*
 * Lays out one run of character codes along a baseline and keeps its bounds in step.
 * CalcBoundingBox computes the offsets, the advance and the bounds together, and CharOrigin reads
 * what it left, so the methods that edit the codes end by calling it. Move only shifts the bounds,
 * since the offsets are relative to the origin and stay valid. Font, size and matrix come from a
 * text state record that may be absent; the readers then answer null, zero or a plain translation.
 */
#include "core/objects/text_object.h"

#include <algorithm>
#include <cmath>

#include "core/objects/font.h"
#include "core/objects/rect_util.h"

std::unique_ptr<PageObject> PageTextObject::Clone() const { return std::make_unique<PageTextObject>(*this); }

bool PageTextObject::CopyFrom(const PageObject& other) {
    const PageTextObject* text = other.AsText();
    if (!text)
        return false;
    CopyCommonFrom(*text);
    chars_ = text->chars_;
    // The offsets and the advance travel with the codes they were computed from, so CharOrigin
    // works on the copy without a new layout.
    positions_ = text->positions_;
    advance_ = text->advance_;
    origin_ = text->origin_;
    return true;
}

PdfFont* PageTextObject::Font() const {
    const TextStateData* text = TextState();
    return text ? text->font.get() : nullptr;
}

float PageTextObject::FontSize() const {
    const TextStateData* text = TextState();
    return text ? text->fontSize : 0;
}

int PageTextObject::RenderMode() const {
    const TextStateData* text = TextState();
    return text ? text->renderMode : 0;
}

bool PageTextObject::IsVertical() const {
    const PdfFont* font = Font();
    return font && font->IsVertical();
}

fz_matrix PageTextObject::TextMatrix() const {
    const TextStateData* text = TextState();
    return text ? text->matrix.ToMatrix(origin_.x, origin_.y) : fz_translate(origin_.x, origin_.y);
}

fz_point PageTextObject::CharOrigin(size_t i) const {
    // An index past the last extent answers the advance, the place where a following character
    // would start. Without a font there are no extents and the advance is 0, so any index gives
    // the text origin.
    const float offset = i < positions_.size() ? positions_[i].start : advance_;
    const fz_point along = IsVertical() ? fz_make_point(0, offset) : fz_make_point(offset, 0);
    return fz_transform_point(along, TextMatrix());
}

void PageTextObject::CalcBoundingBox() {
    positions_.clear();
    advance_ = 0;
    const TextStateData* text = TextState();
    const PdfFont* font = text ? text->font.get() : nullptr;
    const fz_matrix toList = TextMatrix();
    // Without a font nothing can be measured: the bounds shrink to the origin point and positions_
    // stays empty, even when chars_ is not.
    if (!font) {
        bounds_ = fz_make_rect(origin_.x, origin_.y, origin_.x, origin_.y);
        return;
    }
    const bool vertical = font->IsVertical();
    const float size = text->fontSize;
    // Font widths are in thousandths of the size: a width of 500 at size 12 advances the pen by
    // 500 * 0.012 = 6.
    const float scale = size / 1000;
    positions_.reserve(chars_.size());
    fz_rect box = fz_empty_rect;
    float pen = 0;
    for (const TextObjectChar& c : chars_) {
        const float width = vertical ? font->VerticalWidth(c.code) : font->HorizontalWidth(c.code);
        const float end = pen + width * scale;
        positions_.push_back({pen, end});
        const fz_rect glyph = font->GlyphBox(c.code);
        if (!fz_is_empty_rect(glyph)) {
            // Glyph space (thousandths) to text space, at this character's place.
            fz_matrix placement = fz_scale(scale, scale);
            if (vertical) {
                // Vertical glyphs are shifted back by their vertical origin. With scale 0.012, v =
                // (500, 880) and the pen at 0, the glyph moves by (-6, -10.56).
                const fz_point v = font->VerticalOrigin(c.code);
                placement.e = -v.x * std::fabs(scale);
                placement.f = pen - v.y * scale;
            } else {
                placement.e = pen;
            }
            box = pdsdk::UnionBox(box, fz_transform_rect(glyph, fz_concat(placement, toList)));
        }
        pen = end + text->charSpace;
        // Word spacing belongs to the single-byte code 32 only; a multi-byte code with the value
        // 32 gets none.
        if (c.code == 32 && font->IsSingleByteCode(c.code))
            pen += text->wordSpace;
        // An adjustment of 250 at size 12 pulls the next character back by 3; a negative one
        // pushes it on.
        pen -= c.adjustAfter / 1000 * size;
    }
    // This includes the spacing and adjustment after the last character, so it can differ from the
    // last extent's end.
    advance_ = pen;
    if (!pdsdk::HoldsBox(box)) {
        // Nothing inked (spaces only): a box of no width at the origin, from descent to ascent.
        const fz_rect line = fz_make_rect(0, font->Descent() * scale, 0, font->Ascent() * scale);
        box = fz_transform_rect(line, toList);
    }
    bounds_ = box;
}

void PageTextObject::SetChars(std::vector<TextObjectChar> chars) {
    chars_ = std::move(chars);
    CalcBoundingBox();
}

void PageTextObject::ReplaceChars(size_t first, size_t count, const std::vector<TextObjectChar>& replacement) {
    // first is clamped before count, so the subtraction cannot wrap below zero. With 5 characters,
    // first 3 and count 9 replace the last 2; first 8 becomes 5 with count 0, a plain append.
    first = std::min(first, chars_.size());
    count = std::min(count, chars_.size() - first);
    chars_.erase(chars_.begin() + static_cast<ptrdiff_t>(first),
                 chars_.begin() + static_cast<ptrdiff_t>(first + count));
    chars_.insert(chars_.begin() + static_cast<ptrdiff_t>(first), replacement.begin(), replacement.end());
    CalcBoundingBox();
}

void PageTextObject::ClearAdjustments() {
    for (TextObjectChar& c : chars_)
        c.adjustAfter = 0;
    CalcBoundingBox();
}

void PageTextObject::SetOrigin(float x, float y) { Move(x - origin_.x, y - origin_.y); }

void PageTextObject::Move(float dx, float dy) {
    origin_.x += dx;
    origin_.y += dy;
    if (pdsdk::HoldsBox(bounds_))
        bounds_ = fz_translate_rect(bounds_, dx, dy);
}

void PageTextObject::TransformGeometry(const fz_matrix& m) {
    origin_ = fz_transform_point(origin_, m);
    if (!States().textState)
        return;
    // The translation of m has already gone into origin_, which TextMatrix adds back, so only the
    // linear part multiplies the matrices.
    const fz_matrix linear = fz_make_matrix(m.a, m.b, m.c, m.d, 0, 0);
    TextStateData& text = MutableTextState();
    text.matrix = Matrix2x2::Of(fz_concat(text.matrix.ToMatrix(), linear));
    text.ctm = Matrix2x2::Of(fz_concat(text.ctm.ToMatrix(), linear));
}

std::u16string PageTextObject::GetUnicodeText() const {
    std::u16string text;
    if (const PdfFont* font = Font())
        for (const TextObjectChar& c : chars_)
            text += font->UnicodeOf(c.code);
    return text;
}

float PageTextObject::SpaceWidth() const {
    const PdfFont* font = Font();
    return font ? font->SpaceWidth() * FontSize() / 1000 : 0;
}
