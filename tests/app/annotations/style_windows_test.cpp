// The floating style windows over a running page view: the shape style bar over a selected
// shape, the text box style bar over a selected or edited text box, and the text tools' style
// panel; each change one undo step on the annotation, or a new default of the form. Also the
// geometry they share: the bar widths, the colour grids and the bar's place over its
// annotation.
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include "IPDF_Paragraph.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotPopups.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/FreeTextTool.h"
#include "annotations/popups/AnnotContextPopup.h"
#include "annotations/popups/ShapeStyleBar.h"
#include "annotations/popups/TextBoxStyleBar.h"
#include "annotations/popups/TextToolStylePanel.h"
#include "annotations/popups/StyleKitPainting.h"
#include "annotations/popups/TextBoxBarLayout.h"
#include "annotations/popups/TextToolPanelLayout.h"
#include "annotations/tools/FreeTextStyle.h"
#include "document/UndoManager.h"
#include "tool_view_fixture.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr int kBlue = 86 | 111 << 8 | 255 << 16;

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at);
}

void Wheel(QWidget* widget, QPoint at, int delta) {
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

QPoint CentreOf(const QRect& rect) { return rect.center(); }

class StyleWindowsTest : public tool_test::ToolViewTest {
protected:
    AnnotPopups& Popups() { return dynamic_cast<AnnotationModule*>(module_.get())->Workspace()->Popups(); }
    UndoManager* Undo() { return document_->GetUndoManager(); }

    IPDF_Annot* AddShape(int type, PageRect rect) {
        IPDF_Annot* annotation = List()->CreateAnnot(type);
        if (type == kAnnotLine || type == kAnnotPolyLine) {
            WritePoints(annotation, {{rect.left, rect.bottom}, {rect.right, rect.top}});
        } else {
            FloatPoint corners[2] = {{rect.left, rect.bottom}, {rect.right, rect.top}};
            FloatPoint* points[2] = {&corners[0], &corners[1]};
            annotation->SetPoints(points, 2, 0);
        }
        annotation->SetColor(0x0000FF);
        annotation->SetInteriorColor(0x00FF00);
        annotation->SetBorderWidth(2);
        annotation->GenerateAppearance();
        return annotation;
    }

    // A click with the hand tool: the annotation is selected and its bar shows.
    void ClickWithHand(QPoint at) {
        Choose("Hand");
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }

    void Type(const QString& text) {
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(view_.get(), &press);
        }
    }
    void Escape() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &press);
    }

    // A text box of the tool's form holding the text, not being edited any more.
    IPDF_Annot* TypedBox(const char* tool, const QString& text) {
        Choose(tool);
        Drag({At(100, 600), At(100, 600)});
        Type(text);
        Escape();
        const std::vector<IPDF_Annot*> boxes = Made(kAnnotFreeText);
        return boxes.size() == 1 ? boxes.front() : nullptr;
    }
    static float SizeAt(IPDF_Annot* box, int index) { return box->GetParagraph()->GetFontSize(index); }
    static int FillOf(IPDF_Annot* annotation) {
        int color = -1;
        return annotation->GetInteriorColor(&color) ? color : -1;
    }
};

