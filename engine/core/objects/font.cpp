/*
 * Translates the character codes of a PDF font into CIDs, glyphs, Unicode and metrics, and keeps
 * the loaded fonts of a document for reuse. A code first goes through CidOf, and the CID it gives
 * is the key for the glyph, the text, the widths and the boxes; a negative CID yields the empty
 * answer of each lookup. The way back, from Unicode to code, uses a map built once by running
 * UnicodeOf over the code space. Metric lookups run in TryMu over a preset default, so an error in
 * MuPDF leaves that default, while LoadPdfFont throws to its caller. DocumentFonts hands out fonts
 * only while bound to a document.
 */
#include "core/objects/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "core/mupdf_guard.h"
#include "core/objects/rect_util.h"

using namespace pdsdk;

namespace {

// Codes of a code space range visited for the reverse (Unicode to code) map, at most.
constexpr unsigned kMaxCodesPerRange = 0x10000;

// Zero, negative values and values above 0x10FFFF append nothing, so a mapping to such a value
// leaves the text as it was.
void AppendUtf16(std::u16string& out, int codePoint) {
    if (codePoint <= 0)
        return;
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else if (codePoint <= 0x10FFFF) {
        // A surrogate pair carries the value less 0x10000, ten bits in each half. For 0x1F600, v
        // is 0xF600, which gives 0xD83D and then 0xDE00.
        const int v = codePoint - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
}

// The byte length of a code in the CMap's code space (0 when no range holds it).
int CodeLength(const pdf_cmap* cmap, uint32_t code) {
    if (!cmap)
        return 0;
    // A code arrives here as a bare number without its byte count, so the first range whose bounds
    // hold the number decides the length.
    for (int i = 0; i < cmap->codespace_len; ++i) {
        const auto& range = cmap->codespace[i];
        if (code >= range.low && code <= range.high)
            return range.n;
    }
    return 0;
}

int MinimalLength(uint32_t code) { return code <= 0xFF ? 1 : code <= 0xFFFF ? 2 : code <= 0xFFFFFF ? 3 : 4; }

}  // namespace

PdfFont::PdfFont(pdf_obj* dict, pdf_font_desc* desc) : dict_(PdfRef::Keep(dict)), desc_(FontDescRef::Keep(desc)) {
    fz_context* ctx = Ctx();
    const char* baseFont = nullptr;
    const char* ordering = nullptr;
    // Only pointers and flags are set under the guard; the strings are copied after it, so that a
    // MuPDF error, which leaves by a long jump, cannot skip the cleanup of a C++ object. A null
    // dictionary leaves the defaults: a simple font with empty names.
    TryMu(ctx, [&] {
        if (!dict)
            return;
        baseFont = pdf_dict_get_name(ctx, dict, PDF_NAME(BaseFont));
        pdf_obj* subtype = pdf_dict_get(ctx, dict, PDF_NAME(Subtype));
        isCid_ = pdf_name_eq(ctx, subtype, PDF_NAME(Type0));
        isType3_ = pdf_name_eq(ctx, subtype, PDF_NAME(Type3));
        if (isCid_) {
            pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts)), 0);
            // The system information is accepted as a dictionary or as an array, of which the
            // first entry counts.
            pdf_obj* info = pdf_dict_get(ctx, descendant, PDF_NAME(CIDSystemInfo));
            if (pdf_is_array(ctx, info))
                info = pdf_array_get(ctx, info, 0);
            ordering = pdf_to_str_buf(ctx, pdf_dict_get(ctx, info, PDF_NAME(Ordering)));
        }
    });
    baseFont_ = baseFont ? baseFont : "";
    ordering_ = ordering ? ordering : "";
}

fz_font* PdfFont::Face() const { return desc_ ? desc_->font : nullptr; }

std::vector<uint32_t> PdfFont::DecodeString(std::string_view bytes) const {
    std::vector<uint32_t> codes;
    // Each code takes at least one byte, so the byte count is an upper bound for the number of
    // codes.
    codes.reserve(bytes.size());
    auto* s = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    unsigned char* end = s + bytes.size();
    pdf_cmap* encoding = desc_ ? desc_->encoding : nullptr;
    while (s < end) {
        unsigned int code = *s;
        int length = 1;
        if (encoding) {
            length = pdf_decode_cmap(encoding, s, end, &code);
            // A decode that consumes nothing falls back to the raw byte with length 1; without
            // this the loop would never advance.
            if (length <= 0) {
                length = 1;
                code = *s;
            }
        }
        codes.push_back(code);
        s += length;
    }
    return codes;
}

