// The properties every annotation shares, read from and written to its dictionary: type
// codes and sub-kinds, colours, border, intents, texts, custom keys, field names, and the
// move that shifts every kind of geometry.
#include <gtest/gtest.h>

#include "annot_fixture.h"
#include "annotations/dict_access.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

// One annotation dictionary on a page, in the list.
struct OneAnnot {
    // Declared before the page, so that the page, destroyed in reverse order, is released while
    // its document is still open.
    DocumentPtr document;
    Owned<IPDF_Page> page;
    // Borrowed from the page's list, not released here; use it only as long as this object lives.
    IPDF_Annot* annot = nullptr;

    // The body becomes object 4, the only entry of /Annots, hence index 0 in the list.
    explicit OneAnnot(const std::string& body) : document(OpenPdf(PageWithAnnots({body}))) {
        page.reset(document->LoadPage(0));
        annot = page->GetAnnotList()->GetAnnot(0);
    }
};

// Each row is completed to a dictionary and read back. Type and sub-kind are separate answers:
// /Arrow is a line with the arrow sub-kind, while a missing /Subtype and an unfamiliar one have
// different type codes. A mark counts only on its own type: the same /VktInkKey entry makes a
// marker pen of an Ink but nothing of a Highlight.
TEST(AnnotProperties, TypeCodesAndSubKinds) {
    struct Case {
        // Goes between /Type and /Rect, so a row can add keys but must not repeat these two. PAGE
        // in it becomes the page's reference.
        const char* entries;
        int type;
        int subKind;
    } cases[] = {
        {"/Subtype /Arrow /L [0 0 10 10]", kAnnotLine, kSubKindArrow},
        {"/Subtype /Square /AAPL:AKExtras << >>", kAnnotKitSquare, kSubKindNone},
        // An image in the appearance alone does not make an AnnotationKit square.
        {"/Subtype /Square /AP << /N << /Resources << /XObject << /Im0 1 0 R >> >> >> >>", kAnnotSquare, 0},
        {"/Subtype /Square", kAnnotSquare, kSubKindNone},
        {"", kAnnotNoSubtype, kSubKindNone},
        {"/Subtype /Widget", kAnnotWidget, kSubKindNone},
        {"/Subtype /Redact", kAnnotRedact, kSubKindNone},
        {"/Subtype /RichMedia", kAnnotRichMedia, kSubKindNone},
        {"/Subtype /PrinterMark", kAnnotUnknown, kSubKindNone},
        {"/Subtype /Link /Dest [PAGE /Fit]", kAnnotLink, kSubKindLinkToDestination},
        {"/Subtype /Link /A << /S /URI /URI (https://example.org) >>", kAnnotLink, kSubKindLinkToWeb},
        {"/Subtype /Link /A << /S /Launch /F (report.txt) >>", kAnnotLink, kSubKindLinkLaunch},
        {"/Subtype /Link", kAnnotLink, kSubKindNone},
        // Only a Launch action names a file to open.
        {"/Subtype /Link /A << /S /GoToR /F (run.sh) /D [0 /Fit] >>", kAnnotLink, kSubKindNone},
        {"/Subtype /Link /A << /S /SubmitForm /F (run.sh) >>", kAnnotLink, kSubKindNone},
        {"/Subtype /Link /A << /S /ImportData /F (run.sh) >>", kAnnotLink, kSubKindNone},
        {"/Subtype /Link /AreaHi (AreaHi)", kAnnotLink, kSubKindAreaHighlight},
        {"/Subtype /Ink /VktInkKey /MarkPen", kAnnotInk, kSubKindMarkerPen},
        {"/Subtype /Highlight /VktInkKey /MarkPen", kAnnotHighlight, kSubKindNone},
        {"/Subtype /FreeText /Subj (Textbox)", kAnnotFreeText, kSubKindTextBox},
    };
    for (const Case& c : cases) {
        // The first part is made a std::string because two C strings cannot be joined with +.
        OneAnnot one(std::string("<< /Type /Annot ") + c.entries + " /Rect [10 10 50 50] >>");
        // Stops the test at the first missing annotation, as the next lines dereference it.
        ASSERT_NE(one.annot, nullptr) << c.entries;
        EXPECT_EQ(one.annot->GetType(), c.type) << c.entries;
        EXPECT_EQ(one.annot->GetSubKind(), c.subKind) << c.entries;
    }
}

