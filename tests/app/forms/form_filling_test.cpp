// Form filling through the page view, driven with real mouse and key events: typing into
// text fields, Tab between fields, check boxes, radio buttons and choices, the saved file as
// qpdf reads it, the tint of fields, Escape, other tools, the fill permission, the calendar
// of date fields and the diagnostic log.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QtCore/qtestsupport_core.h>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_FormFill.h"
#include "app/view/view_test_support.h"
#include "base/host/ToolInterface.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"
#include "view/PageCaret.h"
#include "view/forms/FormDatePicker.h"
#include "view/forms/FormFiller.h"

namespace {

// The path is relative to the corpus folder. The tests save over what they open, so they work on a
// copy of it.
constexpr char kFormFile[] = "012-libreoffice-form/libreoffice-form.pdf";
// Centres of the widgets of that form, in page space.
constexpr FloatPoint kLastName{315, 714};
// Page space has y growing upwards, so the bottom (712.34) is the smaller number and the top
// (716.188) the larger. The field is about 3.8 points high and 83.7 wide, with kLastName near its
// centre.
constexpr FloatRect kLastNameRect{273.349f, 712.34f, 357.001f, 716.188f};
constexpr FloatPoint kFirstName2{150, 495};
constexpr FloatPoint kGdprBox{63, 561};
constexpr FloatPoint kSecondRadio{120, 655};
constexpr FloatPoint kNationality{140, 594};

// Gives each test a writable file in a temporary folder, so that saving and reading back leave the
// corpus untouched.
std::filesystem::path CopyOf(const std::filesystem::path& source, const char* name) {
    const std::filesystem::path target = pelcaro_test::NewTempFolder("forms") / name;
    pelcaro_test::CopyWritable(source, target);
    return target;
}

// Full field name to value as qpdf reads the file ("u:" text values, "/Name" states).
std::map<std::string, std::string> FieldValues(const std::filesystem::path& file) {
    // qpdf is a reader independent of the view, so the values show what reached the file and not
    // what the view still holds in memory.
    std::string json;
    const int status = pelcaro_test::RunTool({"qpdf", "--json", "--json-key=acroform", file.string()}, &json);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    // After a failure the values may be missing, and a test's at() then throws for the absent
    // name.
    EXPECT_EQ(status, 0) << json;
    std::map<std::string, std::string> values;
    const QJsonArray fields =
        QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["acroform"].toObject()["fields"].toArray();
    for (const QJsonValue& field : fields) {
        const QJsonObject object = field.toObject();
        // qpdf lists a field once for each of its widgets. Radio buttons therefore come several
        // times under one name, and the map keeps the last entry.
        values[object["fullname"].toString().toStdString()] = object["value"].toString().toStdString();
    }
    return values;
}

// The appearance states of the widgets of a field, sorted.
std::vector<std::string> AppearanceStates(const std::filesystem::path& file, const char* name) {
    std::string json;
    pelcaro_test::RunTool({"qpdf", "--json", "--json-key=acroform", file.string()}, &json);
    const QJsonArray fields =
        QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["acroform"].toObject()["fields"].toArray();
    std::vector<std::string> states;
    // Unlike FieldValues this keeps an entry per widget, so a radio group shows which of its
    // buttons is drawn as on.
    for (const QJsonValue& field : fields) {
        if (field.toObject()["fullname"].toString() == name)
            states.push_back(field.toObject()["annotation"].toObject()["appearancestate"].toString().toStdString());
    }
    // Sorting makes the result independent of the order of the widgets in the file: "/2" comes
    // before "/Off" because '2' sorts before 'O'.
    std::sort(states.begin(), states.end());
    return states;
}

// A tool that does nothing but count the presses it is given, so that a test can tell whether a
// press went to the current tool or to a field.
class OtherTool : public ToolInterface {
public:
    int presses = 0;
    void SetHost(AppHost*) override {}
    void Release() override {}
    const char* GetName() override { return "Other"; }
    void Activate(int) override {}
    void Deactivate(ToolInterface*) override {}
    // The count is also the return value, so it is nonzero from the first press on.
    int OnLButtonDown(PageViewItem*, uint32_t, IntPoint*) override { return ++presses; }
};

// The tests share one way of working: Open shows a file in a view, Click and Key send events
// straight to that view, and the results are read from the view, the document or the saved file.
// The events are handled before sendEvent returns, so most checks can follow at once without
// running the event loop.
class FormFillingTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    FormFillingTest() { services_.host.InstallDefaultHandlers(); }

