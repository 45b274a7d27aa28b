// Every type the engine draws, made on a blank page, given its properties, saved and opened
// again: the values read back are the ones set, qpdf finds the file sound, and Poppler draws
// the appearance streams as the engine does.
#include <gtest/gtest.h>

#include <cmath>

#include "annot_fixture.h"
#include "engine/save/saved_pdf.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

namespace {

using namespace annot_test;

struct Shape {
    const char* name;
    int type;
    std::vector<FloatPoint> points;
    int intent;
};

const Shape kShapes[] = {
    {"line", kAnnotLine, {{40, 60}, {250, 200}}, kMeasureNone},
    {"ruler", kAnnotLine, {{60, 240}, {240, 240}}, kMeasureRuler},
    {"square", kAnnotSquare, {{30, 30}, {140, 110}}, kMeasureNone},
    {"circle", kAnnotCircle, {{150, 150}, {280, 230}}, kMeasureNone},
    {"polygon", kAnnotPolygon, {{50, 150}, {200, 140}, {160, 280}}, kMeasureArea},
    {"polyline", kAnnotPolyLine, {{30, 280}, {120, 180}, {260, 260}}, kMeasurePerimeter},
    {"redact", kAnnotRedact, {{180, 40}, {270, 120}}, kMeasureNone},
};

constexpr int kStroke = 0x2040C0;  // red C0, green 40, blue 20
constexpr int kFill = 0x30E0F0;

void Configure(IPDF_Annot* annot, const Shape& shape) {
    annot->SetColor(kStroke);
    if (shape.type != kAnnotLine && shape.type != kAnnotPolyLine)
        annot->SetInteriorColor(kFill);
    annot->SetBorderWidth(3);
    annot->SetOpacity(0.75f);
    annot->SetAuthor(u"Ana");
    annot->SetContents(u"note", false);
    annot->SetMeasureIntent(shape.intent);
    if (shape.type == kAnnotLine && shape.intent == kMeasureNone) {
        annot->SetStartLineEnding(kEndingCircle);
        annot->SetEndLineEnding(kEndingClosedArrow);
    }
    std::vector<FloatPoint> points = shape.points;
    std::vector<FloatPoint*> pointers;
    for (FloatPoint& p : points)
        pointers.push_back(&p);
    ASSERT_EQ(annot->SetPoints(pointers.data(), static_cast<int>(pointers.size()), 0), 1) << shape.name;
}

void ExpectConfigured(IPDF_Annot* annot, const Shape& shape) {
    ASSERT_NE(annot, nullptr) << shape.name;
    EXPECT_EQ(annot->GetType(), shape.type) << shape.name;
    int color = 0;
    EXPECT_EQ(annot->GetColor(&color), 1);
    EXPECT_EQ(color, kStroke) << shape.name;
    EXPECT_EQ(annot->GetBorderWidth(), 3) << shape.name;
    EXPECT_FLOAT_EQ(annot->GetOpacity(), 0.75f) << shape.name;
    EXPECT_EQ(std::u16string(annot->GetAuthor()), u"Ana") << shape.name;
    EXPECT_EQ(std::u16string(annot->GetContents()), u"note") << shape.name;
    EXPECT_EQ(annot->GetMeasureIntent(), shape.intent) << shape.name;
    const int count = annot->GetPointCount();
    ASSERT_EQ(count, static_cast<int>(shape.points.size())) << shape.name;
    std::vector<FloatPoint> read(count);
    std::vector<FloatPoint*> pointers;
    for (FloatPoint& p : read)
        pointers.push_back(&p);
    ASSERT_EQ(annot->GetPoints(pointers.data(), count), 1);
    for (int i = 0; i < count; ++i) {
        EXPECT_FLOAT_EQ(read[i].x, shape.points[i].x) << shape.name << " point " << i;
        EXPECT_FLOAT_EQ(read[i].y, shape.points[i].y) << shape.name << " point " << i;
    }
}

TEST(AnnotRoundTrip, EveryDrawnTypeSurvivesSaveAndRendersAlikeInPoppler) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        DocumentPtr document = OpenPdf(PageWithAnnots({}, std::string(shape.name) + ".pdf"));
        ASSERT_TRUE(document);
        Owned<IPDF_Page> page(document->LoadPage(0));
        IPDF_Annot* annot = page->GetAnnotList()->CreateAnnot(shape.type);
        ASSERT_NE(annot, nullptr);
        Configure(annot, shape);
        const std::string appearance = AppearanceText(annot);
        ASSERT_FALSE(appearance.empty());
        const auto saved = SaveCopy(document.get(), std::string(shape.name) + "-saved.pdf");
        EXPECT_EQ(save_test::QpdfCheck(saved), 0);
        auto pdf = ReadWithQpdf(saved);
        const std::vector<int> annots = AnnotObjectNumbers(*pdf);
        ASSERT_EQ(annots.size(), 1u);
        QPDFObjectHandle pageLink = pdf->getObjectByID(annots[0], 0).getKey("/P");
        EXPECT_TRUE(pageLink.isIndirect());
        EXPECT_EQ(pageLink.getObjectID(), pdf->getAllPages().at(0).getObjectID());

