// Text shown in the fonts the document adds reads back as the same text: pdftotext
// extracts it from the saved file, qpdf finds the file sound, and MuPDF paints it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_Page.h"
#include "font_test_support.h"
#include "pdsdk.h"
#include "core/objects/pdf_page.h"
#include "core/objects/page_object.h"
#include "core/mupdf_guard.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace font_test;
using pdsdk::Ctx;
using pdsdk::TryMu;

namespace {

// Two hex digits for each code, so codes must fit one byte: 'C' and 0xE9 give <43E9>.
std::string Hex(const std::vector<unsigned>& codes) {
    std::string out = "<";
    char digits[4];
    for (unsigned code : codes) {
        std::snprintf(digits, sizeof digits, "%02X", code);
        out += digits;
    }
    return out + ">";
}

// The text as a hex string of the codes the font itself maps it to.
std::string Shown(IPDF_Font* font, const std::u32string& text) {
    const std::shared_ptr<PdfFont> library = static_cast<FontImpl*>(font)->LibraryFont();
    std::string bytes;
    for (char32_t c : text) {
        // A negative code means the font has none for the character; it is reported and left out,
        // because the cast below would turn it into a huge code. The check is an EXPECT since
        // ASSERT cannot be used in a function that returns a value.
        const int64_t code = library->CodeOf(c);
        EXPECT_GE(code, 0) << static_cast<unsigned>(c);
        if (code >= 0)
            library->AppendCode(bytes, static_cast<uint32_t>(code));
    }
    std::string out = "<";
    char digits[4];
    // Unsigned, because where char is signed a byte such as 0xE9 would be negative and print as
    // FFFFFFE9, cut to FFF by the buffer.
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        out += digits;
    }
    return out + ">";
}

// Keeps the low byte of each unit, which is enough for ASCII names such as Courier. A null pointer
// gives an empty string.
std::string Utf8Of(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// The string in shown goes into the content stream as it is, so it needs its own brackets, round
// for literal text or angled for hex. Tests that do not extract text leave expected empty.
struct Line {
    const char* resource;
    IPDF_Font* font;
    std::string shown;     // the string operand of Tj
    std::string expected;  // UTF-8, as pdftotext should give it
};

// Puts the fonts in the page's resources and shows one line per font.
void ShowLines(DocumentImpl* doc, const std::vector<Line>& lines) {
    // The first baseline is 700 and each further one lies 50 lower; InkInBand is asked for the
    // same baselines, so both must change together. The string (Hello) in F1 becomes BT /F1 16 Tf
    // 72 700 Td (Hello) Tj ET.
    std::string content;
    float y = 700;
    for (const Line& line : lines) {
        content += "BT /" + std::string(line.resource) + " 16 Tf 72 " + std::to_string(static_cast<int>(y)) + " Td " +
                   line.shown + " Tj ET\n";
        y -= 50;
    }
    fz_context* ctx = Ctx();
    pdf_document* pdf = doc->Pdf();
    // A failing ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(TryMu(ctx, [&] {
        pdf_obj* page = pdf_lookup_page_obj(ctx, pdf, 0);
        // The page must already have a Resources dictionary. Its Font entry is replaced by a new
        // one, so a single call has to bring all the fonts the page shows.
        pdf_obj* fonts = pdf_dict_put_dict(ctx, pdf_dict_get(ctx, page, PDF_NAME(Resources)), PDF_NAME(Font), 4);
        for (const Line& line : lines)
            pdf_dict_puts(ctx, fonts, line.resource, static_cast<FontImpl*>(line.font)->FontDict());
        fz_buffer* buffer =
            fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(content.data()), content.size());
        // The dictionary takes over the reference to the new stream, while the buffer is still
        // owned here and has to be dropped.
        pdf_dict_put_drop(ctx, page, PDF_NAME(Contents), pdf_add_stream(ctx, pdf, buffer, nullptr, 0));
        fz_drop_buffer(ctx, buffer);
    }));
}

void Save(DocumentImpl* doc, const std::string& path) {
    fz_context* ctx = Ctx();
    ASSERT_TRUE(TryMu(ctx, [&] {
        pdf_write_options options = pdf_default_write_options;
        options.do_compress = 1;
        // Leaves out objects nothing refers to, so a font has to be in the page's resources before
        // saving if it is to be in the file.
        options.do_garbage = 1;
        pdf_save_document(ctx, doc->Pdf(), path.c_str(), &options);
    }));
}

