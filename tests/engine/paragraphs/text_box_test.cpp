// The paragraph of a text box built from plain text.
#include <gtest/gtest.h>

#include "core/objects/font.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// A block built into the page's list (after its one text object) in that object's font.
struct TextBox {
    // The page is opened for its model and its font; the block starts out empty and is filled by
    // BuildFromText.
    explicit TextBox(const std::u16string& text) : page("BT /F1 12 Tf 20 150 Td (x) Tj ET"), block(0) {
        ContentObjects& holder = page.page.Model();
        font = holder.begin()->get()->AsText()->TextState()->font;
        // The recogniser works on the same model, so it is dropped before the block adds its
        // objects there.
        page.recognizer.reset();
        block.BuildFromText(12, text, font, 0xFF000000, holder);
    }
    std::vector<ParaLine*> Lines() {
        std::vector<ParaLine*> out;
        for (auto& line : block.lines)
            out.push_back(line.get());
        return out;
    }

    // Declared before the block, so the page and its text objects outlive the pieces that refer to
    // them.
    Recognized page;
    ParaBlock block;
    std::shared_ptr<PdfFont> font;
};

TEST(TextBox, OneLineSitsAtTheOrigin) {
    TextBox box(u"Single");
    ASSERT_EQ(box.block.lines.size(), 1u);
    const PageTextObject& text = *box.block.lines.front()->FirstPiece()->TextObject();
    // The block is laid out in coordinates of its own, so the "x" at 20, 150 has no influence on
    // its place.
    EXPECT_EQ(text.Origin().x, 0);
    EXPECT_EQ(text.Origin().y, 0);
}

TEST(TextBox, LinesRunTopToBottomInTextOrderFourUnitsApart) {
    TextBox box(u"one\ntwo\nthree");
    const std::vector<ParaLine*> lines = box.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->Text(), u"one");
    EXPECT_EQ(lines[2]->Text(), u"three");
    EXPECT_EQ(lines[2]->FirstPiece()->TextObject()->Origin().y, 0);
    // Works upwards from the last line, whose baseline is 0. Each line stands above the next by
    // that line's box height plus 4, so heights h1 and h2 of the second and third line put the
    // first at h2 + 4 + h1 + 4.
    for (int i = 1; i >= 0; --i)
        EXPECT_FLOAT_EQ(lines[i]->FirstPiece()->TextObject()->Origin().y,
                        lines[i + 1]->FirstPiece()->TextObject()->Origin().y + lines[i + 1]->box.Height() + 4);
    // The objects were appended lowest line first.
    std::vector<std::u16string> order;
    for (const auto& object : box.page.page.Model())
        order.push_back(object->AsText()->GetUnicodeText());
    EXPECT_EQ(order, (std::vector<std::u16string>{u"x", u"three", u"two", u"one"}));
}

TEST(TextBox, TwoLineFeedsMakeAnEmptyLineAsTallAndWideAsTheTextLines) {
    TextBox box(u"short\n\nmuch longer");
    const std::vector<ParaLine*> lines = box.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The empty line has no piece and adds no text object, so its size has to come from its
    // neighbours: the width of the widest line and the height of the tallest.
    EXPECT_TRUE(lines[1]->pieces.empty());
    const fz_rect widest = lines[2]->FirstPiece()->TextObject()->GetRect();
    EXPECT_FLOAT_EQ(lines[1]->box.Width(), widest.x1 - widest.x0);
    EXPECT_FLOAT_EQ(lines[1]->box.Height(), std::max(lines[0]->FirstPiece()->TextObject()->GetRect().y1 -
                                                         lines[0]->FirstPiece()->TextObject()->GetRect().y0,
                                                     widest.y1 - widest.y0));
}

TEST(TextBox, ATrailingLineFeedGivesALastLineWithAnEmptyTextObject) {
    TextBox box(u"text\n");
    const std::vector<ParaLine*> lines = box.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Unlike an empty line in the middle, the last one gets a piece with no characters, so there
    // is an object for typed text to go into.
    ASSERT_EQ(lines[1]->CountPieces(), 1);
    EXPECT_EQ(lines[1]->FirstPiece()->CountChars(), 0);
}

TEST(TextBox, WithoutAFontNothingIsBuilt) {
    // TextBox always passes the page's font, so the case without one calls BuildFromText directly.
    Recognized page("BT /F1 12 Tf 20 150 Td (x) Tj ET");
    ParaBlock block(0);
    block.BuildFromText(12, u"text", nullptr, 0xFF000000, page.page.Model());
    EXPECT_TRUE(block.lines.empty());
    // The one object is the page's "x"; without a font nothing may be appended.
    EXPECT_EQ(page.page.Model().CountObjects(), 1);
}

}  // namespace