        DocumentPtr reopened = OpenPdf(saved);
        ASSERT_TRUE(reopened);
        Owned<IPDF_Page> again(reopened->LoadPage(0));
        ASSERT_EQ(again->GetAnnotList()->GetCount(), 1);
        IPDF_Annot* read = again->GetAnnotList()->GetAnnot(0);
        ExpectConfigured(read, shape);
        EXPECT_EQ(AppearanceText(read), appearance);

        constexpr int kDpi = 96;
        const render_test::RgbImage engine = RenderWithEngine(again.get(), kDpi);
        const render_test::RgbImage poppler = RenderWithPoppler(saved, kDpi);
        ASSERT_EQ(poppler.width, engine.width);
        ASSERT_EQ(poppler.height, engine.height);
        const render_test::Difference d = render_test::Compare(engine, poppler);
        EXPECT_LT(d.meanAbsolute, 1.0);
        EXPECT_LT(d.strongFraction, 0.005);
        // The drawing is there: the page is not blank where the annotation lies.
        const render_test::Difference blank = render_test::Compare(
            engine, render_test::RgbImage{engine.width, engine.height, std::vector<uint8_t>(engine.rgb.size(), 255)});
        EXPECT_GT(blank.strongFraction, 0.005);
    }
}

// Annotations that are hidden, or shown only when printed, or whose optional content is off,
// are not drawn on the screen; the appearance's own matrix places it in /Rect.
// On the screen and on paper (the print preview flag of printing).
TEST(AnnotRoundTrip, FlagsOptionalContentAndMatrixDecideWhatIsDrawn) {
    struct Case {
        const char* name;
        std::string extra;
        bool onScreen;
        bool onPaper;
    } cases[] = {
        {"plain", "", true, false},
        {"hidden", " /F 2", false, false},
        {"no view", " /F 32", false, false},
        {"print", " /F 4", true, true},
        {"print, no view", " /F 36", false, true},
        {"print, hidden", " /F 6", false, false},
        {"optional content off", " /F 4 /OC 5 0 R", false, false},
    };
    for (const Case& c : cases) {
        const auto path = pelcaro_test::NewTempFolder("flags") / "flags.pdf";
        pelcaro_test::WriteFile(
            path, pelcaro_test::RawPdf(
                      {"<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >> >>",
                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << >> /Annots [4 0 R] >>",
                       "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /AP << /N 6 0 R >>" + c.extra + " >>",
                       "<< /Type /OCG /Name (off) >>",
                       pelcaro_test::RawStream("1 0 0 rg 0 0 5 5 re f\n",
                                               "/Type /XObject /Subtype /Form /BBox [0 0 10 10]")}));
        DocumentPtr document = OpenPdf(path);
        ASSERT_TRUE(document) << c.name;
        Owned<IPDF_Page> page(document->LoadPage(0));
        for (const bool paper : {false, true}) {
            const render_test::RgbImage image =
                RenderWithEngine(page.get(), 72, paper ? kRenderPrintPreview | kRenderClearType : kRenderClearType);
            // The form draws its lower left quarter of the box [0 0 10 10], mapped onto /Rect:
            // the lower left quarter of the rectangle, 100-150 both ways (rows from the top).
            auto at = [&](int x, int y) { return image.rgb[(static_cast<size_t>(y) * image.width + x) * 3 + 1]; };
            EXPECT_EQ(at(125, 300 - 125) == 0, paper ? c.onPaper : c.onScreen) << c.name << (paper ? " on paper" : "");
            EXPECT_EQ(at(175, 300 - 175), 255) << c.name;
        }
    }
}

// Whether two objects hold the same values, numbers compared by value (a writer may print
// 785.2 as 785.20).
bool SameValue(QPDFObjectHandle a, QPDFObjectHandle b) {
    if (a.isNumber() && b.isNumber())
        return std::abs(a.getNumericValue() - b.getNumericValue()) < 1e-6;
    if (a.isArray() && b.isArray()) {
        if (a.getArrayNItems() != b.getArrayNItems())
            return false;
        for (int i = 0; i < a.getArrayNItems(); ++i)
            if (!SameValue(a.getArrayItem(i), b.getArrayItem(i)))
                return false;
        return true;
    }
    if (a.isDictionary() && b.isDictionary()) {
        if (a.getKeys() != b.getKeys())
            return false;
        for (const std::string& key : a.getKeys())
            if (!SameValue(a.getKey(key), b.getKey(key)))
                return false;
        return true;
    }
    return a.unparseResolved() == b.unparseResolved();
}