TEST(AnnotProperties, SubKindMarks) {
    OneAnnot ink("<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] >>");
    ink.annot->SetSubKind(kSubKindMarkerPen);
    EXPECT_EQ(ink.annot->GetSubKind(), kSubKindMarkerPen);
    // A code that is no sub-kind for an ink leaves the existing mark alone instead of clearing it.
    ink.annot->SetSubKind(8);
    EXPECT_EQ(ink.annot->GetSubKind(), kSubKindMarkerPen);
    OneAnnot box("<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] >>");
    box.annot->SetSubKind(kSubKindTextBox);
    // The text box sub-kind shows up as the subject "Textbox", the same mark the table above reads
    // from /Subj.
    EXPECT_EQ(std::u16string(box.annot->GetSubject()), u"Textbox");
    EXPECT_EQ(box.annot->GetSubKind(), kSubKindTextBox);
}

// The length of /C selects the colour space: one number is grey, three are RGB, four are CMYK. Red
// ends up in the lowest byte, so [1 0 0] reads as 0x0000FF. Fractions are cut off, not rounded:
// 0.5 * 255 = 127.5 gives 127, which is 0x7F.
TEST(AnnotProperties, ColoursReadAsBgrIntegers) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"[0.5]", 0x7F7F7F}, {"[1 0 0]", 0x0000FF},
        {"[0 0 0 1]", 0},    {"[0 1 0 0]", 0xFF00FF},  // magenta ink: red and blue stay
        {"[]", 0x123456},                              // nothing read: the caller's value stays
    };
    for (const Case& c : cases) {
        OneAnnot one(std::string("<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /C ") + c.value + " >>");
        // A start value that no row produces, so that an untouched variable can be told from a
        // colour that was read.
        int color = 0x123456;
        // The answer is 1 even for the empty array, where no colour is stored: it tells that the
        // key is there, not that the variable was set.
        EXPECT_EQ(one.annot->GetColor(&color), 1) << c.value;
        EXPECT_EQ(color, c.expected) << c.value;
        EXPECT_EQ(one.annot->GetInteriorColor(&color), 0) << c.value;
    }
    OneAnnot one("<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /IC [1 1 1] >>");
    // Written back in the order red, green, blue, as fractions of 255: 0, 128 / 255 (about 0.502)
    // and 1.
    one.annot->SetColor(0xFF8000);  // blue 255, green 128, red 0
    const std::vector<double> written = NumbersOf(one.annot, "C");
    ASSERT_EQ(written.size(), 3u);
    EXPECT_FLOAT_EQ(written[0], 0);
    EXPECT_NEAR(written[1], 128 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(written[2], 1);
    // Minus one means no fill and removes /IC altogether.
    one.annot->SetInteriorColor(-1);
    EXPECT_FALSE(one.annot->HasKey("IC"));
    // The dictionary has no opacity entry, which reads as fully opaque.
    EXPECT_FLOAT_EQ(one.annot->GetOpacity(), 1.0f);
}

// The width is the third number of /Border or /W of /BS, and a fourth /Border entry with dashes
// makes the style dashed. The fallbacks differ: 1 when neither key is there or /BS has no /W, 0
// when the array is too short, and -1 when /Border is not an array.
TEST(AnnotProperties, BorderWidthAndStyle) {
    struct Case {
        const char* entries;
        int width;
        int style;
    } cases[] = {
        {"/Border [0 0 2 [3 2]]", 2, kBorderDashed},
        {"/BS << /W 4 >>", 4, kBorderSolid},
        {"", 1, kBorderOther},
        {"/Border 5", -1, kBorderOther},
        {"/Border [0 0]", 0, kBorderOther},
        {"/BS << /S /I >>", 1, kBorderInset},
    };
    for (const Case& c : cases) {
        OneAnnot one(std::string("<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] ") + c.entries + " >>");
        EXPECT_EQ(one.annot->GetBorderWidth(), c.width) << c.entries;
        EXPECT_EQ(one.annot->GetBorderStyle(), c.style) << c.entries;
    }
    OneAnnot one("<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /Border [0 0 1] >>");
    // Widths are kept within 0 to 30 when written: 45 is stored as 30, and -3 reads back as 0.
    one.annot->SetBorderWidth(45);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(NumbersOf(one.annot, "Border"), (std::vector<double>{0, 0, 30}));
    EXPECT_EQ(one.annot->GetBorderWidth(), 30);
    one.annot->SetBorderWidth(-3);
    EXPECT_EQ(one.annot->GetBorderWidth(), 0);
    one.annot->SetBorderStyle(kBorderDashed);
    EXPECT_EQ(one.annot->GetBorderStyle(), kBorderDashed);
    // The style alone makes the border dashed; no dash pattern is written with it.
    EXPECT_FALSE(da::Has(da::Get(one.annot->GetDict(), "BS"), "D"));
}

