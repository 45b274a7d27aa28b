#include "pdf-extensions/font_create.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pdf-extensions/font_charset_tables.h"
#include "pdf-extensions/font_face.h"
#include "pdf-extensions/font_program.h"
#include "pdf-extensions/font_to_unicode.h"
#include "pdf-extensions/font_widths.h"
#include "sdk/mupdf_guard.h"

namespace pdsdk {
namespace {

constexpr int kFlagFixedPitch = 1;
constexpr int kFlagSymbolic = 4;
constexpr int kFlagNonSymbolic = 32;
constexpr int kFlagItalic = 64;
constexpr int kFlagForceBold = 262144;

// Two-byte codes address at most this many glyphs.
constexpr size_t kMaxCidGlyphs = 0x10000;

struct DescriptorData {
    std::string fontName;
    int flags = 0;
    int italicAngle = 0;
    int ascent = 0;
    int descent = 0;
    int bbox[4] = {0, 0, 0, 0};  // left, top, right, bottom
    int stemV = 0;
};

struct ProgramData {
    std::string bytes;
    OutlineKind outline = OutlineKind::Other;
    pdf_obj* stream = nullptr;  // the FontFile stream: one written before, or the new one

    bool Embeds() const {
        return (stream || !bytes.empty()) && outline != OutlineKind::Type1 && outline != OutlineKind::Other;
    }
};

struct SimpleData {
    std::string subtype;
    std::string baseFont;
    std::vector<int> widths;                // from code 32
    const char* encodingName = nullptr;     // a predefined encoding, or null
    std::vector<std::string> differences;   // names of codes 128..255, or empty
};

struct Type0Data {
    std::string baseFont;
    const char* ordering = "Identity";
    int supplement = 0;
    bool vertical = false;
    bool trueTypeOutlines = false;
    int defaultWidth = 1000;
    std::vector<CidWidthRun> widthRuns;
    std::string toUnicode;
};

struct CjkCollection {
    int charset;
    const char* ordering;
    int supplement;
};

// The character collection each CJK charset names. Identity-H accepts a descendant of any
// collection, and naming the script keeps it known to whoever reads the font back.
constexpr CjkCollection kCjkCollections[] = {
    {128, "Japan1", 5},
    {129, "Korea1", 2},
    {134, "GB1", 2},
    {136, "CNS1", 4},
};

std::string WithoutSpaces(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

int WidthOf(const std::vector<int>& glyphWidths, uint32_t glyph) {
    return glyph != 0 && glyph < glyphWidths.size() ? glyphWidths[glyph] : 0;
}

// The width of "i", replaced by that of "I", "!" or "1" whenever that one is positive and smaller.
int StemWidth(fz_context* ctx, fz_font* font, const std::vector<int>& glyphWidths) {
    const std::vector<char32_t> probes{U'i', U'I', U'!', U'1'};
    const std::vector<uint32_t> glyphs = GlyphsForUnicodes(ctx, font, probes);
    int stem = WidthOf(glyphWidths, glyphs[0]);
    for (size_t i = 1; i < glyphs.size(); ++i) {
        const int w = WidthOf(glyphWidths, glyphs[i]);
        if (w > 0 && w < stem)
            stem = w;
    }
    return stem;
}

std::string GlyphName(char32_t unicode) {
    if (unicode == 0)
        return ".notdef";
    const char** names = fz_duplicate_glyph_names_from_unicode(static_cast<int>(unicode));
    if (names && names[0])
        return names[0];
    char text[16];
    std::snprintf(text, sizeof text, "uni%04X", static_cast<unsigned>(unicode));
    return text;
}

char32_t WinAnsiUnicode(int code) {
    const char* name = fz_glyph_name_from_win_ansi[code];
    return name ? static_cast<char32_t>(fz_unicode_from_glyph_name(name)) : 0;
}

SimpleData PrepareSimple(fz_context* ctx, fz_font* font, const FaceDescription& face, int charset,
                         const std::vector<int>& glyphWidths, const std::string& baseName, int& flags) {
    SimpleData data;
    data.subtype = face.outline == OutlineKind::TrueType || face.outline == OutlineKind::Other ? "TrueType" : "Type1";

    std::vector<char32_t> unicodes;
    for (int code = 32; code <= 127; ++code)
        unicodes.push_back(static_cast<char32_t>(code));
    const CharsetHighTable* table = CharsetHighHalf(charset);
    if (charset == 0 || charset == 1 || charset == 2) {
        flags |= charset == 2 ? kFlagSymbolic : kFlagNonSymbolic;
        data.encodingName = "WinAnsiEncoding";
        // Codes 128..255 are WinAnsi codes: their widths are those of the WinAnsi characters.
        for (int code = 128; code <= 255; ++code)
            unicodes.push_back(WinAnsiUnicode(code));
    } else {
        flags |= kFlagNonSymbolic;
        if (table) {
            for (uint16_t unicode : *table) {
                unicodes.push_back(unicode);
                data.differences.push_back(GlyphName(unicode));
            }
        }
    }
    for (uint32_t glyph : GlyphsForUnicodes(ctx, font, unicodes))
        data.widths.push_back(WidthOf(glyphWidths, glyph));

    data.baseFont = baseName;
    if (face.bold && face.italic)
        data.baseFont += ",BoldItalic";
    else if (face.bold)
        data.baseFont += ",Bold";
    else if (face.italic)
        data.baseFont += ",Italic";
    return data;
}

Type0Data PrepareType0(fz_context* ctx, fz_font* font, const FaceDescription& face, std::vector<int> glyphWidths,
                       const std::string& baseName, int charset, bool vertical) {
    Type0Data data;
    data.baseFont = baseName;
    for (const CjkCollection& collection : kCjkCollections)
        if (collection.charset == charset) {
            data.ordering = collection.ordering;
            data.supplement = collection.supplement;
        }
    data.vertical = vertical;
    data.trueTypeOutlines = face.outline == OutlineKind::TrueType;
    if (glyphWidths.size() > kMaxCidGlyphs)
        glyphWidths.resize(kMaxCidGlyphs);
    data.defaultWidth = DefaultCidWidth(glyphWidths);
    data.widthRuns = CidWidthRuns(glyphWidths, data.defaultWidth);
    data.toUnicode = TwoByteToUnicodeCMap(UnicodePerGlyph(ctx, font));
    return data;
}

// A Flate-compressed stream holding bytes; answers a new reference.
pdf_obj* AddCompressedStream(fz_context* ctx, pdf_document* doc, const std::string& bytes, pdf_obj* dict) {
    fz_buffer* plain = nullptr;
    fz_buffer* packed = nullptr;
    unsigned char* deflated = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(ref);
    fz_var(plain);
    fz_var(packed);
    fz_var(deflated);
    fz_try(ctx) {
        plain = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()),
                                               bytes.size());
        size_t packedSize = 0;
        deflated = fz_new_deflated_data_from_buffer(ctx, &packedSize, plain, FZ_DEFLATE_DEFAULT);
        packed = fz_new_buffer_from_data(ctx, deflated, packedSize);
        deflated = nullptr;
        pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        ref = pdf_add_stream(ctx, doc, packed, dict, 1);
    }
    fz_always(ctx) {
        fz_free(ctx, deflated);
        fz_drop_buffer(ctx, packed);
        fz_drop_buffer(ctx, plain);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return ref;
}

// The FontFile entry for the program, or nothing for a program that is not embedded. The
// stream is written once per face; program.stream holds it afterwards.
void PutFontFile(fz_context* ctx, pdf_document* doc, pdf_obj* descriptor, ProgramData& program) {
    if (!program.Embeds())
        return;
    if (!program.stream) {
        pdf_obj* dict = pdf_new_dict(ctx, doc, 3);
        fz_try(ctx) {
            if (program.outline == OutlineKind::TrueType)
                pdf_dict_put_int(ctx, dict, PDF_NAME(Length1), static_cast<int64_t>(program.bytes.size()));
            else
                pdf_dict_put(ctx, dict, PDF_NAME(Subtype),
                             program.outline == OutlineKind::OpenTypeCff ? PDF_NAME(OpenType) : PDF_NAME(Type1C));
            program.stream = AddCompressedStream(ctx, doc, program.bytes, dict);
        }
        fz_always(ctx) { pdf_drop_obj(ctx, dict); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }
    pdf_obj* key = program.outline == OutlineKind::TrueType ? PDF_NAME(FontFile2) : PDF_NAME(FontFile3);
    pdf_dict_put(ctx, descriptor, key, program.stream);
}

pdf_obj* AddDescriptor(fz_context* ctx, pdf_document* doc, const DescriptorData& d, ProgramData& program) {
    pdf_obj* descriptor = pdf_new_dict(ctx, doc, 10);
    pdf_obj* ref = nullptr;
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
        PutFontFile(ctx, doc, descriptor, program);
        ref = pdf_add_object(ctx, doc, descriptor);
    }
    fz_always(ctx) { pdf_drop_obj(ctx, descriptor); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return ref;
}

void PutWidthsArray(fz_context* ctx, pdf_obj* dict, const std::vector<int>& widths) {
    pdf_obj* array = pdf_dict_put_array(ctx, dict, PDF_NAME(Widths), static_cast<int>(widths.size()));
    for (int w : widths)
        pdf_array_push_int(ctx, array, w);
}

pdf_obj* AddSimpleFont(fz_context* ctx, pdf_document* doc, const SimpleData& data, pdf_obj* descriptor) {
    pdf_obj* font = pdf_new_dict(ctx, doc, 8);
    pdf_obj* encoding = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(ref);
    fz_var(encoding);
    fz_try(ctx) {
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put_name(ctx, font, PDF_NAME(Subtype), data.subtype.c_str());
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), data.baseFont.c_str());
        pdf_dict_put_int(ctx, font, PDF_NAME(FirstChar), 32);
        pdf_dict_put_int(ctx, font, PDF_NAME(LastChar), 255);
        PutWidthsArray(ctx, font, data.widths);
        if (data.encodingName) {
            pdf_dict_put_name(ctx, font, PDF_NAME(Encoding), data.encodingName);
        } else if (!data.differences.empty()) {
            encoding = pdf_new_dict(ctx, doc, 2);
            pdf_dict_put(ctx, encoding, PDF_NAME(BaseEncoding), PDF_NAME(WinAnsiEncoding));
            pdf_obj* differences = pdf_dict_put_array(ctx, encoding, PDF_NAME(Differences), 129);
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

void PutCidWidths(fz_context* ctx, pdf_obj* dict, const Type0Data& data) {
    pdf_dict_put_int(ctx, dict, PDF_NAME(DW), data.defaultWidth);
    if (data.widthRuns.empty())
        return;
    pdf_obj* w = pdf_dict_put_array(ctx, dict, PDF_NAME(W), static_cast<int>(data.widthRuns.size() * 2));
    for (const CidWidthRun& run : data.widthRuns) {
        pdf_array_push_int(ctx, w, run.first);
        if (run.uniform) {
            pdf_array_push_int(ctx, w, run.last);
            pdf_array_push_int(ctx, w, run.widths.front());
            continue;
        }
        pdf_obj* list = pdf_array_push_array(ctx, w, static_cast<int>(run.widths.size()));
        for (int width : run.widths)
            pdf_array_push_int(ctx, list, width);
    }
}

pdf_obj* AddType0Font(fz_context* ctx, pdf_document* doc, const Type0Data& data, pdf_obj* descriptor) {
    pdf_obj* font = pdf_new_dict(ctx, doc, 6);
    pdf_obj* descendant = nullptr;
    pdf_obj* cmapDict = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(ref);
    fz_var(descendant);
    fz_var(cmapDict);
    fz_try(ctx) {
        descendant = pdf_new_dict(ctx, doc, 8);
        pdf_dict_put(ctx, descendant, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, descendant, PDF_NAME(Subtype),
                     data.trueTypeOutlines ? PDF_NAME(CIDFontType2) : PDF_NAME(CIDFontType0));
        pdf_dict_put_name(ctx, descendant, PDF_NAME(BaseFont), data.baseFont.c_str());
        pdf_obj* info = pdf_dict_put_dict(ctx, descendant, PDF_NAME(CIDSystemInfo), 3);
        pdf_dict_put_text_string(ctx, info, PDF_NAME(Registry), "Adobe");
        pdf_dict_put_text_string(ctx, info, PDF_NAME(Ordering), data.ordering);
        pdf_dict_put_int(ctx, info, PDF_NAME(Supplement), data.supplement);
        pdf_dict_put(ctx, descendant, PDF_NAME(FontDescriptor), descriptor);
        PutCidWidths(ctx, descendant, data);
        if (data.trueTypeOutlines)
            pdf_dict_put(ctx, descendant, PDF_NAME(CIDToGIDMap), PDF_NAME(Identity));

        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type0));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), data.baseFont.c_str());
        pdf_dict_put(ctx, font, PDF_NAME(Encoding), data.vertical ? PDF_NAME(Identity_V) : PDF_NAME(Identity_H));
        pdf_obj* descendants = pdf_dict_put_array(ctx, font, PDF_NAME(DescendantFonts), 1);
        pdf_array_push_drop(ctx, descendants, pdf_add_object(ctx, doc, descendant));
        cmapDict = pdf_new_dict(ctx, doc, 2);
        pdf_dict_put_drop(ctx, font, PDF_NAME(ToUnicode), AddCompressedStream(ctx, doc, data.toUnicode, cmapDict));
        ref = pdf_add_object(ctx, doc, font);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, cmapDict);
        pdf_drop_obj(ctx, descendant);
        pdf_drop_obj(ctx, font);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return ref;
}

}  // namespace