// Annotations of other programs without an appearance, of types the engine draws itself
// (024: a note with a 2.8 pt rectangle, a highlight whose /Rect lies off the page, an ink
// diamond), are shown with the appearance their builder makes, yet a save with no change
// leaves them as they were. Once the user changes them, that same appearance is written:
// the note at its icon's size, the diamond with its corners, drawn alike by Poppler.
TEST(AnnotRoundTrip, MissingAppearancesAreShownAsBuiltButStoredOnlyOnChange) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path source = pelcaro_test::CorpusDir() / "024-annotations/annotated_pdf.pdf";
    DocumentPtr document = OpenPdf(source);
    ASSERT_TRUE(document);
    // The page is read, let go and read again, as the program's views do.
    Owned<IPDF_Page>(document->LoadPage(0)).reset();
    Owned<IPDF_Page> page(document->LoadPage(0));
    const render_test::RgbImage shown = RenderWithEngine(page.get(), 72);
    IPDF_AnnotList* list = page->GetAnnotList();
    ASSERT_EQ(list->GetCount(), 3);
    const int pageHeight = static_cast<int>(std::lround(page->GetHeight()));
    auto pixel = [&](const render_test::RgbImage& image, int x, int y) {
        return &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    };
    // The highlight's first quad spans 142-207 x 696-719 (rows counted from the top).
    int yellow = 0, pixels = 0;
    for (int y = pageHeight - 719 + 2; y < pageHeight - 697; ++y)
        for (int x = 144; x < 205; ++x, ++pixels) {
            const uint8_t* p = pixel(shown, x, y);
            yellow += p[0] > 200 && p[1] > 200 && p[2] < 100;
        }
    EXPECT_GT(yellow, pixels / 3);
    // The diamond's lowest vertex (56.69, 473.39) is drawn: a rounded corner passes 18 pt above.
    auto inkNear = [&](const render_test::RgbImage& image, double x, double y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(image, static_cast<int>(x) + dx, static_cast<int>(pageHeight - y) + dy)[2] < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkNear(shown, 56.69, 473.39));
    // The note's icon fills the 20 pt square below and right of its rectangle's top-left corner.
    int noteInk = 0;
    for (int y = pageHeight - 785 + 2; y < pageHeight - 767; ++y)
        for (int x = 172; x < 188; ++x)
            noteInk += pixel(shown, x, y)[2] < 128;
    EXPECT_GT(noteInk, 40);
    // What is shown is what a press finds: the icon's far corner, the diamond's vertex (024's
    // /Rect of the ink lies elsewhere).
    EXPECT_EQ(list->GetAnnot(0)->HitTest(188, 767), 1);
    EXPECT_EQ(list->GetAnnot(2)->HitTest(28.35f, 501.73f), 1);

    // Saved without a change, every annotation is the file's own.
    auto original = ReadWithQpdf(source);
    auto unchanged = ReadWithQpdf(SaveCopy(document.get(), "unchanged.pdf"));
    QPDFObjectHandle originalPage = original->getAllPages().at(0);
    QPDFObjectHandle unchangedPage = unchanged->getAllPages().at(0);
    QPDFObjectHandle before = originalPage.getKey("/Annots");
    QPDFObjectHandle after = unchangedPage.getKey("/Annots");
    ASSERT_EQ(after.getArrayNItems(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameValue(after.getArrayItem(i), before.getArrayItem(i)))
            << after.getArrayItem(i).unparseResolved() << "\nwas " << before.getArrayItem(i).unparseResolved();

    // A change to one annotation writes only that one.
    list->GetAnnot(2)->Move(5, 0);
    auto moved = ReadWithQpdf(SaveCopy(document.get(), "moved.pdf"));
    QPDFObjectHandle movedPage = moved->getAllPages().at(0);
    QPDFObjectHandle movedAnnots = movedPage.getKey("/Annots");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(SameValue(movedAnnots.getArrayItem(i), before.getArrayItem(i)))
            << movedAnnots.getArrayItem(i).unparseResolved() << "\nwas " << before.getArrayItem(i).unparseResolved();
    list->GetAnnot(2)->Move(-5, 0);

    // What a change writes is what was shown.
    for (int i = 0; i < list->GetCount(); ++i)
        list->GetAnnot(i)->GenerateAppearance();
    const render_test::RgbImage written = RenderWithEngine(page.get(), 72);
    EXPECT_LT(render_test::Compare(shown, written).meanAbsolute, 0.05);
    const PageRect note = list->GetAnnot(0)->GetRect();
    EXPECT_NEAR(note.left, 170.08, 1e-3);
    EXPECT_NEAR(note.top, 785.2, 1e-3);
    EXPECT_NEAR(note.right - note.left, 20, 1e-3);
    EXPECT_NEAR(note.top - note.bottom, 20, 1e-3);

    const auto saved = SaveCopy(document.get(), "changed.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    const render_test::RgbImage poppler = RenderWithPoppler(saved, 72);
    ASSERT_EQ(poppler.width, written.width);
    ASSERT_EQ(poppler.height, written.height);
    EXPECT_LT(render_test::Compare(written, poppler).meanAbsolute, 1.0);
    EXPECT_TRUE(inkNear(poppler, 56.69, 473.39));
}

}  // namespace
