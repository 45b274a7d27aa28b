// The form-fill environment on a form with one field of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "IPDF_DIBitmap.h"
#include "form_fixture.h"
#include "form_session.h"
#include "pdsdk.h"
#include "implementation/formfill/date_fields.h"
#include "support/test_env.h"

using namespace form_fixture;

namespace {

constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyDown = 40;

TEST(FormFillEnvironment, RefusesBadCallerRecords) {
    const std::string bytes = FormPdf();
    FormSession session(bytes);
    for (const int version : {0, 2}) {
        PDSDK_FormFillInfo info{version, nullptr, nullptr, nullptr, nullptr, nullptr};
        EXPECT_EQ(PDSDK_NewFormFillEnvironment(session.Document(), &info), nullptr);
    }
    PDSDK_FormFillInfo info{1, nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(PDSDK_NewFormFillEnvironment(nullptr, &info), nullptr);
    EXPECT_EQ(PDSDK_NewFormFillEnvironment(session.Document(), nullptr), nullptr);
    IPDF_Document* empty = PDSDK_NewDocument();
    EXPECT_EQ(PDSDK_NewFormFillEnvironment(empty, &info), nullptr);
    PDSDK_ReleaseDocument(empty);
}

TEST(FormFillEnvironment, FieldKindsAtPoints) {
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->CountFields(), 11);
    const std::pair<Place, int> cases[] = {
        {kName, kFormFieldText},           {kAgree, kFormFieldCheckBox},  {kChoiceB, kFormFieldRadioButton},
        {kCountry, kFormFieldComboBox},    {kColour, kFormFieldListBox},  {kWhen, kFormFieldText},
        {kSignature, kFormFieldSignature}, {kPush, kFormFieldPushButton}, {kEmpty, -1},
    };
    for (const auto& [place, kind] : cases)
        EXPECT_EQ(form->GetFieldTypeAtPoint(session.Page(), place.x, place.y), kind) << place.x << "," << place.y;
    EXPECT_EQ(form->GetFieldTypeAtPoint(nullptr, kName.x, kName.y), -1);
}

TEST(FormFillEnvironment, DateFieldsAreRecognised) {
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    struct Case {
        Place place;
        int result;
        std::u16string format;
        std::u16string value;
    };
    const Case cases[] = {
        {kWhen, 1, u"mm/dd/yyyy", u"01/02/2024"},
        {kQuoted, 1, u"yy/m/d", u""},  // a format in single quotes is not read
        {kFixed, 0, u"", u""},         // read-only
        {kName, 0, u"", u""},          // no date script
        {kEmpty, -1, u"", u""},
    };
    for (const Case& c : cases) {
        char16_t format[32];
        char16_t value[32];
        std::memset(format, 0xFF, sizeof format);
        std::memset(value, 0xFF, sizeof value);
        EXPECT_EQ(form->GetDateFormatAtPoint(session.Page(), c.place.x, c.place.y, format, 32, value, 32), c.result);
        EXPECT_EQ(std::u16string(format), c.format);
        EXPECT_EQ(std::u16string(value), c.value);
    }
    char16_t one[2] = {u'x', u'y'};
    char16_t short_value[4];
    EXPECT_EQ(form->GetDateFormatAtPoint(session.Page(), kWhen.x, kWhen.y, one, 1, short_value, 4), 1);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(one[1], u'y');
    EXPECT_EQ(std::u16string(short_value), u"01/");
}

TEST(FormFillEnvironment, MouseAndKeysFillFieldsThatSurviveASave) {
    const auto folder = pelcaro_test::NewTempFolder("forms");
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    IPDF_Page* page = session.Page();

    EXPECT_EQ(form->OnMouseMove(page, 0, kName.x, kName.y), 1);
    EXPECT_EQ(session.Calls().lastCursor, kFormCursorIBeam);
    EXPECT_EQ(form->OnMouseMove(page, 0, kAgree.x, kAgree.y), 1);
    EXPECT_EQ(session.Calls().lastCursor, kFormCursorHand);
    EXPECT_EQ(form->OnMouseMove(page, 0, kEmpty.x, kEmpty.y), 0);

    session.Click(kName.x, kName.y);
    EXPECT_EQ(form->HasFocus(), 1);
    session.Type(u"Ann\bna \U0001F600");
    ASSERT_FALSE(session.Calls().invalidated.empty());
    EXPECT_EQ(session.Calls().invalidated.back(), (std::vector<double>{100, 720, 300, 700}));

    session.Click(kAgree.x, kAgree.y);
    session.Click(kChoiceB.x, kChoiceB.y);
    session.Click(kCountry.x, kCountry.y);
    form->OnKeyDown(page, kKeyDown, 0);
    form->OnKeyDown(page, kKeyDown, 0);
    EXPECT_EQ(form->SetFieldTextAtPoint(page, kColour.x, kColour.y, u"Green"), 1);
    EXPECT_EQ(form->SetFieldTextAtPoint(page, kEmpty.x, kEmpty.y, u"x"), 0);

    session.Click(kNotes.x, kNotes.y);
    session.Type(u"one");
    form->OnKeyDown(page, kKeyEnter, 0);
    session.Type(u"two");

    session.Click(kWhen.x, kWhen.y);
    session.Type(u"zzz");
    form->OnKeyDown(page, kKeyEscape, 0);  // puts the value back and leaves the field
    EXPECT_EQ(form->HasFocus(), 0);

    session.Click(kFixed.x, kFixed.y);  // read-only: no focus, typing changes nothing
    EXPECT_EQ(form->HasFocus(), 0);
    EXPECT_EQ(form->OnChar(page, u'x', 0), 0);

    session.Click(kEmpty.x, kEmpty.y);
    EXPECT_EQ(form->HasFocus(), 0);
    EXPECT_GT(session.Calls().changes, 0);

    const auto saved = folder / "filled.pdf";
    ASSERT_TRUE(session.SaveTo(saved));
    const auto values = QpdfFieldValues(saved);
    EXPECT_EQ(values.at("name"), "u:Anna \U0001F600");
    EXPECT_EQ(values.at("agree"), "/Yes");
    EXPECT_EQ(values.at("choice"), "/B");
    EXPECT_EQ(values.at("country"), "u:Germany");
    EXPECT_EQ(values.at("colour"), "u:Green");
    EXPECT_EQ(values.at("notes"), "u:one\ntwo");
    EXPECT_EQ(values.at("when"), "u:01/02/2024");
    EXPECT_EQ(values.at("fixed"), "");
}

TEST(FormFillEnvironment, ButtonsTakeTheirStateNamesAsText) {
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    EXPECT_EQ(form->SetFieldTextAtPoint(session.Page(), kAgree.x, kAgree.y, u"Yes"), 1);
    EXPECT_EQ(form->SetFieldTextAtPoint(session.Page(), kChoiceA.x, kChoiceA.y, u"A"), 1);
    const auto path = pelcaro_test::NewTempFolder("states") / "states.pdf";
    ASSERT_TRUE(session.SaveTo(path));
    const auto values = QpdfFieldValues(path);
    EXPECT_EQ(values.at("agree"), "/Yes");
    EXPECT_EQ(values.at("choice"), "/A");
}

TEST(FormFillEnvironment, TabMovesTheFocusInAnnotationOrder) {
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    IPDF_Page* page = session.Page();
    EXPECT_EQ(form->OnKeyDown(page, kKeyTab, 0), 0);  // nothing has the focus yet
    session.Click(kName.x, kName.y);
    ASSERT_EQ(form->OnKeyDown(page, kKeyTab, 0), 1);  // to the check box
    EXPECT_EQ(form->OnChar(page, u' ', 0), 1);
    ASSERT_EQ(form->OnKeyDown(page, kKeyTab, 1), 1);  // Shift+Tab: back to the name
    session.Type(u"Z");
    const auto path = pelcaro_test::NewTempFolder("tabs") / "tabs.pdf";
    ASSERT_TRUE(session.SaveTo(path));
    const auto values = QpdfFieldValues(path);
    EXPECT_EQ(values.at("agree"), "/Yes");
    EXPECT_EQ(values.at("name"), "u:Z");
}

// Pixels of a bitmap of type 2 (B G R A) at the page's own scale, y downwards from the top.
uint32_t PixelAt(IPDF_DIBitmap* bitmap, int x, int y) {
    const uint8_t* p = bitmap->GetBuffer() + y * bitmap->GetPitch() + x * 4;
    return 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
}

int qGrayOf(uint32_t pixel) {
    return static_cast<int>((((pixel >> 16) & 0xFF) * 11 + ((pixel >> 8) & 0xFF) * 16 + (pixel & 0xFF) * 5) / 32);
}

TEST(FormFillEnvironment, DrawsHighlightAndDateMarkers) {
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(2, 612, 792);
    bitmap->Clear(0xFFFFFFFF);
    form->SetHighlightColor(6, 0x00F0D4B8);
    form->SetHighlightColor(7, 0x000000FF);  // outside the kinds: nothing changes
    form->SetHighlightAlpha(150);
    form->DrawPageOnDevice(session.Page(), bitmap, 0);

    // Inside the name field (page y 702 is row 90): white under a 150/255 highlight.
    const uint32_t tinted = PixelAt(bitmap, 110, 90);
    EXPECT_NEAR((tinted >> 16) & 0xFF, 255 - (255 - 0xB8) * 150 / 255, 2);
    EXPECT_NEAR(tinted & 0xFF, 255 - (255 - 0xF0) * 150 / 255, 2);
    EXPECT_EQ(PixelAt(bitmap, 480, 600), 0xFFFFFFFFu);  // no field there

    // The date field "when" spans x 300-400, rows 72-92: a 100-pixel field gets an 18-pixel
    // marker with its line at x 382 and the arrow's widest row at y 80.
    EXPECT_EQ(PixelAt(bitmap, 382, 80), 0xFFD0D6DEu);
    EXPECT_EQ(PixelAt(bitmap, 391 - 4, 80), 0xFF6B7785u);
    EXPECT_EQ(PixelAt(bitmap, 391 + 4, 80), 0xFF6B7785u);

    form->RemoveHighlight();
    bitmap->Clear(0xFFFFFFFF);
    form->DrawPageOnDevice(session.Page(), bitmap, 0);
    EXPECT_EQ(PixelAt(bitmap, 110, 90), 0xFFFFFFFFu);
    bitmap->Release();
}

// The darkest grey of the bitmap's pixels in a page-space rectangle, and how many pixels
// there have the colour (0xFFRRGGBB).
struct Inside {
    int darkest = 255;
    int withColour = 0;
};

Inside Look(IPDF_DIBitmap* bitmap, double left, double bottom, double right, double top, uint32_t colour = 0) {
    Inside seen;
    for (int y = static_cast<int>(792 - top); y < static_cast<int>(792 - bottom); ++y) {
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
            const uint32_t pixel = PixelAt(bitmap, x, y);
            seen.darkest = std::min(seen.darkest, qGrayOf(pixel));
            seen.withColour += pixel == colour;
        }
    }
    return seen;
}

