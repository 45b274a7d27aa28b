/*
 * Gives each piece of a paragraph line access to its text object: reading characters, colour and
 * size, measuring boxes and caret edges, and moving or resizing the text. A piece refers to an
 * object through its node in the holder's list or, after cloning, owns a private copy until that
 * copy is placed in the list. The accessors find the object through one lookup, so they work alike
 * in both states. Boxes are cached, and whoever changes the object must have the box recomputed.
 */
#include "paragraphs/para_text_span.h"

#include <algorithm>
#include <cmath>

#include "core/objects/font.h"
#include "paragraphs/char_classes.h"

namespace {

// Ascent and descent of the font, falling back to 0.8 and -0.2 of the em when the font has
// none (or both are equal).
void AscentDescent(const PdfFont* font, float& ascent, float& descent) {
    ascent = font ? font->Ascent() : 800;
    descent = font ? font->Descent() : -200;
    // The caret functions divide by this difference, so it must stay positive.
    if (ascent - descent <= 0) {
        ascent = 800;
        descent = -200;
    }
}

}  // namespace

// For vertical text the running direction is y, so the two coordinates swap before the matrix is
// applied.
fz_point TextSpacePoint(const PageTextObject& text, float along, float across) {
    const fz_point p = text.IsVertical() ? fz_make_point(across, along) : fz_make_point(along, across);
    return fz_transform_point(p, text.TextMatrix());
}

// Scaled so that top minus bottom equals the font size: with ascent 900, descent -300 and size 12,
// the top is 9 and the bottom -3.
float CaretTop(const PageTextObject& text) {
    float ascent, descent;
    AscentDescent(text.Font(), ascent, descent);
    return text.FontSize() * ascent / (ascent - descent);
}

float CaretBottom(const PageTextObject& text) {
    float ascent, descent;
    AscentDescent(text.Font(), ascent, descent);
    return text.FontSize() * descent / (ascent - descent);
}

void GetCaretEdge(const PageTextObject& text, int i, fz_point& top, fz_point& bottom) {
    const auto& positions = text.CharPositions();
    float x = 0;
    // Any index outside the characters, negative ones included, gives the caret after the last
    // character; with no characters it stays at 0.
    if (i >= 0 && static_cast<size_t>(i) < positions.size())
        x = positions[i].start;
    else if (!positions.empty())
        x = positions.back().end;
    top = TextSpacePoint(text, x, CaretTop(text));
    bottom = TextSpacePoint(text, x, CaretBottom(text));
}

ParaTextPiece::ParaTextPiece(ContentObjects* holder, ContentObjects::Node position)
    : holder_(holder), position_(position) {}

// Frees an owned copy but leaves an object in the holder's list alone; removing that one takes
// Destroy.
ParaTextPiece::~ParaTextPiece() = default;

// The owned copy comes first because a clone still carries the node of the piece it was cloned
// from.
PageTextObject* ParaTextPiece::TextObject() const {
    if (owned_)
        return owned_.get();
    return holder_ && position_ != holder_->end() ? (*position_)->AsText() : nullptr;
}

// The new piece owns a copy of the text object, so edits to it leave the holder's object
// unchanged. The cached box is copied, not measured again.
std::unique_ptr<ParaTextPiece> ParaTextPiece::Clone() const {
    auto copy = std::make_unique<ParaTextPiece>(holder_, position_);
    if (const PageTextObject* text = TextObject())
        copy->owned_.reset(static_cast<PageTextObject*>(text->Clone().release()));
    copy->box_ = box_;
    copy->script = script;
    copy->underlineRanges = underlineRanges;
    copy->strikeoutRanges = strikeoutRanges;
    copy->orderKey = orderKey;
    copy->breakHyphen = breakHyphen;
    copy->inForm = inForm;
    return copy;
}

void ParaTextPiece::Destroy(std::unique_ptr<ParaTextPiece> piece) {
    // Without the ownership test, destroying an unplaced clone would remove the original's object
    // from the list, since both share the node.
    if (piece && !piece->owned_ && piece->holder_ && piece->position_ != piece->holder_->end())
        piece->holder_->Remove(piece->position_);
}

