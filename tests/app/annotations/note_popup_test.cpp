// The pop-up note and the hover tip in a running page view. The note shows its annotation's
// text with a header, offers five colours and three text sizes (its own look: the document
// does not change), and writes an edited text when it closes, on Save and before the document
// is saved; a document that refuses comments keeps its text. The hover tip follows the
// pointer onto and off annotations and tells a measurement in centimetres or the contents.
// The text markup tools hang their colour popups on their buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "annotations/AnnotEdits.h"
#include "annotations/AnnotPopups.h"
#include "annotations/AnnotRef.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/NotePopup.h"
#include "annotations/popups/AnnotColorPopup.h"
#include "annotations/popups/MeasurePopup.h"
#include "annotations/popups/NoteColorPalette.h"
#include "annotations/popups/MeasureReadout.h"
#include "annotations/popups/SwatchRow.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/TextMarkupTool.h"
#include "document/UndoManager.h"
#include "tool_view_fixture.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupList.h"
#include "ui/kit/PushButton.h"
#include "view/PageViewCommandIds.h"
#include "support/tool_run.h"
#include "support/when_dialog_shows.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// ---- What the tip says of a measurement, and the date in the note's header.

struct MeasureCase {
    const char* name;
    int intent;
    std::vector<FloatPoint> points;
    const char* firstLine;
};

TEST(MeasureReadoutTest, ValuesAreCentimetresOfThePointsMeasured) {
    const MeasureCase cases[] = {
        {"ruler of one inch", kMeasureRuler, {{0, 0}, {72, 0}}, "Distance: 2.54 cm"},
        {"ruler reads its first segment only", kMeasureRuler, {{10, 10}, {10, 82}, {500, 500}}, "Distance: 2.54 cm"},
        {"square inch", kMeasureArea, {{0, 0}, {72, 0}, {72, 72}, {0, 72}}, "Area: 6.45 cm\u00B2"},
        {"area turning the other way", kMeasureArea, {{0, 72}, {72, 72}, {72, 0}, {0, 0}}, "Area: 6.45 cm\u00B2"},
        {"perimeter does not close", kMeasurePerimeter, {{0, 0}, {72, 0}, {72, 72}}, "Perimeter: 5.08 cm"},
        {"a single point has no value", kMeasureRuler, {{5, 5}}, "Distance: "},
        {"an area of two points is empty", kMeasureArea, {{0, 0}, {72, 0}}, "Area: 0.00 cm\u00B2"},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasureReadout readout = ReadMeasure(c.intent, c.points);
        EXPECT_EQ(readout.lines[0], QString::fromUtf8(c.firstLine));
        EXPECT_EQ(readout.lines[1], QStringLiteral("Scale: 1 pt = 1 pt"));
        EXPECT_EQ(readout.lines[2], QStringLiteral("Precision: 0.01"));
    }
    EXPECT_EQ(ReadMeasure(kMeasureRuler, {}).title, QStringLiteral("Distance tool"));
    EXPECT_EQ(ReadMeasure(kMeasurePerimeter, {}).title, QStringLiteral("Perimeter tool"));
    EXPECT_EQ(ReadMeasure(kMeasureArea, {}).title, QStringLiteral("Area tool"));
}

TEST(FormatPdfDateTest, ShowsTheSixFieldsAndDropsTheZone) {
    const std::pair<const char*, const char*> cases[] = {
        {"D:20230512103045+02'00'", "2023-05-12 10:30:45"},
        {"D:20230512103045-05'00'", "2023-05-12 10:30:45"},
        {"D:202305121030Z", "2023-05-12 10:30:00"},
        {"D:20230512-05'00'", "2023-05-12 00:00:00"},
        {"D:2023", "2023-00-00 00:00:00"},
        {"D:99", "0099-00-00 00:00:00"},
        {"no date", "0000-00-00 00:00:00"},
        {"", "0000-00-00 00:00:00"},
    };
    for (const auto& [date, shown] : cases)
        EXPECT_EQ(FormatPdfDate(date), QString::fromLatin1(shown)) << date;
}

// ---- The popups in a running view.