// The bars' widths by their items, the colour grid below them and where a bar goes over its
// annotation in a view of 800 by 1000.
TEST(StyleBarGeometry, BarsPanelsAndPlacesFollowTheirRules) {
    using namespace style_bar;
    using S = ShapeStyleBar;
    EXPECT_EQ(LayoutBar({S::kBorderItem, S::kFillItem, S::kWidthItem, S::kOpacityItem, kSeparator, S::kDuplicateItem,
                         S::kCommentItem, S::kDeleteItem})
                  .width,
              261);
    EXPECT_EQ(LayoutBar({S::kBorderItem, S::kWidthItem, S::kOpacityItem, kSeparator, S::kDuplicateItem, S::kCommentItem,
                         S::kDeleteItem})
                  .width,
              227);
    EXPECT_EQ(textbox_bar::LayoutFor(freetext_intent::kTextBox).width, 372);
    EXPECT_EQ(textbox_bar::LayoutFor(freetext_intent::kTypewriter).width, 270);
    EXPECT_EQ(ItemRect(textbox_bar::LayoutFor(freetext_intent::kTypewriter), textbox_bar::kBorderItem), QRect());
    // 261 wide: six columns, the 13 stroke cells in three rows.
    EXPECT_EQ(ColorColumns(261), 6);
    EXPECT_EQ(ColorPanelHeight(261, kStrokeCells), 32 + 36 * 3);
    EXPECT_EQ(ColorCellRect(261, 7), QRect(10 + 36, kPanelTop + 28 + 36, 30, 30));
    EXPECT_EQ(SliderValue(12 + 107, 12, 214, 8), 4);
    EXPECT_EQ(SliderValue(500, 12, 214, 8), 8);
    EXPECT_EQ(SliderValue(20, 12, 0, 8), -1);

    const QRect view(0, 0, 800, 1000);
    struct Case {
        QRect annotation;
        QPoint expected;
    } cases[] = {
        {QRect(QPoint(300, 400), QPoint(399, 499)), QPoint(350 - 130, 400 - 10 - 44)},
        // Too near the top: below the annotation.
        {QRect(QPoint(300, 40), QPoint(399, 99)), QPoint(350 - 130, 100 + 10)},
        // Near the right edge: it ends 4 before it.
        {QRect(QPoint(740, 400), QPoint(799, 499)), QPoint(800 - 4 - 261, 346)},
        // Near the left edge: 4 inside it.
        {QRect(QPoint(0, 400), QPoint(19, 499)), QPoint(4, 346)},
        // Scrolled out above the view: at the view's top, not over the tool strip above it.
        {QRect(QPoint(300, -300), QPoint(399, -100)), QPoint(350 - 130, 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceBar(c.annotation, view, QSize(261, kBarHeight)), c.expected) << c.annotation.x();
    // A bar wider than the view starts left of it.
    EXPECT_LT(PlaceBar(QRect(10, 400, 20, 20), QRect(0, 0, 200, 1000), QSize(261, kBarHeight)).x(), 0);
}

TEST(StyleKit, FontFamiliesMatchByNameOrTheYaHeiPair) {
    using style_kit::IsSameFontFamily;
    const QString yaHei = style_kit::FontFamilyAt(0);
    EXPECT_TRUE(IsSameFontFamily(QStringLiteral("Microsoft YaHei"), yaHei));
    EXPECT_TRUE(IsSameFontFamily(yaHei, QStringLiteral("microsoft yahei")));
    EXPECT_TRUE(IsSameFontFamily(QStringLiteral("Arial"), QStringLiteral("arial")));
    EXPECT_FALSE(IsSameFontFamily(QStringLiteral("Arial"), QStringLiteral("Microsoft YaHei")));
    EXPECT_EQ(style_kit::FontFamilyAt(4), QStringLiteral("Georgia"));
    EXPECT_TRUE(style_kit::FontFamilyAt(12).isEmpty());
}

// A click on the selected shape shows its bar, with a fill colour only for shapes with an
// inside; the fill panel's first cell removes the fill as one undo step.
TEST_F(StyleWindowsTest, TheShapeBarRemovesTheFillAsOneUndoStep) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "shape.pdf");
    IPDF_Annot* line = AddShape(kAnnotLine, {100, 300, 300, 400});
    ClickWithHand(At(200, 350));
    ShapeStyleBar* bar = Popups().ShapeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Shows(line));
    EXPECT_EQ(bar->Layout().width, 227);
    EXPECT_EQ(Popups().Context(), nullptr);

    IPDF_Annot* square = AddShape(kAnnotSquare, {100, 600, 300, 700});
    ClickWithHand(At(200, 650));
    ASSERT_TRUE(bar->Shows(square));
    EXPECT_EQ(bar->Layout().width, 261);
    EXPECT_EQ(bar->FillColor(), 0x00FF00);
    const int steps = Undo()->GetCount();
    Press(bar, CentreOf(style_bar::ItemRect(bar->Layout(), ShapeStyleBar::kFillItem)));
    ASSERT_EQ(bar->OpenPanel(), ShapeStyleBar::kFillPanel);
    Press(bar, CentreOf(style_bar::ColorCellRect(bar->PanelWidth(), 0)));
    EXPECT_EQ(FillOf(square), -1);
    EXPECT_EQ(bar->FillColor(), -1);
    EXPECT_EQ(bar->OpenPanel(), ShapeStyleBar::kNoPanel);
    EXPECT_EQ(Undo()->GetCount(), steps + 1);
    Undo()->Undo();
    EXPECT_EQ(FillOf(square), 0x00FF00);
}

