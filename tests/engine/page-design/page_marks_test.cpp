// Page marks stamped on real pages through the page designer, saved and checked with
// independent readers: the texts pdftotext finds, renders that change only where the marks
// are, qpdf's check, removal back to the original rendering, and the same file when a mark
// is applied twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "engine/page-design/mark_test_support.h"
#include "engine/save/saved_pdf.h"
#include "page-design/background_settings.h"
#include "page-design/header_footer_settings.h"
#include "page-design/mark_tags.h"
#include "page-design/watermark_settings.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "core/objects/form_object.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "core/mupdf_guard.h"

using namespace pelcaro_test;
using namespace save_test;
using mark_test::DesignerPtr;

namespace {

// At 36 dpi one pixel covers two points, so a 612 by 792 point page becomes 306 by 396 pixels.
// Render and MarkAreas must both use this value, since the boxes of the one are laid over the
// pixels of the other.
constexpr int kDpi = 36;

// Rows run from the top down, one byte per pixel with no padding. The cast in At matters where
// char is signed: a shade of 200 would otherwise read as -56 and spoil the differences taken from
// it. At does not check its arguments, so callers keep x and y within width and height.
struct Gray {
    int width = 0;
    int height = 0;
    std::string pixels;
    unsigned char At(int x, int y) const { return static_cast<unsigned char>(pixels[size_t(y) * width + x]); }
};

// Page index of the file as pdftoppm renders it in gray.
Gray Render(const std::filesystem::path& file, int index) {
    // Every call gets its own folder, and -singlefile leaves the page number out of the output
    // name, so the picture is exactly the prefix plus .pgm.
    const std::filesystem::path prefix = NewTempFolder("render") / "page";
    // pdftoppm counts pages from 1, the engine from 0.
    const std::string page = std::to_string(index + 1);
    EXPECT_EQ(pelcaro_test::RunTool({"pdftoppm", "-gray", "-singlefile", "-r", std::to_string(kDpi), "-f", page, "-l",
                                     page, file.string(), prefix.string()}),
              0);
    const std::string bytes = ReadFile(prefix.string() + ".pgm");
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    Gray gray;
    in >> magic >> gray.width >> gray.height >> maxValue;
    // One whitespace byte parts the header of a binary PGM from its samples. Just that byte is
    // taken; skipping whitespace in general would also swallow leading samples whose shade happens
    // to equal a blank or a line break.
    in.get();
    gray.pixels = bytes.substr(static_cast<size_t>(in.tellg()));
    // Holds only with one byte per sample; maxValue is read merely to get past it.
    EXPECT_EQ(gray.pixels.size(), size_t(gray.width) * gray.height);
    return gray;
}

// Where the marks of a saved page lie, in pixels of Render (grown by two pixels for
// anti-aliasing): the boxes of the tagged forms the page content draws and the rectangles of
// the mark annotations.
std::vector<fz_irect> MarkAreas(const std::filesystem::path& file, int index) {
    // Collected in points of the PDF page, y upwards; they become pixels at the end, once the
    // page's transform is known.
    std::vector<fz_rect> boxes;
    DocumentPtr document = Open(file);
    IPDF_Page* page = document->LoadPage(index);
    auto* impl = static_cast<PageImpl*>(page);
    impl->ParseContent();
    for (const auto& object : impl->Model()) {
        const PageFormObject* form = object->AsForm();
        // Forms that belong to the page itself are drawn by its content too, so only a form whose
        // stream carries private mark data counts.
        if (form && form->Form() && !pdsdk::MarkPrivateOf(form->Form()->Stream()).empty())
            boxes.push_back(object->GetRect());
    }
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* pageDict = impl->PageObj();
    fz_matrix ctm = fz_identity;
    pdsdk::TryMu(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        // A page without annotations gives a length of 0 and the loop does not run.
        for (int i = 0; i < pdf_array_len(ctx, annots); ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            // The FixedPrint key tells annotations made for a mark from the page's own links and
            // notes.
            if (pdf_dict_gets(ctx, annot, "FixedPrint"))
                boxes.push_back(pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect)));
        }
        // This matrix turns PDF space into MuPDF's page space, with y downwards from the top and
        // the page's rotation applied, which is how pdftoppm lays out its picture.
        pdf_page_transform(ctx, impl->MuPage(), nullptr, &ctm);
    });
    page->Release();
    // The scale comes second, so it acts on points already turned to top-down order: 36 / 72
    // halves each coordinate.
    ctm = fz_concat(ctm, fz_scale(kDpi / 72.0f, kDpi / 72.0f));
    std::vector<fz_irect> areas;
    for (const fz_rect& box : boxes) {
        // The transformed box is rounded outwards to whole pixels. On an upright page 792 points
        // high, a box from y 700 to 750 lies 42 to 92 points from the top, hence pixels 21 to 46,
        // and 19 to 48 after growing.
        fz_irect area = fz_round_rect(fz_transform_rect(box, ctm));
        areas.push_back({area.x0 - 2, area.y0 - 2, area.x1 + 2, area.y1 + 2});
    }
    return areas;
}