// A press on a widget and a release, at one point or two.
void Click(QWidget* widget, QPoint press, QPoint release) {
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), QPointF(widget->mapToGlobal(press)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(release), QPointF(widget->mapToGlobal(release)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}
void Click(QWidget* widget, QPoint at) { Click(widget, at, at); }

class NotePopupTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        ToolViewTest::SetUp();
    }

    // Opens the corpus file in a view shown on the screen, as the user sees it.
    void OpenShown(const char* name) {
        Open(kFourPages, name);
        view_->show();
    }

    AnnotWorkspace& Workspace() { return *dynamic_cast<AnnotationModule*>(module_.get())->Workspace(); }
    AnnotPopups& Popups() { return Workspace().Popups(); }
    UndoManager* Undo() { return document_->GetUndoManager(); }

    IPDF_Annot* AddNote(PageRect rect, const char16_t* text) {
        IPDF_Annot* note = List()->CreateAnnot(kAnnotText);
        note->SetRect(rect);
        note->SetContents(text, false);
        note->SetAuthor(u"Ada");
        note->SetDate("D:20240301091500+01'00'", 0);
        note->GenerateAppearance();
        return note;
    }

    IPDF_Annot* AddMeasure(int type, int intent, std::vector<FloatPoint> points) {
        IPDF_Annot* annotation = List()->CreateAnnot(type);
        std::vector<FloatPoint*> pointers;
        for (FloatPoint& p : points)
            pointers.push_back(&p);
        annotation->SetPoints(pointers.data(), static_cast<int>(pointers.size()), 0);
        annotation->SetBorderWidth(3);
        annotation->SetMeasureIntent(intent);
        annotation->GenerateAppearance();
        return annotation;
    }

    NotePopup* OpenNote(IPDF_Annot* note) {
        NotePopup* popup = Popups().OpenNote(Item(), note, IntPoint{300, 300});
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    static uint32_t ThemeSlot(int slot) { return ThemeManager::GetInstance()->Color(slot); }
};

// The note opens with the annotation's text at the large size; its size list and its palette
// act only on a press and a release on the same element; a size gives the field its font, a
// colour the note's face; neither changes the document nor adds an undo step.
TEST_F(NotePopupTest, SizesAndColoursAreTheNotesOwnLook) {
    OpenShown("look.pdf");
    IPDF_Annot* note = AddNote({300, 500, 320, 520}, u"Remember the milk");
    document_->SetModified(0);
    const int steps = Undo()->GetPosition();
    NotePopup* popup = OpenNote(note);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Editor()->toPlainText(), QStringLiteral("Remember the milk"));
    EXPECT_EQ(popup->TextSize(), 22);
    EXPECT_EQ(popup->SizeLabel(), QStringLiteral("Large"));
    EXPECT_DOUBLE_EQ(popup->Editor()->font().pointSizeF(), 16.5);
    EXPECT_EQ(popup->NoteColor(), ThemeSlot(607));

    // Pressed on "Large", released elsewhere: nothing opens.
    Click(popup, popup->SizeLabelRect().center(), popup->SwatchRect().center());
    EXPECT_EQ(popup->SizeList(), nullptr);
    Click(popup, popup->SizeLabelRect().center());
    PopupList* list = popup->SizeList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(0)->GetText(), QStringLiteral("Small"));
    Click(list, list->Item(0)->rect.center());
    EXPECT_EQ(popup->TextSize(), 12);
    EXPECT_EQ(popup->SizeLabel(), QStringLiteral("Small"));
    EXPECT_DOUBLE_EQ(popup->Editor()->font().pointSizeF(), 9.0);

    Click(popup, popup->SwatchRect().center());
    NoteColorPalette* palette = popup->Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->SelectedCell(), 0);
    EXPECT_LT(palette->geometry().bottom(), popup->SwatchRect().top());
    // Pressed on one cell and released on another: nothing is chosen.
    Click(palette, palette->CellRect(1).center(), palette->CellRect(3).center());
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(popup->NoteColor(), ThemeSlot(607));
    Click(palette, palette->CellRect(2).center());
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(popup->NoteColor(), ThemeSlot(610));
    Click(popup, popup->SwatchRect().center());
    EXPECT_EQ(palette->SelectedCell(), 2);
    // A press elsewhere in the note puts the palette away.
    Click(popup, popup->SizeLabelRect().topLeft() + QPoint(0, -20));
    EXPECT_FALSE(palette->isVisible());

    EXPECT_FALSE(document_->IsModified());
    EXPECT_EQ(Undo()->GetPosition(), steps);
    popup->close();
    EXPECT_FALSE(document_->IsModified()) << "a note closed without a change of text writes nothing";
}