// A note whose stored /Rect is a 3-point square, upside down, is drawn as the 20-point icon at
// its top-left corner: the bar a click on the icon brings stands beside the icon, not over it.
TEST_F(StyleWindowsTest, ANotesBarStandsBesideItsDrawnIcon) {
    PELCARO_REQUIRE_CORPUS();
    Open("024-annotations/annotated_pdf.pdf", "note.pdf");
    const QRect icon(At(170.08f, 785.2f), At(190.08f, 765.2f));
    ClickWithHand(icon.center());
    AnnotContextPopup* bar = Popups().Context();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QRect barInView(view_->mapFromGlobal(bar->pos()), bar->size());
    EXPECT_FALSE(barInView.intersects(icon))
        << "bar " << barInView.y() << ".." << barInView.bottom() << ", icon " << icon.y() << ".." << icon.bottom();
}

// A drag on the width slider changes only the bar until the button comes up; then the border
// width is set once, as one undo step. A second press on the item closes its panel.
TEST_F(StyleWindowsTest, ADragOnTheShapeBarsWidthSliderSetsTheWidthOnce) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "width.pdf");
    IPDF_Annot* square = AddShape(kAnnotSquare, {100, 600, 300, 700});
    ClickWithHand(At(200, 650));
    ShapeStyleBar* bar = Popups().ShapeBar();
    ASSERT_TRUE(bar && bar->Shows(square));
    const QPoint widthItem = CentreOf(style_bar::ItemRect(bar->Layout(), ShapeStyleBar::kWidthItem));
    Press(bar, widthItem);
    ASSERT_EQ(bar->OpenPanel(), ShapeStyleBar::kWidthPanel);
    const int steps = Undo()->GetCount();
    const int y = bar->TrackBand().center().y();
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(14, y));
    SendMouse(bar, QEvent::MouseMove, QPoint(120, y));
    SendMouse(bar, QEvent::MouseMove, QPoint(bar->PanelWidth() + 40, y));
    EXPECT_EQ(bar->LineWidth(), 8);
    EXPECT_EQ(square->GetBorderWidth(), 2);
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(bar->PanelWidth() + 40, y));
    EXPECT_EQ(square->GetBorderWidth(), 8);
    EXPECT_EQ(Undo()->GetCount(), steps + 1);
    Press(bar, widthItem);
    EXPECT_EQ(bar->OpenPanel(), ShapeStyleBar::kNoPanel);
}

// Duplicate puts a copy 14 right and 14 down, selects only the copy and hides the bar; one
// undo takes the copy away again.
TEST_F(StyleWindowsTest, DuplicateFromTheShapeBarSelectsOnlyTheOffsetCopy) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "duplicate.pdf");
    IPDF_Annot* square = AddShape(kAnnotSquare, {100, 600, 300, 700});
    ClickWithHand(At(200, 650));
    ShapeStyleBar* bar = Popups().ShapeBar();
    ASSERT_TRUE(bar && bar->Shows(square));
    Press(bar, CentreOf(style_bar::ItemRect(bar->Layout(), ShapeStyleBar::kDuplicateItem)));
    const std::vector<IPDF_Annot*> squares = Made(kAnnotSquare);
    ASSERT_EQ(squares.size(), 2u);
    IPDF_Annot* copy = squares[0] == square ? squares[1] : squares[0];
    EXPECT_NEAR(copy->GetRect().left - square->GetRect().left, 14, 0.01);
    EXPECT_NEAR(copy->GetRect().top - square->GetRect().top, -14, 0.01);
    EXPECT_EQ(document_->GetSelectionCount(), 1);
    EXPECT_TRUE(document_->IsSelected(copy));
    EXPECT_FALSE(bar->isVisible());
    Undo()->Undo();
    EXPECT_EQ(Made(kAnnotSquare).size(), 1u);
}

