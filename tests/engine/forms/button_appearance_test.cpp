// Fields whose appearances are missing: check boxes and radio buttons whose state appearances
// are missing or are not streams, and the fields of a form that asks readers to draw them. A
// click shows the state on screen and in the saved file as other readers draw it, and the
// valid appearances of other forms stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "form_fixture.h"
#include "form_session.h"
#include "pdsdk.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

constexpr int kDpi = 144;
constexpr double kPointsPerInch = 72;
constexpr double kPageHeight = 792;

// Pixels in R G B order, rows from the top, drawn at dpi.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    int dpi = kDpi;
    double PixelsPerPoint() const { return dpi / kPointsPerInch; }
};

Image ReadPpm(const std::string& bytes, int dpi) {
    std::istringstream in(bytes);
    std::string magic;
    Image image;
    image.dpi = dpi;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (magic != "P6" || image.width <= 0 || image.height <= 0)
        return {};
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return image;
}

enum class Reader { Poppler, Mutool };

Image RenderSaved(const std::filesystem::path& pdf, Reader reader, int dpi = kDpi) {
    const std::filesystem::path out = pelcaro_test::NewTempFolder("reader") / "page.ppm";
    if (reader == Reader::Poppler) {
        std::string ppm;
        if (pelcaro_test::RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", pdf.string()}, &ppm) !=
            0)
            return {};
        return ReadPpm(ppm, dpi);
    }
    if (pelcaro_test::RunTool({"mutool", "draw", "-q", "-c", "rgb", "-r", std::to_string(dpi), "-o", out.string(),
                               pdf.string(), "1"}) != 0)
        return {};
    return ReadPpm(pelcaro_test::ReadFile(out), dpi);
}

// The page (of the size given in points) as the form-fill environment draws its controls
// over white, at dpi.
Image RenderOnScreen(FormSession& session, double pageWidth = 612, double pageHeight = kPageHeight, int dpi = kDpi) {
    const int width = static_cast<int>(pageWidth * dpi / kPointsPerInch);
    const int height = static_cast<int>(pageHeight * dpi / kPointsPerInch);
    IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(2, width, height);
    bitmap->Clear(0xFFFFFFFF);
    session.Form()->DrawPage(session.Page(), bitmap, 0, 0, width, height, 0);
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3), dpi};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = row[x * 4 + 2 - c];
    }
    bitmap->Release();
    return image;
}

// The pixels of the widget's rectangle, `inset` points in from its edges, on a page
// pageHeight points high: columns x0 to x1 and rows (from the top) y0 to y1, ends excluded.
struct PixelBox {
    int x0, x1, y0, y1;
};

PixelBox PixelsOf(const Image& image, const QpdfWidget& widget, double inset, double pageHeight = kPageHeight) {
    const double scale = image.PixelsPerPoint();
    return PixelBox{static_cast<int>((widget.rect[0] + inset) * scale),
                    static_cast<int>((widget.rect[2] - inset) * scale),
                    static_cast<int>((pageHeight - widget.rect[3] + inset) * scale),
                    static_cast<int>((pageHeight - widget.rect[1] - inset) * scale)};
}

// Near-black pixels inside the widget's rectangle, `inset` points in from its edges (so
// that a coloured border is not counted).
int DarkPixelsIn(const Image& image, const QpdfWidget& widget, double inset) {
    const PixelBox box = PixelsOf(image, widget, inset);
    int dark = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
            const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            if (std::max({p[0], p[1], p[2]}) < 96)
                ++dark;
        }
    }
    return dark;
}

// The first and last rows (from the top of the image) holding ink (small grey text drawn
// smoothed is light) inside the widget's rectangle, `inset` points in from its edges, on a page pageHeight points high;
// -1, -1 when none does.
std::pair<int, int> InkRowsIn(const Image& image, const QpdfWidget& widget, double inset, double pageHeight) {
    constexpr uint8_t kInk = 200;
    const PixelBox box = PixelsOf(image, widget, inset, pageHeight);
    std::pair<int, int> rows{-1, -1};
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
            const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            if (std::max({p[0], p[1], p[2]}) < kInk) {
                rows = {rows.first < 0 ? y : rows.first, y};
                break;
            }
        }
    }
    return rows;
}

// What a saved file shows of one widget: its field's value, its appearance state, and
// whether the readers draw anything dark inside it.
struct Shown {
    std::string value;
    std::string state;
    bool popplerMarks = false;
    bool mutoolMarks = false;
};