// Dark pixels of the rendered page in the band of one text line.
int InkInBand(const std::string& path, float baseline) {
    fz_context* ctx = Ctx();
    int ink = 0;
    // What fails to open or draw stays null; without a pixmap the count is 0, and MuPDF accepts
    // null in its drop functions.
    fz_document* doc = nullptr;
    fz_pixmap* pixmap = nullptr;
    TryMu(ctx, [&] {
        doc = fz_open_document(ctx, path.c_str());
        // The identity matrix gives one pixel per point, and grey without alpha gives one byte per
        // pixel, so x indexes the samples directly.
        pixmap = fz_new_pixmap_from_page_number(ctx, doc, 0, fz_identity, fz_device_gray(ctx), 0);
    });
    if (pixmap) {
        // PDF counts up from the bottom of the 792 point page, the pixmap down from the top. A
        // baseline of 700 gives rows 76 to 95: 16 above it for the font size and 4 below for
        // descenders. Lines are 50 apart, so the bands do not overlap.
        const int top = static_cast<int>(792 - baseline - 16);
        const int bottom = static_cast<int>(792 - baseline + 4);
        for (int y = std::max(top, 0); y < std::min(bottom, pixmap->h); ++y)
            for (int x = 0; x < pixmap->w; ++x)
                ink += pixmap->samples[y * pixmap->stride + x] < 128 ? 1 : 0;
    }
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_document(ctx, doc);
    return ink;
}

}  // namespace

TEST(FontText, StandardTrueTypeAndCjkTextReadsBack) {
    auto doc = NewDocument();
    IPDF_Font* helvetica = doc->AddStandardFont("Helvetica", 1);
    // One file loaded with two charsets has to make two fonts, each with its own mapping of byte
    // codes; the count of two embedded rows below rests on this.
    IPDF_Font* dejaVu = doc->LoadFontFromFile(kDejaVuSans, 0, 0);
    IPDF_Font* cyrillic = doc->LoadFontFromFile(kDejaVuSans, 204, 0);
    IPDF_Font* cjk = doc->LoadFontFromFile(kNotoSansCjk, 134, 0);
    IPDF_Font* system = doc->AddFontByNameCharset("SimSun", 134, 0);
    ASSERT_TRUE(helvetica && dejaVu && cyrillic && cjk && system);

    const std::vector<Line> lines = {
        {"F1", helvetica, "(Standard font text)", "Standard font text"},
        // WinAnsi: e acute 0xE9, euro 0x80, en dash 0x96.
        {"F2", dejaVu, Hex({'C', 'a', 'f', 0xE9, ' ', 0x80, '5', ' ', 0x96, ' ', 'o', 'k'}), "Café €5 – ok"},
        // Code page 1251: "Привет".
        {"F3", cyrillic, Hex({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}), "Привет"},
        {"F4", cjk, Shown(cjk, U"中文字体测试"), "中文字体测试"},
        {"F5", system, Shown(system, U"你好"), "你好"},
    };

    const std::string path = (pelcaro_test::NewTempFolder("font-text") / "fonts.pdf").string();
    ShowLines(doc.get(), lines);
    Save(doc.get(), path);

    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-enc", "UTF-8", path, "-"}, &text), 0);
    for (const Line& line : lines)
        EXPECT_NE(text.find(line.expected), std::string::npos) << line.expected << " not in:\n" << text;

    std::string check;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", path}, &check), 0) << check;

    // The fonts loaded from a file carry their program, except the Chinese one (a character
    // collection font that readers find by name).
    std::string listing;
    ASSERT_EQ(pelcaro_test::RunTool({"pdffonts", path}, &listing), 0);
    std::istringstream rows(listing);
    int embeddedDejaVu = 0;
    for (std::string row; std::getline(rows, row);) {
        std::istringstream words(row);
        std::string name, type, encoding, embedded;
        // Four words are enough for the DejaVu rows, whose type is the single word TrueType. Types
        // of several words shift the columns in other rows, but those are not checked. The name
        // must start the row without a subset tag.
        words >> name >> type >> encoding >> embedded;
        if (name.rfind("DejaVuSans", 0) == 0) {
            EXPECT_EQ(embedded, "yes") << row;
            ++embeddedDejaVu;
        }
    }
    EXPECT_EQ(embeddedDejaVu, 2) << listing;

    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_GT(InkInBand(path, 700.0f - 50.0f * static_cast<float>(i)), 50) << lines[i].expected;

    // The saved file lists the five fonts again.
    DocumentImpl reopened;
    ASSERT_EQ(reopened.LoadFromFile(path.c_str(), 0), 0);
    EXPECT_EQ(reopened.CountFonts(), static_cast<int>(lines.size()));
}

TEST(FontText, TextObjectsShareTheDocumentsFonts) {
    auto doc = NewDocument();
    IPDF_Font* helvetica = doc->AddStandardFont("Helvetica", 1);
    IPDF_Font* cjk = doc->LoadFontFromFile(kNotoSansCjk, 134, 0);
    ASSERT_TRUE(helvetica && cjk);
    ShowLines(doc.get(), {{"F1", helvetica, "(Hello)", ""}, {"F2", cjk, "<D6D0>", ""}});

    pdf_obj* pageDict = nullptr;
    ASSERT_TRUE(TryMu(Ctx(), [&] { pageDict = pdf_lookup_page_obj(Ctx(), doc->Pdf(), 0); }));
    PageContentObjects page(&doc->ModelFonts(), pageDict);
    page.ParseContent();
    ASSERT_EQ(page.CountObjects(), 2);
    IPDF_Font* const added[] = {helvetica, cjk};
    for (int i = 0; i < 2; ++i) {
        const std::shared_ptr<PdfFont>& font = page.GetObjectByIndex(i)->TextState()->font;
        // Compares pointers: the parser must get the very font object the engine made, not an
        // equal one built from the dictionary, and the way back through the dictionary must lead
        // to the same IPDF_Font.
        EXPECT_EQ(font, static_cast<FontImpl*>(added[i])->LibraryFont());
        EXPECT_EQ(doc->WrapLibraryFont(font->Dict()), added[i]);
    }
}