// The settings texts the marks of a saved page carry.
std::vector<std::string> StoredSettings(const std::filesystem::path& file, int index) {
    std::vector<std::string> texts;
    DocumentPtr document = Open(file);
    IPDF_Page* page = document->LoadPage(index);
    auto* impl = static_cast<PageImpl*>(page);
    impl->ParseContent();
    for (const auto& object : impl->Model()) {
        const PageFormObject* form = object->AsForm();
        // Only forms in the page content are read here, not annotations. A mark that draws no
        // tagged form yields an empty list, and the caller then has no text to compare.
        if (form && form->Form() && !pdsdk::MarkPrivateOf(form->Form()->Stream()).empty())
            texts.push_back(pdsdk::ReadDocSettings(form->Form()->Stream()));
    }
    page->Release();
    return texts;
}

// The text written again after reading it with the settings class its root names.
std::string ReadAndWrite(const std::string& xml) {
    // Only two roots are looked for. Any other text goes to HeaderFooterSettings, so Bates numbers
    // have no branch of their own.
    std::unique_ptr<MarkSettings> settings;
    if (xml.find("<BackgroundSettings") != std::string::npos)
        settings = std::make_unique<BackgroundSettings>();
    else if (xml.find("<WatermarkSettings") != std::string::npos)
        settings = std::make_unique<WatermarkSettings>();
    else
        settings = std::make_unique<HeaderFooterSettings>();
    settings->FromXml(xml.data(), xml.size());
    return settings->ToXml();
}

// Pixels that differ by more than a shade, outside the areas.
int ChangesOutside(const Gray& before, const Gray& after, const std::vector<fz_irect>& areas) {
    // Pixels of pictures of different size cannot be paired. As -1 is neither 0 nor above 0, it
    // fails the checks for "no change" as well as those for "some change".
    if (before.width != after.width || before.height != after.height)
        return -1;
    int changed = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            // Areas are half open: x1 and y1 are the first column and row outside.
            bool inside = false;
            for (const fz_irect& a : areas)
                inside = inside || (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1);
            // Both shades are promoted to int before the subtraction, so it cannot wrap. 200
            // against 208 still counts as equal, 200 against 209 as changed.
            if (!inside && std::abs(before.At(x, y) - after.At(x, y)) > 8)
                ++changed;
        }
    return changed;
}

// With no areas given, every pixel of the page is compared.
int Differences(const Gray& a, const Gray& b) { return ChangesOutside(a, b, {}); }

// Applies the configured mark to every page as the document view does: removes the old mark
// of the type, adds the new one and writes the page content back.
void Apply(IPDF_Document* document, IPDF_PageDesigner* designer, int type) {
    for (int i = 0; i < document->GetPageCount(); ++i) {
        IPDF_Page* page = document->LoadPage(i);
        // A fatal assertion leaves only this function, not the test that called it; it also
        // requires the function to return void.
        ASSERT_NE(page, nullptr);
        page->ParseContent();
        // Removing first makes a second application replace the mark instead of stacking another
        // on it. The result is ignored because a page without a mark is normal the first time.
        designer->RemoveFromPage(page, type);
        EXPECT_EQ(designer->AddToPage(page, i, type), 1) << "page " << i;
        page->GenerateContent();
        page->Release();
    }
}

