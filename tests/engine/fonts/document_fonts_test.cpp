// Adding fonts to a document and what they answer: the dictionaries written for standard,
// file, system and substitute fonts, and the IPDF_Font queries over them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "font_test_support.h"
#include "core/mupdf_guard.h"
#include "support/test_env.h"

using namespace font_test;
using pdsdk::Ctx;

namespace {

// Keeps ASCII and turns every other UTF-16 unit into '?', which is enough for the names compared
// here. A null text gives an empty string.
std::string Utf8(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text < 0x80 ? *text : '?');
    return out;
}

// Copies at most 31 units of the face name. The rest of the structure is zero from its
// initialisation, so a shorter name is terminated.
PDSDK_LogFontW LogFont(const std::u16string& face, int weight, int charset) {
    PDSDK_LogFontW font{};
    font.lfWeight = weight;
    font.lfCharSet = static_cast<uint8_t>(charset);
    std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), font.lfFaceName);
    return font;
}

}  // namespace

TEST(DocumentFonts, StandardFonts) {
    auto doc = NewDocument();
    IPDF_Font* first = doc->AddStandardFont("Helvetica", 1);
    IPDF_Font* second = doc->AddStandardFont("Helvetica", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Every call for a standard font gives a new object, so equality has to be asked through
    // IsSameFont. Fonts loaded from files behave differently: the same request gives the same
    // pointer.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->IsSameFont(second), 1);
    EXPECT_EQ(doc->AddStandardFont("NoSuchFont", 1), nullptr);
    EXPECT_EQ(doc->AddStandardFont(nullptr, 1), nullptr);

    // The alias is resolved before the dictionary is written, so the base font is the standard
    // name and the style comes from it.
    IPDF_Font* aliased = doc->AddStandardFont("Arial,Bold", 1);
    ASSERT_NE(aliased, nullptr);
    EXPECT_EQ(Utf8(aliased->GetBaseFontName()), "Helvetica-Bold");
    EXPECT_STREQ(aliased->GetBaseFontNameUtf8(), "Helvetica-Bold");
    EXPECT_EQ(aliased->IsBold(), 1);

    pdf_obj* dict = DictOf(first);
    EXPECT_EQ(NameAt(dict, "Subtype"), "Type1");
    EXPECT_EQ(NameAt(dict, "Encoding"), "WinAnsiEncoding");
    EXPECT_EQ(first->GetFontType(), 1);
    EXPECT_EQ(first->IsEmbedded(), 0);
    EXPECT_EQ(first->GetCharset(), 0);
    // Widths are fractions of the em: Helvetica's A is 667 thousandths wide and its space 278.
    EXPECT_FLOAT_EQ(first->GetCharWidth('A'), 0.667f);
    EXPECT_FLOAT_EQ(first->GetCharWidth(' '), 0.278f);
    EXPECT_EQ(first->CanShowChar('A'), 1);
    EXPECT_EQ(first->CanShowChar(0x20AC), 1);  // the euro sign is WinAnsi code 128
    EXPECT_EQ(first->CanShowChar(0x4E2D), 0);

    // Encoding numbers and the name each one writes. For 0 and 4 no encoding name is expected in
    // the dictionary.
    const struct {
        int encoding;
        const char* name;
    } encodings[] = {{2, "MacRomanEncoding"}, {3, "MacExpertEncoding"}, {0, ""}, {4, ""}};
    for (const auto& e : encodings)
        EXPECT_EQ(NameAt(DictOf(doc->AddStandardFont("Times-Roman", e.encoding)), "Encoding"), e.name);
    // Encoding 7 is written as a dictionary instead of a name: WinAnsiEncoding as the base, with
    // the codes that depart from it in Differences.
    pdf_obj* pdfDoc = pdf_dict_gets(Ctx(), DictOf(doc->AddStandardFont("Courier", 7)), "Encoding");
    EXPECT_EQ(NameAt(pdfDoc, "BaseEncoding"), "WinAnsiEncoding");
    EXPECT_GT(ArrayLength(pdfDoc, "Differences"), 0);
}

// A document remembers the fonts loaded from files. The charset is part of what identifies a font,
// so the Cyrillic request (204) for the same file gives another one, while a wide-character path
// leads to the same one as a narrow path.
TEST(DocumentFonts, SameFileTwiceGivesTheSameFont) {
    auto doc = NewDocument();
    IPDF_Font* first = doc->LoadFontFromFile(kDejaVuSans, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(doc->LoadFontFromFile(kDejaVuSans, 0, 0), first);
    EXPECT_EQ(doc->LoadFontFromFileW(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0), first);
    IPDF_Font* cyrillic = doc->LoadFontFromFile(kDejaVuSans, 204, 0);
    EXPECT_NE(cyrillic, first);
    // Wrapping a dictionary that already belongs to a font gives that font back instead of a
    // second object over it.
    EXPECT_EQ(doc->WrapLibraryFont(DictOf(first)), first);
}

TEST(DocumentFonts, UnreadableFilesGiveNoFont) {
    auto doc = NewDocument();
    const auto folder = pelcaro_test::NewTempFolder("fonts");
    pelcaro_test::WriteFile(folder / "not-a-font.ttf", "This is plain text, not a font program.");
    pelcaro_test::WriteFile(folder / "empty.ttf", "");
    // The first 200 bytes still hold a genuine TrueType header, so recognising the file by its
    // start is not enough to turn it down.
    const std::string truncated = pelcaro_test::ReadFile(kDejaVuSans).substr(0, 200);
    pelcaro_test::WriteFile(folder / "truncated.ttf", truncated);
    const std::string paths[] = {(folder / "missing.ttf").string(), (folder / "not-a-font.ttf").string(),
                                 (folder / "empty.ttf").string(), (folder / "truncated.ttf").string(), ""};
    for (const std::string& path : paths)
        EXPECT_EQ(doc->LoadFontFromFile(path.c_str(), 0, 0), nullptr) << path;
    EXPECT_EQ(doc->LoadFontFromFile(nullptr, 0, 0), nullptr);

    // Nothing has been created or loaded in this document, so there is nowhere to add a font. Both
    // calls must answer null even though the file and the name are good.
    DocumentImpl empty;
    EXPECT_EQ(empty.LoadFontFromFile(kDejaVuSans, 0, 0), nullptr);
    EXPECT_EQ(empty.AddStandardFont("Helvetica", 1), nullptr);
}

TEST(DocumentFonts, SimpleFontDictionaries) {
    auto doc = NewDocument();
    const struct {
        const char* path;
        int charset;
        const char* baseFont;
        const char* encoding;  // a name, "table" for a Differences dictionary, "" for none
        int widths;
        // Font descriptor flags of the PDF format: 4 is symbolic, 32 nonsymbolic, 64 italic and
        // 262144 (bit 19) force bold. Charset 2, the symbol charset, therefore expects 4 in place
        // of 32, and the bold face expects both 32 and 262144.
        int flags;
    } cases[] = {
        {kDejaVuSans, 0, "DejaVuSans", "WinAnsiEncoding", 224, 32},
        {kDejaVuSans, 2, "DejaVuSans", "WinAnsiEncoding", 224, 4},
        {kDejaVuSansBold, 0, "DejaVuSans,Bold", "WinAnsiEncoding", 224, 32 | 262144},
        {kDejaVuSansOblique, 0, "DejaVuSans,Italic", "WinAnsiEncoding", 224, 32 | 64},
        {kDejaVuSans, 204, "DejaVuSans", "table", 224, 32},
        {kDejaVuSans, 77, "DejaVuSans", "", 96, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " charset " + std::to_string(c.charset));
        IPDF_Font* font = doc->LoadFontFromFile(c.path, c.charset, 0);
        ASSERT_NE(font, nullptr);
        pdf_obj* dict = DictOf(font);
        EXPECT_EQ(NameAt(dict, "Subtype"), "TrueType");
        EXPECT_EQ(NameAt(dict, "BaseFont"), c.baseFont);
        EXPECT_EQ(IntAt(dict, "FirstChar"), 32);
        EXPECT_EQ(IntAt(dict, "LastChar"), 255);
        // For most rows the array has one width for each code from FirstChar to LastChar: 255 - 32
        // + 1 = 224.
        EXPECT_EQ(ArrayLength(dict, "Widths"), c.widths);
        pdf_obj* descriptor = DescriptorOf(dict);
        EXPECT_EQ(NameAt(descriptor, "FontName"), c.baseFont);
        EXPECT_EQ(IntAt(descriptor, "Flags"), c.flags);
        // A font loaded from a file travels with the document.
        EXPECT_TRUE(Has(descriptor, "FontFile2"));
        EXPECT_EQ(font->GetFontType(), 2);
        EXPECT_EQ(font->IsEmbedded(), 1);
        if (std::string(c.encoding) == "table") {
            pdf_obj* encoding = pdf_dict_gets(Ctx(), dict, "Encoding");
            EXPECT_TRUE(pdf_is_indirect(Ctx(), encoding));
            EXPECT_EQ(NameAt(encoding, "BaseEncoding"), "WinAnsiEncoding");
            pdf_obj* differences = pdf_dict_gets(Ctx(), encoding, "Differences");
            // One number, the starting code 128, is followed by 128 glyph names for codes 128 to
            // 255, which makes 129 entries.
            ASSERT_EQ(pdf_array_len(Ctx(), differences), 129);
            EXPECT_EQ(pdf_to_int(Ctx(), pdf_array_get(Ctx(), differences, 0)), 128);
            // The name of a code is at 1 + (code - 128), past the leading number: 0xC0 is at index
            // 65. In the Windows Cyrillic code page that code is U+0410.
            const char* name = pdf_to_name(Ctx(), pdf_array_get(Ctx(), differences, 1 + (0xC0 - 128)));
            EXPECT_EQ(fz_unicode_from_glyph_name(name), 0x0410) << name;  // code 0xC0 is CYRILLIC CAPITAL A
        } else {
            EXPECT_EQ(NameAt(dict, "Encoding"), c.encoding);
        }
    }

    // WinAnsi codes 128..159 are letters and punctuation: their widths are those glyphs' widths.
    IPDF_Font* font = doc->LoadFontFromFile(kDejaVuSans, 0, 0);
    pdf_obj* widths = pdf_dict_gets(Ctx(), DictOf(font), "Widths");
    // Widths starts at code 32, so the euro (0x80) is at index 96 and the em dash (0x97) at index
    // 119.
    const int euro = pdf_to_int(Ctx(), pdf_array_get(Ctx(), widths, 0x80 - 32));
    const int emDash = pdf_to_int(Ctx(), pdf_array_get(Ctx(), widths, 0x97 - 32));
    EXPECT_GT(euro, 400);
    EXPECT_EQ(emDash, 1000);
    // GetCharWidth takes a code of the font's encoding, here 0x80, while CanShowChar takes the
    // Unicode value, here 0x20AC. The array holds thousandths of an em, hence the division.
    EXPECT_NEAR(font->GetCharWidth(0x80), euro / 1000.0f, 1e-6);
    EXPECT_EQ(font->CanShowChar(0x20AC), 1);
    EXPECT_EQ(font->CanShowChar(0x4E2D), 0);

    IPDF_Font* cyrillic = doc->LoadFontFromFile(kDejaVuSans, 204, 0);
    EXPECT_EQ(cyrillic->CanShowChar(0x0410), 1);
    EXPECT_GT(cyrillic->GetCharWidth(0xC0), 0.5f);
}

// The charset alone decides the CMap and the character collection: 134 is GBK, 128 Shift-JIS, 129
// Korean and 136 Big5. The vertical flag only changes the CMap's ending from H to V.
TEST(DocumentFonts, CjkFontsAreType0OverTheCharsetsCMap) {
    auto doc = NewDocument();
    const struct {
        int charset;
        int vertical;
        const char* encoding;
        const char* ordering;
        int supplement;
        // The first entry of W, which is the CID the CMap gives to code 32, the space. It differs
        // between collections, so a wrong CMap or ordering shows up here.
        int firstCid;
    } cases[] = {{134, 0, "GBK-EUC-H", "GB1", 2, 7716},
                 {134, 1, "GBK-EUC-V", "GB1", 2, 7716},
                 {128, 1, "90ms-RKSJ-V", "Japan1", 5, 231},
                 {129, 0, "KSCms-UHC-H", "Korea1", 2, 1},
                 {136, 0, "ETenms-B5-H", "CNS1", 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        IPDF_Font* font = doc->LoadFontFromFile(kNotoSansCjk, c.charset, c.vertical);
        ASSERT_NE(font, nullptr);
        pdf_obj* dict = DictOf(font);
        EXPECT_EQ(NameAt(dict, "Subtype"), "Type0");
        // The family name without its spaces. It is the Japanese family for every row, since the
        // charset changes the encoding and not the face taken from the collection.
        EXPECT_EQ(NameAt(dict, "BaseFont"), "NotoSansCJKJP");
        EXPECT_EQ(NameAt(dict, "Encoding"), c.encoding);
        // The CMaps are predefined ones over Adobe collections, from which a reader can work out
        // Unicode without a table in the file.
        EXPECT_FALSE(Has(dict, "ToUnicode"));
        EXPECT_TRUE(pdf_is_indirect(Ctx(), pdf_array_get(Ctx(), pdf_dict_gets(Ctx(), dict, "DescendantFonts"), 0)));
        pdf_obj* descendant = DescendantOf(dict);
        EXPECT_EQ(NameAt(descendant, "Subtype"), "CIDFontType2");
        EXPECT_EQ(NameAt(descendant, "BaseFont"), "NotoSansCJKJP");
        pdf_obj* info = pdf_dict_gets(Ctx(), descendant, "CIDSystemInfo");
        EXPECT_FALSE(pdf_is_indirect(Ctx(), info));
        EXPECT_STREQ(pdf_to_str_buf(Ctx(), pdf_dict_gets(Ctx(), info, "Registry")), "Adobe");
        EXPECT_STREQ(pdf_to_str_buf(Ctx(), pdf_dict_gets(Ctx(), info, "Ordering")), c.ordering);
        EXPECT_EQ(IntAt(info, "Supplement"), c.supplement);
        EXPECT_EQ(pdf_to_int(Ctx(), pdf_array_get(Ctx(), pdf_dict_gets(Ctx(), descendant, "W"), 0)), c.firstCid);
        pdf_obj* descriptor = DescriptorOf(dict);
        EXPECT_EQ(NameAt(descriptor, "FontName"), "NotoSansCJKJP");
        EXPECT_EQ(IntAt(descriptor, "Flags"), 32);
        // Unlike the simple fonts loaded from files, these carry no font program under any of the
        // three possible keys, which is why IsEmbedded answers 0 below.
        for (const char* program : {"FontFile", "FontFile2", "FontFile3"})
            EXPECT_FALSE(Has(descriptor, program)) << program;
        EXPECT_EQ(font->GetFontType(), 4);
        EXPECT_EQ(font->GetCharset(), c.charset);
        EXPECT_EQ(font->IsEmbedded(), 0);
        EXPECT_EQ(font->IsVertical(), c.vertical);
    }
}

TEST(DocumentFonts, CjkWidthsAreThoseOfTheCharactersTheCodesShow) {
    auto doc = NewDocument();
    IPDF_Font* chinese = doc->LoadFontFromFile(kNotoSansCjk, 134, 0);
    IPDF_Font* japanese = doc->LoadFontFromFile(kNotoSansCjk, 128, 0);
    // The same file under charset 0 serves as the yardstick: a character must be as wide in the
    // CJK fonts as it is here.
    IPDF_Font* latin = doc->LoadFontFromFile(kNotoSansCjk, 0, 0);
    ASSERT_TRUE(chinese && japanese && latin);

    // GB2312: code 32 is CID 7716 alone, codes 33..126 follow from CID 814.
    pdf_obj* w = pdf_dict_gets(Ctx(), DescendantOf(DictOf(chinese)), "W");
    // W mixes two forms: first CID, last CID and one width (7716 7716 w), then a starting CID with
    // an array of widths (814 [...]). That is 3 + 2 = 5 entries, and codes 33 to 126 need 94
    // widths in the array.
    ASSERT_EQ(pdf_array_len(Ctx(), w), 5);
    EXPECT_EQ(pdf_to_int(Ctx(), pdf_array_get(Ctx(), w, 1)), 7716);
    EXPECT_EQ(pdf_to_int(Ctx(), pdf_array_get(Ctx(), w, 3)), 814);
    EXPECT_EQ(pdf_array_len(Ctx(), pdf_array_get(Ctx(), w, 4)), 94);

    // Codes below 128 mean the same characters in all these encodings, so their widths can be
    // compared directly.
    const struct {
        IPDF_Font* font;
        uint32_t code;
        uint32_t latinCode;  // the same character in the WinAnsi font
    } cases[] = {{chinese, ' ', ' '}, {chinese, 'A', 'A'}, {chinese, 'i', 'i'}, {japanese, 'W', 'W'}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.font->GetCharWidth(c.code), latin->GetCharWidth(c.latinCode)) << c.code;
    // Shift-JIS codes 161..223 are half-width katakana, not Latin-1 characters.
    EXPECT_FLOAT_EQ(japanese->GetCharWidth(0xB1), 0.5f);
    // 0xDF is 223, the last code of the katakana range, so this checks its upper end.
    EXPECT_FLOAT_EQ(japanese->GetCharWidth(0xDF), 0.5f);
    // Codes outside the W runs take the default width of a full em.
    EXPECT_FLOAT_EQ(chinese->GetCharWidth(0xD6D0), 1.0f);
}

TEST(DocumentFonts, CjkFontsMapUnicodeThroughTheirCMap) {
    auto doc = NewDocument();
    IPDF_Font* font = doc->LoadFontFromFile(kNotoSansCjk, 134, 0);
    ASSERT_NE(font, nullptr);
    // CodeOf and AppendCode belong to the library font behind the public interface, so the test
    // has to go through FontImpl to reach it.
    const std::shared_ptr<PdfFont> library = static_cast<FontImpl*>(font)->LibraryFont();
    const struct {
        char32_t unicode;
        int64_t code;
    } cases[] = {{U'A', 0x41}, {U'中', 0xD6D0}, {U'文', 0xCEC4}, {U'，', 0xA3AC}};
    for (const auto& c : cases) {
        EXPECT_EQ(library->CodeOf(c.unicode), c.code) << std::hex << static_cast<unsigned>(c.unicode);
        std::string bytes;
        // GBK mixes code lengths: 0x41 is written as one byte and 0xD6D0 as two. Always writing
        // two would put a stray zero byte before each ASCII character.
        library->AppendCode(bytes, static_cast<uint32_t>(c.code));
        EXPECT_EQ(bytes.size(), c.code > 0xFF ? 2u : 1u);
    }
    EXPECT_EQ(font->CanShowChar(0x4E2D), 1);
}

TEST(DocumentFonts, CffOutlineFacesAreNamedByTheirFamily) {
    auto doc = NewDocument();
    IPDF_Font* font = doc->LoadFontFromFile(kInter, 0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(NameAt(DictOf(font), "Subtype"), "Type1");
    EXPECT_EQ(NameAt(DictOf(font), "BaseFont"), "Inter");
    EXPECT_EQ(NameAt(DescriptorOf(DictOf(font)), "FontName"), "Inter");
    // CFF outlines travel in their OpenType file.
    pdf_obj* program = pdf_dict_gets(Ctx(), DescriptorOf(DictOf(font)), "FontFile3");
    ASSERT_TRUE(pdf_is_stream(Ctx(), program));
    EXPECT_EQ(NameAt(program, "Subtype"), "OpenType");
    EXPECT_EQ(font->IsEmbedded(), 1);
    // Font types follow the dictionary's subtype: 1 for Type1, as with the standard fonts, 2 for
    // TrueType and 4 for Type0.
    EXPECT_EQ(font->GetFontType(), 1);
    EXPECT_EQ(font->CanShowChar('g'), 1);
}

TEST(DocumentFonts, StyleAndNames) {
    auto doc = NewDocument();
    IPDF_Font* regular = doc->LoadFontFromFile(kDejaVuSans, 0, 0);
    IPDF_Font* bold = doc->LoadFontFromFile(kDejaVuSansBold, 0, 0);
    IPDF_Font* oblique = doc->LoadFontFromFile(kDejaVuSansOblique, 0, 0);
    ASSERT_TRUE(regular && bold && oblique);
    EXPECT_EQ(regular->IsBold(), 0);
    EXPECT_EQ(regular->IsItalic(), 0);
    EXPECT_EQ(bold->IsBold(), 1);
    EXPECT_EQ(oblique->IsItalic(), 1);
    EXPECT_EQ(Utf8(regular->GetFamilyName()), "DejaVu Sans");
    // The PostScript name is the face's own, with a hyphen. The base font name below is formed
    // from the family without spaces and the style after a comma, so the two differ for one font.
    EXPECT_EQ(Utf8(bold->GetPsName()), "DejaVuSans-Bold");
    EXPECT_EQ(Utf8(bold->GetBaseFontName()), "DejaVuSans,Bold");
    EXPECT_EQ(regular->IsSameFont(bold), 0);
    // A null font is simply not the same font.
    EXPECT_EQ(regular->IsSameFont(nullptr), 0);

    // size * A / (A - D) - size * D / (A - D) is the size itself.
    EXPECT_FLOAT_EQ(regular->GetLineHeight(12.0f), 12.0f);
}

TEST(DocumentFonts, SystemFontsByDescription) {
    auto doc = NewDocument();
    const PDSDK_LogFontW serifBold = LogFont(u"DejaVu Serif", 700, 0);
    IPDF_Font* font = doc->AddSystemFontW(&serifBold, 0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Utf8(font->GetFamilyName()), "DejaVu Serif");
    EXPECT_EQ(font->IsBold(), 1);
    // An equal description gives the font already added, as with files.
    EXPECT_EQ(doc->AddSystemFontW(&serifBold, 0, 0), font);

    // A face name that takes more than 31 bytes is refused.
    const PDSDK_LogFontW tooLong = LogFont(u"宋体宋体宋体宋体宋体宋", 400, 134);
    // The name is only 11 characters long and fits the structure whole, but each takes three bytes
    // in UTF-8: 33 bytes. Ten characters, 30 bytes, would stay within the limit.
    EXPECT_EQ(doc->AddSystemFontW(&tooLong, 0, 0), nullptr);

    // A Chinese request finds a face that covers Chinese and becomes a Type0 font.
    const PDSDK_LogFontW chinese = LogFont(u"宋体", 400, 134);
    IPDF_Font* cjk = doc->AddSystemFontW(&chinese, 0, 0);
    ASSERT_NE(cjk, nullptr);
    EXPECT_EQ(cjk->GetFontType(), 4);
    // U+6587 is 文, so the face found really has Chinese glyphs to show.
    EXPECT_EQ(cjk->CanShowChar(0x6587), 1);
}

TEST(DocumentFonts, FontsByNameAndCharset) {
    auto doc = NewDocument();
    IPDF_Font* sans = doc->AddFontByNameCharset("DejaVu Sans", 0, 0);
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(Utf8(sans->GetFamilyName()), "DejaVu Sans");
    EXPECT_EQ(IntAt(DescriptorOf(DictOf(sans)), "StemV"), 80);  // weight 400 / 5

    // Asked for by a Windows face name together with the Chinese charset, the font must be a Type0
    // font that can show 中 (U+4E2D).
    IPDF_Font* simSun = doc->AddFontByNameCharset("SimSun", 134, 0);
    ASSERT_NE(simSun, nullptr);
    EXPECT_EQ(simSun->GetFontType(), 4);
    EXPECT_EQ(simSun->CanShowChar(0x4E2D), 1);

    struct Named : IPDF_FaceNameSource {
        const char16_t* GetFaceName() const override { return u"DejaVu Sans"; }
    } named;
    // The object only supplies a face name. With the same name the result is the very font added
    // above by name and charset 0, not a copy.
    EXPECT_EQ(doc->AddFontFromNamedObject(&named, 0), sans);
    EXPECT_EQ(doc->AddFontFromNamedObject(nullptr, 0), nullptr);
}

TEST(DocumentFonts, StandardEquivalentOfAFileFont) {
    auto doc = NewDocument();
    IPDF_Font* bold = doc->LoadFontFromFile(kDejaVuSansBold, 0, 0);
    ASSERT_NE(bold, nullptr);
    // For this font the equivalent is not one of the standard PDF fonts: it keeps the DejaVu Sans
    // family and the bold style of the file it started from.
    IPDF_Font* equivalent = bold->GetStandardEquivalent(0);
    ASSERT_NE(equivalent, nullptr);
    EXPECT_EQ(Utf8(equivalent->GetFamilyName()), "DejaVu Sans");
    EXPECT_EQ(equivalent->IsBold(), 1);
    EXPECT_EQ(IntAt(DescriptorOf(DictOf(equivalent)), "StemV"), 140);  // weight 700 / 5
}
