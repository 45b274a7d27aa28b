// The caret of the focused text field stands where the field's appearance draws its
// characters: checked against the word boxes pdftotext reads from the saved file.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "IPDF_FormFill.h"
#include "IPDF_Page.h"
#include "form_fixture.h"
#include "form_session.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr double kTolerance = 0.3;  // points; pdftotext rounds its boxes

PDSDK_FormCaret Caret(FormSession& session) {
    PDSDK_FormCaret caret{};
    EXPECT_EQ(session.Form()->GetCaretLine(&caret), 1);
    return caret;
}

// The box of the first word of a saved file that equals word, in page space (y up).
struct WordBox {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

WordBox SavedWordBox(const std::filesystem::path& file, double pageHeight, const std::string& word) {
    std::string html;
    EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-bbox", file.string(), "-"}, &html), 0);
    const std::regex pattern("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" +
                             word + "</word>");
    std::smatch found;
    if (!std::regex_search(html, found, pattern)) {
        ADD_FAILURE() << "pdftotext finds no word " << word;
        return {};
    }
    return WordBox{std::stod(found[1]), std::stod(found[3]), pageHeight - std::stod(found[4]),
                   pageHeight - std::stod(found[2])};
}

TEST(FormCaret, FollowsTheTypedTextOfACorpusField) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::CorpusDir() / "012-libreoffice-form/libreoffice-form.pdf";
    FormSession session(pelcaro_test::ReadFile(path));
    ASSERT_TRUE(session.Form());
    PDSDK_FormCaret none{};
    EXPECT_EQ(session.Form()->GetCaretLine(&none), 0);  // nothing has the focus yet

    const QpdfWidget lastName = [&] {
        for (const QpdfWidget& widget : QpdfWidgets(path))
            if (widget.name == "Last Name")
                return widget;
        return QpdfWidget{};
    }();
    ASSERT_FALSE(lastName.name.empty());
    session.Click(lastName.x, lastName.y);
    std::vector<double> carets{Caret(session).bottomX};
    for (const char16_t letter : std::u16string(u"Wide")) {
        session.Type(std::u16string(1, letter));
        carets.push_back(Caret(session).bottomX);
    }
    session.Form()->OnKeyDown(session.Page(), kKeyHome, 0);
    const PDSDK_FormCaret home = Caret(session);
    session.Form()->OnKeyDown(session.Page(), kKeyEnd, 0);
    session.Form()->OnKeyDown(session.Page(), kKeyLeft, 0);
    const PDSDK_FormCaret beforeLast = Caret(session);

    const auto saved = pelcaro_test::NewTempFolder("form-caret") / "typed.pdf";
    ASSERT_TRUE(session.SaveTo(saved));
    const WordBox word = SavedWordBox(saved, session.Page()->GetHeight(), "Wide");

    // The field's font is Helvetica at 11 points (its /DA); each letter moves the caret by the
    // letter's advance.
    const double advances[] = {944, 222, 556, 556};
    double x = word.xMin;
    EXPECT_NEAR(carets[0], x, kTolerance);
    for (size_t i = 0; i < 4; ++i) {
        x += advances[i] * 11 / 1000;
        EXPECT_NEAR(carets[i + 1], x, kTolerance) << "after letter " << i + 1;
    }
    EXPECT_NEAR(home.bottomX, word.xMin, kTolerance);
    EXPECT_NEAR(beforeLast.bottomX, carets[3], kTolerance);
    EXPECT_GT(home.topY, home.bottomY);
    EXPECT_GE(home.topY, word.yMax - 1);
    EXPECT_LE(home.bottomY, word.yMin + 1);

    // A press inside the word puts the caret at the character boundary nearest to it.
    session.Click(carets[2] + 0.4, lastName.y);
    EXPECT_NEAR(Caret(session).bottomX, carets[2], kTolerance);
    session.Click(carets[3] - 0.4, lastName.y);
    EXPECT_NEAR(Caret(session).bottomX, carets[3], kTolerance);
    session.Click(carets[4] + 20, lastName.y);
    EXPECT_NEAR(Caret(session).bottomX, carets[4], kTolerance);
}

TEST(FormCaret, MovesBetweenTheLinesOfAMultiLineField) {
    using namespace form_fixture;
    FormSession session(FormPdf());
    session.Click(kNotes.x, kNotes.y);
    session.Type(u"first");
    session.Form()->OnKeyDown(session.Page(), kKeyEnter, 0);
    const PDSDK_FormCaret lineStart = Caret(session);
    session.Type(u"second");
    const PDSDK_FormCaret below = Caret(session);
    session.Form()->OnKeyDown(session.Page(), kKeyUp, 0);
    const PDSDK_FormCaret above = Caret(session);
    session.Form()->OnKeyDown(session.Page(), kKeyHome, 0);
    const PDSDK_FormCaret start = Caret(session);

    EXPECT_LT(below.bottomY, start.bottomY - 5);                // the second line lies lower
    EXPECT_NEAR(lineStart.bottomX, start.bottomX, kTolerance);  // both lines start at the left
    EXPECT_NEAR(lineStart.bottomY, below.bottomY, kTolerance);
    EXPECT_NEAR(above.bottomY, start.bottomY, kTolerance);
    EXPECT_GT(above.bottomX, start.bottomX);  // Up kept the column
    EXPECT_LE(above.bottomX, below.bottomX + kTolerance);
}

}  // namespace
