/*
 * Builds a PDF font for a loaded face, without embedding the font file, and adds it to the
 * document with its descriptor. AddFontFromFxFont describes the face, picks the kind of font by
 * charset and has PrepareType0 or PrepareSimple collect names and widths in plain structures. Only
 * then are objects written, so a charset whose CMaps are lacking leaves the document untouched.
 * The descriptor is written after the preparation, which still adds to its flags, and before the
 * font dictionary, which refers to it.
 */
#include "pdf-extensions/font_create.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pdf-extensions/font_charset_tables.h"
#include "pdf-extensions/font_cjk_charsets.h"
#include "pdf-extensions/font_face.h"
#include "pdf-extensions/font_widths.h"
#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

// One bit each, so they combine by or: a bold italic face of varying width with charset 0 gets
// 262144 + 64 + 32 = 262240.
constexpr int kFlagFixedPitch = 1;
constexpr int kFlagSymbolic = 4;
constexpr int kFlagNonSymbolic = 32;
constexpr int kFlagItalic = 64;
constexpr int kFlagForceBold = 262144;

// This and the two structures below are filled before the writing functions enter fz_try: a MuPDF
// throw jumps past C++ destructors, so strings and vectors should not be created inside one.
struct DescriptorData {
    std::string fontName;
    int flags = 0;
    int italicAngle = 0;
    int ascent = 0;
    int descent = 0;
    int bbox[4] = {0, 0, 0, 0};  // left, top, right, bottom
    int stemV = 0;
};

struct SimpleData {
    std::string baseFont;
    std::vector<int> widths;               // from code 32
    const char* encodingName = nullptr;    // a predefined encoding, or null
    std::vector<std::string> differences;  // names of codes 128..255, or empty
};

struct Type0Data {
    std::string baseFont;
    const char* cmapName = nullptr;
    const char* ordering = nullptr;
    int supplement = 0;
    std::vector<CidWidthRun> widthRuns;
};