IPDF_DIBitmap* Drawn(FormSession& session) {
    IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(2, 612, 792);
    bitmap->Clear(0xFFFFFFFF);
    session.Form()->DrawPageOnDevice(session.Page(), bitmap, 0);
    return bitmap;
}

// The highlight lies under the appearance: the typed letters stay black, the empty rest of
// the field is tinted.
TEST(FormFillEnvironment, HighlightLiesUnderTheFieldsText) {
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    session.Click(kName.x, kName.y);
    session.Type(u"MMMM");
    session.Click(kEmpty.x, kEmpty.y);  // the focused field is drawn without highlight
    form->SetHighlightColor(0, 0x00F0D4B8);
    form->SetHighlightAlpha(150);
    IPDF_DIBitmap* bitmap = Drawn(session);
    EXPECT_LT(Look(bitmap, 100, 700, 160, 720).darkest, 40) << "the letters";
    const uint32_t tinted = PixelAt(bitmap, 280, 792 - 710);
    EXPECT_NEAR((tinted >> 16) & 0xFF, 255 - (255 - 0xB8) * 150 / 255, 2) << "the empty part";
    bitmap->Release();
}

// Ctrl+A selects the field's whole text, drawn under the letters; the next key replaces it
// or takes it away, and a caret key drops the selection.
TEST(FormFillEnvironment, CtrlASelectsTheFieldsTextForTheNextKey) {
    constexpr int kKeyA = 65;
    constexpr int kKeyLeft = 37;
    constexpr int kKeyBackspace = 8;
    constexpr int kKeyDelete = 46;
    struct Case {
        int key;  // after Ctrl+A: a key-down, or 0 for typing "Z"
        const char* value;
    };
    const Case cases[] = {{0, "u:Z"}, {kKeyBackspace, "u:"}, {kKeyDelete, "u:"}, {kKeyLeft, "u:ZAnn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FormSession session(FormPdf());
        IPDF_FormFill* form = session.Form();
        IPDF_Page* page = session.Page();
        session.Click(kName.x, kName.y);
        session.Type(u"Ann");
        EXPECT_EQ(form->OnKeyDown(page, kKeyA, kFormEventControl), 1);
        IPDF_DIBitmap* bitmap = Drawn(session);
        const Inside selected = Look(bitmap, 100, 700, 300, 720, 0xFF99C9FF);
        EXPECT_GT(selected.withColour, 50) << "the selection shows";
        EXPECT_LT(Look(bitmap, 100, 700, 300, 720).darkest, 60) << "the letters stay dark over it";
        bitmap->Release();
        if (c.key == 0) {
            session.Type(u"Z");
        } else {
            if (c.key == kKeyBackspace)
                form->OnChar(page, kKeyBackspace, 0);
            else
                form->OnKeyDown(page, c.key, 0);
            if (c.key == kKeyLeft)
                session.Type(u"Z");
        }
        const auto path = pelcaro_test::NewTempFolder("select-all") / "typed.pdf";
        ASSERT_TRUE(session.SaveTo(path));
        const auto values = QpdfFieldValues(path);
        EXPECT_EQ(values.count("name") ? values.at("name") : "", c.value);
    }
}

// A press on a list box chooses the option of its row, which then shows chosen; a press on
// a combo box opens its list below it, and a press on a row of the list chooses that option
// and closes the list.
TEST(FormFillEnvironment, ListAndComboBoxesAreChosenWithTheMouse) {
    FormSession session(FormPdf());
    IPDF_FormFill* form = session.Form();
    IPDF_Page* page = session.Page();
    constexpr uint32_t kChosen = 0xFF99C9FF;

    session.Click(150, 527);  // the third row: Blue
    IPDF_DIBitmap* bitmap = Drawn(session);
    EXPECT_GT(Look(bitmap, 180, 523, 198, 531, kChosen).withColour, 50) << "Blue's row";
    EXPECT_EQ(Look(bitmap, 180, 545, 198, 554, kChosen).withColour, 0) << "Red's row";
    bitmap->Release();

    // The list's first row lies below the combo box, above the list box, where nothing is
    // drawn while it is closed.
    bitmap = Drawn(session);
    EXPECT_EQ(Look(bitmap, 100, 562, 250, 579).darkest, 255);
    bitmap->Release();
    session.Click(kCountry.x, kCountry.y);
    EXPECT_EQ(form->HasFocus(), 1);
    bitmap = Drawn(session);
    EXPECT_LT(Look(bitmap, 100, 562, 250, 579).darkest, 100) << "the list shows";
    bitmap->Release();
    session.Click(150, 559);  // the second row: Germany
    bitmap = Drawn(session);
    EXPECT_EQ(Look(bitmap, 100, 562, 250, 579).darkest, 255) << "the list closed";
    bitmap->Release();

    const auto path = pelcaro_test::NewTempFolder("choices") / "chosen.pdf";
    ASSERT_TRUE(session.SaveTo(path));
    const auto values = QpdfFieldValues(path);
    EXPECT_EQ(values.at("colour"), "u:Blue");
    EXPECT_EQ(values.at("country"), "u:Germany");
    (void)page;
}

struct MarkerCase {
    int width;
    int markerWidth;  // 0: no marker
    int halfArrow;
};

TEST(DateMarker, SizeFollowsTheFieldWidth) {
    const MarkerCase cases[] = {{80, 18, 4}, {60, 15, 3}, {48, 12, 3}, {23, 0, 0}};
    for (const MarkerCase& c : cases) {
        IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(2, 100, 20);
        bitmap->Clear(0xFFFFFFFF);
        pdsdk::forms::DrawDateMarker(bitmap, fz_make_irect(0, 0, c.width, 20));
        int lineX = -1;
        for (int x = 0; x < 100; ++x)
            if (PixelAt(bitmap, x, 5) == 0xFFD0D6DEu)
                lineX = x;
        if (c.markerWidth == 0) {
            EXPECT_EQ(lineX, -1);
        } else {
            EXPECT_EQ(lineX, c.width - c.markerWidth) << c.width;
            const int centre = lineX + c.markerWidth / 2;
            EXPECT_EQ(PixelAt(bitmap, centre - c.halfArrow, 8), 0xFF6B7785u) << c.width;
            EXPECT_EQ(PixelAt(bitmap, centre - c.halfArrow - 1, 8), 0xFFFFFFFFu) << c.width;
        }
        bitmap->Release();
    }
    // A marker that falls partly outside the bitmap is clipped, not written past it.
    IPDF_DIBitmap* small = PDSDK_NewDIBitmap(2, 10, 10);
    pdsdk::forms::DrawDateMarker(small, fz_make_irect(-50, -5, 40, 30));
    small->Release();
}

}  // namespace
