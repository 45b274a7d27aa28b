// The interpreter's text operators: text state, positioning and shown text.
#include <cstring>
#include <string_view>

#include "core/mupdf_guard.h"
#include "core/objects/content_interpreter_impl.h"
#include "core/objects/font.h"
#include "core/objects/object_list.h"

namespace pdsdk {

// Tracks the text matrices and turns shown strings into text objects. Font and the positioning
// operators set what ShowString and ShowArray need; these decode bytes into character codes and
// hand them to ShowChars, which builds the object and moves the text position on. tm_ is where the
// next glyph goes and tlm_ is the start of the line. Text collected for clipping takes effect when
// EndText adds it to the clip.
void ContentInterpreter::BeginText() {
    tm_ = tlm_ = fz_identity;
    textClip_.clear();
}

void ContentInterpreter::EndText() {
    if (textClip_.empty())
        return;
    ClipPathData clip = state_.clip ? *state_.clip : ClipPathData();
    clip.textGroups.push_back(std::move(textClip_));
    // A moved-from vector has no promised content, so it is cleared for the next text object.
    textClip_.clear();
    state_.clip = SharedClipPath::Make(std::move(clip));
}

void ContentInterpreter::Font(const char* name, pdf_font_desc* desc, float size) {
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    TryMu(ctx, [&] {
        // MuPDF reports a font set by gs under the name ExtGState. Its Font entry is an array of
        // font and size, so element 0 is the dictionary; other names are looked up in the
        // resources.
        if (extGState_ && name && std::strcmp(name, "ExtGState") == 0)
            dict = pdf_array_get(ctx, pdf_dict_get(ctx, extGState_, PDF_NAME(Font)), 0);
        else if (name)
            dict = pdf_dict_gets(ctx, pdf_dict_get(ctx, holder_.Resources(), PDF_NAME(Font)), name);
    });
    if (DocumentFonts* fonts = holder_.Fonts())
        state_.font = fonts->GetFont(dict, desc);
    state_.fontSize = size;
}

void ContentInterpreter::MoveTextLine(float tx, float ty) {
    // Moves from the start of the line, not from the end of the last string: after some text, 0
    // -14 Td goes back to the line's start, 14 units lower.
    tlm_ = fz_pre_translate(tlm_, tx, ty);
    tm_ = tlm_;
}

void ContentInterpreter::ShowArray(pdf_obj* array) {
    fz_context* ctx = Ctx();
    int n = 0;
    TryMu(ctx, [&] { n = pdf_is_array(ctx, array) ? pdf_array_len(ctx, array) : 0; });
    PdfFont* font = state_.font.get();
    std::vector<TextObjectChar> chars;
    // Numbers before the first character have no character to attach to and are summed here. In
    // [50 (A) -120 30 (B)] this becomes 50, and A gets an adjustment of -90.
    float leadingAdjust = 0;
    for (int i = 0; i < n; ++i) {
        bool isNumber = false;
        float number = 0;
        const char* bytes = nullptr;
        size_t length = 0;
        TryMu(ctx, [&] {
            pdf_obj* item = pdf_array_get(ctx, array, i);
            if (pdf_is_number(ctx, item)) {
                isNumber = true;
                number = pdf_to_real(ctx, item);
            } else if (pdf_is_string(ctx, item)) {
                bytes = pdf_to_str_buf(ctx, item);
                length = pdf_to_str_len(ctx, item);
            }
        });
        if (isNumber) {
            (chars.empty() ? leadingAdjust : chars.back().adjustAfter) += number;
        } else if (bytes && font) {
            for (uint32_t code : font->DecodeString(std::string_view(bytes, length)))
                chars.push_back({code, 0});
        }
    }
    ShowChars(std::move(chars), leadingAdjust);
}

void ContentInterpreter::ShowString(const char* bytes, size_t length) {
    if (!state_.font)
        return;
    std::vector<TextObjectChar> chars;
    for (uint32_t code : state_.font->DecodeString(std::string_view(bytes, length)))
        chars.push_back({code, 0});
    ShowChars(std::move(chars), 0);
}

void ContentInterpreter::AdvanceText(float distance) {
    // Horizontal scaling applies only to horizontal writing, so a vertical advance is used as it
    // is.
    if (state_.font && state_.font->IsVertical())
        tm_ = fz_pre_translate(tm_, 0, distance);
    else
        tm_ = fz_pre_translate(tm_, distance * state_.horizontalScale, 0);
}

void ContentInterpreter::ShowChars(std::vector<TextObjectChar> chars, float leadingAdjust) {
    // Text shown without a font draws nothing and moves nothing.
    if (!state_.font)
        return;
    // Adjustments are thousandths of the font size and are subtracted: 500 at size 12 moves by -6.
    // This is done even when no characters follow, as in [500] TJ.
    if (leadingAdjust != 0)
        AdvanceText(-leadingAdjust / 1000 * state_.fontSize);
    if (chars.empty())
        return;

    const fz_matrix placement = fz_concat(tm_, state_.ctm);
    TextStateData text;
    text.font = state_.font;
    text.fontSize = state_.fontSize;
    text.charSpace = state_.charSpace;
    text.wordSpace = state_.wordSpace;
    text.matrix = Matrix2x2::Of(fz_concat(fz_scale(state_.horizontalScale, 1), placement));
    text.renderMode = state_.renderMode;
    text.ctm = Matrix2x2::Of(state_.ctm);
    // Consecutive strings with equal text state share one record instead of each making its own.
    if (!lastTextState_ || !(*lastTextState_ == text))
        lastTextState_ = SharedTextState::Make(std::move(text));

    auto object = std::make_unique<PageTextObject>();
    object->States().graphState = state_.graph;
    object->States().colorState = state_.color;
    object->States().textState = lastTextState_;
    // The rise shifts only this object's origin; tm_ is left alone, so it does not add up from
    // string to string.
    const fz_point origin = fz_transform_point(fz_make_point(0, state_.rise), placement);
    object->SetOrigin(origin.x, origin.y);
    object->SetChars(std::move(chars));
    // The position moves on after the origin was taken from placement, so this string starts at
    // the old position and the next one behind it.
    AdvanceText(object->Advance());
    PageTextObject* shown = object.get();
    Append(std::move(object));
    if (state_.renderMode >= 4)
        textClip_.push_back(std::make_shared<const PageTextObject>(*shown));
}

}  // namespace pdsdk
