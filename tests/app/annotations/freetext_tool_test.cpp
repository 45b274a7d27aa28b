// The text tools "Textbox", "TypeWriter" and "Callout" in a running page view: placing a box
// by a click, a drag or the callout's two clicks, typing with the selection replaced, style
// changes, one undo step per edit, a new box left empty going away with every step that made
// it, and the saved file read by qpdf, pdftotext and pdftoppm.
#include <QKeyEvent>

#include <cmath>
#include <string>

#include "IPDF_Paragraph.h"
#include "annotations/AnnotUndo.h"
#include "annotations/FreeTextTool.h"
#include "annotations/tools/FreeTextStyle.h"
#include "document/UndoManager.h"
#include "tool_view_fixture.h"
#include "support/tool_run.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// An undo step that names no annotation.
class PlainStep final : public UndoAction {
public:
    void Release() override { delete this; }
    QString GetName() const override { return QStringLiteral("Plain"); }
    void Undo() override {}
    void Redo() override {}
    void Refresh() override {}
};

class FreeTextToolTest : public tool_test::ToolViewTest {
protected:
    FreeTextTool* TextTool(const char* name) { return dynamic_cast<FreeTextTool*>(Tool(name)); }
    UndoManager* Undo() { return document_->GetUndoManager(); }

    void Type(const QString& text) {
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(view_.get(), &press);
        }
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(view_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(view_.get(), &release);
    }
    void Click(QPoint at) { Drag({at, at}); }
    // Two clicks close enough in time to make a double click.
    void DoubleClick(QPoint at) {
        for (const QEvent::Type press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            for (const QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
                const bool down = type != QEvent::MouseButtonRelease;
                QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), Qt::LeftButton,
                                  down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                clock_ += 20;
                event.setTimestamp(clock_);
                QCoreApplication::sendEvent(view_.get(), &event);
            }
        }
        clock_ += 1000;
    }

    static QString TextOf(IPDF_Annot* box) {
        IPDF_Paragraph* paragraph = box ? box->GetParagraph() : nullptr;
        const char16_t* text = paragraph ? paragraph->GetText(-1, -1) : nullptr;
        return text ? QString::fromUtf16(text) : QString();
    }
    IPDF_Annot* OnlyBox() {
        const std::vector<IPDF_Annot*> boxes = Made(kAnnotFreeText);
        return boxes.size() == 1 ? boxes.front() : nullptr;
    }
};

// A click places a box of the form's default size whose top-left corner is the point, of the
// form the tool makes; a short side of a drag takes the default.
TEST_F(FreeTextToolTest, AClickOrADragPlacesABoxOfTheToolsForm) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        const char* tool;
        int intent;
        std::vector<FloatPoint> gesture;
        float width;
        float height;
    } cases[] = {
        {"Textbox", 0, {{100, 600}}, 120, 30},
        {"TypeWriter", 1, {{100, 600}}, 155.75f, 24},
        {"Textbox", 0, {{100, 600}, {115, 597}, {130, 595}}, 30, 30},
        {"TypeWriter", 1, {{100, 600}, {200, 540}, {300, 500}}, 200, 100},
    };
    Open(kFourPages, "place.pdf");
    for (const Case& c : cases) {
        Choose(c.tool);
        std::vector<QPoint> path;
        for (const FloatPoint& p : c.gesture)
            path.push_back(At(p.x, p.y));
        Drag(path);
        IPDF_Annot* box = OnlyBox();
        ASSERT_NE(box, nullptr) << c.tool;
        EXPECT_EQ(box->GetFreeTextIntent(), c.intent);
        const PageRect r = box->GetRect();
        EXPECT_NEAR(r.left, 100, 1.5) << c.tool;
        EXPECT_NEAR(r.top, 600, 1.5) << c.tool;
        EXPECT_NEAR(r.right - r.left, c.width, 1.5) << c.tool;
        EXPECT_NEAR(r.top - r.bottom, c.height, 1.5) << c.tool;
        ASSERT_TRUE(TextTool(c.tool)->IsEditing());
        EXPECT_EQ(Current(), c.tool);
        Key(Qt::Key_Escape);
        // Left empty, it went away.
        EXPECT_EQ(OnlyBox(), nullptr);
        EXPECT_EQ(Current(), "Hand");
    }
}

