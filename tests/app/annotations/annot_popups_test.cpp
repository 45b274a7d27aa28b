// The annotation popups in a running page view: the colour popup and the stroke and shape
// property popups in annotation mode (every change one undo step, and the type's default)
// and in tool mode (the next annotation the tool makes has the style), the opacity shown as a
// rounded percent, the rows' press-and-release rule, the permission check, the context bar's
// buttons, and the owner-drawn combo box with its painted scroll bar.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotGeometry.h"
#include "annotations/AnnotPopups.h"
#include "annotations/AnnotRef.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/AnnotationModule.h"
#include "annotations/popups/AnnotColorPopup.h"
#include "annotations/popups/AnnotContextPopup.h"
#include "annotations/popups/ShapePropertyPopup.h"
#include "annotations/popups/StrokePropertyPopup.h"
#include "annotations/tools/AnnotSettings.h"
#include "app/view/view_test_support.h"
#include "document/UndoManager.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/when_dialog_shows.h"
#include "ui/kit/PropertyComboBox.h"
#include "ui/kit/Slider.h"
#include "view/PdfView.h"
#include "tool_view_fixture.h"

namespace {

std::filesystem::path BlankPage(const char* name) {
    pelcaro_test::PdfBuilder builder;
    builder.AddPages(1);
    return builder.WriteTo(pelcaro_test::NewTempFolder("popups") / name);
}

class AnnotPopupsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateAnnotationToolModule(nullptr, &services_.host));
        module_->Init();
    }

    void TearDown() override {
        view_.reset();
        document_.reset();
        module_.reset();
    }

    void Open(const std::filesystem::path& path) {
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        services_.view = view_.get();
        view_->resize(QSize(800, 1000));
        view_->OnInitialUpdate();
        view_->grab();
    }

    AnnotWorkspace& Workspace() { return *dynamic_cast<AnnotationModule*>(module_.get())->Workspace(); }
    PageViewItem* Item() { return view_->GetPageItem(0); }
    IPDF_AnnotList* List() { return Item()->GetPage()->GetAnnotList(); }
    UndoManager* Undo() { return document_->GetUndoManager(); }

    QPoint At(float x, float y) {
        const IntPoint p = Item()->PageToDevicePoint(FloatPoint{x, y});
        return QPoint(p.x, p.y);
    }

    IPDF_Annot* Add(int type, PageRect rect, int color = 0x0000FF) {
        IPDF_Annot* annotation = List()->CreateAnnot(type);
        FloatPoint corners[2] = {{rect.left, rect.bottom}, {rect.right, rect.top}};
        FloatPoint* points[2] = {&corners[0], &corners[1]};
        if (type == kAnnotLine)
            WritePoints(annotation, {{rect.left, rect.bottom}, {rect.right, rect.top}});
        else
            annotation->SetPoints(points, 2, 0);
        if (color != -1)
            annotation->SetColor(color);
        annotation->SetBorderWidth(2);
        annotation->GenerateAppearance();
        return annotation;
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), button, held, Qt::NoModifier);
        clock_ += 1000;
        event.setTimestamp(clock_);
        QCoreApplication::sendEvent(view_.get(), &event);
    }

    void Stroke(const std::vector<QPoint>& path) {
        Mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
        for (size_t i = 1; i < path.size(); ++i)
            Mouse(QEvent::MouseMove, path[i], Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
    }

    // A press on one point of a popup and the release on another.
    static void PressRelease(QWidget* popup, QPoint press, QPoint release) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), QPointF(popup->mapToGlobal(press)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(release), QPointF(popup->mapToGlobal(release)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &up);
    }

    // The annotations on the page other than popups.
    std::vector<IPDF_Annot*> Made() {
        std::vector<IPDF_Annot*> made;
        for (int i = 0; i < List()->GetCount(); ++i) {
            if (List()->GetAnnot(i)->GetType() != kAnnotPopup)
                made.push_back(List()->GetAnnot(i));
        }
        return made;
    }

    static int ColorOf(IPDF_Annot* annotation) {
        int color = -1;
        annotation->GetColor(&color);
        return color;
    }
    static int FillOf(IPDF_Annot* annotation) {
        int color = -1;
        annotation->GetInteriorColor(&color);
        return color;
    }

    tool_test::ToolViewServices services_;
    std::unique_ptr<ModuleInterface> module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    ulong clock_ = 0;
};