    void Open(const std::filesystem::path& path) {
        path_ = path;
        // Assigning document_ destroys the document held before, and a view from an earlier Open
        // still points to that one. A test that opens a second file resets view_ first.
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        view_->resize(900, 1200);
        view_->OnInitialUpdate();
        // Draws the page to the end before the test sends its first event.
        Render();
    }

    void TearDown() override {
        // The view holds a plain pointer to the document, so it has to go first.
        view_.reset();
        document_.reset();
    }

    QImage Render() { return view_test::RenderToTheEnd(*view_); }

    // Converts with the page item's present position, so the result follows zoom and scrolling and
    // must be asked for again after either. Page y grows upwards and view y downwards.
    QPoint At(FloatPoint page, int index = 0) {
        const IntPoint device = view_->GetPageItem(index)->PageToDevicePoint(page);
        return QPoint(device.x, device.y);
    }

    void Click(FloatPoint page, int index = 0) {
        const QPoint point = At(page, index);
        // Far apart in time, so that no two clicks make a double click.
        time_ += 1000;
        // A press reports the left button both as the cause and as held down. The release below
        // has the same cause but no button held any more.
        QMouseEvent press(QEvent::MouseButtonPress, point, view_->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setTimestamp(time_);
        QCoreApplication::sendEvent(view_.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, view_->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // Each click has its own second: the first is pressed at 1000 and released at 1050, the
        // second at 2000 and 2050.
        release.setTimestamp(time_ + 50);
        QCoreApplication::sendEvent(view_.get(), &release);
    }

    // The event goes directly to the view, past the window's focus and shortcut handling. No
    // ShortcutOverride comes before the press, so a test that needs one sends it itself.
    void Key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(view_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(view_.get(), &release);
    }

    void Type(const QString& text) {
        // Meant for the letters A to Z: 'm' becomes Key_A + 12, which is Key_M. Upper and lower
        // case share the key code and differ only in the text. Whatever is not a letter goes as
        // Key_Space with its own text.
        for (const QChar character : text)
            Key(character.isLetter() ? Qt::Key_A + (character.toUpper().unicode() - 'A') : Qt::Key_Space,
                QString(character));
    }

    // Members are destroyed in reverse order, so the services outlive the document and the
    // document outlives the view.
    view_test::QuietServices services_;
    std::filesystem::path path_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    // The clock of the clicks in milliseconds. It only moves forward, by one second a click.
    ulong time_ = 0;
};

TEST_F(FormFillingTest, FilledFieldsAreSavedWithTheDocument) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "form.pdf"));
    Click(kLastName);
    ASSERT_TRUE(view_->Forms().HasFieldFocus());
    Type("Smith");
    EXPECT_TRUE(document_->IsModified());
    Click(kGdprBox);
    Click(kSecondRadio);
    // The click gives the choice field the focus, and the two Down keys then step to "German".
    Click(kNationality);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    // The choice still has the focus here, so this also shows that a value is saved without
    // leaving its field first.
    ASSERT_EQ(document_->Save(), 1);

    const std::map<std::string, std::string> values = FieldValues(path_);
    EXPECT_EQ(values.at("Last Name"), "u:Smith");
    EXPECT_EQ(values.at("gdpr"), "/Yes");
    // "other" and "First Name" were not touched. They show that filling some fields leaves the
    // rest as they were.
    EXPECT_EQ(values.at("other"), "/Off");
    EXPECT_EQ(values.at("female"), "/2");
    EXPECT_EQ(values.at("Nationality"), "u:German");
    EXPECT_EQ(values.at("First Name"), "u:Alice");
    // The field's value alone would not show how the buttons are drawn: the chosen one must be on
    // and the other one off.
    EXPECT_EQ(AppearanceStates(path_, "female"), (std::vector<std::string>{"/2", "/Off"}));
}