// On a box not being edited, a size from the bar's size panel sets the whole text's size as
// one undo step and closes the panel; a thickness preset sets the frame width and shows the
// thickness slider again; an opacity preset keeps its panel open.
TEST_F(StyleWindowsTest, TheTextBoxBarRestylesTheWholeBoxOneStepEach) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "textbar.pdf");
    IPDF_Annot* box = TypedBox("Textbox", QStringLiteral("Hello"));
    ASSERT_NE(box, nullptr);
    ClickWithHand(At(120, 590));
    TextBoxStyleBar* bar = Popups().TextBar();
    ASSERT_TRUE(bar && bar->Shows(box));
    EXPECT_FLOAT_EQ(bar->Style().fontSize, 16);

    const int steps = Undo()->GetCount();
    const int width = box->GetBorderWidth();
    Press(bar, CentreOf(style_bar::ItemRect(bar->Layout(), textbox_bar::kSizeItem)));
    ASSERT_EQ(bar->OpenPanel(), textbox_bar::kSizePanel);
    Press(bar, CentreOf(textbox_bar::SizeCellRect(15)));
    EXPECT_EQ(bar->OpenPanel(), textbox_bar::kNoPanel);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(SizeAt(box, i), 72) << i;
    EXPECT_FLOAT_EQ(bar->Style().fontSize, 72);
    EXPECT_EQ(Undo()->GetCount(), steps + 1);

    Press(bar, CentreOf(style_bar::ItemRect(bar->Layout(), textbox_bar::kThicknessItem)));
    Press(bar, CentreOf(textbox_bar::ThicknessValueBox(bar->PanelWidth())));
    ASSERT_EQ(bar->OpenPanel(), textbox_bar::kThicknessPresetPanel);
    Press(bar, CentreOf(textbox_bar::ThicknessPresetRect(bar->PanelWidth(), 7)));
    EXPECT_EQ(box->GetBorderWidth(), 8);
    EXPECT_EQ(bar->OpenPanel(), textbox_bar::kThicknessPanel);

    Press(bar, CentreOf(style_bar::ItemRect(bar->Layout(), textbox_bar::kOpacityItem)));
    Press(bar, CentreOf(textbox_bar::OpacityPresetRect(2)));
    EXPECT_NEAR(box->GetOpacity(), 0.5, 0.01);
    EXPECT_EQ(bar->OpenPanel(), textbox_bar::kOpacityPanel);
    EXPECT_EQ(Undo()->GetCount(), steps + 3);

    Undo()->Undo();
    Undo()->Undo();
    Undo()->Undo();
    EXPECT_FLOAT_EQ(SizeAt(box, 0), 16);
    EXPECT_EQ(box->GetBorderWidth(), width);
}

// The font panel scrolls by the wheel from the first four fonts on, and no further than the
// fifth to the twelfth.
TEST_F(StyleWindowsTest, TheTextBoxBarsFontPanelScrollsFourRowsAtMost) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "fonts.pdf");
    IPDF_Annot* box = TypedBox("Textbox", QStringLiteral("Hi"));
    ASSERT_NE(box, nullptr);
    ClickWithHand(At(110, 590));
    TextBoxStyleBar* bar = Popups().TextBar();
    ASSERT_TRUE(bar && bar->Shows(box));
    Press(bar, CentreOf(style_bar::ItemRect(bar->Layout(), textbox_bar::kFontItem)));
    ASSERT_EQ(bar->OpenPanel(), textbox_bar::kFontPanel);
    const QPoint inside = CentreOf(textbox_bar::FontRowRect(bar->PanelWidth(), 2));
    for (int step = 0; step < 6; ++step)
        Wheel(bar, inside, -120);
    EXPECT_EQ(bar->FontScroll(), 4);
    Wheel(bar, inside, 120);
    EXPECT_EQ(bar->FontScroll(), 3);
}

// While a new box is edited and still empty, the bar shows the form's defaults, and a text
// colour picked from it is the colour of the text typed next.
TEST_F(StyleWindowsTest, ATextColourPickedForANewEmptyBoxColoursTheTextTypedNext) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "pending.pdf");
    Choose("TypeWriter");
    Drag({At(100, 600), At(100, 600)});
    auto* tool = dynamic_cast<FreeTextTool*>(Tool("TypeWriter"));
    ASSERT_TRUE(tool && tool->IsEditing());
    TextBoxStyleBar* bar = Popups().TextBar();
    ASSERT_NE(bar, nullptr);
    IPDF_Annot* box = Made(kAnnotFreeText).front();
    ASSERT_TRUE(bar->Shows(box));
    EXPECT_EQ(bar->Style().textColor, GetFreeTextDefaultStyle(freetext_intent::kTypewriter).textColor);
    EXPECT_EQ(bar->Layout().width, 270);
    Press(bar, CentreOf(style_bar::ItemRect(bar->Layout(), textbox_bar::kTextColorItem)));
    Press(bar, CentreOf(style_bar::ColorCellRect(bar->PanelWidth(), 4)));
    EXPECT_EQ(bar->Style().textColor, kBlue);
    Type(QStringLiteral("A"));
    // The paragraph answers 0x00RRGGBB.
    EXPECT_EQ(box->GetParagraph()->GetColor(0) & 0xFFFFFF, 86u << 16 | 111u << 8 | 255u);
}