Shown ShownBySaved(const std::filesystem::path& saved, const std::string& name, int nth, double inset) {
    const QpdfWidget widget = Widget(QpdfWidgets(saved), name, nth);
    return Shown{QpdfFieldValues(saved).at(name), widget.state,
                 DarkPixelsIn(RenderSaved(saved, Reader::Poppler), widget, inset) > 0,
                 DarkPixelsIn(RenderSaved(saved, Reader::Mutool), widget, inset) > 0};
}

void ExpectShown(const Shown& shown, const std::string& state, const std::string& what) {
    EXPECT_EQ(shown.value, state) << what;
    EXPECT_EQ(shown.state, state) << what;
    const bool marked = state != "/Off";
    EXPECT_EQ(shown.popplerMarks, marked) << what << ": pdftoppm";
    EXPECT_EQ(shown.mutoolMarks, marked) << what << ": mutool draw";
}

bool QpdfAccepts(const std::filesystem::path& saved) {
    return pelcaro_test::RunTool({"qpdf", "--check", saved.string()}) == 0;
}

// The check box of the LaTeX form has an empty dictionary for its on appearance, a red
// border and a white background, and check character 4 at 10 points.
TEST(ButtonAppearances, LatexCheckBoxShowsItsStateOnScreenAndInTheSavedFile) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::CorpusDir() / "010-pdflatex-forms/pdflatex-forms.pdf";
    const QpdfWidget box = Widget(QpdfWidgets(path), "Check");
    constexpr double kInsideBorder = 1.5;
    const auto folder = pelcaro_test::NewTempFolder("latex-check");

    FormSession first(pelcaro_test::ReadFile(path));
    ASSERT_TRUE(first.Form());
    EXPECT_EQ(DarkPixelsIn(RenderOnScreen(first), box, kInsideBorder), 0);
    first.Click(box.x, box.y);
    EXPECT_GT(DarkPixelsIn(RenderOnScreen(first), box, kInsideBorder), 0) << "checked box on screen";
    ASSERT_TRUE(first.SaveTo(folder / "checked.pdf"));
    EXPECT_TRUE(QpdfAccepts(folder / "checked.pdf"));
    ExpectShown(ShownBySaved(folder / "checked.pdf", "Check", 0, kInsideBorder), "/Yes", "checked");

    // Reopened, the saved check box unchecks with another click.
    FormSession second(pelcaro_test::ReadFile(folder / "checked.pdf"));
    ASSERT_TRUE(second.Form());
    EXPECT_GT(DarkPixelsIn(RenderOnScreen(second), box, kInsideBorder), 0) << "reopened checked box";
    second.Click(box.x, box.y);
    EXPECT_EQ(DarkPixelsIn(RenderOnScreen(second), box, kInsideBorder), 0) << "unchecked box on screen";
    ASSERT_TRUE(second.SaveTo(folder / "unchecked.pdf"));
    ExpectShown(ShownBySaved(folder / "unchecked.pdf", "Check", 0, kInsideBorder), "/Off", "unchecked");
}

// A form whose buttons lack appearances in several ways. 1 catalog, 2 pages, 3 page,
// 4 contents; the fields from 5.
std::string BrokenButtonsPdf() {
    const std::string widget = "/Type /Annot /Subtype /Widget /P 3 0 R /F 4 ";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 7 0 R 12 0 R] /DA (/ZaDb 0 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Annots [5 0 R 6 0 R 8 0 R 9 0 R 12 0 R] >>",
        pelcaro_test::RawStream(""),
        // 5: a check box without any appearance, its size left to the box (0 Tf).
        "<< " + widget + "/FT /Btn /T (bare) /V /Off /MK << /CA (8) >> /Rect [100 700 120 720] >>",
        // 6: a check box whose off appearance is missing and whose on state is a number.
        "<< " + widget +
            "/FT /Btn /T (odd) /V /Off /AS /Off /DA (/ZaDb 12 Tf 0 0 0.3 rg) /MK << /BG [1 1 0.8] /BC [0 0 1] >> "
            "/AP << /N << /On 3 >> >> /Rect [100 650 120 670] >>",
        // 7: a radio group; 8 has an empty dictionary for its on state, 9 is sound.
        "<< /FT /Btn /Ff 49152 /T (pick) /V /Off /Kids [8 0 R 9 0 R] /DA (/ZaDb 10 Tf 0 g) >>",
        "<< " + widget +
            "/Parent 7 0 R /AS /Off /MK << /BC [1 0 0] >> /AP << /N << /A << >> >> >> "
            "/Rect [100 600 116 616] >>",
        "<< " + widget + "/Parent 7 0 R /AS /Off /AP << /N << /B 10 0 R /Off 11 0 R >> >> /Rect [140 600 156 616] >>",
        pelcaro_test::RawStream("0 g 4 4 8 8 re f", "/Type /XObject /Subtype /Form /BBox [0 0 16 16]"),
        pelcaro_test::RawStream("", "/Type /XObject /Subtype /Form /BBox [0 0 16 16]"),
        // 12: a check box that shows nothing while off: a sound on appearance only.
        "<< " + widget +
            "/FT /Btn /T (marked) /V /Off /AS /Off /MK << /BG [1 1 1] /BC [0 0 0] >> "
            "/AP << /N << /Yes 10 0 R >> >> /Rect [200 600 216 616] >>",
    };
    return pelcaro_test::RawPdf(objects);
}