TEST_F(FormFillingTest, TabMovesToTheNextField) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "tab.pdf"));
    // Beside another control that takes the keyboard, as in the program's window.
    QWidget window;
    QLineEdit other(&window);
    view_->setParent(&window);
    // The window would delete the view as its child, and view_ would then delete it again. This
    // guard is declared after the window, so it is destroyed before it and takes the view out,
    // also when an ASSERT leaves the test early.
    const std::unique_ptr<QWidget, void (*)(QWidget*)> giveBack(view_.get(),
                                                                [](QWidget* view) { view->setParent(nullptr); });
    window.show();
    view_->setFocus();
    Click(kLastName);
    Type("A");
    // Qt moves the focus to the next control on Tab unless the widget uses the key itself. The
    // view has to keep it for the fields.
    Key(Qt::Key_Tab);
    ASSERT_TRUE(view_->Forms().HasFieldFocus());
    Type("Q");
    ASSERT_EQ(document_->Save(), 1);
    const std::map<std::string, std::string> values = FieldValues(path_);
    EXPECT_EQ(values.at("Last Name"), "u:A");
    // The test does not fix which field comes next. It asks that the "Q" landed in exactly one
    // field other than the first.
    int typedElsewhere = 0;
    for (const auto& [name, value] : values)
        typedElsewhere += name != "Last Name" && value.find('Q') != std::string::npos;
    EXPECT_EQ(typedElsewhere, 1);
    EXPECT_TRUE(other.text().isEmpty());
}

TEST_F(FormFillingTest, EndAndBackspaceEditTheText) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "edit.pdf"));
    Click(kFirstName2);
    // The click puts the caret wherever it hit the text, so End is needed to make Backspace take
    // the last letter.
    Key(Qt::Key_End);
    // The event carries the backspace character as its text beside the key code, as a key that
    // produces a control character does.
    Key(Qt::Key_Backspace, QStringLiteral("\b"));
    Type("x");
    ASSERT_EQ(document_->Save(), 1);
    // The last letter was removed and "x" put in its place. The letters before it are unchanged.
    EXPECT_EQ(FieldValues(path_).at("First Name_2"), "u:Box");
}

// Ctrl+A in a field is the field's: the window's Select All does not take it, the field's
// text is selected and the next letter replaces it.
TEST_F(FormFillingTest, CtrlASelectsTheFieldsText) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "select-all.pdf"));
    Click(kFirstName2);
    ASSERT_TRUE(view_->Forms().HasFieldFocus());
    // Qt asks the focused widget with this event before it runs a shortcut. Accepting it means
    // that the widget wants the key press for itself.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    // A new event counts as accepted, so without this the check below would hold even if the view
    // did nothing.
    override.ignore();
    QCoreApplication::sendEvent(view_.get(), &override);
    EXPECT_TRUE(override.isAccepted()) << "kept from the window's shortcuts";
    // The override is only the question. The key press that selects the text has to follow on its
    // own.
    Key(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    Type("Z");
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(FieldValues(path_).at("First Name_2"), "u:Z");
}