std::string WithoutSpaces(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

// Glyph 0 is the missing glyph, so a character the font lacks gets width 0 and not that of the
// placeholder shape.
int WidthOf(const std::vector<int>& glyphWidths, uint32_t glyph) {
    return glyph != 0 && glyph < glyphWidths.size() ? glyphWidths[glyph] : 0;
}

std::vector<int> WidthsOf(fz_context* ctx, fz_font* font, const std::vector<int>& glyphWidths,
                          const std::vector<char32_t>& unicodes) {
    std::vector<int> widths;
    widths.reserve(unicodes.size());
    // Callers match widths to characters by position, so this relies on GlyphsForUnicodes giving
    // one glyph for each character, in order.
    for (uint32_t glyph : GlyphsForUnicodes(ctx, font, unicodes))
        widths.push_back(WidthOf(glyphWidths, glyph));
    return widths;
}

// The width of "i", replaced by that of "I", "!" or "1" whenever that one is positive and smaller.
int StemWidth(fz_context* ctx, fz_font* font, const std::vector<int>& glyphWidths) {
    const std::vector<int> widths = WidthsOf(ctx, font, glyphWidths, {U'i', U'I', U'!', U'1'});
    // A font without i starts at 0 and stays there, since no positive width is smaller. Widths of
    // 222, 278, 0 and 200 for i, I, ! and 1 give 200; the 0 of the missing ! is passed over.
    int stem = widths[0];
    for (size_t i = 1; i < widths.size(); ++i)
        if (widths[i] > 0 && widths[i] < stem)
            stem = widths[i];
    return stem;
}

std::string GlyphName(char32_t unicode) {
    // A 0 marks a code the charset leaves undefined; it still needs a name, or the names after it
    // in Differences would slip to lower codes.
    if (unicode == 0)
        return ".notdef";
    const char** names = fz_duplicate_glyph_names_from_unicode(static_cast<int>(unicode));
    // The first name listed is used; a character without one gets a name made from its value in
    // hex, so an unnamed 0x0E01 would become uni0E01.
    if (names && names[0])
        return names[0];
    char text[16];
    std::snprintf(text, sizeof text, "uni%04X", static_cast<unsigned>(unicode));
    return text;
}

char32_t WinAnsiUnicode(int code) {
    // code indexes a table of 256 names, so it must lie in 0 to 255.
    const char* name = fz_glyph_name_from_win_ansi[code];
    return name ? static_cast<char32_t>(fz_unicode_from_glyph_name(name)) : 0;
}

SimpleData PrepareSimple(fz_context* ctx, fz_font* font, const FaceDescription& face, int charset,
                         const std::vector<int>& glyphWidths, const std::string& baseName, int& flags) {
    SimpleData data;
    std::vector<char32_t> unicodes;
    // These codes are taken as Unicode values directly, whatever the charset. The 96 of them and
    // 128 upper codes make 224 widths, for FirstChar 32 to LastChar 255.
    for (int code = 32; code <= 127; ++code)
        unicodes.push_back(static_cast<char32_t>(code));
    if (charset == 0 || charset == 1 || charset == 2) {
        flags |= charset == 2 ? kFlagSymbolic : kFlagNonSymbolic;
        data.encodingName = "WinAnsiEncoding";
        // Codes 128..255 are WinAnsi codes: their widths are those of the WinAnsi characters.
        for (int code = 128; code <= 255; ++code)
            unicodes.push_back(WinAnsiUnicode(code));
    } else {
        flags |= kFlagNonSymbolic;
        if (const CharsetHighTable* table = CharsetHighHalf(charset)) {
            // The name and the width of a code come from the same table entry, so Differences and
            // Widths stay in step.
            for (uint16_t unicode : *table) {
                unicodes.push_back(unicode);
                data.differences.push_back(GlyphName(unicode));
            }
        }
    }
    data.widths = WidthsOf(ctx, font, glyphWidths, unicodes);

    data.baseFont = baseName;
    // The style follows the family name after a comma: a bold face of the family Times New Roman
    // ends up as TimesNewRoman,Bold.
    if (face.bold && face.italic)
        data.baseFont += ",BoldItalic";
    else if (face.bold)
        data.baseFont += ",Bold";
    else if (face.italic)
        data.baseFont += ",Italic";
    return data;
}

// False when MuPDF lacks the charset's CMaps, without which the codes mean nothing.
bool PrepareType0(fz_context* ctx, fz_font* font, const std::vector<int>& glyphWidths, const CjkCharset& charset,
                  bool vertical, Type0Data* data) {
    // Vertical writing changes only the CMap named in the font; the width runs are the same for
    // both directions.
    data->cmapName = vertical ? charset.verticalCMap : charset.horizontalCMap;
    data->ordering = charset.ordering;
    data->supplement = charset.supplement;
    for (const CjkWidthRun& run : charset.widthRuns) {
        const std::vector<char32_t> unicodes = UnicodesOfRun(ctx, charset, run);
        // Earlier runs may already be in data at this point, so the caller must not use it after a
        // false result.
        if (unicodes.empty())
            return false;
        data->widthRuns.push_back(CidWidthRun{run.firstCid, WidthsOf(ctx, font, glyphWidths, unicodes)});
    }
    return true;
}

pdf_obj* AddDescriptor(fz_context* ctx, pdf_document* doc, const DescriptorData& d) {
    pdf_obj* descriptor = pdf_new_dict(ctx, doc, 9);
    pdf_obj* ref = nullptr;
    // ref is changed inside fz_try, and without fz_var its value could be lost when an error jumps
    // back out.
    fz_var(ref);
    fz_try(ctx) {
        pdf_dict_put(ctx, descriptor, PDF_NAME(Type), PDF_NAME(FontDescriptor));
        pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), d.fontName.c_str());
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Flags), d.flags);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(ItalicAngle), d.italicAngle);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Ascent), d.ascent);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Descent), d.descent);
        pdf_obj* bbox = pdf_dict_put_array(ctx, descriptor, PDF_NAME(FontBBox), 4);
        for (int v : d.bbox)
            pdf_array_push_int(ctx, bbox, v);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(StemV), d.stemV);
        ref = pdf_add_object(ctx, doc, descriptor);
    }
    // The document keeps its own reference to the added object, so the one from pdf_new_dict is
    // dropped on success and on error alike; ref passes to the caller.
    fz_always(ctx) { pdf_drop_obj(ctx, descriptor); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return ref;
}

