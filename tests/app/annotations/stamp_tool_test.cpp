// The standard stamps and the stamp tool in a running page view: the table, the measured
// width, the second line of author and date, the picture under the pointer, the stamp placed
// at a click as one undo step, the menu's pictures and choice, and the saved file by qpdf and
// as pdftoppm draws it.
#include <QKeyEvent>
#include <QTimer>

#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/StampTool.h"
#include "annotations/tools/StandardStamps.h"
#include "document/UndoManager.h"
#include "tool_view_fixture.h"
#include "toolbars/strip/TabToolStrip.h"
#include "ui/kit/PopupMenu.h"
#include "support/tool_run.h"

namespace {

// Checks the standard stamps in two layers. Tests without a view call the table, width and
// second-line functions directly; tests on the fixture drive the tool through clicks, hovers and
// its menu in an open document. The layers meet in the placement test, which takes its expected
// width from the measuring function rather than from fixed numbers. The fixture sets a known
// author before each test and frees the shared settings afterwards. Placing a stamp hands control
// back to the Hand tool, so the Stamp tool has to be chosen again before each click.
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

TEST(StandardStamps, TheTableFallsBackToTheFirstStampAndEveryTextIsKnown) {
    view_test::StartQtEngineAndTheme();
    ASSERT_EQ(GetStandardStampCount(), 14);
    // Both sides of the range 0 to 13 are tried: -1 lies just below it, 14 just past it. The
    // placement test relies on this fallback when it looks up stamp -1.
    for (const int outside : {-1, 14, 1000})
        EXPECT_EQ(StandardStampText(GetStandardStamp(outside)), "Approved") << outside;
    struct Case {
        int index;
        const char* text;
        const char* icon;
        int color;
    };
    // The colours keep red in the lowest byte: 0x2828C6 is red 198, green 40, blue 40, and
    // 0x327D2E is red 46, green 125, blue 50. An empty icon means that the stamp has none.
    const Case cases[] = {
        {0, "Approved", "check", 0x327D2E},
        {2, "Not Approved", "cross", 0x2828C6},
        {5, "Not For Public Release", "", 0x2828C6},
        {9, "Departmental", "", 0xC06515},
        {13, "For Public Release", "check", 0x327D2E},
    };
    for (const Case& c : cases) {
        const StandardStamp& stamp = GetStandardStamp(c.index);
        EXPECT_EQ(StandardStampText(stamp), c.text);
        EXPECT_STREQ(stamp.icon, c.icon) << c.text;
        EXPECT_EQ(stamp.color, c.color) << c.text;
    }
    for (int i = 0; i < GetStandardStampCount(); ++i)
        EXPECT_FALSE(StandardStampText(GetStandardStamp(i)).isEmpty()) << i;
}

TEST(StandardStamps, TheWidthFollowsTextIconAndSecondLineWithinItsBounds) {
    struct Case {
        QString text;
        std::string icon;
        QString line;
        float width;
    };
    // 37 units long: 36 count at 0.55 of the text size, and the middle dot, being above 127,
    // counts at the full size.
    const QString longLine = QStringLiteral("A long author name · 2026-03-04 05:06");
    // The first and the fifth case hit the bounds. "Draft" comes to 5 x 25.76 x 0.55 + 58.8 =
    // 129.64 and is raised to 150; the 22 characters of "Not For Public Release" come to about
    // 370.5 and are cut to 320. With a second line the wider of the two lines decides:
    // "Confidential" takes 140.4 against about 132 for its line, so the text wins there.
    const Case cases[] = {
        {"Draft", "", "", 150.0f},
        // 8 x 25.76 x 0.55 + 25.76 x (1.25 + 0.22) + 58.799995
        {"Approved", "check", "", 210.0112f},
        // The second line shrinks the text: 12 x 21.28 x 0.55 + 58.799995.
        {"Confidential", "", "root · 2026-12-14 21:28", 199.248f},
        // The second line is wider than the text: 36 x 10.08 x 0.55 + 10.08 + 58.799995.
        {"Sold", "", longLine, 268.4592f},
        {"Not For Public Release", "", "", 320.0f},
        // Every unit above 127 counts at the full size.
        {QStringLiteral("\u6838\u51C6\u6838\u51C6\u6838"), "", "", 187.6f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MeasureStampWidth(c.text, c.icon, c.line), c.width, 0.01) << c.text.toStdString();
    // One unit of each kind at size 10: the plain letter gives 5.5, the accented one the full 10.
    EXPECT_FLOAT_EQ(EstimateStampTextWidth(QStringLiteral("e\u00E9"), 10.0f), 5.5f + 10.0f);
}

TEST(StandardStamps, TheSecondLineNamesTheAuthorBeforeTheLocalDate) {
    // The 59 seconds show that the time is cut to the minute, not rounded up to 05:07.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 59));
    EXPECT_EQ(FormatDynamicStampLine("Ann Lee", when), QStringLiteral("Ann Lee \u00B7 2026-03-04 05:06"));
    // Without an author the separating dot goes too, and the date stands alone.
    EXPECT_EQ(FormatDynamicStampLine(QString(), when), "2026-03-04 05:06");
}

// Holds the stamp tool for tests that each open their own document.
class StampToolTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        tool_ = dynamic_cast<StampTool*>(Tool("Stamp"));
        // A fatal failure here keeps the test body from running, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(tool_, nullptr);
        // The placed stamp and its saved /T entry are both compared with this name.
        AnnotSettings::Entry(kAnnotStamp).author = QStringLiteral("Ann Lee");
    }
    void TearDown() override {
        // The settings are shared between tests; freeing them keeps this author from reaching the
        // next one.
        AnnotSettings::FreeInstance();
        ToolViewTest::TearDown();
    }
    int Steps() { return document_->GetUndoManager()->GetPosition(); }