// Saves the document over its file (renumbering its objects with garbage level 3, which
// also drops what nothing uses) and has it read the file again.
void SaveAndReload(DocumentImpl& doc, const std::filesystem::path& folder, int garbage) {
    // Written beside the document's file and moved over it afterwards, because MuPDF reads objects
    // from the open file on demand and may still need the old one during the save.
    const std::string saved = (folder / "saved.pdf").string();
    fz_context* ctx = Ctx();
    ASSERT_TRUE(TryMu(ctx, [&] {
        pdf_write_options options = pdf_default_write_options;
        options.do_garbage = garbage;
        pdf_save_document(ctx, doc.Pdf(), saved.c_str(), &options);
    }));
    std::filesystem::rename(saved, doc.Path());
    ASSERT_EQ(doc.ReloadFromFile(""), 0);
}

TEST(FontText, FontsFollowTheDocumentWhenItReadsItsFileAgain) {
    for (int garbage : {1, 3}) {
        SCOPED_TRACE(garbage);
        const auto folder = pelcaro_test::NewTempFolder("font-reload");
        const std::string path = (folder / "doc.pdf").string();
        Save(NewDocument().get(), path);

        DocumentImpl doc;
        ASSERT_EQ(doc.LoadFromFile(path.c_str(), 0), 0);
        IPDF_Font* used = doc.LoadFontFromFile(kDejaVuSans, 0, 0);
        // Put in no page's resources, so the save drops it from the file.
        IPDF_Font* unused = doc.AddStandardFont("Courier", 1);
        ASSERT_TRUE(used && unused);
        ShowLines(&doc, {{"F1", used, "(Kept)", ""}});
        const float width = used->GetCharWidth('K');
        SaveAndReload(doc, folder, garbage);

        // The used font is the one the page names in the PDF read again.
        fz_context* ctx = Ctx();
        pdf_obj* named = nullptr;
        ASSERT_TRUE(TryMu(
            ctx, [&] { named = pdf_dict_getp(ctx, pdf_lookup_page_obj(ctx, doc.Pdf(), 0), "Resources/Font/F1"); }));
        pdf_obj* dict = static_cast<FontImpl*>(used)->FontDict();
        // The font object has to point into the newly read PDF under the object number used there,
        // which may have changed with level 3.
        EXPECT_EQ(pdf_get_bound_document(ctx, dict), doc.Pdf());
        EXPECT_EQ(pdf_to_num(ctx, dict), pdf_to_num(ctx, named));
        EXPECT_EQ(doc.WrapLibraryFont(named), used);
        EXPECT_FLOAT_EQ(used->GetCharWidth('K'), width);

        // The unused font went with the save: it stays with the PDF it came from and still answers.
        EXPECT_EQ(Utf8Of(unused->GetBaseFontName()), "Courier");
        // Courier's glyphs are 600 thousandths of the font size wide, hence 0.6.
        EXPECT_FLOAT_EQ(unused->GetCharWidth('K'), 0.6f);
    }
}

TEST(FontText, SavedFileWithCjkTextStaysSmall) {
    DocumentImpl doc;
    doc.CreateNew(300, 300, 1);
    IPDF_Page* page = doc.LoadPage(0);
    ASSERT_NE(page, nullptr);
    page->ParseContent();
    IPDF_Font* font = doc.LoadFontFromFile(kNotoSansCjk, 134, 0);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(page->AddTextObject(u"\u4e2d\u6587\u5b57\u4f53", 20, 150, font, 14, 0), nullptr);
    page->GenerateContent();
    page->Release();

    const std::filesystem::path file = pelcaro_test::NewTempFolder("font-size") / "cjk.pdf";
    IPDF_Creator* creator = PDSDK_NewCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(creator->Attach(&doc, 0));
    EXPECT_EQ(creator->SaveToFile(file.string().c_str(), nullptr, nullptr), kSaveDone);
    creator->Release();

    // The Noto collection takes many megabytes, so a file under 102400 bytes shows that the whole
    // font program was not written into it.
    EXPECT_LT(std::filesystem::file_size(file), 100u * 1024u);
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-enc", "UTF-8", file.string(), "-"}, &text), 0);
    EXPECT_NE(text.find("\u4e2d\u6587\u5b57\u4f53"), std::string::npos) << text;
}
