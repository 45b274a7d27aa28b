// Erasing under rectangles removes what they cover, for good: from the rendering, the text
// and the saved file.
#include <gtest/gtest.h>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "render_compare.h"
#include "round_trip.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace writer_test;

namespace {

// HandMadePdf's extra objects are numbered from 5 in the order given, so this one is 5 0 R in the
// pages below.
const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// The texts of the page's text objects in painting order.
std::vector<std::string> Texts(IPDF_Page& page) {
    std::vector<std::string> texts;
    for (int i = 0; i < page.CountObjects(); ++i) {
        IPDF_TextObject* text = page.GetObject(i)->AsTextObject();
        if (!text)
            continue;
        // The first call, without a buffer, gives the length, which counts no terminator.
        // Narrowing the units to char keeps ASCII texts such as these intact, but not other
        // scripts.
        std::u16string wide(static_cast<size_t>(text->GetText(nullptr, 0)), u'\0');
        text->GetText(wide.data(), static_cast<int>(wide.size()));
        texts.emplace_back(wide.begin(), wide.end());
    }
    return texts;
}

// result starts at -2, so an edit that did not run cannot pass for a refusal (-1) or for nothing
// erased (0).
struct Erased {
    int result = -2;
    std::vector<std::string> texts;
    std::filesystem::path saved;
};

// The texts are read after the erasing and before the save, so callers can check the page in
// memory and the saved file separately.
Erased EraseOn(const std::filesystem::path& original, const std::vector<PageRect>& rects) {
    Erased erased;
    LoadedDocument doc(original);
    doc.EditPage(0, [&](IPDF_Page& page) {
        erased.result = page.EraseObjectsInRects(rects.data(), static_cast<int>(rects.size()));
        erased.texts = Texts(page);
    });
    erased.saved = pelcaro_test::NewTempFolder("erase") / "erased.pdf";
    EXPECT_TRUE(doc.SaveTo(erased.saved));
    return erased;
}

}  // namespace

