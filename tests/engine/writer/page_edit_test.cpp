// Objects moved, recoloured or deleted show so once the page is written back, and nothing
// else on the page changes.
#include <gtest/gtest.h>

#include <functional>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "render_compare.h"
#include "round_trip.h"
#include "support/test_env.h"

using namespace writer_test;

// Each case edits the green square, saves the file and compares its rendering with the original.
// One check covers everything outside the changed area, the other a single point inside it.
TEST(PageEdit, EditedObjectChangesAloneInTheRendering) {
    struct Case {
        const char* name;
        std::function<void(IPDF_Page&, IPDF_PageObject&)> edit;
        FloatRect changed;  // where the rendering may differ
        float probeX, probeY;
        int probeColor;
    };
    // The square covers 120 to 180 across and 20 to 80 up. Moving it by 100 puts it at 120 to 180
    // up, so that changed area spans both places, 20 to 180. SetFillColor takes blue, green, red,
    // so 0x00FFFF is rendered as 0xFFFF00. Deleting leaves the white paper.
    const Case cases[] = {
        {"moved up",
         [](IPDF_Page&, IPDF_PageObject& o) { o.SetMatrix(0, 100); },
         {120, 20, 180, 180},
         150,
         150,
         0x00FF00},
        {"recoloured",
         [](IPDF_Page&, IPDF_PageObject& o) { o.SetFillColor(0x00FFFF); },
         {120, 20, 180, 80},
         150,
         50,
         0xFFFF00},
        {"deleted",
         [](IPDF_Page& p, IPDF_PageObject& o) { p.RemoveObject(&o); },
         {120, 20, 180, 80},
         150,
         50,
         0xFFFFFF},
    };
    // The red and blue squares and the text line are never edited; they are there to show damage
    // to their neighbours.
    const std::filesystem::path original =
        HandMadePdf("three",
                    "1 0 0 rg 20 20 60 60 re f 0 1 0 rg 120 20 60 60 re f 0 0 1 rg 220 20 60 60 re f "
                    "BT /F1 18 Tf 20 250 Td (Unchanged text) Tj ET",
                    "<< /Font << /F1 5 0 R >> >>",
                    {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"});
    const Rendering before = RenderPage(original, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The original is loaded afresh for each case, so edits do not add up.
        LoadedDocument doc(original);
        ASSERT_TRUE(doc.Loaded());
        doc.EditPage(0, [&](IPDF_Page& page) {
            IPDF_PageObject* green = page.GetObjectAtPoint({150, 50});
            // A failed ASSERT leaves only the lambda, not the test. The page is then saved without
            // the edit, and the probe below fails as well.
            ASSERT_NE(green, nullptr);
            c.edit(page, *green);
        });
        const std::filesystem::path saved = pelcaro_test::NewTempFolder("edit") / "edited.pdf";
        ASSERT_TRUE(doc.SaveTo(saved));
        const Rendering after = RenderPage(saved, 0);
        // The last argument, true, compares everything outside the rectangle, so the edit itself
        // does not count as a difference.
        EXPECT_TRUE(SameWithin(before, after, c.changed.left, c.changed.bottom, c.changed.right, c.changed.top, true));
        EXPECT_EQ(ColorAt(after, c.probeX, c.probeY), c.probeColor);
    }
}
