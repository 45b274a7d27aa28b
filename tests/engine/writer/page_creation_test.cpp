// New text, image and path objects on a page, written back and saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "IPDF_Creator.h"
#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "image_files.h"
#include "pdsdk.h"
#include "render_compare.h"
#include "round_trip.h"
#include "implementation/document.h"
#include "support/test_env.h"

using namespace writer_test;

namespace {

// A new one-page document (300 x 300) with its page loaded and parsed.
struct BlankPage {
    // The page is released in the destructor body, which runs before the doc member is destroyed,
    // so the page never outlives its document.
    BlankPage() {
        doc.CreateNew(300, 300, 1);
        page = doc.LoadPage(0);
        page->ParseContent();
    }
    ~BlankPage() { page->Release(); }

    // The page content is generated first, because new objects exist only as page objects until
    // they are written into the content stream. The path is returned even if saving failed; the
    // failure is recorded by the EXPECT lines.
    std::filesystem::path Save() {
        page->GenerateContent();
        const std::filesystem::path file = pelcaro_test::NewTempFolder("creation") / "page.pdf";
        IPDF_Creator* creator = PDSDK_NewCreator();
        EXPECT_TRUE(creator->Attach(&doc, 0));
        EXPECT_EQ(creator->SaveToFile(file.string().c_str(), nullptr, nullptr), kSaveDone);
        creator->Release();
        return file;
    }

    DocumentImpl doc;
    IPDF_Page* page = nullptr;
};

PDSDK_LogFontW LogFont(const std::u16string& face, int charset) {
    PDSDK_LogFontW font{};
    font.lfWeight = 400;
    font.lfCharSet = static_cast<uint8_t>(charset);
    // At most 31 units are copied. The struct starts zeroed, so a longer name is cut and still
    // ends with a zero.
    std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), font.lfFaceName);
    return font;
}

// Widens char by char without decoding UTF-8, so it suits ASCII text such as the temporary paths
// here.
std::u16string Wide(const char* text) {
    std::u16string wide;
    for (const char* p = text; *p; ++p)
        wide += static_cast<char16_t>(*p);
    return wide;
}

PageRect Bounds(IPDF_PageObject* object) {
    PageRect r{};
    object->GetBounds(&r);
    return r;
}

// The file keeps the given name, extension included, since the image test depends on names that do
// not match their content.
std::filesystem::path WriteImage(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = pelcaro_test::NewTempFolder("images") / name;
    pelcaro_test::WriteFile(file, bytes);
    return file;
}

}  // namespace