// A swatch chosen by press and release recolours the annotation as one undo step and becomes
// its type's default; a press that ends on another swatch or off the row does nothing.
TEST_F(AnnotPopupsTest, TheColourPopupRecoloursItsAnnotationOnceAndMakesItTheDefault) {
    Open(BlankPage("colour.pdf"));
    IPDF_Annot* highlight = Add(kAnnotHighlight, {100, 600, 300, 620}, 0x00FFFF);
    const AnnotRef ref = AnnotRef::Of(Item(), highlight);
    auto* popup = dynamic_cast<AnnotColorPopup*>(Workspace().Popups().ShowProperties(Item(), highlight, {0, 0}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentColor(), 0x00FFFF);
    const SwatchRow& row = popup->Row();
    const int steps = Undo()->GetPosition();

    PressRelease(popup, row.Hit(0).center(), row.Hit(1).center());
    PressRelease(popup, row.Hit(2).center(), QPoint(2, 2));
    EXPECT_EQ(ColorOf(ref.Resolve()), 0x00FFFF);
    EXPECT_EQ(Undo()->GetPosition(), steps);

    PressRelease(popup, row.Hit(1).center(), row.Hit(1).center());
    const int green = SwatchRow::PresetColor(1);
    EXPECT_EQ(green, 0x1FD121);
    EXPECT_EQ(ColorOf(ref.Resolve()), green);
    EXPECT_EQ(popup->CurrentColor(), green);
    EXPECT_EQ(Undo()->GetPosition(), steps + 1);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotHighlight).borderColor, green);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotHighlight).fillColor, green);
    EXPECT_TRUE(document_->IsModified());
    Undo()->Undo();
    EXPECT_EQ(ColorOf(ref.Resolve()), 0x00FFFF);

    // An annotation without a colour shows the no-colour mark.
    IPDF_Annot* bare = Add(kAnnotUnderline, {100, 500, 300, 520}, -1);
    popup = dynamic_cast<AnnotColorPopup*>(Workspace().Popups().ShowProperties(Item(), bare, {0, 0}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentColor(), -1);
}

// In tool mode the colour popup sets the colour of the next note the note tool makes.
TEST_F(AnnotPopupsTest, TheToolColourPopupColoursTheNextNote) {
    Open(BlankPage("note.pdf"));
    AnnotColorPopup popup(AnnotPopupTarget::ForTool(services_.host, kAnnotText), nullptr);
    popup.show();
    PressRelease(&popup, popup.Row().Hit(4).center(), popup.Row().Hit(4).center());
    const int orange = SwatchRow::PresetColor(4);
    EXPECT_EQ(services_.host.GetAnnotKindValue(kAnnotText), orange);

    services_.host.SetCurrentToolByName("Note", 0);
    Mouse(QEvent::MouseButtonPress, At(200, 400), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(200, 400), Qt::NoButton);
    const std::vector<IPDF_Annot*> made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(ColorOf(made[0]), orange);
    if (auto* note = Workspace().Popups().Note())
        note->close();
}