void PdfFont::AppendCode(std::string& out, uint32_t code) const {
    int length = CodeLength(desc_ ? desc_->encoding : nullptr, code);
    // Outside every code space range, a composite font still gets at least two bytes: code 0x41
    // becomes 00 41, whereas a simple font writes the single byte 41. IsSingleByteCode follows the
    // same rule, and the two must change together.
    if (length == 0)
        length = isCid_ ? std::max(2, MinimalLength(code)) : MinimalLength(code);
    // The high byte goes first: 0x1234 with length 2 is written as 12 34.
    for (int i = length - 1; i >= 0; --i)
        out.push_back(static_cast<char>((code >> (8 * i)) & 0xFF));
}

bool PdfFont::IsSingleByteCode(uint32_t code) const {
    const int length = CodeLength(desc_ ? desc_->encoding : nullptr, code);
    return length == 0 ? (!isCid_ && code <= 0xFF) : length == 1;
}

// Without an encoding the code is its own CID. With one, a code that the CMap does not map gives a
// negative result, which the callers test before any lookup.
int PdfFont::CidOf(uint32_t code) const {
    if (!desc_ || !desc_->encoding)
        return static_cast<int>(code);
    return pdf_lookup_cmap(desc_->encoding, code);
}

// Answers -1 for a code without a CID, for a font without a descriptor and when MuPDF fails.
int PdfFont::GlyphOf(uint32_t code) const {
    const int cid = CidOf(code);
    if (cid < 0 || !desc_)
        return -1;
    fz_context* ctx = Ctx();
    int gid = -1;
    TryMu(ctx, [&] { gid = pdf_font_cid_to_gid(ctx, desc_.get(), cid); });
    return gid;
}

std::u16string PdfFont::UnicodeOf(uint32_t code) const {
    std::u16string text;
    const int cid = CidOf(code);
    if (cid < 0 || !desc_)
        return text;
    // The ToUnicode map is looked up by CID, not by the code itself. One entry may give several
    // values, as for a ligature, and all are appended. Once it has an entry, the table below is
    // not consulted, even if the values add no text.
    if (desc_->to_unicode) {
        int values[256];
        const int n = pdf_lookup_cmap_full(desc_->to_unicode, static_cast<unsigned>(cid), values);
        for (int i = 0; i < n; ++i)
            AppendUtf16(text, values[i]);
        if (n > 0)
            return text;
    }
    if (static_cast<size_t>(cid) < desc_->cid_to_ucs_len)
        AppendUtf16(text, desc_->cid_to_ucs[cid]);
    // A replacement character from the table means that no text is known, so it is reported as
    // empty and also stays out of the reverse map.
    if (text == u"\uFFFD")
        text.clear();
    return text;
}

// Runs inside the call_once of CodeOf, so nothing called from here may call CodeOf on the same
// font: it would wait for itself.
void PdfFont::BuildReverseMap() const {
    auto visit = [this](uint32_t code) {
        const std::u16string text = UnicodeOf(code);
        char32_t u = 0;
        // Only a code that shows exactly one Unicode value is entered; longer texts leave u at 0
        // and are skipped. A surrogate pair is joined again: 0xD83D 0xDE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600.
        if (text.size() == 1)
            u = text[0];
        else if (text.size() == 2 && text[0] >= 0xD800 && text[0] < 0xDC00)
            u = 0x10000 + ((text[0] - 0xD800) << 10) + (text[1] - 0xDC00);
        // Unlike an assignment, emplace keeps an existing entry, so the code visited first stays.
        if (u != 0)
            codeOfUnicode_.emplace(u, code);
    };
    const pdf_cmap* encoding = desc_ ? desc_->encoding : nullptr;
    // With no code space to walk, the whole range of two-byte codes is tried for a composite font
    // and of one-byte codes for a simple one.
    if (!encoding || encoding->codespace_len == 0) {
        for (uint32_t code = 0; code <= (isCid_ ? 0xFFFFu : 0xFFu); ++code)
            visit(code);
        return;
    }
    for (int i = 0; i < encoding->codespace_len; ++i) {
        const auto& range = encoding->codespace[i];
        // The cap bounds the work on wide ranges: one from 0 to 0xFFFFFFFF is visited only up to
        // 0xFFFF.
        const uint32_t last = std::min<uint32_t>(range.high, range.low + kMaxCodesPerRange - 1);
        for (uint32_t code = range.low; code <= last && code >= range.low; ++code)
            visit(code);
    }
}