// An intent that belongs to another type is not taken over: /LineDimension on a PolyLine reads as
// no measurement. Setting 0 removes /IT instead of storing a neutral value.
TEST(AnnotProperties, IntentsLeaderLinesAndEndings) {
    OneAnnot one("<< /Type /Annot /Subtype /PolyLine /Rect [0 0 10 10] /IT /LineDimension >>");
    EXPECT_EQ(one.annot->GetMeasureIntent(), kMeasureNone);
    one.annot->SetMeasureIntent(kMeasurePerimeter);
    EXPECT_EQ(one.annot->GetMeasureIntent(), kMeasurePerimeter);
    one.annot->SetMeasureIntent(0);
    EXPECT_FALSE(one.annot->HasKey("IT"));
    // Start values that cannot pass for a result: a missing leader line must overwrite both with
    // 0.
    float length = -1, extension = -1;
    one.annot->GetLeaderLine(&length, &extension);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(extension, 0);

    // There is no /LE yet. Setting one end must leave the other at none, and setting the start
    // afterwards must keep the end.
    one.annot->SetEndLineEnding(kEndingOpenArrow);
    EXPECT_EQ(one.annot->GetStartLineEnding(), kEndingNone);
    EXPECT_EQ(one.annot->GetEndLineEnding(), kEndingOpenArrow);
    one.annot->SetStartLineEnding(kEndingRClosedArrow);
    EXPECT_EQ(one.annot->GetStartLineEnding(), kEndingRClosedArrow);
    EXPECT_EQ(one.annot->GetEndLineEnding(), kEndingOpenArrow);
    // A code outside the known endings reads back as none, not as the ending set before.
    one.annot->SetEndLineEnding(42);
    EXPECT_EQ(one.annot->GetEndLineEnding(), kEndingNone);

    // One name in place of an array of two counts for both ends.
    OneAnnot single("<< /Type /Annot /Subtype /Line /Rect [0 0 10 10] /LE /OpenArrow >>");
    EXPECT_EQ(single.annot->GetStartLineEnding(), kEndingOpenArrow);
    EXPECT_EQ(single.annot->GetEndLineEnding(), kEndingOpenArrow);
}

// Covers what is stored side by side: the rich text does not replace the plain one, and setting
// date 1 leaves date 0 empty.
TEST(AnnotProperties, TextsDatesAndCustomKeys) {
    OneAnnot one("<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /Data [1 2] >>");
    one.annot->SetAuthor(u"Zoë Ørsted");
    one.annot->SetContents(u"plain", false);
    one.annot->SetContents(u"<p>rich</p>", true);
    one.annot->SetDate("D:20260102030405+01'00'", 1);
    one.annot->SetName("id-1");
    EXPECT_EQ(std::u16string(one.annot->GetAuthor()), u"Zoë Ørsted");
    EXPECT_EQ(std::u16string(one.annot->GetContents()), u"plain");
    EXPECT_TRUE(one.annot->HasRichContents());
    EXPECT_STREQ(one.annot->GetDate(1), "D:20260102030405+01'00'");
    EXPECT_STREQ(one.annot->GetDate(0), "");
    EXPECT_STREQ(one.annot->GetName(), "id-1");
    // Null tells a missing key from one that is there but holds no string, such as the array under
    // /Data, which gives an empty text.
    EXPECT_EQ(one.annot->GetCustomString("Missing"), nullptr);
    EXPECT_STREQ(one.annot->GetCustomString("Data"), "");
    one.annot->SetAnnotID("abc");
    EXPECT_STREQ(one.annot->GetAnnotID(), "abc");
    // The three bytes are the euro sign in UTF-8. The space after them also ends the last hex
    // escape, which would otherwise take in the digit 5.
    one.annot->SetContentsUtf8("\xE2\x82\xAC 5", false);
    EXPECT_STREQ(one.annot->GetContentsUtf8(), "\xE2\x82\xAC 5");
}