// Typed text, a selection replaced by typing, Backspace and Enter are each one undo step;
// the saved box is a typewriter box whose text pdftotext reads.
TEST_F(FreeTextToolTest, TypingEditsTheNewBoxOneStepPerEditAndIsSaved) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "type.pdf");
    Choose("TypeWriter");
    Click(At(100, 700));
    FreeTextTool* tool = TextTool("TypeWriter");
    ASSERT_TRUE(tool->IsEditing());
    const int steps = Undo()->GetCount();
    Type(QStringLiteral("Hello"));
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("Hello"));
    EXPECT_EQ(Undo()->GetCount(), steps + 5);
    // The whole text selected, typing replaces it.
    tool->SelectAllText();
    int start = -1;
    int end = -1;
    ASSERT_TRUE(tool->Selection(&start, &end));
    EXPECT_EQ(start, 0);
    Type(QStringLiteral("W"));
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("W"));
    EXPECT_EQ(Undo()->GetCount(), steps + 6);
    Type(QStringLiteral("orld"));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("Worl"));
    view_->OnEditUndo();
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("World"));
    for (int i = 0; i < 4; ++i)
        view_->OnEditUndo();
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("W"));
    view_->OnEditUndo();
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("Hello"));
    for (int i = 0; i < 6; ++i)
        view_->OnEditRedo();
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("Worl"));
    // A new line, and the text typed on it stays there, the line above where it was.
    auto firstCaretX = [&] {
        float top[2] = {0, 0};
        float bottom[2] = {0, 0};
        EXPECT_TRUE(OnlyBox()->GetParagraph()->GetCaretPoints(0, top, bottom));
        return top[0];
    };
    const float left = firstCaretX();
    Key(Qt::Key_Return);
    Type(QStringLiteral("next"));
    EXPECT_EQ(QString::fromUtf16(OnlyBox()->GetContents()), QStringLiteral("Worl\nnext"));
    EXPECT_NEAR(firstCaretX(), left, 0.5);
    Key(Qt::Key_Escape);
    ASSERT_NE(OnlyBox(), nullptr);

    const std::string json = SaveAndDescribe();
    const std::vector<QJsonObject> boxes = WithSubtype(Objects(json), "/FreeText");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["/IT"].toString(), QStringLiteral("/FreeTextTypewriter"));
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-q", "-f", "1", "-l", "1", SavedPath(), "-"}, &text), 0);
    EXPECT_NE(text.find("Worl"), std::string::npos) << text;
    EXPECT_NE(text.find("next"), std::string::npos) << text;
}

// Dragging over the text selects it; typing replaces the selection in one undo step, and a
// press in the text puts the caret there.
TEST_F(FreeTextToolTest, DraggingOverTheTextSelectsItAndTypingReplacesItInOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "select.pdf");
    Choose("Textbox");
    Click(At(100, 600));
    FreeTextTool* tool = TextTool("Textbox");
    Type(QStringLiteral("Hello World"));
    IPDF_Paragraph* paragraph = OnlyBox()->GetParagraph();
    // The middle of the caret at an index, in view pixels.
    auto caretAt = [&](int index) {
        float top[2] = {0, 0};
        float bottom[2] = {0, 0};
        EXPECT_TRUE(paragraph->GetCaretPoints(index, top, bottom));
        return At((top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2);
    };
    const QPoint start = caretAt(0) + QPoint(1, 0);
    const QPoint end = caretAt(5);
    Drag({start, (start + end) / 2, end});
    int from = -1;
    int to = -1;
    ASSERT_TRUE(tool->Selection(&from, &to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);
    const int steps = Undo()->GetPosition();
    Type(QStringLiteral("J"));
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("J World"));
    EXPECT_EQ(Undo()->GetPosition(), steps + 1);
    view_->OnEditUndo();
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("Hello World"));

    paragraph = OnlyBox()->GetParagraph();
    Click(caretAt(6));
    EXPECT_FALSE(tool->Selection(&from, &to));
    EXPECT_EQ(tool->Caret(), 6);
    Key(Qt::Key_Delete);
    EXPECT_EQ(TextOf(OnlyBox()), QStringLiteral("Hello orld"));
}