int ParaTextPiece::CountChars() const {
    const PageTextObject* text = TextObject();
    return text ? static_cast<int>(text->CountChars()) : 0;
}

// Appends to the string without clearing it. A code with no Unicode mapping adds its low 16 bits,
// and one character may add several units, so string indexes need not match character indexes.
void ParaTextPiece::GetChars(std::u16string& out) const {
    const PageTextObject* text = TextObject();
    if (!text)
        return;
    const PdfFont* font = text->Font();
    for (const TextObjectChar& c : text->Chars()) {
        std::u16string unicode = font ? font->UnicodeOf(c.code) : std::u16string();
        if (unicode.empty())
            out += static_cast<char16_t>(c.code & 0xFFFF);
        else
            out += unicode;
    }
}

std::u16string ParaTextPiece::Text() const {
    std::u16string text;
    GetChars(text);
    return text;
}

// Gives a space when there is no text object or font, and -1 for an index out of range or an
// unmapped code. Only the first UTF-16 unit is returned.
int ParaTextPiece::GetUnicodeAt(int i) const {
    const PageTextObject* text = TextObject();
    if (!text || !text->Font())
        return 32;
    if (i < 0 || static_cast<size_t>(i) >= text->CountChars())
        return -1;
    const std::u16string unicode = text->Font()->UnicodeOf(text->Chars()[i].code);
    return unicode.empty() ? -1 : unicode[0];
}

float ParaTextPiece::ScaledSpaceWidth() const {
    const PageTextObject* text = TextObject();
    if (!text || !text->TextState())
        return 0;
    return text->SpaceWidth() * text->TextState()->matrix.a;
}

bool ParaTextPiece::HasWordGapAfter(int i) const {
    const PageTextObject* text = TextObject();
    if (!text || i < 0 || i + 1 >= CountChars())
        return false;
    const auto& positions = text->CharPositions();
    const size_t k = static_cast<size_t>(i);
    const float space = text->SpaceWidth();
    // Half a space is enough: with a space width of 3, a gap of 1.5 counts. A font without a space
    // width never reports a gap.
    return space > 0 && positions[k + 1].start - positions[k].end >= space / 2;
}

const ParaQuad& ParaTextPiece::GetBox(bool recompute) {
    if (!recompute)
        return box_;
    box_ = ParaQuad{};
    const PageTextObject* text = TextObject();
    // A skewed piece keeps the empty box set just above.
    if (!text || IsSkewed())
        return box_;
    const float w = ScaledSpaceWidth();
    const int count = CountChars();
    const float lead = count > 0 && IsBlank(GetUnicodeAt(0)) ? w : 0;
    const float trail = count > 0 && IsBlank(GetUnicodeAt(count - 1)) ? w : 0;
    fz_rect bounds = text->GetRect();
    // A blank at either end widens the box by one space: edges 10 and 40 with a leading blank and
    // a space of 3 become 7 and 40.
    if (std::fabs(bounds.x1 - bounds.x0) > 0.5f) {
        bounds.x0 -= lead;
        bounds.x1 += trail;
    } else if (count == 1 && IsBlank(GetUnicodeAt(0)) && bounds.x1 == bounds.x0) {
        // A lone blank of zero width grows to the right only, so its left edge stays put.
        bounds.x1 += w;
    }
    box_ = ParaQuad::FromEdges(bounds.x0, bounds.y0, bounds.x1, bounds.y1);
    return box_;
}