// Each text tool hangs its style panel, sized for its form, on its button; the colour strip
// scrolls two swatches a wheel step up to its end, and a swatch scrolled out does not answer
// where it was drawn.
TEST_F(StyleWindowsTest, TheTextToolPanelScrollsItsSwatchesWithinTheirEnds) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "panel.pdf");
    Choose("TypeWriter");
    TextToolStylePanel* panel = dynamic_cast<FreeTextTool*>(Tool("TypeWriter"))->StylePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->height(), 163);
    Choose("Callout");
    panel = dynamic_cast<FreeTextTool*>(Tool("Callout"))->StylePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->height(), 259);

    Press(panel, CentreOf(text_panel::PreviewRect(0)));
    ASSERT_EQ(panel->ExpandedRow(), 0);
    EXPECT_TRUE(text_panel::SwatchShown(0, 5, 0));
    EXPECT_FALSE(text_panel::SwatchShown(0, 6, 0));
    const QPoint strip = CentreOf(text_panel::StripRect(0));
    Wheel(panel, strip, -120);
    EXPECT_EQ(panel->SwatchOffset(0), 64);
    EXPECT_FALSE(text_panel::SwatchShown(0, 1, 64));
    EXPECT_TRUE(text_panel::SwatchShown(0, 7, 64));
    EXPECT_EQ(text_panel::HitTest(freetext_intent::kCallout, 0, 64, text_panel::kNoList,
                                  CentreOf(text_panel::SwatchRect(0, 0, 64))),
              text_panel::kHitNothing);
    for (int step = 0; step < 5; ++step)
        Wheel(panel, strip, -120);
    EXPECT_EQ(panel->SwatchOffset(0), 192);
}

// A tool's style panel, owned by no window, shows above the window whose button shows it: a
// window manager would otherwise leave it under the main window, out of sight.
TEST_F(StyleWindowsTest, TheToolPanelStaysAboveTheActiveWindow) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "above.pdf");
    view_->show();
    QApplication::setActiveWindow(view_.get());
    ASSERT_EQ(QApplication::activeWindow(), view_.get());
    Choose("Textbox");
    TextToolStylePanel* panel = dynamic_cast<FreeTextTool*>(Tool("Textbox"))->StylePanel();
    ASSERT_NE(panel, nullptr);
    panel->show();
    ASSERT_NE(panel->windowHandle(), nullptr);
    EXPECT_EQ(panel->windowHandle()->transientParent(), view_->windowHandle());
    panel->hide();
}

// A font chosen in the callout's panel while no box is edited changes only the callout's
// defaults, and the next callout's text is set in it.
TEST_F(StyleWindowsTest, AFontChosenForCalloutsChangesOnlyTheirDefaults) {
    PELCARO_REQUIRE_CORPUS();
    const FreeTextStyle saved = GetFreeTextDefaultStyle(freetext_intent::kCallout);
    Open(kFourPages, "calloutfont.pdf");
    Choose("Callout");
    TextToolStylePanel* panel = dynamic_cast<FreeTextTool*>(Tool("Callout"))->StylePanel();
    ASSERT_NE(panel, nullptr);
    Press(panel, CentreOf(text_panel::FontBox(freetext_intent::kCallout)));
    ASSERT_EQ(panel->OpenList(), text_panel::kFontList);
    // Row 4 is Georgia, set in the face installed for it.
    Press(panel, CentreOf(text_panel::ListCellRect(freetext_intent::kCallout, text_panel::kFontList, 4)));
    const QString face = panel->Faces()[4];
    EXPECT_EQ(GetFreeTextDefaultStyle(freetext_intent::kCallout).fontFamily, face);
    EXPECT_EQ(GetFreeTextDefaultStyle(freetext_intent::kTextBox).fontFamily, QStringLiteral("Inter"));
    EXPECT_EQ(panel->OpenList(), text_panel::kNoList);
    GetFreeTextDefaultStyle(freetext_intent::kCallout) = saved;
}

}  // namespace