// The caret of the field stands after the typed letters: "Wide" in Helvetica at 11 points
// (the field's /DA) is 25.058 points wide. Home takes it back, a press inside the text puts
// it between the letters there, and it is drawn in the view until the field lets go.
// Last Name is lower (3.8 points) than its text at its /DA size (11 points): the text is
// drawn at a size that fits the field, and the caret stands on it, inside the field.
TEST_F(FormFillingTest, TheCaretFollowsTheTypedTextAndTheKeys) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "caret.pdf"));
    // Close enough to tell the letters and the caret apart.
    constexpr double kCloseUp = 8;
    view_->SetZoom(kZoomCustom, kCloseUp);
    // The point is (263, 726), ten points left of and above the field's corner in whole numbers.
    view_->GoToPoint(0, static_cast<int>(kLastNameRect.left) - 10, static_cast<int>(kLastNameRect.top) + 10);
    Render();
    Click(kLastName);
    ASSERT_TRUE(view_->Caret());
    EXPECT_EQ(view_->Caret()->Item(), view_->GetPageItem(0));
    // The caret's foot in the empty field is the reference for all the later places: the width of
    // the text, its base line and the left end of the pixel search.
    const FloatPoint start = view_->Caret()->Bottom();
    // The limits are those of the field itself. A caret at the /DA size of 11 points could not
    // pass them, as the field is under 4 points high. A failed ASSERT leaves only the lambda, and
    // the test goes on.
    const auto expectInsideTheField = [&](const char* when) {
        ASSERT_TRUE(view_->Caret()) << when;
        EXPECT_GT(view_->Caret()->Bottom().y, kLastNameRect.bottom) << when;
        EXPECT_LT(view_->Caret()->Top().y, kLastNameRect.top) << when;
        EXPECT_GT(view_->Caret()->Bottom().x, kLastNameRect.left) << when;
        EXPECT_LT(view_->Caret()->Bottom().x, kLastNameRect.right) << when;
    };
    expectInsideTheField("in the empty field");
    Type("Wide");
    expectInsideTheField("after the typed text");
    const FloatPoint end = view_->Caret()->Bottom();
    EXPECT_GT(end.x, start.x);
    EXPECT_FLOAT_EQ(end.y, start.y);

    // The text and the caret as the view shows them: the caret line is black, and the letters
    // lie inside the field with blank rows above and below them.
    Render();
    // The caret blinks: the view is drawn while it shows (a slow run may reach a dark phase).
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_->Caret() && view_->Caret()->IsVisible(); }, 3000));
    const QImage shown = view_->grab().toImage();
    PageViewItem* item = view_->GetPageItem(0);
    const IntPoint top = item->PageToDevicePoint(view_->Caret()->Top());
    const IntPoint bottom = item->PageToDevicePoint(view_->Caret()->Bottom());
    // With more than four rows between its ends, the caret has a middle row that lies clear of
    // both.
    ASSERT_GT(bottom.y - top.y, 4);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(shown.pixel(top.x, (top.y + bottom.y) / 2) & 0xFFFFFF, 0u) << "the caret line is black";
    // The field draws its text inside a clip one point in from its edges.
    const int clipTop = item->PageToDevicePoint(FloatPoint{start.x, kLastNameRect.top - 1}).y;
    // In the view y grows downwards, so clipTop is the smaller row although its page coordinate is
    // the larger one.
    const int clipBottom = item->PageToDevicePoint(FloatPoint{start.x, kLastNameRect.bottom + 1}).y;
    const IntPoint textStart = item->PageToDevicePoint(start);
    int firstInk = -1;
    int lastInk = -1;
    // Looks for the first and last row with a dark pixel. The columns stay two pixels away from
    // the start and from the caret, so that the caret line is not taken for a letter.
    for (int y = clipTop; y <= clipBottom; ++y) {
        for (int x = textStart.x + 2; x < top.x - 2; ++x) {
            if (qGray(shown.pixel(x, y)) < 128) {
                // Set once, at the first row with ink, while lastInk moves on with each such row.
                // One dark pixel settles a row, and -1 means that none was found.
                firstInk = firstInk < 0 ? y : firstInk;
                lastInk = y;
                break;
            }
        }
    }
    ASSERT_GE(firstInk, 0) << "the letters are drawn";
    // The ink must start at clipTop + 2 or lower. Letters cut by the clip would reach into the
    // border rows.
    EXPECT_GT(firstInk, clipTop + 1) << "cut at the top";
    EXPECT_LT(lastInk, clipBottom - 1) << "cut at the bottom";

    Key(Qt::Key_Home);
    ASSERT_TRUE(view_->Caret());
    EXPECT_FLOAT_EQ(view_->Caret()->Bottom().x, start.x);
    Key(Qt::Key_Right);
    // Compared below as a share of the whole width, about 0.414, and not in points, because the
    // text is drawn smaller than its 11 points and its real width is not 25.058.
    const float afterW = view_->Caret()->Bottom().x;
    // Helvetica's advances: W 944 of the 2278 of "Wide".
    EXPECT_NEAR((afterW - start.x) / (end.x - start.x), 944 / 2278.0, 0.01);
    // Moves the caret away from its place after the "W". Otherwise it would already stand where
    // the press should put it, and the check would prove nothing.
    Key(Qt::Key_End);
    // A press a third into the "i" (222 of 2278) puts the caret before it.
    Click(FloatPoint{afterW + (end.x - start.x) * 222 / 2278 / 3, kLastName.y});
    ASSERT_TRUE(view_->Caret());
    EXPECT_FLOAT_EQ(view_->Caret()->Bottom().x, afterW);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(view_->Caret());
}

TEST_F(FormFillingTest, WritableFieldsAreTintedExceptTheFocusedOne) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "tint.pdf"));
    // Looks 20 pixels left of the field's centre, still inside the empty field. White and grey
    // have equal blue and red, so blue that exceeds red by more than 20 means a tint.
    const auto tinted = [&](const QImage& image) {
        const QRgb pixel = image.pixel(At(kLastName) + QPoint(-20, 0));
        return qBlue(pixel) > qRed(pixel) + 20;
    };
    EXPECT_TRUE(tinted(Render()));
    Click(kLastName);
    EXPECT_FALSE(tinted(Render()));
}

TEST_F(FormFillingTest, EscapeLeavesTheFieldAndKeysGoOn) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "escape.pdf"));
    Click(kLastName);
    ASSERT_TRUE(view_->Forms().HasFieldFocus());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view_->Forms().HasFieldFocus());
    // The letters still go to the view, but with no field in focus they must not change the
    // document.
    Type("abc");
    EXPECT_FALSE(document_->IsModified());
}