// Returns the sum over all pages, so a second call that gives 0 shows that the first one left
// nothing behind. Content is written back even for pages where nothing was removed, as in
// Rewritten.
int RemoveAll(IPDF_Document* document, IPDF_PageDesigner* designer, int type) {
    int removed = 0;
    for (int i = 0; i < document->GetPageCount(); ++i) {
        IPDF_Page* page = document->LoadPage(i);
        page->ParseContent();
        removed += designer->RemoveFromPage(page, type);
        page->GenerateContent();
        page->Release();
    }
    return removed;
}

}  // namespace

namespace {

std::filesystem::path CorpusFile(const char* folder, const char* name) { return CorpusDir() / folder / name; }

// One kind of mark with its expected results. The test runs configure on two separate designers,
// for the first and the repeated application, so it must set everything the mark needs and give
// the same settings each time.
struct MarkCase {
    const char* name;
    int type;
    std::function<void(IPDF_PageDesigner&)> configure;
    // The texts pdftotext must find on page i of n.
    std::function<std::vector<std::string>(int, int)> texts;
    bool coversPage;  // the mark lies under the whole page: only dark content is compared
};

// Fills with zeros on the left: 100 with 6 digits gives 000100. A number that is already long
// enough stays whole; the size test also keeps the unsigned subtraction from wrapping.
std::string Padded(long long value, int digits) {
    std::string text = std::to_string(value);
    return std::string(text.size() < size_t(digits) ? digits - text.size() : 0, '0') + text;
}

std::vector<MarkCase> MarkCases(const std::filesystem::path& picture) {
    // For marks whose texts are not looked up; the renderings and the stored settings have to show
    // them instead.
    const auto none = [](int, int) { return std::vector<std::string>{}; };
    return {
        {"HeaderAndFooter", IPDF_PageDesigner::kHeaderFooter,
         [](IPDF_PageDesigner& d) {
             // The date is set by hand so that the tag <<m/d/yyyy>> gives 3/5/2024 on whatever day
             // the test runs.
             d.SetHeaderFooterValues(2024, 3, 5);
             d.SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"Confidential", nullptr, u"<<m/d/yyyy>>");
             d.SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, nullptr, u"Page <<1 of n>>", nullptr);
             d.SetColor(IPDF_PageDesigner::kHeaderFooter, 0x0000C0);
         },
         [](int i, int n) {
             return std::vector<std::string>{"Confidential", "3/5/2024",
                                             "Page " + std::to_string(i + 1) + " of " + std::to_string(n)};
         },
         false},
        {"BatesNumbers", IPDF_PageDesigner::kBates,
         [](IPDF_PageDesigner& d) {
             // The tag in the footer repeats these four values, and the expected text uses the
             // same 6 and 100, so change them together. Page index 2 gets ABC-000102-Z.
             d.SetBatesNumbering(6, 100, u"ABC-", u"-Z");
             d.SetFooterTexts(IPDF_PageDesigner::kBates, nullptr, nullptr, u"<<Bates Number#6#100#ABC-#-Z>>");
         },
         [](int i, int) { return std::vector<std::string>{"ABC-" + Padded(100 + i, 6) + "-Z"}; }, false},
        {"FixedPrintBlocks", IPDF_PageDesigner::kHeaderFooter,
         [](IPDF_PageDesigner& d) {
             d.SetFixedPrint(IPDF_PageDesigner::kHeaderFooter, 1);
             d.SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"HL", u"HC", u"HR");
             d.SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, u"FL", u"<<Page 1>>", u"FR");
         },
         none, false},
        {"TextWatermark", IPDF_PageDesigner::kWatermark,
         [](IPDF_PageDesigner& d) {
             d.SetColor(IPDF_PageDesigner::kWatermark, 0x0000FF);
             // The outer blanks and the line break must survive the round trip through the stored
             // XML, where a reader might trim or normalise them.
             d.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"  SAMPLE\r\nCOPY ", nullptr,
                         nullptr, 0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kWatermark, -0.5f, 30, 0.5f);
         },
         none, false},
        {"ImageWatermark", IPDF_PageDesigner::kWatermark,
         [picture](IPDF_PageDesigner& d) {
             // The lambda holds its own copy of the path. The temporary UTF-16 string lives until
             // the call ends, so the pointer is valid throughout it.
             d.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceImage, nullptr,
                         picture.u16string().c_str(), nullptr, 0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kWatermark, 2.0f, 0, 1.0f);
             d.SetPlacement(IPDF_PageDesigner::kWatermark, 1, 0, 5, 20, 2, 20);
         },
         none, false},
        {"FixedPrintWatermark", IPDF_PageDesigner::kWatermark,
         [](IPDF_PageDesigner& d) {
             d.SetFixedPrint(IPDF_PageDesigner::kWatermark, 1);
             d.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"PRINTED", nullptr, nullptr,
                         0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kWatermark, -0.3f, 0, 0.6f);
             d.SetPlacement(IPDF_PageDesigner::kWatermark, 1, 0, 4, 0, 0, 10);
         },
         none, false},
        {"ImageBackground", IPDF_PageDesigner::kBackground,
         [picture](IPDF_PageDesigner& d) {
             d.SetSource(IPDF_PageDesigner::kBackground, IPDF_PageDesigner::kSourceImage, nullptr,
                         picture.u16string().c_str(), nullptr, 0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kBackground, -0.5f, 15, 1.0f);
         },
         none, true},
        {"ColourBackground", IPDF_PageDesigner::kBackground,
         [](IPDF_PageDesigner& d) { d.SetColor(IPDF_PageDesigner::kBackground, 0xB0E0FF); }, none, true},
        {"PdfPageBackground", IPDF_PageDesigner::kBackground,
         [](IPDF_PageDesigner& d) {
             // The source page comes from the corpus as well, so this case can only be configured
             // where the corpus is present.
             const std::filesystem::path source = CorpusFile("001-trivial", "minimal-document.pdf");
             d.SetSource(IPDF_PageDesigner::kBackground, IPDF_PageDesigner::kSourcePdf, nullptr,
                         source.u16string().c_str(), nullptr, 0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kBackground, -1.0f, 0, 0.4f);
         },
         none, true},
    };
}