pdf_obj* AddSimpleFont(fz_context* ctx, pdf_document* doc, const SimpleData& data, pdf_obj* descriptor) {
    pdf_obj* font = pdf_new_dict(ctx, doc, 8);
    pdf_obj* encoding = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(ref);
    fz_var(encoding);
    fz_try(ctx) {
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(TrueType));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), data.baseFont.c_str());
        pdf_dict_put_int(ctx, font, PDF_NAME(FirstChar), 32);
        pdf_dict_put_int(ctx, font, PDF_NAME(LastChar), 255);
        pdf_obj* widths = pdf_dict_put_array(ctx, font, PDF_NAME(Widths), static_cast<int>(data.widths.size()));
        for (int w : data.widths)
            pdf_array_push_int(ctx, widths, w);
        // WinAnsi fonts need only the name of the encoding; a charset table is written as its
        // differences from WinAnsi, from code 128 up.
        if (data.encodingName) {
            pdf_dict_put_name(ctx, font, PDF_NAME(Encoding), data.encodingName);
        } else if (!data.differences.empty()) {
            encoding = pdf_new_dict(ctx, doc, 2);
            pdf_dict_put(ctx, encoding, PDF_NAME(BaseEncoding), PDF_NAME(WinAnsiEncoding));
            pdf_obj* differences = pdf_dict_put_array(ctx, encoding, PDF_NAME(Differences), 129);
            // The number gives the code of the first name and each further name takes the next
            // code, so 128 names reach from 128 to 255; with the number that makes 129 items.
            pdf_array_push_int(ctx, differences, 128);
            for (const std::string& name : data.differences)
                pdf_array_push_name(ctx, differences, name.c_str());
            pdf_dict_put_drop(ctx, font, PDF_NAME(Encoding), pdf_add_object(ctx, doc, encoding));
        }
        pdf_dict_put(ctx, font, PDF_NAME(FontDescriptor), descriptor);
        ref = pdf_add_object(ctx, doc, font);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, encoding);
        pdf_drop_obj(ctx, font);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return ref;
}

pdf_obj* AddType0Font(fz_context* ctx, pdf_document* doc, const Type0Data& data, pdf_obj* descriptor) {
    pdf_obj* font = pdf_new_dict(ctx, doc, 5);
    pdf_obj* descendant = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(ref);
    fz_var(descendant);
    fz_try(ctx) {
        // Created inside fz_try, so that font is still dropped if this fails.
        descendant = pdf_new_dict(ctx, doc, 6);
        pdf_obj* w = pdf_dict_put_array(ctx, descendant, PDF_NAME(W), 2 * static_cast<int>(data.widthRuns.size()));
        for (const CidWidthRun& run : data.widthRuns)
            AppendCidWidthRun(ctx, w, run);
        pdf_dict_put(ctx, descendant, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, descendant, PDF_NAME(Subtype), PDF_NAME(CIDFontType2));
        pdf_dict_put_name(ctx, descendant, PDF_NAME(BaseFont), data.baseFont.c_str());
        pdf_obj* info = pdf_dict_put_dict(ctx, descendant, PDF_NAME(CIDSystemInfo), 3);
        pdf_dict_put_string(ctx, info, PDF_NAME(Registry), "Adobe", 5);
        pdf_dict_put_string(ctx, info, PDF_NAME(Ordering), data.ordering, strlen(data.ordering));
        pdf_dict_put_int(ctx, info, PDF_NAME(Supplement), data.supplement);
        pdf_dict_put(ctx, descendant, PDF_NAME(FontDescriptor), descriptor);

        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type0));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), data.baseFont.c_str());
        // This CMap turns the codes of the text into CIDs, the numbers by which the descendant's W
        // array lists its widths.
        pdf_dict_put_name(ctx, font, PDF_NAME(Encoding), data.cmapName);
        pdf_obj* descendants = pdf_dict_put_array(ctx, font, PDF_NAME(DescendantFonts), 1);
        pdf_array_push_drop(ctx, descendants, pdf_add_object(ctx, doc, descendant));
        ref = pdf_add_object(ctx, doc, font);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, descendant);
        pdf_drop_obj(ctx, font);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return ref;
}

}  // namespace