// A character goes when its middle lies in the rectangle: 62 to 100 holds D, E and F but neither C
// at 53.9 nor G at 108.9, and the text object is split in two. Covering the top 1.4 units of the
// capitals takes nothing. The result counts objects changed, not pieces or rectangles, so two cuts
// in one line give 1.
TEST(EraseUnderRects, TextLosesTheCharactersUnderTheRectangle) {
    // Helvetica 20 from x = 20: the characters' middles lie at A 26.7, B 40, C 53.9, D 68.3,
    // E 82.2, F 95, G 108.9, H 123.9, I 133.9 and J 141.7; capitals reach up to 164.4.
    const std::filesystem::path page =
        HandMadePdf("text", "BT /F1 20 Tf 20 150 Td (ABCDEFGHIJ) Tj ET", "<< /Font << /F1 5 0 R >> >>", {kHelvetica});
    struct Case {
        const char* name;
        std::vector<PageRect> rects;
        int result;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"middle three characters", {{62, 140, 100, 175}}, 1, {"ABC", "GHIJ"}},
        {"top of the capitals only", {{62, 163, 100, 175}}, 0, {"ABCDEFGHIJ"}},
        {"all but the end of the line", {{20.4f, 145, 130, 168}}, 1, {"IJ"}},
        {"two rectangles over two words", {{40, 140, 60, 175}, {120, 140, 140, 175}}, 1, {"A", "DEFG", "J"}},
        {"first rectangle cuts, second holds the line", {{62, 140, 100, 175}, {0, 100, 300, 200}}, 1, {}},
        {"nothing under the rectangle", {{0, 0, 10, 10}}, 0, {"ABCDEFGHIJ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Erased erased = EraseOn(page, c.rects);
        EXPECT_EQ(erased.result, c.result);
        EXPECT_EQ(erased.texts, c.texts);
        std::string joined;
        for (const std::string& t : c.texts)
            joined += t;
        EXPECT_EQ(ExtractText(erased.saved, 0), joined);
    }
}

// The rectangles are 0.4 smaller than the bounds on all four sides, so they miss the edges by less
// than half a unit. They are gathered before the erasing, which changes the object list.
TEST(EraseUnderRects, ObjectsWithinHalfAUnitOfTheRectangleGoWhole) {
    LoadedDocument doc(HandMadePdf("slack", "BT /F1 20 Tf 20 150 Td (ABCDEFGHIJ) Tj ET 0 0 1 rg 30 30 40 40 re f",
                                   "<< /Font << /F1 5 0 R >> >>", {kHelvetica}));
    doc.EditPage(0, [](IPDF_Page& page) {
        std::vector<PageRect> rects;
        for (int i = 0; i < page.CountObjects(); ++i) {
            PageRect r{};
            page.GetObject(i)->GetBounds(&r);
            rects.push_back({r.left + 0.4f, r.bottom + 0.4f, r.right - 0.4f, r.top - 0.4f});
        }
        EXPECT_EQ(page.EraseObjectsInRects(rects.data(), static_cast<int>(rects.size())), 2);
        EXPECT_EQ(page.CountObjects(), 0);
    });
}

TEST(EraseUnderRects, PathsImagesAndFormsLoseWhatIsCovered) {
    struct Case {
        const char* name;
        std::string content;
        std::string resources;
        std::vector<std::string> objects;
        int result;
    };
    // A 20 x 20 image over 200 units: the rectangle's sides fall between its pixels.
    std::string pixels;
    // A colour cycle of three against rows of 20 shifts the pattern from row to row, so pixels off
    // by one row or column show up as a difference.
    for (int i = 0; i < 400; ++i)
        pixels += i % 3 ? std::string("\x20\x80\xe0") : std::string("\xe0\x40\x20");
    // Pixels are 10 units wide from x 50, so the cut from 100 to 200 takes columns 5 to 14
    // exactly. A stencil row is 20 bits padded to 3 bytes, 60 bytes in all, and a 0 bit paints.
    // The form covers 20 to 140 and 160 to 280: the cut takes its right end in the first drawing
    // and its left end in the second, so the two must end up with different content.
    const Case cases[] = {
        {"filled and stroked path", "0 0 1 rg 1 0 0 RG 6 w 50 50 200 200 re B", "<< >>", {}, 1},
        {"curve", "0 0.5 0 RG 8 w 30 150 m 100 300 200 0 270 150 c S", "<< >>", {}, 1},
        {"image",
         "q 200 0 0 200 50 50 cm /Im1 Do Q",
         "<< /XObject << /Im1 5 0 R >> >>",
         {StreamObject("/Type /XObject /Subtype /Image /Width 20 /Height 20 /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                       pixels)},
         1},
        {"inline image",
         "q 200 0 0 200 50 50 cm BI /W 20 /H 20 /BPC 8 /CS /RGB ID\n" + pixels + "\nEI Q",
         "<< >>",
         {},
         1},
        {"stencil mask",
         "1 0 0 rg q 200 0 0 200 50 50 cm /Im1 Do Q",
         "<< /XObject << /Im1 5 0 R >> >>",
         {StreamObject("/Type /XObject /Subtype /Image /Width 20 /Height 20 /BitsPerComponent 1 /ImageMask true",
                       std::string(60, '\0'))},
         1},
        {"form drawn twice",
         "q 1 0 0 1 20 20 cm /Fm1 Do Q q 1 0 0 1 160 160 cm /Fm1 Do Q",
         "<< /XObject << /Fm1 5 0 R >> >>",
         {StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 120 120]", "0 0 1 rg 0 0 120 120 re f")},
         2},
    };
    // The cut is taller than the shapes, so what stays lies to its left and right; that is why the
    // check below widens it by 7 sideways alone.
    const PageRect cut{100, 0, 200, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path original = HandMadePdf("covered", c.content, c.resources, c.objects);
        const Erased erased = EraseOn(original, {cut});
        EXPECT_EQ(erased.result, c.result);
        const Rendering before = RenderPage(original, 0);
        const Rendering after = RenderPage(erased.saved, 0);
        const Rendering blank = RenderPage(HandMadePdf("blank", "", "<< >>"), 0);
        EXPECT_TRUE(SameWithin(after, blank, cut.left, cut.bottom, cut.right, cut.top, false))
            << "nothing left under it";
        // Beside the rectangle (and the anti-aliased edge) everything stays.
        EXPECT_TRUE(SameWithin(before, after, cut.left - 7, cut.bottom, cut.right + 7, cut.top, true));
        std::string report;
        EXPECT_TRUE(QpdfAccepts(erased.saved, &report)) << report;
    }
}

// The image's /Name serves as a marker: it leaves the file only if the image object does, not just
// the Do that draws it. The second line sits at 200 - 40 = 160, inside the first rectangle, and
// the image covers 200 to 260 by 20 to 80, inside the second.
TEST(EraseUnderRects, ErasedContentLeavesTheFile) {
    const std::filesystem::path original = HandMadePdf(
        "secret", "BT /F1 14 Tf 20 200 Td (Public) Tj 0 -40 Td (SECRET) Tj ET q 60 0 0 60 200 20 cm /Im1 Do Q",
        "<< /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >>",
        {kHelvetica, StreamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                                  "/ColorSpace /DeviceGray /Name /HiddenPicture",
                                  "\x40")});
    const Erased erased = EraseOn(original, {{15, 150, 120, 175}, {190, 10, 270, 90}});
    EXPECT_EQ(erased.result, 2);
    EXPECT_EQ(ExtractText(erased.saved, 0), "Public");
    std::string uncompressed;
    const std::string plain = (pelcaro_test::NewTempFolder("plain") / "plain.pdf").string();
    // qpdf writes the page's streams uncompressed here and keeps objects out of object streams, so
    // a byte search can see them. A failure must stop the test, since an empty file would pass the
    // two searches for missing words.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--qdf", "--object-streams=disable", erased.saved.string(), plain}), 0);
    const std::string bytes = pelcaro_test::ReadFile(plain);
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
    EXPECT_EQ(bytes.find("HiddenPicture"), std::string::npos);
    // Finding the kept word proves that the search can see page text at all.
    EXPECT_NE(bytes.find("Public"), std::string::npos);
}

// -1 stands for bad arguments, 0 for a valid call that finds nothing to erase.
TEST(EraseUnderRects, BadArgumentsAreRefused) {
    LoadedDocument doc(HandMadePdf("empty", "", "<< >>"));
    doc.EditPage(0, [](IPDF_Page& page) {
        const PageRect rect{0, 0, 1, 1};
        EXPECT_EQ(page.EraseObjectsInRects(nullptr, 1), -1);
        EXPECT_EQ(page.EraseObjectsInRects(&rect, 0), -1);
        EXPECT_EQ(page.EraseObjectsInRects(&rect, 1), 0);
    });
}