bool IsCjkCharset(int charset) { return charset == 128 || charset == 129 || charset == 134 || charset == 136; }

pdf_obj* AddFontFromFxFont(fz_context* ctx, pdf_document* doc, fz_font* font, int charset, bool vertical,
                           const SubstituteStyle* substitute, PdfObjPtr* programStream) {
    FaceDescription face;
    if (!ctx || !doc || !DescribeFace(ctx, font, &face))
        return nullptr;
    const bool cjk = IsCjkCharset(charset);

    std::string baseName = WithoutSpaces(face.family);
    if (baseName.empty() && charset == 134)
        baseName = "simsun";
    else if (baseName.empty() && !cjk)
        baseName = "Arial";

    DescriptorData descriptor;
    descriptor.flags = (face.bold ? kFlagForceBold : 0) | (face.italic ? kFlagItalic : 0) |
                       (face.fixedWidth ? kFlagFixedPitch : 0);
    descriptor.italicAngle = substitute ? substitute->italicAngle : 0;
    descriptor.ascent = ToThousandths(face.ascender, face.unitsPerEm);
    descriptor.descent = ToThousandths(face.descender, face.unitsPerEm);
    descriptor.bbox[0] = ToThousandths(face.xMin, face.unitsPerEm);
    descriptor.bbox[1] = ToThousandths(face.yMax, face.unitsPerEm);
    descriptor.bbox[2] = ToThousandths(face.xMax, face.unitsPerEm);
    descriptor.bbox[3] = ToThousandths(face.yMin, face.unitsPerEm);

    const std::vector<int> glyphWidths = GlyphWidths(ctx, font);
    descriptor.stemV = substitute ? substitute->weight / 5 : StemWidth(ctx, font, glyphWidths);

    ProgramData program;
    program.outline = face.outline;
    program.stream = programStream ? programStream->get() : nullptr;
    if (!program.stream)
        program.bytes = EmbeddableProgram(ctx, font, face.faceIndex);
    SimpleData simple;
    Type0Data type0;
    if (cjk) {
        // Glyph-id codes mean nothing without the program they index.
        if (!program.Embeds())
            return nullptr;
        descriptor.flags |= kFlagNonSymbolic;
        descriptor.fontName = baseName;
        type0 = PrepareType0(ctx, font, face, glyphWidths, baseName, charset, vertical);
    } else {
        simple = PrepareSimple(ctx, font, face, charset, glyphWidths, baseName, descriptor.flags);
        descriptor.fontName = simple.baseFont;
    }

    pdf_obj* const earlierStream = program.stream;
    pdf_obj* descriptorRef = nullptr;
    pdf_obj* fontRef = nullptr;
    const bool ok = TryMu(ctx, [&] {
        descriptorRef = AddDescriptor(ctx, doc, descriptor, program);
        fontRef = cjk ? AddType0Font(ctx, doc, type0, descriptorRef) : AddSimpleFont(ctx, doc, simple, descriptorRef);
    });
    pdf_drop_obj(ctx, descriptorRef);
    if (program.stream != earlierStream) {
        if (ok && programStream)
            programStream->reset(program.stream);
        else
            pdf_drop_obj(ctx, program.stream);
    }
    if (!ok) {
        pdf_drop_obj(ctx, fontRef);
        return nullptr;
    }
    return fontRef;
}

}  // namespace pdsdk