// Objects 4, 5 and 6 form a chain from the widget (c) through b up to a. The full name is put
// together from the top down, and the widget is a signature only through the /FT /Sig of its
// topmost ancestor.
TEST(AnnotProperties, FieldNamesAndSignatureWidgets) {
    DocumentPtr document = OpenPdf(PageWithAnnots({
        "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /T (c) /Parent 5 0 R >>",
        "<< /T (b) /Parent 6 0 R >>",
        "<< /T (a) /FT /Sig >>",
        "<< /Type /Annot /Subtype /Widget /Rect [20 20 40 40] /FT /Tx /T (text) >>",
    }));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    IPDF_Annot* signature = list->GetAnnot(0);
    // Index 3, because the two parent fields also stand in /Annots and take up places in the list.
    IPDF_Annot* text = list->GetAnnot(3);
    EXPECT_EQ(std::u16string(signature->GetFieldFullName()), u"a.b.c");
    EXPECT_TRUE(signature->IsSignatureWidget());
    EXPECT_EQ(signature->HitTest(5, 10), 1);  // the top edge belongs to it
    EXPECT_FALSE(text->IsSignatureWidget());
    // The point is in the middle of the text field's /Rect, yet only the signature widget answers
    // a hit here.
    EXPECT_EQ(text->HitTest(30, 30), 0);
}

// Every type moves all of its geometry, whatever its class (ink strokes: the ink tests).
TEST(AnnotProperties, MoveShiftsEveryKindOfGeometry) {
    struct Case {
        const char* subtype;
        const char* key;
    } cases[] = {
        {"Highlight", "QuadPoints"}, {"Polygon", "Vertices"}, {"PolyLine", "Vertices"}, {"Line", "L"},
        {"FreeText", "CL"},          {"Caret", "Rect"},       {"Link", "QuadPoints"},
    };
    for (const Case& c : cases) {
        // Every row carries all the geometry keys, and only the one that matters for its type is
        // checked. The corners in /Rect are given in reverse, upper right first.
        OneAnnot one(std::string("<< /Type /Annot /Subtype /") + c.subtype +
                     " /Rect [100 100 50 50] /QuadPoints [50 100 100 100 50 50 100 50] /Vertices [50 50 100 50 75 100]"
                     " /L [50 50 100 100] /CL [60 60 70 70] >>");
        const std::vector<double> before = NumbersOf(one.annot, c.key);
        one.annot->Move(10, -5);
        const std::vector<double> after = NumbersOf(one.annot, c.key);
        // The sizes must agree before the loop below uses one index for both arrays.
        ASSERT_EQ(after.size(), before.size()) << c.subtype;
        // The moved rectangle also comes out with its lower left corner first: 50 + 10 = 60, 50 -
        // 5 = 45, then 110 and 95. In the other arrays even positions are x and move by 10, odd
        // ones are y and move by -5.
        if (std::string(c.key) == "Rect")
            EXPECT_EQ(after, (std::vector<double>{60, 45, 110, 95})) << c.subtype;
        else if (std::string(c.subtype) == "FreeText")
            // A callout keeps its moved start; knee and end are laid out again from it.
            EXPECT_EQ(after, (std::vector<double>{70, 55, 70, 55}));
        else
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_FLOAT_EQ(after[i], before[i] + (i % 2 ? -5 : 10)) << c.subtype << " " << c.key << " " << i;
    }
}

// The links are written as references between dictionaries, so each is checked by object identity
// and not by content.
TEST(AnnotProperties, PopupsParentsAndReplies) {
    DocumentPtr document = OpenPdf(PageWithAnnots({
        "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>",
        "<< /Type /Annot /Subtype /Popup /Rect [10 10 90 60] >>",
        "<< /Type /Annot /Subtype /Text /Rect [20 0 30 10] >>",
    }));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    IPDF_Annot* note = list->GetAnnot(0);
    IPDF_Annot* popup = list->GetAnnot(1);
    IPDF_Annot* reply = list->GetAnnot(2);
    EXPECT_EQ(note->GetPopup(), nullptr);
    // Sets both directions: the note finds its popup, and the popup's /Parent points back to the
    // note.
    note->SetPopup(popup);
    EXPECT_EQ(note->GetPopup(), popup);
    EXPECT_TRUE(da::SameObject(da::Get(popup->GetDict(), "Parent"), note->GetDict()));
    // One call writes two things, the annotation replied to and the /RT entry that makes the reply
    // a group member.
    reply->SetReplyGroup(note);
    EXPECT_TRUE(da::SameObject(reply->GetInReplyTo(), note->GetDict()));
    EXPECT_TRUE(da::NameIs(da::Get(reply->GetDict(), "RT"), "Group"));
    EXPECT_EQ(note->FindBySameParent(), note);  // no parent: the first annotation without one
    // The popup has had a /Parent since SetPopup and is the only one with that parent, so the
    // search ends at itself.
    EXPECT_EQ(popup->FindBySameParent(), popup);
}

}  // namespace