TEST(ButtonAppearances, MissingStateAppearancesAreBuiltAndSoundOnesKept) {
    const std::string bytes = BrokenButtonsPdf();
    const auto folder = pelcaro_test::NewTempFolder("broken-buttons");
    pelcaro_test::WriteFile(folder / "original.pdf", bytes);
    const std::vector<QpdfWidget> original = QpdfWidgets(folder / "original.pdf");
    constexpr double kInsideBorder = 1.5;

    FormSession session(bytes);
    ASSERT_TRUE(session.Form());
    for (const char* name : {"bare", "odd"}) {
        const QpdfWidget& box = Widget(original, name);
        session.Click(box.x, box.y);
        EXPECT_GT(DarkPixelsIn(RenderOnScreen(session), box, kInsideBorder), 0) << name << " on screen";
    }
    const QpdfWidget& broken = Widget(original, "pick", 0);
    session.Click(broken.x, broken.y);
    ASSERT_TRUE(session.SaveTo(folder / "on.pdf"));
    EXPECT_TRUE(QpdfAccepts(folder / "on.pdf"));

    ExpectShown(ShownBySaved(folder / "on.pdf", "bare", 0, kInsideBorder), "/Yes", "bare");
    ExpectShown(ShownBySaved(folder / "on.pdf", "odd", 0, kInsideBorder), "/On", "odd");
    const Shown pickedA = ShownBySaved(folder / "on.pdf", "pick", 0, kInsideBorder);
    EXPECT_EQ(pickedA.value, "/A");
    EXPECT_EQ(pickedA.state, "/A");
    EXPECT_TRUE(pickedA.popplerMarks && pickedA.mutoolMarks);
    const std::vector<QpdfWidget> saved = QpdfWidgets(folder / "on.pdf");
    for (const auto& [name, nth] : {std::pair{"bare", 0}, {"odd", 0}, {"pick", 0}}) {
        const QpdfWidget& widget = Widget(saved, name, nth);
        EXPECT_EQ(widget.stateAppearances.count("/Off"), 1u) << name;
        for (const auto& [state, data] : widget.stateAppearances)
            EXPECT_FALSE(data.empty()) << name << " " << state;
    }
    // The sound radio button keeps its own appearances, and so does a check box that shows
    // nothing while it is off.
    EXPECT_EQ(Widget(saved, "pick", 1).stateAppearances, Widget(original, "pick", 1).stateAppearances);
    const QpdfWidget& marked = Widget(original, "marked");
    session.Click(marked.x, marked.y);
    ASSERT_TRUE(session.SaveTo(folder / "marked.pdf"));
    EXPECT_EQ(Widget(QpdfWidgets(folder / "marked.pdf"), "marked").stateAppearances, marked.stateAppearances);
    ExpectShown(ShownBySaved(folder / "marked.pdf", "marked", 0, kInsideBorder), "/Yes", "marked");

    // Picking the sound button turns the mended one off.
    const QpdfWidget& sound = Widget(original, "pick", 1);
    session.Click(sound.x, sound.y);
    ASSERT_TRUE(session.SaveTo(folder / "other.pdf"));
    const Shown pickedB = ShownBySaved(folder / "other.pdf", "pick", 0, kInsideBorder);
    EXPECT_EQ(pickedB.value, "/B");
    EXPECT_EQ(pickedB.state, "/Off");
    EXPECT_FALSE(pickedB.popplerMarks || pickedB.mutoolMarks);
}