TEST_F(FormFillingTest, APressOnAnotherPageTakesTheKeyboardFromTheField) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path twice = pelcaro_test::NewTempFolder("forms") / "twice.pdf";
    const std::string form = view_test::CorpusPath(kFormFile).toStdString();
    // Joins the form with itself to get a page after the first one that the test can press on.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--empty", "--pages", form, form, "--", twice.string()}), 0);
    Open(twice);
    Click(kLastName);
    ASSERT_TRUE(view_->Forms().HasFieldFocus());
    view_->GoToPage(1, 1);
    Render();
    // Empty space near the top of the second page.
    Click(FloatPoint{500, 800}, 1);
    // The focus belonged to a field on the first page, so a press that hits no field on another
    // page has to end it too.
    EXPECT_FALSE(view_->Forms().HasFieldFocus());
    Type("abc");
    EXPECT_FALSE(document_->IsModified());
}

TEST_F(FormFillingTest, TheCursorShowsWhatAFieldTakes) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "cursor.pdf"));
    // Sends a move with no button held and returns the cursor that the view has set by then.
    const auto moveTo = [&](FloatPoint page) {
        const QPoint point = At(page);
        QMouseEvent move(QEvent::MouseMove, point, view_->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &move);
        return view_->cursor().shape();
    };
    EXPECT_EQ(moveTo(kLastName), Qt::IBeamCursor);
    EXPECT_EQ(moveTo(kGdprBox), Qt::PointingHandCursor);
    // Away from the fields the shape is not theirs to decide, so the test only rules out the hand.
    EXPECT_NE(moveTo(FloatPoint{400, 300}), Qt::PointingHandCursor);
}

TEST_F(FormFillingTest, AnotherToolKeepsTheFieldsClosed) {
    PELCARO_REQUIRE_CORPUS();
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "tool.pdf"));
    OtherTool tool;
    services_.host.SetCurrentTool(&tool, 0);
    Click(kLastName);
    EXPECT_FALSE(view_->Forms().HasFieldFocus());
    // Exactly one: the press reached the tool, and it was not delivered twice.
    EXPECT_EQ(tool.presses, 1);
    Type("abc");
    EXPECT_FALSE(document_->IsModified());
    // The host outlives the tool, which is a local of this test, so it must let go of the pointer
    // before the test returns.
    services_.host.SetCurrentTool(nullptr, 0);
}

TEST_F(FormFillingTest, FieldsStayUnfilledWithoutTheFillPermission) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path locked = pelcaro_test::NewTempFolder("forms") / "locked.pdf";
    // In PDF the right to annotate also covers filling in fields, so denying form filling alone
    // would not be enough. Open passes no password, so the restricted rights apply.
    ASSERT_EQ(
        pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner-secret", "256", "--form=n", "--annotate=n",
                               "--modify=none", "--", view_test::CorpusPath(kFormFile).toStdString(), locked.string()}),
        0);
    Open(locked);
    Click(kLastName);
    EXPECT_FALSE(view_->Forms().HasFieldFocus());
    Type("abc");
    // A check box changes by the press alone, without typing, so it is tried beside the text
    // field.
    Click(kGdprBox);
    EXPECT_FALSE(document_->IsModified());
}

// A text field whose format script is a date format, on a page of its own.
std::filesystem::path DateFieldDocument(const char* format, const char* value) {
    // The strings are objects 1 to 5 in order: catalog, page tree, page, field with its widget,
    // font. The references rely on that order. The format and the value are put in as they are, so
    // they must not contain quotes, parentheses or backslashes. The field's centre is (150, 115),
    // where the tests click.
    const std::string body = pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 12 Tf 0 g) "
        "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [4 0 R] >>",
        std::string("<< /Type /Annot /Subtype /Widget /FT /Tx /T (When) /Rect [50 100 250 130] /P 3 0 R "
                    "/DA (/Helv 12 Tf 0 g) /V (") +
            value + ") /AA << /F << /S /JavaScript /JS (AFDate_FormatEx\\(\"" + format + "\"\\);) >> >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
    const std::filesystem::path path = pelcaro_test::NewTempFolder("forms") / "date.pdf";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    std::fwrite(body.data(), 1, body.size(), file);
    std::fclose(file);
    return path;
}

FormDatePicker* OpenPicker() {
    // The picker is a window of its own and not found through the view. One that has been closed
    // may still exist for a while, so only a visible one counts, and null means that no calendar
    // is open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* picker = qobject_cast<FormDatePicker*>(widget); picker && picker->isVisible())
            return picker;
    }
    return nullptr;
}