// The stroke popup: the opacity shows as a rounded percent; the slider selects the list's
// item on multiples of ten; a list choice and a let-go slider each change the annotation
// once; the thickness list shows its value in points.
TEST_F(AnnotPopupsTest, TheStrokePopupChangesOpacityAndThicknessOneStepEach) {
    Open(BlankPage("stroke.pdf"));
    IPDF_Annot* line = Add(kAnnotLine, {100, 600, 300, 700});
    line->SetOpacity(0.53f);
    const AnnotRef ref = AnnotRef::Of(Item(), line);
    auto* popup = dynamic_cast<StrokePropertyPopup*>(Workspace().Popups().ShowProperties(Item(), line, {0, 0}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->OpacityList()->BoxText(), QStringLiteral("53%"));
    EXPECT_EQ(popup->OpacitySlider()->value(), 53);
    EXPECT_EQ(popup->ThicknessList()->BoxText(), QStringLiteral("2pt"));
    const int steps = Undo()->GetPosition();

    popup->OpacitySlider()->setValue(40);
    EXPECT_EQ(popup->OpacityList()->currentIndex(), 3);
    EXPECT_NEAR(ref.Resolve()->GetOpacity(), 0.40f, 1e-4);
    popup->OpacitySlider()->setValue(45);
    EXPECT_EQ(popup->OpacityList()->currentIndex(), 3);
    EXPECT_EQ(popup->OpacityList()->BoxText(), QStringLiteral("45%"));
    EXPECT_EQ(Undo()->GetPosition(), steps + 2);

    // A drag is one change, made when the thumb is let go.
    popup->OpacitySlider()->setSliderDown(true);
    for (const int value : {60, 70, 85})
        popup->OpacitySlider()->setValue(value);
    EXPECT_NEAR(ref.Resolve()->GetOpacity(), 0.45f, 1e-4);
    popup->OpacitySlider()->setSliderDown(false);
    EXPECT_NEAR(ref.Resolve()->GetOpacity(), 0.85f, 1e-4);
    EXPECT_EQ(Undo()->GetPosition(), steps + 3);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLine).opacityPercent, 85);

    popup->OpacityList()->setCurrentIndex(2);
    emit popup->OpacityList()->activated(2);
    EXPECT_NEAR(ref.Resolve()->GetOpacity(), 0.30f, 1e-4);
    EXPECT_EQ(popup->OpacitySlider()->value(), 30);
    popup->ThicknessList()->setCurrentIndex(4);
    emit popup->ThicknessList()->activated(4);
    EXPECT_EQ(popup->ThicknessList()->BoxText(), QStringLiteral("5pt"));
    EXPECT_EQ(ref.Resolve()->GetBorderWidth(), 5);
    EXPECT_EQ(popup->ThicknessSlider()->value(), 5);
    EXPECT_EQ(Undo()->GetPosition(), steps + 5);

    Undo()->Undo();
    EXPECT_EQ(ref.Resolve()->GetBorderWidth(), 2);
    Undo()->Undo();
    EXPECT_NEAR(ref.Resolve()->GetOpacity(), 0.85f, 1e-4);

    // Shown again, the popup reads the annotation anew.
    popup->hide();
    popup->show();
    EXPECT_EQ(popup->OpacityList()->BoxText(), QStringLiteral("85%"));
}

// In tool mode the shape popup sets the border, the fill, the opacity and the thickness of
// the next rectangle the tool draws.
TEST_F(AnnotPopupsTest, TheToolShapePopupStylesTheNextRectangle) {
    Open(BlankPage("shape.pdf"));
    ShapePropertyPopup popup(AnnotPopupTarget::ForTool(services_.host, kAnnotSquare), nullptr);
    popup.show();
    EXPECT_EQ(popup.FillColor(), AnnotSettings::Entry(kAnnotSquare).fillColor);
    const SwatchRow& border = popup.Row(ShapePropertyPopup::kBorderRow);
    const SwatchRow& fill = popup.Row(ShapePropertyPopup::kFillRow);
    // A press on a fill swatch released over the border swatch above it does nothing.
    PressRelease(&popup, fill.Hit(3).center(), border.Hit(3).center());
    EXPECT_NE(popup.BorderColor(), SwatchRow::PresetColor(3));
    EXPECT_NE(popup.FillColor(), SwatchRow::PresetColor(3));

    PressRelease(&popup, border.Hit(0).center(), border.Hit(0).center());
    PressRelease(&popup, fill.Hit(3).center(), fill.Hit(3).center());
    popup.OpacitySlider()->setValue(30);
    popup.ThicknessSlider()->setValue(6);

    services_.host.SetCurrentToolByName("Rectangle", 0);
    Stroke({At(100, 700), At(150, 650), At(200, 600)});
    const std::vector<IPDF_Annot*> made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(ColorOf(made[0]), SwatchRow::PresetColor(0));
    EXPECT_EQ(FillOf(made[0]), SwatchRow::PresetColor(3));
    EXPECT_NEAR(made[0]->GetOpacity(), 0.30f, 1e-4);
    EXPECT_EQ(made[0]->GetBorderWidth(), 6);

    // The fill's no-colour choice leaves the next shape unfilled.
    popup.ApplyFillColor(-1);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotSquare).fillColor, -1);
    services_.host.SetCurrentToolByName("Rectangle", 0);
    Stroke({At(300, 700), At(350, 650), At(400, 600)});
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_EQ(FillOf(Made()[1]), -1);
}

