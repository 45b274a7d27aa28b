// Snapshots of a text box for undo: taken, restored and released.
#include <cmath>

#include "annotations/appearance_store.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "core/text_encoding.h"
#include "paragraphs/para_block.h"
#include "pdsdk.h"
#include "implementation/annotations/textbox_annot.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

constexpr double kEdgeTolerance = 0.01;

// Gives an empty string when loading fails. The buffer is declared outside the guarded block so
// that it is released on either path; dropping null is allowed.
std::string DecodedStream(pdf_obj* stream) {
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    std::string data;
    TryMu(ctx, [&] {
        buffer = LoadStream(ctx, stream, StreamData::kDecoded);
        unsigned char* bytes = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &bytes);
        data.assign(reinterpret_cast<const char*>(bytes), length);
    });
    fz_drop_buffer(ctx, buffer);
    return data;
}

// The inner rectangle has been through margins and back as floats, so exact comparison would
// report differences that are only rounding.
bool EdgesDiffer(const LibraryOrderRect& a, const LibraryOrderRect& b) {
    auto differ = [](float x, float y) { return std::abs(static_cast<double>(x) - y) > kEdgeTolerance; };
    return differ(a.left, b.left) || differ(a.right, b.right) || differ(a.bottom, b.bottom) || differ(a.top, b.top);
}

}  // namespace

// The caller owns the snapshot and releases it with PDSDK_ReleaseFreeTextState. Keys missing from
// the dictionary stay unset in the optionals, so that restoring removes them instead of writing a
// default.
PdfFreeTextState* TextBoxAnnot::GetFreeTextState() {
    if (!Dict())
        return nullptr;
    auto* state = new PdfFreeTextState;
    const Box r = ReadRect(Dict());
    state->rect = LibraryOrderRect{r.left, r.right, r.bottom, r.top};
    state->innerRect = GetInnerRect();
    const std::vector<double> line = Numbers(Get(Dict(), "CL"));
    // Only the start is kept; the restored /CL holds it twice, and knee and end come from the next
    // callout layout.
    if (GetFreeTextIntent() == kFreeTextCallout && line.size() >= 2) {
        state->calloutStart = fz_point{static_cast<float>(line[0]), static_cast<float>(line[1])};
        state->hasCallout = 1;
    }
    state->contents = GetContents();
    if (Has(Dict(), "DA"))
        state->defaultAppearance = Bytes(Get(Dict(), "DA"));
    if (Has(Dict(), "C"))
        state->frameColor = Numbers(Get(Dict(), "C"));
    if (int fill = 0; GetInteriorColor(&fill))
        state->fillColor = fill;
    state->opacity = NumberAt(Dict(), "CA");
    state->borderWidth = GetBorderWidth();
    if (pdf_obj* stream = NormalAppearance(Dict())) {
        state->appearanceData = DecodedStream(stream);
        // A stream that is empty or could not be read counts as no appearance.
        state->hasAppearance = !state->appearanceData.empty();
        const std::vector<double> box = Numbers(Get(stream, "BBox"));
        // /BBox is left, bottom, right, top, so the middle two change places: 0 0 100 20 is stored
        // as left 0, right 100, bottom 0, top 20.
        if (box.size() >= 4)
            state->appearanceBox = LibraryOrderRect{static_cast<float>(box[0]), static_cast<float>(box[2]),
                                                    static_cast<float>(box[1]), static_cast<float>(box[3])};
        const std::vector<double> matrix = Numbers(Get(stream, "Matrix"));
        if (matrix.size() >= 6)
            for (int i = 0; i < 6; ++i)
                state->appearanceMatrix[i] = static_cast<float>(matrix[i]);
    }
    return state;
}

void TextBoxAnnot::SetFreeTextState(PdfFreeTextState* state) {
    if (!state || !Dict() || !List())
        return;
    // Paragraph and saved lines describe the appearance about to be replaced; kept, they would
    // carry their lines into the restored text.
    DropParagraph();
    savedBlock_.reset();
    keptBreaks_.reset();
    if (state->defaultAppearance)
        PutLiteral(Dict(), "DA", *state->defaultAppearance);
    else
        Delete(Dict(), "DA");
    if (state->frameColor)
        PutNumbers(Dict(), "C", *state->frameColor);
    else
        Delete(Dict(), "C");
    // Passes -1 when the snapshot has no fill.
    SetInteriorColor(state->fillColor.value_or(-1));
    if (state->opacity)
        PutNumber(Dict(), "CA", *state->opacity);
    else
        Delete(Dict(), "CA");
    if (state->borderWidth != GetBorderWidth())
        SetBorderWidth(state->borderWidth);
    const LibraryOrderRect& r = state->rect;
    // Goes before WriteInnerRect, which measures its margins from the /Rect in the dictionary.
    WriteRect(Dict(), Box{r.left, r.bottom, r.right, r.top});
    if (EdgesDiffer(state->innerRect, r))
        WriteInnerRect(state->innerRect);
    else
        Delete(Dict(), "RD");
    if (state->hasCallout) {
        SetCalloutPoint(state->calloutStart.x, state->calloutStart.y);
    } else if (GetFreeTextIntent() == kFreeTextCallout) {
        // The remembered point is cleared along with /CL, as GetCalloutPoint would otherwise go on
        // answering with it.
        Delete(Dict(), "CL");
        calloutStart_ = fz_point{0, 0};
    }
    if (state->hasAppearance) {
        const LibraryOrderRect& b = state->appearanceBox;
        const float* m = state->appearanceMatrix;
        WriteAppearanceStream(Doc(), Dict(), "N", Box{b.left, b.bottom, b.right, b.top},
                              fz_matrix{m[0], m[1], m[2], m[3], m[4], m[5]}, state->appearanceData);
    }
    if (!state->contents.empty())
        SetContents(state->contents.c_str(), false);
    // Comes last so that the paragraph is built from the restored stream, rectangles and style. If
    // the box has no appearance at this point, the call generates one.
    GetParagraph();
}

// Frees the snapshot in the library that allocated it; null is accepted.
PDSDK_EXPORT void PDSDK_ReleaseFreeTextState(PdfFreeTextState* state) { delete state; }