TEST_F(FormFillingTest, DateFieldOpensTheCalendarOnItsDayAndTakesThePickedDay) {
    Open(DateFieldDocument("dd-mmm-yyyy", "07-Mar-1999"));
    Click(FloatPoint{150, 115});
    FormDatePicker* picker = OpenPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->Calendar()->selectedDate(), QDate(1999, 3, 7));
    // The signal that the calendar sends when the user picks a day with Enter or a double click.
    emit picker->Calendar()->activated(QDate(2024, 11, 2));
    // Lets pending events run before the picker is looked up afresh. The old pointer is not used
    // after this.
    QCoreApplication::processEvents();
    EXPECT_FALSE(OpenPicker());
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(FieldValues(path_).at("When"), "u:02-Nov-2024");
}

TEST_F(FormFillingTest, EscapeInTheCalendarWritesNothing) {
    Open(DateFieldDocument("d/m/yy", "7/3/24"));
    Click(FloatPoint{150, 115});
    FormDatePicker* picker = OpenPicker();
    ASSERT_TRUE(picker);
    // "d/m/yy" reads 7 as the day and 3 as the month, and the year 24 is below the pivot of 50, so
    // it is 2024.
    EXPECT_EQ(picker->Calendar()->selectedDate(), QDate(2024, 3, 7));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the picker and not to the view, where Escape would leave the field instead.
    QCoreApplication::sendEvent(picker, &escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(OpenPicker());
    EXPECT_FALSE(document_->IsModified());
}

TEST(FormDatePickerPlacement, StaysInsideTheWorkArea) {
    const QRect area(0, 0, 1000, 800);
    const QSize size(260, 220);
    // With room on all sides the calendar opens 4 pixels below the click. In the next case 950 +
    // 260 passes the right edge at 1000, so its left moves to 740, and 750 + 4 + 220 passes 800,
    // so it goes above the click, with its top at 526.
    EXPECT_EQ(FormDatePicker::Placement(QPoint(100, 100), size, area), QRect(QPoint(100, 104), size));
    // Near the bottom right: above and to the left of the click.
    EXPECT_EQ(FormDatePicker::Placement(QPoint(950, 750), size, area), QRect(QPoint(740, 750 - 220 - 4), size));
    // A tiny size hint gets the fallback size.
    EXPECT_EQ(FormDatePicker::Placement(QPoint(0, 0), QSize(50, 50), area).size(), QSize(240, 200));
}

TEST_F(FormFillingTest, LogIsWrittenOnlyWhenAsked) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path log = pelcaro_test::NewTempFolder("forms") / "form.log";
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "unlogged.pdf"));
    Click(kLastName);
    EXPECT_FALSE(std::filesystem::exists(log));
    // Closed before the variable is set, so that the log can only hold lines of the documents
    // opened afterwards.
    view_.reset();
    document_.reset();

    ::setenv("PELCARO_FORMFILL_LOG", log.string().c_str(), 1);
    Open(CopyOf(view_test::CorpusPath(kFormFile).toStdString(), "logged.pdf"));
    // More paints than the log reports: it must contain pass 6 and no pass 7, so painting cannot
    // fill it without end.
    for (int paint = 0; paint < 8; ++paint)
        view_->grab();
    Click(kLastName);
    view_.reset();
    document_.reset();
    // A document without fields, for the lines about zero fields and an ignored click. Its lines
    // must join those of the form in the same log.
    Open(pelcaro_test::TestDataDir() / "minimal-document.pdf");
    Click(FloatPoint{100, 100});
    ::unsetenv("PELCARO_FORMFILL_LOG");
    // Read while the last view is still open, so the lines have to be in the file by now and not
    // only when the view closes.
    QFile file(QString::fromStdString(log.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[form] page loaded, fields=8")) << text.toStdString();
    EXPECT_TRUE(text.contains("[form] DrawFields pass 6")) << text.toStdString();
    EXPECT_FALSE(text.contains("[form] DrawFields pass 7")) << text.toStdString();
    EXPECT_TRUE(text.contains("[form] OnLButtonDown ret=1")) << text.toStdString();
    EXPECT_TRUE(text.contains("[form] page loaded, fields=0")) << text.toStdString();
    EXPECT_TRUE(text.contains("[form] click ignored: hasFields=0 checked=1")) << text.toStdString();
}

}  // namespace