// A defaults opacity that is no multiple of ten shows as it is, rounded: 0.85 stays 85%.
TEST_F(AnnotPopupsTest, ToolDefaultsShowTheirOpacityRounded) {
    AnnotSettings::Entry(kAnnotInk).opacityPercent = OpacityPercent(0.85f);
    StrokePropertyPopup popup(AnnotPopupTarget::ForTool(services_.host, kAnnotInk), nullptr);
    popup.show();
    EXPECT_EQ(popup.OpacityList()->BoxText(), QStringLiteral("85%"));
    EXPECT_EQ(popup.OpacitySlider()->value(), 85);
    AnnotSettings::Entry(kAnnotInk).opacityPercent = 0;
    popup.hide();
    popup.show();
    EXPECT_EQ(popup.OpacityList()->BoxText(), QStringLiteral("0%"));
}

// A document that does not allow annotating refuses every change: the annotation and the
// undo stack stay as they were.
TEST_F(AnnotPopupsTest, APopupChangeGoesThroughThePermissionCheck) {
    const std::filesystem::path plain = BlankPage("plain.pdf");
    const std::filesystem::path locked = plain.parent_path() / "locked.pdf";
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner-secret", "256", "--modify=none", "--annotate=n",
                                     "--", plain.string(), locked.string()}),
              0);
    Open(locked);
    IPDF_Annot* square = Add(kAnnotSquare, {100, 600, 200, 700});
    const AnnotRef ref = AnnotRef::Of(Item(), square);
    auto* popup = dynamic_cast<ShapePropertyPopup*>(Workspace().Popups().ShowProperties(Item(), square, {0, 0}));
    ASSERT_NE(popup, nullptr);
    const int steps = Undo()->GetPosition();
    pelcaro_test::ModalCloser closer;
    popup->ApplyBorderColor(SwatchRow::PresetColor(2));
    popup->ThicknessSlider()->setValue(9);
    EXPECT_GE(closer.closed, 2);
    EXPECT_EQ(ColorOf(ref.Resolve()), 0x0000FF);
    EXPECT_EQ(ref.Resolve()->GetBorderWidth(), 2);
    EXPECT_EQ(Undo()->GetPosition(), steps);
}

// The context bar: its tips and icons by kind, the press-and-release rule, Copy Text of a
// highlight, Property opening the popup of the kind in its place, and Delete.
TEST_F(AnnotPopupsTest, TheContextBarActsOnItsAnnotation) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path path = pelcaro_test::NewTempFolder("popups") / "text.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "004-pdflatex-4-pages/pdflatex-4-pages.pdf", path);
    Open(path);
    IPDF_PageText* text = Item()->GetPageText();
    ASSERT_NE(text, nullptr);
    if (!text->IsLoaded())
        text->Load();
    FloatPoint topLeft{0, 0};
    FloatPoint bottomRight{0, 0};
    FloatPoint endTopLeft{0, 0};
    FloatPoint endBottomRight{0, 0};
    ASSERT_TRUE(text->GetCharBox(0, &topLeft, &bottomRight));
    ASSERT_TRUE(text->GetCharBox(4, &endTopLeft, &endBottomRight));
    const QString expected = QString::fromUtf16(text->GetRangeText(0, 4));
    IPDF_Annot* highlight = List()->CreateAnnot(kAnnotHighlight);
    FloatPoint quad[4] = {{topLeft.x, topLeft.y},
                          {endBottomRight.x, topLeft.y},
                          {topLeft.x, bottomRight.y},
                          {endBottomRight.x, bottomRight.y}};
    FloatPoint* quadPoints[4] = {&quad[0], &quad[1], &quad[2], &quad[3]};
    highlight->SetPoints(quadPoints, 4, 0);
    highlight->GenerateAppearance();

    AnnotContextPopup* bar = Workspace().Popups().ShowContext(Item(), highlight, {10, 10});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ToolTipText(AnnotContextPopup::kCopy), QStringLiteral("Copy Text"));
    // The colour palette for text markup, the line widths for shapes.
    EXPECT_EQ(bar->IconNumber(AnnotContextPopup::kProperty), 1);
    QApplication::clipboard()->clear();
    // Pressed on Delete and released on Copy: nothing.
    PressRelease(bar, bar->ButtonRect(AnnotContextPopup::kDelete).center(),
                 bar->ButtonRect(AnnotContextPopup::kCopy).center());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(Made().size(), 1u);
    PressRelease(bar, bar->ButtonRect(AnnotContextPopup::kCopy).center(),
                 bar->ButtonRect(AnnotContextPopup::kCopy).center());
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    bar->show();
    const QPoint corner = bar->pos();
    PressRelease(bar, bar->ButtonRect(AnnotContextPopup::kProperty).center(),
                 bar->ButtonRect(AnnotContextPopup::kProperty).center());
    auto* colour = dynamic_cast<AnnotColorPopup*>(bar->PropertyPopup());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->pos(), corner);
    EXPECT_FALSE(colour->isHidden());

    IPDF_Annot* square = Add(kAnnotSquare, {300, 300, 400, 400});
    SelectAnnotation(Item(), square, false);
    bar = Workspace().Popups().ShowContext(Item(), square, {10, 10});
    EXPECT_EQ(bar->ToolTipText(AnnotContextPopup::kCopy), QStringLiteral("Copy"));
    EXPECT_EQ(bar->IconNumber(AnnotContextPopup::kProperty), 5);
    EXPECT_NE(dynamic_cast<ShapePropertyPopup*>(bar->ShowPropertyPopup()), nullptr);
    const int steps = Undo()->GetPosition();
    bar = Workspace().Popups().ShowContext(Item(), square, {10, 10});
    PressRelease(bar, bar->ButtonRect(AnnotContextPopup::kDelete).center(),
                 bar->ButtonRect(AnnotContextPopup::kDelete).center());
    EXPECT_EQ(List()->IndexOf(square), -1);
    EXPECT_EQ(Undo()->GetPosition(), steps + 1);
    // The bar of a deleted annotation goes with it.
    EXPECT_EQ(Workspace().Popups().Context(), nullptr);

    IPDF_Annot* box = List()->CreateAnnot(kAnnotFreeText);
    bar = Workspace().Popups().ShowContext(Item(), box, {10, 10});
    EXPECT_EQ(bar->ShowPropertyPopup(), nullptr);
}