// A callout takes the point it shows, then the centre of its box; Escape after the first
// click makes nothing. The saved callout has its line and draws in Poppler.
TEST_F(FreeTextToolTest, ACalloutPointsFromItsFirstClickToABoxAtTheSecond) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "callout.pdf");
    Choose("Callout");
    Click(At(100, 400));
    EXPECT_EQ(OnlyBox(), nullptr);
    Key(Qt::Key_Escape);
    EXPECT_EQ(OnlyBox(), nullptr);
    EXPECT_FALSE(Tool("Callout")->IsBusy());

    Click(At(100, 400));
    Click(At(300, 500));
    IPDF_Annot* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetFreeTextIntent(), 2);
    float x = 0;
    float y = 0;
    ASSERT_TRUE(box->GetCalloutPoint(&x, &y));
    EXPECT_NEAR(x, 100, 1.5);
    EXPECT_NEAR(y, 400, 1.5);
    Type(QStringLiteral("Look"));
    Key(Qt::Key_Escape);

    const std::string json = SaveAndDescribe();
    const std::vector<QJsonObject> boxes = WithSubtype(Objects(json), "/FreeText");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["/IT"].toString(), QStringLiteral("/FreeTextCallout"));
    EXPECT_GE(boxes[0]["/CL"].toArray().size(), 4);
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-q", "-f", "1", "-l", "1", SavedPath(), "-"}, &text), 0);
    EXPECT_NE(text.find("Look"), std::string::npos) << text;
    const std::string png = (folder_ / "callout").string();
    ASSERT_EQ(pelcaro_test::RunTool({"pdftoppm", "-q", "-f", "1", "-l", "1", "-r", "72", "-png", SavedPath(), png}), 0);
    QImage page(QString::fromStdString(png + "-1.png"));
    ASSERT_FALSE(page.isNull());
    // The fill of the box, light blue, at its centre; the line's blue halfway to the point.
    const QColor fill = page.pixelColor(300, page.height() - 500 + 8);
    EXPECT_GT(fill.blue(), 240);
    EXPECT_LT(fill.red(), 235);
}

// A new box left empty goes away with the steps that made and changed it, found by what they
// name: the steps before it stay, even after the oldest ones were dropped to make room.
TEST_F(FreeTextToolTest, AnEmptyNewBoxGoesAwayWithItsStepsAndNoOther) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "empty.pdf");
    const int room = UndoManager::kStepLimit - 2;
    for (int i = 0; i < room; ++i)
        Undo()->AddAction(new PlainStep);
    Choose("Textbox");
    Click(At(100, 600));
    ASSERT_NE(OnlyBox(), nullptr);
    Type(QStringLiteral("a"));
    Key(Qt::Key_Backspace);
    Type(QStringLiteral(" "));
    ASSERT_EQ(Undo()->GetCount(), UndoManager::kStepLimit);
    Key(Qt::Key_Escape);
    EXPECT_EQ(OnlyBox(), nullptr);
    // Two plain steps were dropped to make room for the box's four.
    EXPECT_EQ(Undo()->GetCount(), room - 2);
    EXPECT_EQ(Undo()->GetPosition(), room - 2);
}

