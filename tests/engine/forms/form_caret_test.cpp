// The caret of the focused text field stands where the field's appearance draws its
// characters, inside the field: checked against the characters MuPDF reads from the saved file.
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
constexpr double kTolerance = 0.3;  // points
// Points: the caret and MuPDF's text extraction read the same drawn glyphs.
constexpr double kOnTheLetters = 0.01;

PDSDK_FormCaret Caret(FormSession& session) {
    PDSDK_FormCaret caret{};
    EXPECT_EQ(session.Form()->GetCaretLine(&caret), 1);
    return caret;
}

// One character MuPDF reads from a saved page: its box in page space (y up), the baseline
// and the size it is drawn at.
struct SavedChar {
    char32_t c = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double baseline = 0;
    double size = 0;
};

// The characters of page 1 of the saved file as MuPDF reads them: MuPDF draws a field's own
// appearance (Poppler lays out the fields of a form that asks for it again).
std::vector<SavedChar> SavedChars(const std::filesystem::path& file, double pageHeight) {
    std::string xml;
    EXPECT_EQ(pelcaro_test::RunTool({"mutool", "draw", "-q", "-F", "stext", "-o", "-", file.string(), "1"}, &xml), 0);
    // Font elements give the size of the characters after them; y runs down from the top.
    const std::regex element(
        "<font name=\"[^\"]*\" size=\"([-0-9.e]+)\"|<char quad=\"([-0-9.]+) ([-0-9.]+) "
        "([-0-9.]+) [-0-9.]+ [-0-9.]+ ([-0-9.]+) [^\"]*\" x=\"[-0-9.]+\" y=\"([-0-9.]+)\"[^>]*"
        "c=\"(.)\"");
    std::vector<SavedChar> chars;
    double size = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            size = std::stod(m[1]);
            continue;
        }
        chars.push_back(SavedChar{static_cast<char32_t>(m[7].str()[0]), std::stod(m[2]), std::stod(m[4]),
                                  pageHeight - std::stod(m[5]), pageHeight - std::stod(m[3]),
                                  pageHeight - std::stod(m[6]), size});
    }
    return chars;
}

// The characters of the first run of the saved page that spells word (ASCII).
std::vector<SavedChar> SavedWord(const std::filesystem::path& file, double pageHeight, const std::string& word) {
    const std::vector<SavedChar> chars = SavedChars(file, pageHeight);
    std::string read;
    for (const SavedChar& c : chars)
        read += static_cast<char>(c.c);
    const size_t at = read.find(word);
    if (at == std::string::npos || word.empty()) {
        ADD_FAILURE() << "MuPDF reads no word " << word << " in " << read;
        return {};
    }
    return {chars.begin() + static_cast<std::ptrdiff_t>(at),
            chars.begin() + static_cast<std::ptrdiff_t>(at + word.size())};
}

// The carets of typing "Wide" into an empty one-line field: before the first letter, after
// each, after Home and after End, Left; the letters as the saved file draws them.
struct TypedWord {
    std::vector<PDSDK_FormCaret> carets;
    PDSDK_FormCaret home{};
    PDSDK_FormCaret beforeLast{};
    std::vector<SavedChar> saved;
};

TypedWord TypeWide(FormSession& session, double x, double y) {
    TypedWord typed;
    session.Click(x, y);
    typed.carets.push_back(Caret(session));
    for (const char16_t letter : std::u16string(u"Wide")) {
        session.Type(std::u16string(1, letter));
        typed.carets.push_back(Caret(session));
    }
    session.Form()->OnKeyDown(session.Page(), kKeyHome, 0);
    typed.home = Caret(session);
    session.Form()->OnKeyDown(session.Page(), kKeyEnd, 0);
    session.Form()->OnKeyDown(session.Page(), kKeyLeft, 0);
    typed.beforeLast = Caret(session);
    const auto saved = pelcaro_test::NewTempFolder("form-caret") / "typed.pdf";
    EXPECT_TRUE(session.SaveTo(saved));
    typed.saved = SavedWord(saved, session.Page()->GetHeight(), "Wide");
    return typed;
}