bool ParaTextPiece::IsSkewed() const {
    const PageTextObject* text = TextObject();
    if (!text || !text->TextState())
        return false;
    const Matrix2x2& m = text->TextState()->matrix;
    // Unrotated text, and rotation with even scaling, count as not skewed without measuring a
    // glyph.
    if ((m.b == 0 && m.c == 0) || (m.a == m.d && m.b + m.c == 0))
        return false;
    const PdfFont* font = text->Font();
    if (!font || text->CountChars() == 0)
        return false;
    const fz_rect glyph = font->GlyphBox(text->Chars()[0].code);
    // Glyph boxes are in thousandths of the font size: 500 at size 12 becomes 6.
    const float scale = text->FontSize() / 1000;
    const float start = text->CharPositions().empty() ? 0 : text->CharPositions()[0].start;
    // The glyph's corners in text space, mapped to the holder's space.
    const fz_point lb = TextSpacePoint(*text, start + glyph.x0 * scale, glyph.y0 * scale);
    const fz_point rb = TextSpacePoint(*text, start + glyph.x1 * scale, glyph.y0 * scale);
    const fz_point rt = TextSpacePoint(*text, start + glyph.x1 * scale, glyph.y1 * scale);
    const fz_point lt = TextSpacePoint(*text, start + glyph.x0 * scale, glyph.y1 * scale);
    // Only heights are compared, so a sideways slant that keeps both edges level is not a skew.
    return lb.y != rb.y || lt.y != rt.y;
}

bool ParaTextPiece::GetCharTopEdge(int i, fz_point& start, fz_point& end) const {
    const PageTextObject* text = TextObject();
    if (!text)
        return false;
    const auto& positions = text->CharPositions();
    if (positions.empty()) {
        start = end = TextSpacePoint(*text, 0, CaretTop(*text));
        return true;
    }
    // An index out of range is clamped to the first or last character rather than refused.
    const size_t k = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(positions.size()) - 1));
    const float h = CaretTop(*text);
    start = TextSpacePoint(*text, positions[k].start, h);
    end = TextSpacePoint(*text, positions[k].end, h);
    return true;
}

float ParaTextPiece::GetFontSize() const {
    const PageTextObject* text = TextObject();
    if (!text || !text->TextState())
        return 0;
    const Matrix2x2& m = text->TextState()->matrix;
    // The length of the matrix's second row, so rotation does not alter the size: size 10 with c 0
    // and d 1.2 gives 12.
    return std::fabs(text->FontSize() * std::sqrt(m.c * m.c + m.d * m.d));
}

uint32_t ParaTextPiece::GetColor() const {
    const PageTextObject* text = TextObject();
    uint32_t alpha = 255;
    uint32_t rgb = 0;
    if (text) {
        if (const GeneralStateData* general = text->GeneralState())
            alpha = static_cast<uint32_t>(std::lround(std::clamp(general->fillAlpha, 0.0f, 1.0f) * 255));
        // A negative fill colour counts as unset and leaves black.
        if (const ColorStateData* color = text->ColorState(); color && color->fillRGB >= 0) {
            const uint32_t ref = static_cast<uint32_t>(color->fillRGB);  // red in the low byte
            // Swaps red and blue: 0x332211 becomes 0x112233, ready for alpha in the top byte.
            rgb = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
        }
    }
    return (alpha << 24) | rgb;
}

void ParaTextPiece::Move(float dx, float dy) {
    if (PageTextObject* text = TextObject()) {
        text->Move(dx, dy);
        // The object's bounds are refreshed before the piece's box is rebuilt from its rectangle.
        text->CalcBoundingBox();
    }
    GetBox(true);
}

void ParaTextPiece::SetOrigin(float x, float y) {
    if (PageTextObject* text = TextObject())
        text->SetOrigin(x, y);
    GetBox(true);
}

void ParaTextPiece::SetFontSize(float s) {
    PageTextObject* text = TextObject();
    // A zero horizontal scale cannot be divided by, so the size is left unchanged.
    if (!text || !text->TextState() || text->TextState()->matrix.a == 0)
        return;
    TextStateData& state = text->MutableTextState();
    // Dividing by the scale makes the scaled size come out as asked: 12 with a scale of 2 stores
    // 6.
    state.fontSize = s / state.matrix.a;
    text->CalcBoundingBox();
    GetBox(true);
}

void ParaTextPiece::PlaceBefore(ContentObjects::Node position) {
    if (!owned_ || !holder_)
        return;
    // Ownership passes to the holder and the piece then refers to the new node, so a second call
    // does nothing.
    position_ = holder_->InsertBefore(position, std::move(owned_));
}