// A new box that goes away leaves no change behind: a document as saved before it is so
// again (closing asks nothing, signing goes on), and one changed before it stays changed.
TEST_F(FreeTextToolTest, AnEmptyNewBoxThatGoesAwayLeavesTheDocumentAsItWas) {
    PELCARO_REQUIRE_CORPUS();
    const struct {
        const char* name;
        bool changedBefore;
        QString typed;  // then taken back with Backspace
    } cases[] = {
        {"untouched.pdf", false, QString()},
        {"typed-and-erased.pdf", false, QStringLiteral("ab")},
        {"changed-before.pdf", true, QString()},
    };
    for (const auto& c : cases) {
        Open(kFourPages, c.name);
        ASSERT_EQ(document_->IsModified(), 0) << c.name;
        if (c.changedBefore) {
            Undo()->AddAction(new PlainStep);
            document_->SetModified(1);
        }
        const int steps = Undo()->GetCount();
        Choose("Textbox");
        Click(At(100, 600));
        ASSERT_NE(OnlyBox(), nullptr) << c.name;
        EXPECT_EQ(document_->IsModified(), 1) << c.name;
        Type(c.typed);
        for (qsizetype i = 0; i < c.typed.size(); ++i)
            Key(Qt::Key_Backspace);
        Key(Qt::Key_Escape);
        EXPECT_EQ(OnlyBox(), nullptr) << c.name;
        EXPECT_EQ(Undo()->GetCount(), steps) << c.name;
        EXPECT_EQ(document_->IsModified(), c.changedBefore ? 1 : 0) << c.name;
    }
}

// A style change while editing: with a selection it changes the selected text, one step;
// without one the text size applies to what is typed next; a box change covers the box.
TEST_F(FreeTextToolTest, StyleChangesApplyToTheSelectionOrTheNextText) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "style.pdf");
    Choose("Textbox");
    Click(At(100, 600));
    FreeTextTool* tool = TextTool("Textbox");
    // Words long enough that a taller character after them would read as text of its own.
    const QString words = QStringLiteral("ab cd ef");
    const int end = static_cast<int>(words.size());
    Type(words);
    ASSERT_TRUE(tool->SelectAllText());
    const int steps = Undo()->GetPosition();
    FreeTextStyleChange size;
    size.kind = FreeTextStyleChange::kFontSize;
    size.number = 24;
    tool->ApplyStyleChange(size);
    IPDF_Paragraph* paragraph = OnlyBox()->GetParagraph();
    EXPECT_NEAR(paragraph->GetFontSize(1), 24, 0.01);
    EXPECT_EQ(Undo()->GetPosition(), steps + 1);
    view_->OnEditUndo();
    EXPECT_NEAR(OnlyBox()->GetParagraph()->GetFontSize(1), GetFreeTextDefaultStyle(0).fontSize, 0.01);

    // No selection: nothing changes now, the next character takes the size, and the line
    // keeps all its text.
    EXPECT_EQ(TextOf(OnlyBox()), words);
    tool->SetEditAnchor(end);
    size.number = 30;
    tool->ApplyStyleChange(size);
    EXPECT_EQ(Undo()->GetPosition(), steps);
    EXPECT_EQ(TextOf(OnlyBox()), words);
    Type(QStringLiteral("g"));
    ASSERT_EQ(TextOf(OnlyBox()), words + QStringLiteral("g"));
    EXPECT_NEAR(OnlyBox()->GetParagraph()->GetFontSize(end + 1), 30, 0.01);

    FreeTextStyleChange fill;
    fill.kind = FreeTextStyleChange::kFillColor;
    fill.color = 0x00FFFF;
    tool->ApplyStyleChange(fill);
    int color = -1;
    ASSERT_TRUE(OnlyBox()->GetInteriorColor(&color));
    EXPECT_EQ(color, 0x00FFFF);
}