// The close icon and Save write the edited text, an emptied one too; the document is saved
// with the text of a note still open.
TEST_F(NotePopupTest, EditedTextIsWrittenOnCloseSaveAndBeforeTheDocumentIsSaved) {
    OpenShown("text.pdf");
    const AnnotRef first = AnnotRef::Of(Item(), AddNote({300, 500, 320, 520}, u"first"));
    const AnnotRef second = AnnotRef::Of(Item(), AddNote({300, 400, 320, 420}, u"second"));

    NotePopup* popup = OpenNote(first.Resolve());
    popup->Editor()->clear();
    Click(popup, popup->CloseRect().center());
    EXPECT_TRUE(!Popups().Note() || !Popups().Note()->isVisible());
    EXPECT_EQ(QString::fromUtf16(first.Resolve()->GetContents()), QString());

    popup = OpenNote(second.Resolve());
    popup->Editor()->setPlainText(QStringLiteral("second, saved"));
    popup->SaveButton()->click();
    EXPECT_TRUE(!Popups().Note() || !Popups().Note()->isVisible());
    EXPECT_EQ(QString::fromUtf16(second.Resolve()->GetContents()), QStringLiteral("second, saved"));

    popup = OpenNote(second.Resolve());
    popup->Editor()->setPlainText(QStringLiteral("typed, then Ctrl+S"));
    const QJsonObject objects = Objects(SaveAndDescribe());
    int found = 0;
    for (const QJsonObject& text : WithSubtype(objects, "/Text"))
        found += text["/Contents"].toString().contains(QStringLiteral("typed, then Ctrl+S")) ? 1 : 0;
    EXPECT_EQ(found, 1);
    ASSERT_NE(Popups().Note(), nullptr) << "saving leaves the note open";
}

// A document that refuses comments is asked once, at the first change of the text; refused,
// the field takes the annotation's text back and is read-only, and nothing is written.
TEST_F(NotePopupTest, ADocumentThatRefusesCommentsKeepsItsText) {
    const std::filesystem::path plain = Open(kFourPages, "plain.pdf");
    AddNote({300, 500, 320, 520}, u"kept");
    ASSERT_EQ(document_->Save(), 1);
    view_.reset();
    document_.reset();
    const std::filesystem::path locked = plain.parent_path() / "locked.pdf";
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner-secret", "256", "--modify=none", "--annotate=n",
                                     "--", plain.string(), locked.string()}),
              0);
    document_ = view_test::OpenDocument(QString::fromStdString(locked.string()), services_);
    ASSERT_TRUE(document_);
    view_ = std::make_unique<PdfView>(document_.get(), services_.host);
    services_.view = view_.get();
    view_->resize(QSize(800, 1000));
    view_->OnInitialUpdate();
    view_->show();
    ASSERT_EQ(Made(kAnnotText).size(), 1u);
    IPDF_Annot* note = Made(kAnnotText)[0];

    NotePopup* popup = OpenNote(note);
    pelcaro_test::ModalCloser closer;
    popup->Editor()->insertPlainText(QStringLiteral(" changed"));
    EXPECT_GE(closer.closed, 1);
    EXPECT_EQ(popup->Editor()->toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(popup->Editor()->isReadOnly());
    popup->close();
    EXPECT_EQ(QString::fromUtf16(Made(kAnnotText)[0]->GetContents()), QStringLiteral("kept"));
    EXPECT_FALSE(document_->IsModified());
}