// The LibreOffice form's buttons have sound appearances: clicks change their states and
// leave every appearance stream as it was.
TEST(ButtonAppearances, SoundAppearancesOfTheLibreOfficeFormAreKept) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::CorpusDir() / "012-libreoffice-form/libreoffice-form.pdf";
    const std::vector<QpdfWidget> original = QpdfWidgets(path);
    FormSession session(pelcaro_test::ReadFile(path));
    ASSERT_TRUE(session.Form());
    for (const auto& [name, nth] : {std::pair{"gdpr", 0}, {"female", 1}}) {
        const QpdfWidget& widget = Widget(original, name, nth);
        session.Click(widget.x, widget.y);
    }
    const auto saved = pelcaro_test::NewTempFolder("libreoffice-buttons") / "filled.pdf";
    ASSERT_TRUE(session.SaveTo(saved));
    const std::vector<QpdfWidget> after = QpdfWidgets(saved);
    EXPECT_EQ(Widget(after, "gdpr").state, "/Yes");
    EXPECT_EQ(Widget(after, "female", 1).state, "/2");
    EXPECT_EQ(Widget(after, "female", 0).state, "/Off");
    ASSERT_EQ(after.size(), original.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i].type == "/Btn") {
            EXPECT_EQ(after[i].stateAppearances, original[i].stateAppearances) << after[i].name;
        }
    }
}

}  // namespace

// Forms that ask readers to draw their fields (/NeedAppearances true): a text field holding
// "salad πʬ" and a list box of three fruits with "Banana" chosen, once with no appearances and
// once with empty ones (as some writers leave them for the reader to draw). Their values show
// on screen, also once the page was loaded a second time (as the thumbnails do beside the page
// view), and in the saved file as other readers draw it, every character in a face that has it.
TEST(MissingAppearances, FieldsOfAFormThatNeedsAppearancesShowTheirValues) {
    // A field without any appearance gets one for the screen alone; the saved file leaves
    // it to its reader.
    const struct {
        const char* file;
        bool savesAppearance;
    } forms[] = {{"need-appearances-form.pdf", false}, {"stale-appearances-form.pdf", true}};
    for (const auto& [file, savesAppearance] : forms) {
        SCOPED_TRACE(file);
        const auto path = pelcaro_test::TestDataDir() / file;
        const std::vector<QpdfWidget> widgets = QpdfWidgets(path);
        const QpdfWidget& text = Widget(widgets, "Potato");
        const QpdfWidget& list = Widget(widgets, "Fruits");
        constexpr double kInsideBorder = 2;

        FormSession session(pelcaro_test::ReadFile(path));
        ASSERT_TRUE(session.Form());
        for (const char* load : {"first load", "second load"}) {
            const Image shown = RenderOnScreen(session);
            EXPECT_GT(DarkPixelsIn(shown, text, kInsideBorder), 40) << load << ": the text field's value";
            EXPECT_GT(DarkPixelsIn(shown, list, kInsideBorder), 120) << load << ": the list box's options";
            IPDF_Page* again = session.Document()->LoadPage(0);
            ASSERT_NE(again, nullptr);
            again->Release();
        }
        const auto saved = pelcaro_test::NewTempFolder("need-appearances") / "saved.pdf";
        ASSERT_TRUE(session.SaveTo(saved));
        EXPECT_TRUE(QpdfAccepts(saved));
        EXPECT_EQ(QpdfFieldValues(saved).at("Potato"), "u:salad πʬ");
        const Image printed = RenderSaved(saved, Reader::Mutool);
        EXPECT_GT(DarkPixelsIn(printed, text, kInsideBorder), 40);
        if (!savesAppearance)
            continue;
        // Every character is drawn, ʬ too, in a face that has it (MuPDF's standard fonts
        // lack it), which the saved file carries once however often the field was drawn.
        std::string shown;
        ASSERT_EQ(pelcaro_test::RunTool({"mutool", "draw", "-q", "-F", "txt", "-o", "-", saved.string(), "1"}, &shown),
                  0);
        EXPECT_NE(shown.find("salad πʬ"), std::string::npos) << shown;
        std::string objects;
        ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", "--json-key=qpdf", saved.string()}, &objects), 0);
        size_t programs = 0;
        for (size_t at = objects.find("\"/FontFile2\""); at != std::string::npos;
             at = objects.find("\"/FontFile2\"", at + 1))
            ++programs;
        EXPECT_EQ(programs, 1u);
        // The face goes in cut down to the field's characters: whole, it adds over 700 KB.
        EXPECT_LT(std::filesystem::file_size(saved), std::filesystem::file_size(path) + 60'000);
    }
}

// Inside a field's clip, one border width (1 point) in from its edges.
constexpr double kInsideClip = 1;
// Fine enough to show a blank row above and below text fitted into 1.8 points.
constexpr int kFineDpi = 288;

// The field's value is drawn whole: its ink lies inside the field's clip, with a blank row
// above and below it.
void ExpectDrawnWhole(const Image& image, const QpdfWidget& field, double pageHeight, const std::string& where) {
    const PixelBox clip = PixelsOf(image, field, kInsideClip, pageHeight);
    const std::pair<int, int> rows = InkRowsIn(image, field, kInsideClip, pageHeight);
    ASSERT_GE(rows.first, 0) << where << ", " << field.name << ": the value is drawn";
    EXPECT_GT(rows.first, clip.y0) << where << ", " << field.name << ": cut at the top";
    EXPECT_LT(rows.second, clip.y1 - 1) << where << ", " << field.name << ": cut at the bottom";
}

// The LibreOffice form's name fields are lower (7.7, 8.4 and 3.8 points) than their /DA size
// (11 points), the second a multi-line field, the third lower than the padding MuPDF keeps
// above and below its text: their text is drawn at the size that fits, whole, with blank rows
// above and below it, on screen and in the saved file as MuPDF draws it (Poppler draws the
// fields of a form that asks for it again itself).
TEST(MissingAppearances, TextTallerThanItsFieldIsDrawnWholeAtASizeThatFits) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::CorpusDir() / "012-libreoffice-form/libreoffice-form.pdf";
    const std::vector<QpdfWidget> widgets = QpdfWidgets(path);
    constexpr double kA4Width = 595.304;
    constexpr double kA4Height = 841.89;
    auto expectWhole = [&](const Image& image, const char* where) {
        for (const char* name : {"First Name", "First Name_2", "Last Name"})
            ExpectDrawnWhole(image, Widget(widgets, name), kA4Height, where);
    };
    FormSession session(pelcaro_test::ReadFile(path));
    ASSERT_TRUE(session.Form());
    const QpdfWidget& lastName = Widget(widgets, "Last Name");
    session.Click(lastName.x, lastName.y);
    session.Type(u"Example");
    expectWhole(RenderOnScreen(session, kA4Width, kA4Height, kFineDpi), "on screen");
    const auto saved = pelcaro_test::NewTempFolder("fitted-field") / "saved.pdf";
    ASSERT_TRUE(session.SaveTo(saved));
    EXPECT_TRUE(QpdfAccepts(saved));
    expectWhole(RenderSaved(saved, Reader::Mutool, kFineDpi), "mutool");
}