// The first call pays for the whole map; later calls only read it. The result is 64 bits wide so
// that -1 stays distinct from every 32-bit code.
int64_t PdfFont::CodeOf(char32_t unicode) const {
    std::call_once(reverseOnce_, [this] { BuildReverseMap(); });
    const auto it = codeOfUnicode_.find(unicode);
    return it == codeOfUnicode_.end() ? -1 : static_cast<int64_t>(it->second);
}

float PdfFont::HorizontalWidth(uint32_t code) const {
    const int cid = CidOf(code);
    if (cid < 0 || !desc_)
        return 0;
    fz_context* ctx = Ctx();
    float width = 0;
    TryMu(ctx, [&] { width = static_cast<float>(pdf_lookup_hmtx(ctx, desc_.get(), cid).w); });
    return width;
}

float PdfFont::VerticalWidth(uint32_t code) const {
    const int cid = CidOf(code);
    if (cid < 0 || !desc_)
        return 0;
    fz_context* ctx = Ctx();
    float width = 0;
    TryMu(ctx, [&] { width = static_cast<float>(pdf_lookup_vmtx(ctx, desc_.get(), cid).w); });
    return width;
}

// The position vector comes from the same vertical metrics entry as the advance in VerticalWidth;
// a code without a CID gives the zero point.
fz_point PdfFont::VerticalOrigin(uint32_t code) const {
    const int cid = CidOf(code);
    fz_point origin{0, 0};
    if (cid < 0 || !desc_)
        return origin;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        const pdf_vmtx v = pdf_lookup_vmtx(ctx, desc_.get(), cid);
        origin = fz_make_point(v.x, v.y);
    });
    return origin;
}

fz_rect PdfFont::GlyphBox(uint32_t code) const {
    const int cid = CidOf(code);
    fz_font* face = Face();
    if (cid < 0 || !face)
        return fz_empty_rect;
    // The glyph and its box under one guard: text objects ask this for every character.
    fz_context* ctx = Ctx();
    pdf_font_desc* desc = desc_.get();
    fz_rect box = fz_empty_rect;
    int gid = -1;
    TryMu(ctx, [&] {
        gid = pdf_font_cid_to_gid(ctx, desc, cid);
        if (gid >= 0)
            box = fz_bound_glyph(ctx, face, gid, fz_scale(1000, 1000));
    });
    // Without a box cache of its own (a face of many glyphs) MuPDF answers the whole font box
    // for every glyph: the outline tells the glyph's own, widened to the room the glyph takes
    // along the line (a stand-in face's glyph need not fill the width the file gives it).
    const fz_rect whole = fz_transform_rect(face->bbox, fz_scale(1000, 1000));
    // An exact match with the scaled font box is the sign that MuPDF gave no box for this glyph.
    // Faces without a FreeType face, such as Type3 fonts, have no outline to measure and vertical
    // fonts are not widened along a horizontal line, so both keep the box they got.
    if (gid >= 0 && face->ft_face && !IsVertical() && box.x0 == whole.x0 && box.y0 == whole.y0 && box.x1 == whole.x1 &&
        box.y1 == whole.y1) {
        box = OutlineBox(gid);
        // An empty outline is left alone: widening it by the advance would make a blank glyph,
        // such as a space, look inked. An outline from 50 to 400 with an advance of 500 becomes 0
        // to 500.
        if (!fz_is_empty_rect(box)) {
            box.x0 = std::min(box.x0, 0.0f);
            box.x1 = std::max(box.x1, HorizontalWidth(code));
        }
    }
    // MuPDF gives a blank glyph a speck of a box, smaller than a unit each way.
    const bool blank =
        fz_is_empty_rect(box) || fz_is_infinite_rect(box) || (box.x1 - box.x0 < 1 && box.y1 - box.y0 < 1);
    return blank ? fz_empty_rect : box;
}