// The tip follows the pointer: onto a measurement it tells the measured length, onto a note its
// text; off every annotation, on a press and while the note of the annotation is open, none.
TEST_F(NotePopupTest, TheHoverTipFollowsThePointerOntoAnnotations) {
    OpenShown("hover.pdf");
    AddMeasure(kAnnotLine, kMeasureRuler, {{100, 300}, {172, 300}});
    AddMeasure(kAnnotPolyLine, kMeasurePerimeter, {{300, 200}, {372, 200}, {372, 272}});
    IPDF_Annot* note = AddNote({450, 600, 470, 620}, u"A short note");
    const QPoint empty = At(300, 700);

    Hover(empty);
    EXPECT_EQ(Popups().HoverTip(), nullptr);
    Hover(At(136, 300));
    MeasurePopup* tip = Popups().HoverTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->IsMeasurement());
    EXPECT_EQ(tip->Readout().title, QStringLiteral("Distance tool"));
    EXPECT_EQ(tip->Readout().lines[0], QStringLiteral("Distance: 2.54 cm"));
    const QPoint below = view_->mapToGlobal(At(136, 300)) + QPoint(0, 20);
    EXPECT_EQ(tip->geometry().top(), below.y());
    EXPECT_LE(std::abs(tip->geometry().center().x() - below.x()), 1);

    Hover(At(372, 236));
    tip = Popups().HoverTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Readout().lines[0], QStringLiteral("Perimeter: 5.08 cm"));

    Hover(empty);
    EXPECT_EQ(Popups().HoverTip(), nullptr);

    Hover(At(460, 610));
    tip = Popups().HoverTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsMeasurement());
    EXPECT_EQ(tip->Text(), QStringLiteral("A short note"));
    Mouse(QEvent::MouseButtonPress, At(460, 610));
    EXPECT_EQ(Popups().HoverTip(), nullptr);
    Mouse(QEvent::MouseButtonRelease, At(460, 610));

    OpenNote(note);
    Hover(empty);
    Hover(At(460, 610));
    EXPECT_EQ(Popups().HoverTip(), nullptr) << "the open note shows the text already";
}

// A long text is wrapped at 800 pixels and the tip grows downwards to hold it; an annotation
// taken off its page takes its tip with it.
TEST_F(NotePopupTest, ALongTextWrapsAndTheTipGoesWithItsAnnotation) {
    OpenShown("long.pdf");
    std::u16string longText;
    for (int i = 0; i < 80; ++i)
        longText += u"words that go on ";
    IPDF_Annot* note = AddNote({200, 600, 220, 620}, longText.c_str());
    AddNote({400, 600, 420, 620}, u"short");

    Hover(At(410, 610));
    ASSERT_NE(Popups().HoverTip(), nullptr);
    const QSize shortSize = Popups().HoverTip()->size();
    Hover(At(210, 610));
    MeasurePopup* tip = Popups().HoverTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_LE(tip->TextRect().width(), 800);
    EXPECT_GT(tip->TextRect().width(), 700);
    EXPECT_GT(tip->height(), 2 * shortSize.height());
    EXPECT_GE(tip->height(), tip->TextRect().bottom());

    RemoveAnnotation(services_.host, Item(), note);
    EXPECT_EQ(Popups().HoverTip(), nullptr);
}

// Each text markup tool hangs its colour popup on its own button when it becomes current, the
// Caret on the Highlight button; the popup sets the colour of the type's next annotations, and
// it hides when another tool is chosen.
class RecordingHost final : public AppHostCore {
public:
    void SetToolButtonPopupAllViews(int command, QWidget* popup) override { attached.emplace_back(command, popup); }
    std::vector<std::pair<int, QWidget*>> attached;
};

TEST(MarkupToolPopupTest, EachToolHangsItsColourPopupOnItsButton) {
    view_test::StartQtEngineAndTheme();
    RecordingHost host;
    host.InstallDefaultHandlers();
    std::unique_ptr<ModuleInterface> module(CreateAnnotationToolModule(nullptr, &host));
    module->Init();
    struct Button {
        const char* tool;
        int command;
        int type;
    };
    const Button buttons[] = {
        {"Highlight", view_commands::kHighlight, kAnnotHighlight},
        {"Underline", view_commands::kUnderline, kAnnotUnderline},
        {"Squiggly", view_commands::kSquiggly, kAnnotSquiggly},
        {"StrikeOut", view_commands::kStrikeOut, kAnnotStrikeOut},
        {"Caret", view_commands::kHighlight, kAnnotCaret},
    };
    for (const auto& [tool, command, type] : buttons) {
        SCOPED_TRACE(tool);
        host.attached.clear();
        host.SetCurrentToolByName(tool, 0);
        ASSERT_EQ(host.attached.size(), 1u);
        EXPECT_EQ(host.attached[0].first, command);
        auto* popup = dynamic_cast<AnnotColorPopup*>(host.attached[0].second);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Target().Type(), type);
        popup->show();
        Click(popup, popup->Row().Hit(3).center());
        EXPECT_EQ(host.GetAnnotKindValue(type), SwatchRow::PresetColor(3));
        host.SetCurrentToolByName("Hand", 0);
        EXPECT_FALSE(popup->isVisible());
    }
}

}  // namespace