// Each change of the box's own style is one undo step, and the saved box carries them all:
// the text colour of the selection, the frame's colour and width, the fill and the opacity.
TEST_F(FreeTextToolTest, BoxStyleChangesAreOneStepEachAndAreSaved) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "box-style.pdf");
    Choose("Textbox");
    Click(At(100, 600));
    FreeTextTool* tool = TextTool("Textbox");
    Type(QStringLiteral("Hi"));
    Key(Qt::Key_A, Qt::ControlModifier);
    int from = -1;
    int to = -1;
    ASSERT_TRUE(tool->Selection(&from, &to));
    auto change = [](FreeTextStyleChange::Kind kind) {
        FreeTextStyleChange made;
        made.kind = kind;
        return made;
    };
    FreeTextStyleChange text = change(FreeTextStyleChange::kTextColor);
    text.color = 0x0000FF;  // red
    FreeTextStyleChange frame = change(FreeTextStyleChange::kBorderColor);
    frame.color = 0xFF0000;  // blue
    FreeTextStyleChange fill = change(FreeTextStyleChange::kFillColor);
    fill.color = 0x00FF00;
    FreeTextStyleChange opacity = change(FreeTextStyleChange::kOpacity);
    opacity.opacity = 0.5f;
    FreeTextStyleChange width = change(FreeTextStyleChange::kBorderWidth);
    width.number = 2.6f;
    FreeTextStyleChange align = change(FreeTextStyleChange::kAlignment);
    align.alignment = 2;
    for (const FreeTextStyleChange& c : {text, frame, fill, opacity, width, align}) {
        SCOPED_TRACE(c.kind);
        const int steps = Undo()->GetPosition();
        tool->ApplyStyleChange(c);
        EXPECT_EQ(Undo()->GetPosition(), steps + 1);
    }
    IPDF_Paragraph* paragraph = OnlyBox()->GetParagraph();
    EXPECT_EQ(paragraph->GetColor(1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(OnlyBox()->GetBorderWidth(), 3);
    // Undone, the box's own style goes back with its look; redone, it comes again.
    for (int i = 0; i < 3; ++i)
        view_->OnEditUndo();
    int color = -1;
    EXPECT_EQ(OnlyBox()->GetBorderWidth(), 1);
    EXPECT_NEAR(OnlyBox()->GetOpacity(), 1, 0.001);
    ASSERT_TRUE(OnlyBox()->GetInteriorColor(&color));
    EXPECT_EQ(color, 0x00FF00);
    view_->OnEditUndo();
    EXPECT_FALSE(OnlyBox()->GetInteriorColor(&color));
    for (int i = 0; i < 4; ++i)
        view_->OnEditRedo();
    EXPECT_EQ(OnlyBox()->GetBorderWidth(), 3);
    Key(Qt::Key_Escape);

    const std::string json = SaveAndDescribe();
    const QJsonObject objects = Objects(json);
    const std::vector<QJsonObject> boxes = WithSubtype(objects, "/FreeText");
    ASSERT_EQ(boxes.size(), 1u);
    const QJsonObject& box = boxes[0];
    // The text colour is the default appearance's, the frame colour the annotation colour.
    EXPECT_NE(box["/DA"].toString().indexOf(QStringLiteral("1 0 0 rg")), -1) << box["/DA"].toString().toStdString();
    EXPECT_EQ(box["/C"].toArray(), (QJsonArray{0, 0, 1}));
    EXPECT_EQ(box["/IC"].toArray(), (QJsonArray{0, 1, 0}));
    EXPECT_DOUBLE_EQ(box["/CA"].toDouble(), 0.5);
    EXPECT_EQ(Dict(objects, box["/BS"])["/W"].toInt(), 3);
    std::string extracted;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-q", "-f", "1", "-l", "1", SavedPath(), "-"}, &extracted), 0);
    EXPECT_NE(extracted.find("Hi"), std::string::npos);
}

// A box whose whole text is recoloured says so in its default appearance too, and an undo
// takes that back with the colour.
TEST_F(FreeTextToolTest, RecolouredTextIsTheDefaultAppearancesColour) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "box-green.pdf");
    Choose("Textbox");
    Click(At(100, 600));
    FreeTextTool* tool = TextTool("Textbox");
    Type(QStringLiteral("Hi"));
    Key(Qt::Key_A, Qt::ControlModifier);
    int color = -1;
    ASSERT_EQ(OnlyBox()->GetColor(&color), 1);
    const int before = color;
    FreeTextStyleChange green;
    green.kind = FreeTextStyleChange::kTextColor;
    green.color = 0x00FF00;
    tool->ApplyStyleChange(green);
    ASSERT_EQ(OnlyBox()->GetColor(&color), 1);
    EXPECT_EQ(color, 0x00FF00);
    view_->OnEditUndo();
    ASSERT_EQ(OnlyBox()->GetColor(&color), 1);
    EXPECT_EQ(color, before);
    view_->OnEditRedo();
    Key(Qt::Key_Escape);
    const std::vector<QJsonObject> boxes = WithSubtype(Objects(SaveAndDescribe()), "/FreeText");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0]["/DA"].toString().indexOf(QStringLiteral("0 1 0 rg")), -1)
        << boxes[0]["/DA"].toString().toStdString();
}