// The lock is held through the measuring as well as the lookup, so threads sharing the font
// neither measure a glyph twice nor touch the map at once. A failed measurement is stored as an
// empty box and not tried again.
fz_rect PdfFont::OutlineBox(int gid) const {
    const std::lock_guard<std::mutex> guard(outlineMutex_);
    if (const auto cached = outlineBoxes_.find(gid); cached != outlineBoxes_.end())
        return cached->second;
    fz_context* ctx = Ctx();
    fz_rect box = fz_empty_rect;
    fz_path* path = nullptr;
    TryMu(ctx, [&] {
        path = fz_outline_glyph(ctx, Face(), gid, fz_scale(1000, 1000));
        if (path)
            box = fz_bound_path(ctx, path, nullptr, fz_identity);
    });
    // The path is dropped outside the guard so that it is released even when measuring its bounds
    // fails.
    fz_drop_path(ctx, path);
    outlineBoxes_.emplace(gid, box);
    return box;
}

// A descriptor value of 0 counts as not given. The face then answers in fractions of the em, so
// 0.75 becomes 750, and 800 remains when there is no face or the call fails. Descent works alike,
// with -200.
float PdfFont::Ascent() const {
    if (desc_ && desc_->ascent != 0)
        return desc_->ascent;
    fz_context* ctx = Ctx();
    float ascent = 800;
    if (fz_font* face = Face())
        TryMu(ctx, [&] { ascent = fz_font_ascender(ctx, face) * 1000; });
    return ascent;
}

float PdfFont::Descent() const {
    if (desc_ && desc_->descent != 0)
        return desc_->descent;
    fz_context* ctx = Ctx();
    float descent = -200;
    if (fz_font* face = Face())
        TryMu(ctx, [&] { descent = fz_font_descender(ctx, face) * 1000; });
    return descent;
}

fz_rect PdfFont::FontBox() const {
    fz_font* face = Face();
    if (!face)
        return fz_make_rect(0, -200, 1000, 800);
    fz_context* ctx = Ctx();
    fz_rect box = fz_empty_rect;
    TryMu(ctx, [&] { box = fz_font_bbox(ctx, face); });
    // A box that is unusable or infinite is replaced by the same default as a missing face, which
    // keeps the quarter width in SpaceWidth finite.
    if (!HoldsBox(box) || fz_is_infinite_rect(box))
        return fz_make_rect(0, -200, 1000, 800);
    return fz_make_rect(box.x0 * 1000, box.y0 * 1000, box.x1 * 1000, box.y1 * 1000);
}

float PdfFont::SpaceWidth() const {
    // A negative value marks the width as not yet worked out. A space that is missing or has no
    // positive width falls back to the font box: the default box of 1000 gives 250.
    if (spaceWidth_ < 0) {
        const int64_t space = CodeOf(U' ');
        const float width = space >= 0 ? HorizontalWidth(static_cast<uint32_t>(space)) : 0;
        if (width > 0) {
            spaceWidth_ = width;
        } else {
            const fz_rect box = FontBox();
            spaceWidth_ = (box.x1 - box.x0) / 4;
        }
    }
    return spaceWidth_;
}

int PdfFont::Flags() const { return desc_ ? desc_->flags : 0; }

bool PdfFont::IsVertical() const { return desc_ && desc_->wmode != 0; }

bool PdfFont::IsEmbedded() const { return isType3_ || (desc_ && desc_->is_embedded); }

bool PdfFont::IsType3() const { return isType3_; }

bool PdfFont::IsCIDFont() const { return isCid_; }

bool PdfFont::FaceIsBold() const {
    fz_font* face = Face();
    return face && fz_font_is_bold(Ctx(), face);
}

bool PdfFont::FaceIsItalic() const {
    fz_font* face = Face();
    return face && fz_font_is_italic(Ctx(), face);
}

std::string PdfFont::FamilyName() const {
    fz_font* face = Face();
    if (!face)
        return {};
    fz_context* ctx = Ctx();
    // The name in the FreeType face is preferred; without one, MuPDF's name for the font stands
    // in. StyleName has no such substitute and answers empty.
    if (auto* ft = static_cast<FT_Face>(fz_font_ft_face(ctx, face)); ft && ft->family_name)
        return ft->family_name;
    const char* name = fz_font_name(ctx, face);
    return name ? name : "";
}

