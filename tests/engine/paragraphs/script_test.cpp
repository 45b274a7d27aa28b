// Superscript and subscript: size and baseline of the raised or lowered run, and the way back.
#include <gtest/gtest.h>

#include "paragraphs/script_metrics.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

struct ScriptCase {
    const char* name;
    const char* content;
    float size;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptRuns : public testing::TestWithParam<ScriptCase> {};

// Raising halves the size and lifts the baseline by the new size; lowering halves it and drops
// the baseline by an eighth of the new size; normal restores the size and the baseline.
TEST_P(ScriptRuns, RaiseLowerAndRestoreTheRun) {
    const ScriptCase& c = GetParam();
    const float half = c.size / 2;
    for (const int script : {kScriptSuper, kScriptSub}) {
        Recognized page(c.content);
        ParaLine& line = *page.Block(0).lines.front();
        ParaTextPiece& piece = *line.FirstPiece();
        const float baseline = piece.TextObject()->Origin().y;
        float size = 0, offset = 0;
        line.SetScript(0, 0, script, true, size, offset);
        EXPECT_NEAR(piece.GetFontSize(), half, 1e-4);
        const float shift = script == kScriptSuper ? half : -(half / 10 + half / 10 * 0.25f);
        EXPECT_NEAR(piece.TextObject()->Origin().y, baseline + shift, 1e-4);
        EXPECT_EQ(piece.script, script);

        line.SetScript(0, 0, kScriptNormal, true, size, offset);
        EXPECT_NEAR(piece.GetFontSize(), c.size, 1e-4);
        EXPECT_NEAR(piece.TextObject()->Origin().y, baseline, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRuns,
                         testing::Values(ScriptCase{"Latin", "BT /F1 12 Tf 20 150 Td (x2) Tj ET", 12},
                                         ScriptCase{"Chinese", "BT /C1 10.5 Tf 20 150 Td <4E2D6587> Tj ET", 10.5f}),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(ScriptRuns, ARaisedPieceMovesTheRestOfTheLineByItsShrinking) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (E=mc) Tj ET BT /F1 12 Tf 54.7 150 Td (2) Tj ET BT /F1 12 Tf 70 150 Td (ok) Tj ET");
    ParaLine& line = *page.Block(0).lines.front();
    ASSERT_EQ(line.CountPieces(), 3);
    const float widthBefore = line.Piece(1)->Box().Width();
    const float thirdBefore = line.Piece(2)->Box().Left();
    float size = 0, offset = 0;
    line.SetScript(1, 1, kScriptSuper, true, size, offset);
    EXPECT_NEAR(size, 6, 1e-4);
    EXPECT_NEAR(line.Piece(2)->Box().Left(), thirdBefore - (widthBefore - line.Piece(1)->Box().Width()), 1e-3);
}

}  // namespace