// A box made in the tool's text colour says that colour in its default appearance and keeps
// the frame colour apart: recolouring the frame leaves the text colour as it was.
TEST_F(FreeTextToolTest, ANewBoxKeepsItsTextColourApartFromItsFrameColour) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "box-text-colour.pdf");
    FreeTextStyle& defaults = GetFreeTextDefaultStyle(freetext_intent::kTextBox);
    const FreeTextStyle kept = defaults;
    defaults.textColor = 0x00FF00;    // green
    defaults.borderColor = 0x000000;  // black
    Choose("Textbox");
    Click(At(100, 600));
    Type(QStringLiteral("Hi"));
    defaults = kept;
    int color = -1;
    ASSERT_EQ(OnlyBox()->GetColor(&color), 1);
    EXPECT_EQ(color, 0x00FF00);
    FreeTextStyleChange blue;
    blue.kind = FreeTextStyleChange::kBorderColor;
    blue.color = 0xFF0000;
    TextTool("Textbox")->ApplyStyleChange(blue);
    ASSERT_EQ(OnlyBox()->GetColor(&color), 1);
    EXPECT_EQ(color, 0x00FF00);
    Key(Qt::Key_Escape);
    const std::vector<QJsonObject> boxes = WithSubtype(Objects(SaveAndDescribe()), "/FreeText");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0]["/DA"].toString().indexOf(QStringLiteral("0 1 0 rg")), -1)
        << boxes[0]["/DA"].toString().toStdString();
    EXPECT_EQ(boxes[0]["/C"].toArray(), (QJsonArray{0, 0, 1}));
}

// Text typed past the box's width wraps to the next line and keeps the order it was typed in,
// also when typing goes on after the wrap; the wrap is the box's layout, so /Contents (which the
// comments list shows) holds the text as typed, on one line.
TEST_F(FreeTextToolTest, TextTypedPastTheWidthWrapsInTypingOrder) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "wrap.pdf");
    for (const char* tool : {"Textbox", "TypeWriter"}) {
        SCOPED_TRACE(tool);
        Choose(tool);
        Click(At(100, 600));
        ASSERT_TRUE(TextTool(tool)->IsEditing());
        const QString typed = QStringLiteral("Checked here abc and then some more words to wrap");
        Type(typed);
        IPDF_Annot* box = Made(kAnnotFreeText).back();
        EXPECT_EQ(TextOf(box).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).simplified(), typed);
        Key(Qt::Key_Escape);
        EXPECT_GT(box->GetParagraph()->GetLineCount(), 1) << "the text wraps";
        EXPECT_EQ(QString::fromUtf16(box->GetContents()), typed);
    }
}

// Undoing the making of the box being edited ends editing and brings the hand tool back;
// a double click on a typewriter box edits it with the typewriter tool.
TEST_F(FreeTextToolTest, UndoingTheBoxEndsEditingAndADoubleClickPicksTheFormsTool) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "undo.pdf");
    Choose("Textbox");
    Click(At(100, 600));
    ASSERT_TRUE(TextTool("Textbox")->IsEditing());
    view_->OnEditUndo();
    EXPECT_EQ(OnlyBox(), nullptr);
    EXPECT_FALSE(TextTool("Textbox")->IsEditing());
    EXPECT_EQ(Current(), "Hand");

    Choose("TypeWriter");
    Click(At(100, 300));
    Type(QStringLiteral("Typed"));
    Key(Qt::Key_Escape);
    ASSERT_EQ(Current(), "Hand");
    const QPoint inside = At(110, 290);
    DoubleClick(inside);
    EXPECT_EQ(Current(), "TypeWriter");
    EXPECT_TRUE(TextTool("TypeWriter")->IsEditing());
}

}  // namespace