std::string PdfFont::StyleName() const {
    fz_font* face = Face();
    if (!face)
        return {};
    auto* ft = static_cast<FT_Face>(fz_font_ft_face(Ctx(), face));
    return ft && ft->style_name ? ft->style_name : "";
}

pdf_font_desc* LoadPdfFont(fz_context* ctx, pdf_document* doc, pdf_obj* dict) {
    if (pdf_is_indirect(ctx, dict))
        return pdf_load_font(ctx, doc, nullptr, dict);
    // The parent number tells which object the dictionary sits in, not that it is that object. A
    // font written directly inside object 12 also reports 12, but resolving 12 gives the enclosing
    // object, so the comparison below fails and the dictionary is loaded as it stands.
    const int num = pdf_obj_parent_num(ctx, dict);
    if (num <= 0 || num >= pdf_xref_len(ctx, doc))
        return pdf_load_font(ctx, doc, nullptr, dict);
    pdf_obj* ref = pdf_new_indirect(ctx, doc, num, 0);
    pdf_font_desc* desc = nullptr;
    fz_try(ctx) {
        // A dictionary nested in another object has that object's number: it stands as it is.
        desc = pdf_load_font(ctx, doc, nullptr, pdf_resolve_indirect(ctx, ref) == dict ? ref : dict);
    }
    // The temporary reference is released on success and on error alike, before the error is
    // passed on.
    fz_always(ctx) { pdf_drop_obj(ctx, ref); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return desc;
}

DocumentFonts::~DocumentFonts() { Bind(nullptr); }

void DocumentFonts::Bind(pdf_document* doc) {
    if (doc == doc_)
        return;
    // The cached fonts hold references to objects of the old document, so they are let go before
    // the document itself is dropped. Binding the same document again returns earlier and keeps
    // the cache.
    Clear();
    fz_context* ctx = Ctx();
    if (doc_)
        pdf_drop_document(ctx, doc_);
    doc_ = doc ? pdf_keep_document(ctx, doc) : nullptr;
}

void DocumentFonts::Clear() {
    byNumber_.clear();
    byAddress_.clear();
    standIn_.reset();
}

std::shared_ptr<PdfFont> DocumentFonts::GetFont(pdf_obj* dict, pdf_font_desc* loaded) {
    if (!doc_)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* resolved = nullptr;
    int number = 0;
    TryMu(ctx, [&] {
        if (pdf_is_dict(ctx, dict)) {
            resolved = pdf_resolve_indirect(ctx, dict);
            // This is the number of the reference passed in; a dictionary handed over directly
            // gives 0 and is then found by its address.
            number = pdf_to_num(ctx, dict);
        }
    });
    if (!resolved) {
        if (!standIn_) {
            pdf_font_desc* desc = loaded;
            if (!desc)
                TryMu(ctx, [&] { desc = pdf_load_hail_mary_font(ctx, doc_); });
            else
                pdf_keep_font(ctx, desc);
            // Whether loaded here or passed in and kept, the descriptor now carries one reference
            // owned by this call. PdfFont takes its own, so this one is dropped.
            if (desc) {
                standIn_ = std::make_shared<PdfFont>(nullptr, desc);
                pdf_drop_font(ctx, desc);
            }
        }
        return standIn_;
    }
    if (number > 0) {
        if (auto it = byNumber_.find(number); it != byNumber_.end())
            return it->second;
    } else if (auto it = byAddress_.find(resolved); it != byAddress_.end()) {
        return it->second;
    }
    pdf_font_desc* desc = loaded;
    if (desc)
        pdf_keep_font(ctx, desc);
    else if (!TryMu(ctx, [&] { desc = LoadPdfFont(ctx, doc_, resolved); }) || !desc)
        return GetFont(nullptr);
    auto font = std::make_shared<PdfFont>(resolved, desc);
    pdf_drop_font(ctx, desc);
    if (number > 0)
        byNumber_.emplace(number, font);
    else
        byAddress_.emplace(resolved, font);
    return font;
}