// original holds the output of Rewritten, not the corpus file. twice and removed are both made
// from once, independently of each other.
struct MarkedFiles {
    std::filesystem::path original, once, twice, removed;
};

// The file with every page's content written back by the engine and no mark: what the
// marked files are compared with, so that only the marks' own changes count.
std::filesystem::path Rewritten(const std::filesystem::path& original) {
    const std::filesystem::path path = NewTempFolder("rewritten") / "rewritten.pdf";
    DocumentPtr document = Open(original);
    // These are the steps of Apply and RemoveAll without the designer; keep them alike, or
    // differences from rewriting would be counted as the mark's.
    for (int i = 0; i < document->GetPageCount(); ++i) {
        IPDF_Page* page = document->LoadPage(i);
        page->ParseContent();
        page->GenerateContent();
        page->Release();
    }
    EXPECT_EQ(Save(document.get(), path), 1);
    return path;
}

class PageMarksOnCorpus : public testing::TestWithParam<const char*> {};

// Each kind of mark goes from the corpus file to once.pdf, and from there to twice.pdf and
// removed.pdf. A fatal assertion ends the whole test, so the remaining kinds are then not tried
// for that file.
TEST_P(PageMarksOnCorpus, MarksApplyRemoveAndReapplyCleanly) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path original = CorpusDir() / GetParam();
    const std::filesystem::path rewritten = Rewritten(original);
    const std::filesystem::path picture = mark_test::WritePicture();
    for (const MarkCase& mark : MarkCases(picture)) {
        SCOPED_TRACE(mark.name);
        const std::filesystem::path folder = NewTempFolder(mark.name);
        MarkedFiles files{rewritten, folder / "once.pdf", folder / "twice.pdf", folder / "removed.pdf"};

        int pages = 0;
        std::vector<std::string> texts;
        {
            DocumentPtr document = Open(original);
            ASSERT_TRUE(document);
            pages = document->GetPageCount();
            // Declared after the document it comes from, and therefore destroyed before it.
            DesignerPtr designer(document->CreatePageDesigner());
            ASSERT_TRUE(designer);
            mark.configure(*designer);
            Apply(document.get(), designer.get(), mark.type);
            ASSERT_EQ(Save(document.get(), files.once), 1);
        }
        EXPECT_EQ(QpdfCheck(files.once), 0);
        // Settings read from the first page and written again must match byte for byte, so a value
        // lost or changed on the way shows up here.
        for (const std::string& xml : StoredSettings(files.once, 0))
            EXPECT_EQ(ReadAndWrite(xml), xml);
        texts = PageTexts(files.once);
        ASSERT_EQ(static_cast<int>(texts.size()), pages);
        for (int i = 0; i < pages; ++i)
            for (const std::string& expected : mark.texts(i, pages))
                EXPECT_NE(texts[i].find(expected), std::string::npos) << "page " << i << ": " << expected;

        // The mark is found again, by its own kind only.
        {
            DocumentPtr marked = Open(files.once);
            DesignerPtr reader(marked->CreatePageDesigner());
            using Load = int (IPDF_PageDesigner::*)(int, int);
            // The table is indexed by the mark type, so its order must follow the values of the
            // type constants: background, watermark, header and footer, Bates.
            const Load loads[] = {&IPDF_PageDesigner::LoadBackgroundFromPage, &IPDF_PageDesigner::LoadWatermarkFromPage,
                                  &IPDF_PageDesigner::LoadHeaderFooterFromPage, &IPDF_PageDesigner::LoadBatesFromPage};
            for (int type = 0; type < 4; ++type)
                EXPECT_EQ(((*reader).*loads[type])(0, 1), type == mark.type ? 1 : 0) << "load of type " << type;
        }

        // Applying again over the saved file gives what applying once gave.
        {
            DocumentPtr again = Open(files.once);
            DesignerPtr designer(again->CreatePageDesigner());
            mark.configure(*designer);
            Apply(again.get(), designer.get(), mark.type);
            ASSERT_EQ(Save(again.get(), files.twice), 1);
        }
        // A mark left in place under the new one would make its text appear twice here; marks
        // without readable text are covered by comparing the renderings further down.
        EXPECT_EQ(PageTexts(files.twice), texts);

        // Removing the marks gives the original pages back.
        {
            DocumentPtr removing = Open(files.once);
            // This designer is never configured: removal goes by the mark type alone.
            DesignerPtr remover(removing->CreatePageDesigner());
            EXPECT_GT(RemoveAll(removing.get(), remover.get(), mark.type), 0);
            EXPECT_EQ(RemoveAll(removing.get(), remover.get(), mark.type), 0);
            ASSERT_EQ(Save(removing.get(), files.removed), 1);
        }
        EXPECT_EQ(QpdfCheck(files.removed), 0);

        // Each page is rendered four times for each mark, so the drawing checks stop after two
        // pages.
        for (int i = 0; i < std::min(pages, 2); ++i) {
            SCOPED_TRACE("page " + std::to_string(i));
            const Gray before = Render(files.original, i);
            const Gray once = Render(files.once, i);
            if (mark.coversPage) {
                // A background changes light pixels everywhere, so only those darker than 64 are
                // held to their shade. Text at 20 that turns 60 counts as changed, white that
                // turns 200 is not looked at.
                int darkChanged = 0;
                for (int y = 0; y < before.height; ++y)
                    for (int x = 0; x < before.width; ++x)
                        darkChanged += before.At(x, y) < 64 && std::abs(before.At(x, y) - once.At(x, y)) > 32;
                EXPECT_EQ(darkChanged, 0);
                // A page that paints its own white ground hides what lies behind it.
                EXPECT_FALSE(MarkAreas(files.once, i).empty());
            } else {
                const std::vector<fz_irect> areas = MarkAreas(files.once, i);
                EXPECT_FALSE(areas.empty());
                EXPECT_EQ(ChangesOutside(before, once, areas), 0);
                // Together with the check before it, this shows that the mark is visible and that
                // its changes stay within its areas.
                EXPECT_GT(Differences(before, once), 0);
            }
            EXPECT_EQ(Differences(once, Render(files.twice, i)), 0);
            EXPECT_EQ(Differences(before, Render(files.removed, i)), 0);
            // Neither a tagged form nor a FixedPrint annotation may remain, even one that draws
            // nothing.
            EXPECT_TRUE(MarkAreas(files.removed, i).empty());
        }
    }
}

// Paths are relative to CorpusDir(). No name generator is given, so the tests are numbered in this
// order and a file inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(CorpusPages, PageMarksOnCorpus,
                         testing::Values("004-pdflatex-4-pages/pdflatex-4-pages.pdf",
                                         "002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf",
                                         "011-google-doc-document/google-doc-document.pdf"));

}  // namespace