bool IsCjkCharset(int charset) { return FindCjkCharset(charset) != nullptr; }

pdf_obj* AddFontFromFxFont(fz_context* ctx, pdf_document* doc, fz_font* font, int charset, bool vertical,
                           const SubstituteStyle* substitute) {
    FaceDescription face;
    if (!ctx || !doc || !DescribeFace(ctx, font, &face))
        return nullptr;
    const CjkCharset* cjk = FindCjkCharset(charset);

    std::string baseName = WithoutSpaces(face.family);
    if (baseName.empty() && charset == 134)
        baseName = "simsun";
    else if (baseName.empty() && !cjk)
        baseName = "Arial";

    DescriptorData descriptor;
    descriptor.flags =
        (face.bold ? kFlagForceBold : 0) | (face.italic ? kFlagItalic : 0) | (face.fixedWidth ? kFlagFixedPitch : 0);
    descriptor.italicAngle = substitute ? substitute->italicAngle : 0;
    // Font units become thousandths of the em, the unit of the descriptor's metrics: 1536 in an em
    // of 2048 units is 750.
    descriptor.ascent = ToThousandths(face.ascender, face.unitsPerEm);
    descriptor.descent = ToThousandths(face.descender, face.unitsPerEm);
    descriptor.bbox[0] = ToThousandths(face.xMin, face.unitsPerEm);
    descriptor.bbox[1] = ToThousandths(face.yMax, face.unitsPerEm);
    descriptor.bbox[2] = ToThousandths(face.xMax, face.unitsPerEm);
    descriptor.bbox[3] = ToThousandths(face.yMin, face.unitsPerEm);

    const std::vector<int> glyphWidths = GlyphWidths(ctx, font);
    // The division is a whole-number one: a substitute of weight 400 gets a stem of 80, one of 700
    // gets 140. Without a substitute the stem is estimated from the widths of a few narrow glyphs.
    descriptor.stemV = substitute ? substitute->weight / 5 : StemWidth(ctx, font, glyphWidths);

    SimpleData simple;
    Type0Data type0;
    if (cjk) {
        descriptor.flags |= kFlagNonSymbolic;
        descriptor.fontName = baseName;
        type0.baseFont = baseName;
        if (!PrepareType0(ctx, font, glyphWidths, *cjk, vertical, &type0))
            return nullptr;
    } else {
        simple = PrepareSimple(ctx, font, face, charset, glyphWidths, baseName, descriptor.flags);
        // The descriptor has to carry the same name as the font, so the style suffix added by
        // PrepareSimple is taken over; a Type0 font gets no suffix.
        descriptor.fontName = simple.baseFont;
    }

    pdf_obj* descriptorRef = nullptr;
    pdf_obj* fontRef = nullptr;
    const bool ok = TryMu(ctx, [&] {
        descriptorRef = AddDescriptor(ctx, doc, descriptor);
        fontRef = cjk ? AddType0Font(ctx, doc, type0, descriptorRef) : AddSimpleFont(ctx, doc, simple, descriptorRef);
    });
    // On success the font dictionary holds the descriptor itself, so this reference is no longer
    // needed in either case.
    pdf_drop_obj(ctx, descriptorRef);
    if (!ok) {
        pdf_drop_obj(ctx, fontRef);
        return nullptr;
    }
    return fontRef;
}

}  // namespace pdsdk