// The caret stands on the line of the saved letters, as high as they are, at their
// boundaries; a press between two boundaries of the field (rectangle left, bottom, right,
// top) puts it at the nearer one.
void ExpectCaretOnTheLetters(FormSession& session, const TypedWord& typed, const double (&rect)[4]) {
    ASSERT_EQ(typed.saved.size(), 4u);
    const double size = typed.saved[0].size;
    const double baseline = typed.saved[0].baseline;
    for (size_t i = 0; i < typed.carets.size(); ++i) {
        const PDSDK_FormCaret& caret = typed.carets[i];
        const double letterX = i < 4 ? typed.saved[i].xMin : typed.saved[3].xMax;
        EXPECT_NEAR(caret.bottomX, letterX, kOnTheLetters) << "before letter " << i + 1;
        EXPECT_NEAR(caret.bottomY, typed.carets[0].bottomY, kOnTheLetters) << "one line, before letter " << i + 1;
        EXPECT_NEAR(caret.topY, typed.carets[0].topY, kOnTheLetters) << "one height, before letter " << i + 1;
    }
    const PDSDK_FormCaret& caret = typed.carets[0];
    EXPECT_LT(caret.bottomY, baseline);
    EXPECT_GT(caret.topY, baseline + size / 2);
    EXPECT_LT(caret.topY - caret.bottomY, size * 1.5) << "as high as the letters";
    EXPECT_NEAR(typed.home.bottomX, typed.carets[0].bottomX, kOnTheLetters);
    EXPECT_NEAR(typed.beforeLast.bottomX, typed.carets[3].bottomX, kOnTheLetters);

    const double y = (rect[1] + rect[3]) / 2;
    const double third = (typed.carets[3].bottomX - typed.carets[2].bottomX) / 3;
    session.Click(typed.carets[2].bottomX + third, y);
    EXPECT_NEAR(Caret(session).bottomX, typed.carets[2].bottomX, kOnTheLetters);
    session.Click(typed.carets[3].bottomX - third, y);
    EXPECT_NEAR(Caret(session).bottomX, typed.carets[3].bottomX, kOnTheLetters);
    session.Click(rect[2] - 1, y);
    EXPECT_NEAR(Caret(session).bottomX, typed.carets[4].bottomX, kOnTheLetters);
}

void ExpectInside(const PDSDK_FormCaret& caret, const double (&rect)[4]) {
    EXPECT_GT(caret.bottomY, rect[1]) << "inside the field";
    EXPECT_LT(caret.topY, rect[3]) << "inside the field";
}

// Corpus 012's Last Name: a field 3.8 points high whose /DA asks for 11 points.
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
    const TypedWord typed = TypeWide(session, lastName.x, lastName.y);
    ExpectCaretOnTheLetters(session, typed, lastName.rect);
    ExpectInside(typed.carets[0], lastName.rect);
}

// Fields of normal height keep their /DA size or MuPDF's own fit; low ones draw their text
// at a size that fits, and the caret follows either.
TEST(FormCaret, StandsOnTheTextOfOneLineFieldsOfAnyHeight) {
    using namespace form_fixture;
    const struct {
        OneLineField field;
        double size;  // as saved; 0 for less than the height inside the field's clip
        // MuPDF's own fit fills the field: the caret, from the font's descender to its
        // ascender, stands out above it.
        bool caretInside;
    } cases[] = {
        {kNormalField, 11, true}, {kFittingField, 16, false}, {kLowField, 0, true}, {kLowFittingField, 0, true}};
    for (const auto& [field, size, caretInside] : cases) {
        SCOPED_TRACE(field.name);
        FormSession session(OneLineFieldsPdf());
        const TypedWord typed =
            TypeWide(session, (field.rect[0] + field.rect[2]) / 2, (field.rect[1] + field.rect[3]) / 2);
        ASSERT_EQ(typed.saved.size(), 4u);
        if (size > 0) {
            EXPECT_NEAR(typed.saved[0].size, size, 0.001);
        } else {
            EXPECT_GT(typed.saved[0].size, 0);
            EXPECT_LT(typed.saved[0].size, field.rect[3] - field.rect[1] - 2);
        }
        ExpectCaretOnTheLetters(session, typed, field.rect);
        if (caretInside)
            ExpectInside(typed.carets[0], field.rect);
    }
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