// Four lines of text are placed 50 units apart, so each can be looked at on its own in the
// rendering. The saved file is checked in three ways: by qpdf, by extracting the text and by
// comparing pixels.
TEST(PageCreation, TextInStandardSystemAndCjkFontsReadsBack) {
    BlankPage blank;
    const PDSDK_LogFontW sans = LogFont(u"DejaVu Sans", 0);
    IPDF_Font* helvetica = blank.doc.AddStandardFont("Helvetica", 1);
    IPDF_Font* trueType = blank.doc.AddSystemFontW(&sans, 0, 0);
    IPDF_Font* cjk = blank.doc.AddFontByNameCharset("SimSun", 134, 0);
    ASSERT_TRUE(helvetica && trueType && cjk);

    ASSERT_NE(blank.page->AddTextObject(u"Standard text", 20, 250, helvetica, 14, 0x000000), nullptr);
    ASSERT_NE(blank.page->AddTextObject(u"Caf\u00e9 syst\u00e8me", 20, 200, trueType, 14, 0xFF0000), nullptr);
    ASSERT_NE(blank.page->AddTextObject(u"\u4e2d\u6587\u5b57\u4f53", 20, 150, cjk, 14, 0x0000FF), nullptr);
    // This one takes no colour. Its text must be found by extraction but leave no mark on the
    // page.
    ASSERT_NE(blank.page->AddTextObjectSimple(u"Hidden words", 20, 100, helvetica, 14), nullptr);
    const std::filesystem::path file = blank.Save();

    std::string report;
    EXPECT_TRUE(QpdfAccepts(file, &report)) << report;
    const std::string text = ExtractText(file, 0);
    // The extracted text comes without white space.
    for (const char* expected : {"Standardtext", "Caf\u00e9syst\u00e8me", "\u4e2d\u6587\u5b57\u4f53", "Hiddenwords"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;

    const Rendering page = RenderPage(file, 0);
    // A page without content serves as the baseline, so any difference within a band comes from
    // what the text painted.
    const Rendering blankPage = RenderPage(HandMadePdf("blank", "", "<< >>"), 0);
    // The numbers are left, bottom, right and top around the line at y = 200. The last argument,
    // false, compares inside that rectangle; true compares outside it.
    EXPECT_FALSE(SameWithin(page, blankPage, 20, 198, 120, 212, false)) << "red text is painted";
    EXPECT_TRUE(SameWithin(page, blankPage, 0, 95, 300, 115, false)) << "invisible text is not painted";
}

TEST(PageCreation, ImagesAreMadeFromWhatTheFileHolds) {
    struct Case {
        const char* name;
        std::string bytes;
        bool made;
    };
    const std::string jpeg = JpegBytes(8, 8, 0x00C000);
    // The extension must not decide the format: one name is in capitals and picture.jpg really
    // holds a PNG. Bytes that are no image give null, whatever the name says.
    const Case cases[] = {
        {"photo.JPG", jpeg, true},
        {"photo.jpeg", jpeg, true},
        {"picture.jpg", PngBytes(8, 8, 0x00C000), true},
        {"notes.png", "not an image at all", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlankPage blank;
        const std::u16string path = Wide(WriteImage(c.name, c.bytes).string().c_str());
        IPDF_PageObject* image = blank.page->AddImageFromFileW(path.c_str(), 50, 60, 200, 100, 255, nullptr);
        ASSERT_EQ(image != nullptr, c.made);
        if (!image)
            continue;
        // The call gives the left and bottom edges, then width and height: 50 + 200 = 250 on the
        // right and 60 + 100 = 160 at the top.
        const PageRect r = Bounds(image);
        EXPECT_FLOAT_EQ(r.left, 50);
        EXPECT_FLOAT_EQ(r.bottom, 60);
        EXPECT_FLOAT_EQ(r.right, 250);
        EXPECT_FLOAT_EQ(r.top, 160);
        // Only the two JPEG cases are compared byte by byte; re-encoding would lose quality. As
        // with text, the first call asks for the size and the second fills the buffer.
        if (c.bytes == jpeg) {
            std::string stored(static_cast<size_t>(image->AsImageObject()->GetStreamData(nullptr, 0)), '\0');
            image->AsImageObject()->GetStreamData(reinterpret_cast<uint8_t*>(stored.data()),
                                                  static_cast<int>(stored.size()));
            EXPECT_EQ(stored, jpeg) << "JPEG data is embedded unchanged";
        }
        const Rendering page = RenderPage(blank.Save(), 0);
        // The point (150, 110) is the centre of the image. The green 0xC0 is 192, and the wide
        // limits leave room for JPEG loss and resampling.
        const int color = ColorAt(page, 150, 110);
        EXPECT_LT(color >> 16 & 0xFF, 40);
        EXPECT_GT(color >> 8 & 0xFF, 150);
    }
}

TEST(PageCreation, ReplacedImageKeepsItsPlaceAndMatrix) {
    BlankPage blank;
    const std::u16string red = Wide(WriteImage("red.png", PngBytes(4, 4, 0xFF0000)).string().c_str());
    const std::u16string blue = Wide(WriteImage("blue.png", PngBytes(4, 4, 0x0000FF)).string().c_str());
    IPDF_PageObject* below = blank.page->AddImageFromFileW(red.c_str(), 20, 20, 100, 100, 1, nullptr);
    // The path covers 100 to 200 both ways and the image 20 to 120, so they overlap between 100
    // and 120. The temporary vectors live until the call has returned.
    blank.page->AddPathObject(1, -1, 0x00FF00,
                              std::vector<FloatPoint>{{100, 100}, {200, 100}, {200, 200}, {100, 200}}.data(),
                              std::vector<int>{kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineTo}.data(), 4);
    IPDF_PageObject* replaced = blank.page->ReplaceImageFromFileW(below, blue.c_str());
    ASSERT_NE(replaced, nullptr);
    // Index 0 is the old image's place. If the new image were appended instead, it would be
    // painted over the path.
    EXPECT_EQ(blank.page->GetObjectIndex(replaced), 0);
    const PageRect r = Bounds(replaced);
    EXPECT_FLOAT_EQ(r.left, 20);
    EXPECT_FLOAT_EQ(r.top, 120);
    const Rendering page = RenderPage(blank.Save(), 0);
    // The point (50, 50) lies in the image alone, while (110, 110) lies in the overlap, where the
    // colour shows which object is on top.
    EXPECT_EQ(ColorAt(page, 50, 50), 0x0000FF);
    EXPECT_EQ(ColorAt(page, 110, 110), 0x00FF00) << "the path stays above the image";
}

TEST(PageCreation, PathsFromPoints) {
    struct Case {
        const char* name;
        std::vector<FloatPoint> points;
        std::vector<int> kinds;
        int stroke;
        int fill;
        bool rect;
    };
    // Both rectangles have sides parallel to the axes and differ only in the direction the points
    // run, so both count as rectangles. The turned square has four equal sides but none parallel
    // to an axis, and it does not.
    const Case cases[] = {
        {"rectangle outline", {{10, 10}, {110, 10}, {110, 60}, {10, 60}}, {6, 2, 2, 2}, 0xFF0000, 0x00FF00, true},
        {"rectangle drawn upwards first", {{10, 10}, {10, 60}, {110, 60}, {110, 10}}, {6, 2, 2, 2}, -1, 0x00FF00, true},
        {"turned square", {{60, 10}, {110, 60}, {60, 110}, {10, 60}}, {6, 2, 2, 2}, -1, 0x00FF00, false},
        {"four points with a curve", {{10, 10}, {40, 80}, {80, 80}, {110, 10}}, {6, 4, 4, 4}, 0x000000, -1, false},
        {"neither filled nor stroked", {{10, 10}, {110, 10}, {110, 60}}, {6, 2, 3}, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlankPage blank;
        IPDF_PageObject* path = blank.page->AddPathObject(3, c.stroke, c.fill, c.points.data(), c.kinds.data(),
                                                          static_cast<int>(c.points.size()));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->AsPathObject()->IsRect() != 0, c.rect);
        // The getter gives the colour with red and blue swapped: 0x112233 passed in would read
        // back as 0x332211. The green used here is the same either way, and -1 for no fill stays
        // -1.
        EXPECT_EQ(path->GetFillColor(), c.fill == -1 ? -1 : ((c.fill & 0xFF) << 16 | (c.fill & 0xFF00) | c.fill >> 16));
        blank.page->GenerateContent();
        pdf_obj* contents = pdf_dict_get(pdsdk::Ctx(), blank.page->GetPageDict(), PDF_NAME(Contents));
        fz_buffer* buffer = nullptr;
        ASSERT_TRUE(pdsdk::TryMu(pdsdk::Ctx(), [&] { buffer = pdf_load_stream(pdsdk::Ctx(), contents); }));
        unsigned char* data = nullptr;
        const std::string content(reinterpret_cast<const char*>(data), fz_buffer_storage(pdsdk::Ctx(), buffer, &data));
        fz_drop_buffer(pdsdk::Ctx(), buffer);
        // The line width is written only for a stroked path, so its operator must be missing from
        // the others.
        EXPECT_EQ(content.find(" w ") != std::string::npos, c.stroke != -1) << content;
        // The painting operator follows from the two colours: B* fills and strokes, S only
        // strokes, f* only fills, and n ends the path without painting. The starred forms use the
        // even-odd rule. The first case has both colours and so expects B*.
        const char* paint = c.stroke != -1 ? (c.fill != -1 ? "B* " : "S ") : (c.fill != -1 ? "f* " : "n ");
        EXPECT_NE(content.find(paint), std::string::npos) << content;
    }
}

// Each call lacks something it needs: the points, a count above zero, the text and font, or the
// file. The final count shows that a refused call leaves no half-made object on the page.
TEST(PageCreation, MissingArgumentsMakeNothing) {
    BlankPage blank;
    const FloatPoint point{0, 0};
    const int kind = kPathMoveTo;
    EXPECT_EQ(blank.page->AddPathObject(1, 0, 0, nullptr, &kind, 1), nullptr);
    EXPECT_EQ(blank.page->AddPathObject(1, 0, 0, &point, &kind, 0), nullptr);
    EXPECT_EQ(blank.page->AddTextObject(nullptr, 0, 0, nullptr, 12, 0), nullptr);
    EXPECT_EQ(blank.page->AddImageFromFileW(u"/no/such/file.png", 0, 0, 1, 1, 1, nullptr), nullptr);
    EXPECT_EQ(blank.page->CountObjects(), 0);
}