    StampTool* tool_ = nullptr;
};

// Places two stamps in one document, the first with no choice made, then follows them through
// undo, redo, saving and an outside renderer. The order matters: the later parts take the last
// stamp to be "Top Secret".
TEST_F(StampToolTest, AClickPlacesTheChosenStampCentredAsOneStepAndHandsBack) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "stamp.pdf");
    struct Case {
        int chosen;  // -1: no stamp chosen yet
        const char* text;
        float x;
        float y;
    };
    const Case cases[] = {{-1, "Approved", 200, 600}, {11, "Top Secret", 300, 300}};
    int placed = 0;
    for (const Case& c : cases) {
        if (c.chosen >= 0)
            tool_->ChooseStamp(c.chosen, QImage());
        // Needed in each round, since the previous placement left the Hand tool current.
        Choose("Stamp");
        const int before = Steps();
        Drag({At(c.x, c.y)});
        const std::vector<IPDF_Annot*> stamps = Made(kAnnotStamp);
        ASSERT_EQ(stamps.size(), static_cast<size_t>(++placed)) << c.text;
        IPDF_Annot* stamp = stamps.back();
        const QString line = stamp->GetContents() ? QString::fromUtf16(stamp->GetContents()) : QString();
        // The contents hold the stamp's text alone, without the author and date, although the
        // second line takes part in the width below.
        EXPECT_EQ(line, c.text);
        const PageRect r = stamp->GetRect();
        // The line is formatted again after the click, so its minute may differ from the stamp's.
        // The width does not change with it: the date has a fixed length and each digit counts the
        // same.
        const float width = MeasureStampWidth(c.text, GetStandardStamp(c.chosen).icon, FormatDynamicStampLine());
        // The click lands on a whole pixel, so the expected centre is that pixel turned back into
        // page coordinates, not the case's exact x and y.
        const FloatPoint centre = Item()->DeviceToPagePoint(IntPoint{At(c.x, c.y).x(), At(c.x, c.y).y()});
        EXPECT_NEAR(r.top - r.bottom, 56.0f, 0.01) << c.text;
        EXPECT_NEAR(r.right - r.left, width, 0.01) << c.text;
        EXPECT_NEAR((r.left + r.right) / 2, centre.x, 0.01) << c.text;
        EXPECT_NEAR((r.bottom + r.top) / 2, centre.y, 0.01) << c.text;
        EXPECT_EQ(QString::fromUtf16(stamp->GetAuthor()), "Ann Lee");
        EXPECT_EQ(stamp->GetPopup(), nullptr);
        // Creating the stamp and filling in its text, author and rectangle must undo together.
        EXPECT_EQ(Steps(), before + 1) << c.text;
        EXPECT_EQ(Current(), "Hand");
    }
    UndoManager* undo = document_->GetUndoManager();
    undo->Undo();
    EXPECT_EQ(Made(kAnnotStamp).size(), 1u);
    // Brings "Top Secret" back, so that the saved file holds both stamps.
    undo->Redo();
    ASSERT_EQ(Made(kAnnotStamp).size(), 2u);

    const QJsonObject objects = Objects(SaveAndDescribe());
    const std::vector<QJsonObject> saved = WithSubtype(objects, "/Stamp");
    ASSERT_EQ(saved.size(), 2u);
    for (const QJsonObject& stamp : saved) {
        EXPECT_EQ(stamp["/Rect"].toArray().size(), 4);
        // qpdf writes text strings with a "u:" prefix, which accounts for the 2; the name itself
        // has 36 characters.
        EXPECT_EQ(stamp["/NM"].toString().size(), 2 + 36);
        EXPECT_TRUE(stamp["/CreationDate"].toString().startsWith("u:D:"));
        EXPECT_TRUE(stamp["/AP"].toObject().contains("/N"));
        EXPECT_EQ(stamp["/T"].toString(), "u:Ann Lee");
    }

    // Drawn by another program, the red "Top Secret" stamp is where it was placed.
    const std::filesystem::path picture = folder_ / "drawn";
    // At 72 dots per inch one pixel is one point, so page coordinates can index the picture
    // without scaling. The document has fewer than ten pages, so pdftoppm numbers the file with a
    // single digit, "-1".
    ASSERT_EQ(
        pelcaro_test::RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", SavedPath(), picture.string()}),
        0);
    QImage drawn(QString::fromStdString(picture.string() + "-1.png"));
    ASSERT_FALSE(drawn.isNull());
    const IPDF_Annot* topSecret = Made(kAnnotStamp).back();
    const PageRect r = const_cast<IPDF_Annot*>(topSecret)->GetRect();
    const float pageHeight = Item()->GetPage()->GetHeight();
    int red = 0;
    // Page y grows upwards and picture y downwards, so the stamp's top edge gives the first row.
    // On a page 792 points high, a top of 328 would start at row 464.
    for (int y = static_cast<int>(pageHeight - r.top); y < static_cast<int>(pageHeight - r.bottom); ++y) {
        for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // Adds 1 for each pixel near 198, 40, 40, the table's 0x2828C6; the tolerance takes in
            // blended edges.
            red += std::abs(c.red() - 198) < 30 && std::abs(c.green() - 40) < 30 && std::abs(c.blue() - 40) < 30;
        }
    }
    // A quarter of the rectangle leaves room for lettering in another colour, yet is more than a
    // thin outline would cover.
    EXPECT_GT(red, static_cast<int>((r.right - r.left) * (r.top - r.bottom) / 4)) << "a filled red stamp";
}