// Text typed into one-line fields of normal height, at their /DA size or MuPDF's own fit, and
// into fields lower than that size, is drawn whole on screen and in the saved file.
TEST(MissingAppearances, TypedTextOfOneLineFieldsOfAnyHeightIsDrawnWhole) {
    using namespace form_fixture;
    FormSession session(OneLineFieldsPdf());
    ASSERT_TRUE(session.Form());
    std::vector<QpdfWidget> fields;
    for (const OneLineField& field : {kNormalField, kLowField, kFittingField, kLowFittingField}) {
        QpdfWidget widget;
        widget.name = field.name;
        std::copy(std::begin(field.rect), std::end(field.rect), widget.rect);
        session.Click((field.rect[0] + field.rect[2]) / 2, (field.rect[1] + field.rect[3]) / 2);
        session.Type(u"Wipe");
        fields.push_back(widget);
    }
    const Image shown = RenderOnScreen(session, 612, kPageHeight, kFineDpi);
    const auto saved = pelcaro_test::NewTempFolder("fitted-fields") / "saved.pdf";
    ASSERT_TRUE(session.SaveTo(saved));
    EXPECT_TRUE(QpdfAccepts(saved));
    const Image mutool = RenderSaved(saved, Reader::Mutool, kFineDpi);
    const Image poppler = RenderSaved(saved, Reader::Poppler, kFineDpi);
    for (const QpdfWidget& field : fields) {
        ExpectDrawnWhole(shown, field, kPageHeight, "on screen");
        ExpectDrawnWhole(mutool, field, kPageHeight, "mutool");
        ExpectDrawnWhole(poppler, field, kPageHeight, "pdftoppm");
    }
}
