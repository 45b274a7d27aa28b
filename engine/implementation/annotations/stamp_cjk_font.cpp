/*
 * Supplies the Chinese font of a stamp and the matching character codes. The font already used by
 * the stamp's appearance is preferred; otherwise an installed face is looked up, tested and added
 * to the document. GbkCodes is passed to the stamp builder next to this font and turns characters
 * into GBK bytes.
 */
#include "implementation/annotations/stamp_cjk_font.h"

#include <iconv.h>

#include <memory>
#include <string>

#include "annotations/appearance_store.h"
#include "annotations/dict_access.h"
#include "annotations/stamp_appearance.h"
#include "core/fonts/font_system_lookup.h"
#include "core/mupdf_guard.h"
#include "pdf-extensions/font_create.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

constexpr int kGb2312Charset = 134;
constexpr int kChineseCodePage = 936;

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

// Answers one character's GBK bytes, or an empty string when it cannot be converted: U+4E2D gives
// the two bytes D6 D0, the letter A just 41.
std::string GbkCodes(char32_t c) {
    static const iconv_t invalid = reinterpret_cast<iconv_t>(-1);
    const iconv_t opened = iconv_open("GBK", "UTF-32LE");
    // iconv_open reports failure as -1, not null, so the closer may take over only after this
    // test.
    if (opened == invalid)
        return {};
    std::unique_ptr<void, IconvCloser> cd(opened);
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), static_cast<char>((c >> 16) & 0xFF),
                  static_cast<char>((c >> 24) & 0xFF)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = sizeof in, outLeft = sizeof out;
    if (iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return {};
    // iconv has moved outPtr past the last byte written, which marks the end of the result.
    return std::string(out, outPtr);
}

namespace {

// A new font dictionary for the installed face; null without one.
pdf_obj* WriteFace(pdf_document* doc) {
    SystemFontRequest request;
    request.family = "SimSun";
    request.fallbackFamilies = {"PingFang SC",       "STSong",          "Microsoft YaHei", "Songti SC",
                                "Noto Serif CJK SC", "Noto Sans CJK SC"};
    request.codePage = kChineseCodePage;
    const auto face = FindSystemFont(request);
    if (!face)
        return nullptr;
    fz_context* ctx = Ctx();
    fz_font* font = nullptr;
    const char* path = face->path.c_str();
    const int index = face->index;
    if (!TryMu(ctx, [&] { font = fz_new_font_from_file(ctx, nullptr, path, index, 0); }) || !font)
        return nullptr;
    int covers = 0;
    // Glyph 0 means that the font lacks this common Chinese character; such a face is rejected
    // even though it opened.
    TryMu(ctx, [&] { covers = fz_encode_character(ctx, font, 0x4E2D); });
    const SubstituteStyle style{};
    pdf_obj* dict = covers ? AddFontFromFxFont(ctx, doc, font, kGb2312Charset, false, &style) : nullptr;
    fz_drop_font(ctx, font);
    return dict;
}

}  // namespace

PdfObjPtr LoadStampCjkFont(pdf_document* doc, pdf_obj* annotDict) {
    // Reusing the font keeps repeated redraws from adding a new one to the document each time.
    pdf_obj* existing = Get(Get(Get(NormalAppearance(annotDict), "Resources"), "Font"), kStampCjkFont);
    if (IsDict(existing))
        return PdfObjPtr(pdf_keep_obj(Ctx(), existing));
    return PdfObjPtr(WriteFace(doc));
}