TEST_F(StampToolTest, TheChosenStampsPictureFollowsThePointer) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "preview.pdf");
    // A solid colour makes one pixel under the pointer enough to tell whether the picture is drawn
    // there.
    QImage green(40, 10, QImage::Format_ARGB32);
    green.fill(QColor(0, 200, 0));
    tool_->ChooseStamp(3, green);
    Choose("Stamp");
    const QPoint at = At(300, 400);
    const QPoint beside = at + QPoint(0, 80);
    auto shown = [this](QPoint point) {
        // The grabbed image is in device pixels, so the widget point is scaled first; at a ratio
        // of 2, (300, 400) is read at (600, 800).
        return view_->grab().toImage().pixelColor(point * view_->devicePixelRatioF());
    };
    EXPECT_NE(shown(at), QColor(0, 200, 0)) << "nothing before the pointer comes";
    Hover(at);
    EXPECT_EQ(shown(at), QColor(0, 200, 0));
    Hover(beside);
    EXPECT_EQ(shown(beside), QColor(0, 200, 0));
    EXPECT_NE(shown(at), QColor(0, 200, 0)) << "the picture moved away";
    EXPECT_TRUE(Made(kAnnotStamp).empty()) << "hovering places nothing";
}

TEST_F(StampToolTest, TheMenuShowsEveryStampAndItsChoiceArmsTheTool) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "menu.pdf");
    for (int i = 0; i < tool_->StampCount(); ++i) {
        const StampLook look = tool_->GetStampLook(i);
        const QImage picture = PdfView::RenderStampPreview(look);
        ASSERT_FALSE(picture.isNull()) << i;
        EXPECT_EQ(picture.width(), 224);
        // The height runs against the stamp's width: a look 320 wide gives 35 + 14 = 49, one 150
        // wide gives 75 + 14 = 89.
        EXPECT_EQ(picture.height(), std::max(26, static_cast<int>(std::lround(11200 / look.width))) + 14);
        // The stamp's own colour is drawn on the card.
        const QColor colour(look.color & 0xFF, (look.color >> 8) & 0xFF, (look.color >> 16) & 0xFF);
        int inColour = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                inColour += std::abs(c.red() - colour.red()) < 20 && std::abs(c.green() - colour.green()) < 20 &&
                            std::abs(c.blue() - colour.blue()) < 20;
            }
        }
        EXPECT_GT(inColour, 100) << look.text.toStdString();
        // The corner stays white, so the stamp does not fill the card to its edge.
        EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
    }

    // The third entry is chosen with the keyboard.
    QTimer::singleShot(0, [] {
        // Runs from the event loop while ShowStampMenu waits for a choice, which is why it is
        // queued before that call. If Qt reports no active popup, the first visible menu among the
        // top-level windows is taken.
        auto* menu = qobject_cast<PopupMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            for (QWidget* widget : QApplication::topLevelWidgets())
                menu = menu ? menu : qobject_cast<PopupMenu*>(widget->isVisible() ? widget : nullptr);
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Count(), 14);
        // The first Down lands on the first entry, so three of them reach index 2, and Return
        // chooses it.
        for (const int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &press);
        }
    });
    EXPECT_EQ(view_->ShowStampMenu(view_->mapToGlobal(QPoint(100, 100))), 2);
    EXPECT_EQ(Current(), "Stamp");
    // Index 2 is "Not Approved" in the table, the text expected of the stamp placed below.
    EXPECT_EQ(tool_->StampIndex(), 2);
    Drag({At(250, 500)});
    const std::vector<IPDF_Annot*> stamps = Made(kAnnotStamp);
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(QString::fromUtf16(stamps[0]->GetContents()), "Not Approved");
}

// The strip is a child of the view, and Qt passes a mouse event that a widget ignores on to its
// parent. A press on a bare part of the strip could thus reach the page and place a stamp.
TEST_F(StampToolTest, AClickOnTheToolStripOverThePageIsNoClickOnThePage) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "strip.pdf");
    auto* strip = view_->findChild<TabToolStrip*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_FALSE(strip->isHidden());
    Choose("Stamp");
    // The strip's left edge, beside its first button.
    const QPoint onStrip(1, strip->height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(onStrip), QPointF(strip->mapToGlobal(onStrip)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    }
    EXPECT_TRUE(Made(kAnnotStamp).empty());
    // A placed stamp would have switched to the Hand tool, so this also shows that the click never
    // reached the tool.
    EXPECT_EQ(Current(), "Stamp");
}

}  // namespace