// A click on the selected shape with the hand tool opens its style bar, not the context bar.
TEST_F(AnnotPopupsTest, AClickOnTheSelectedShapeOpensItsStyleBar) {
    Open(BlankPage("click.pdf"));
    IPDF_Annot* circle = Add(kAnnotCircle, {100, 600, 300, 700});
    services_.host.SetCurrentToolByName("Hand", 0);
    Mouse(QEvent::MouseButtonPress, At(200, 650), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(200, 650), Qt::NoButton);
    ShapeStyleBar* bar = Workspace().Popups().ShapeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Shows(circle));
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(Workspace().Popups().Context(), nullptr);
}

// The combo box: a list whose items all fit has no scroll bar; a long one has a thumb of at
// least 24 pixels and scrolls clamped to its items; the box keeps the text its owner set; a
// replaced list is let go and the new one is hooked.
TEST_F(AnnotPopupsTest, TheComboBoxPaintsItsOwnScrollBarOverTheListItHooked) {
    QWidget owner;
    PropertyComboBox combo(&owner);
    combo.SetItemHeight(24);
    combo.setMaxVisibleItems(10);
    combo.ApplyTheme();
    for (int i = 1; i <= 5; ++i)
        combo.addItem(QStringLiteral("%1pt").arg(i), i);
    ASSERT_TRUE(combo.HookList());
    combo.showPopup();
    EXPECT_FALSE(combo.ScrollGeometry().shown);
    combo.hidePopup();

    for (int i = 6; i <= 32; ++i)
        combo.addItem(QStringLiteral("%1pt").arg(i), i);
    combo.showPopup();
    ComboScrollGeometry g = combo.ScrollGeometry();
    ASSERT_TRUE(g.shown);
    EXPECT_GE(g.thumb.height(), PropertyComboBox::kMinThumbHeight);
    EXPECT_EQ(g.strip.width(), PropertyComboBox::kScrollStripWidth);
    combo.ScrollListTo(1000);
    g = combo.ScrollGeometry();
    EXPECT_EQ(g.top, g.range);
    EXPECT_EQ(g.thumb.bottom(), g.strip.bottom());
    combo.ScrollListTo(-5);
    EXPECT_EQ(combo.ScrollGeometry().top, 0);
    combo.hidePopup();

    combo.SetBoxText(QStringLiteral("45%"));
    combo.SelectIndex(7);
    EXPECT_EQ(combo.BoxText(), QStringLiteral("45%"));

    QPointer<QAbstractItemView> first = combo.HookedList();
    combo.setView(new QListView);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(combo.HookedList(), nullptr);
    ASSERT_TRUE(combo.HookList());
    EXPECT_EQ(combo.HookedList(), combo.view());
}

}  // namespace
