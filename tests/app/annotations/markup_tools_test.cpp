// The text markup tools in a running page view over real text: a drag over lines makes one
// annotation with one quadrilateral per line, top to bottom, with the type's defaults, as one
// undo step, and the tool stays; a click makes nothing; a drag over a page break marks both
// pages as one step; a document that refuses comments gets nothing. The saved file is read
// back with qpdf and drawn with pdftoppm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "annotations/AnnotationModule.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/TextLineRects.h"
#include "app/view/view_test_support.h"
#include "base/host/ToolInterface.h"
#include "document/UndoManager.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/when_dialog_shows.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/SelectTextModule.h"
#include "view/ToolCommands.h"
#include "view/ViewCommandStates.h"
#include "tool_view_fixture.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// A character of a page: its box in page space and the middle of the box in view pixels.
struct CharPlace {
    int index = -1;
    PageCharInfo box{};
    QPoint client;
};

std::filesystem::path WritableCorpusCopy(const char* file, const char* name) {
    const std::filesystem::path copy = pelcaro_test::NewTempFolder("markup") / name;
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / file, copy);
    return copy;
}

// The objects of a PDF file as qpdf reads them: "obj:N 0 R" to the object's value.
QJsonObject QpdfObjects(const std::string& path) {
    std::string json;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", "--json-key=qpdf", path}, &json), 0);
    const QJsonArray qpdf = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["qpdf"].toArray();
    return qpdf.size() > 1 ? qpdf[1].toObject() : QJsonObject();
}

std::vector<double> Numbers(const QJsonValue& value) {
    std::vector<double> numbers;
    for (const QJsonValue& n : value.toArray())
        numbers.push_back(n.toDouble());
    return numbers;
}

// The dictionaries of the file's annotations of that subtype ("/Highlight"...).
std::vector<QJsonObject> AnnotationsOf(const QJsonObject& objects, const QString& subtype) {
    std::vector<QJsonObject> found;
    for (const QJsonValue& object : objects) {
        const QJsonObject value = object.toObject()["value"].toObject();
        if (value["/Subtype"].toString() == subtype && value.contains("/Rect"))
            found.push_back(value);
    }
    return found;
}

class MarkupToolsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        AnnotSettings::FreeInstance();
        services_.host.InstallDefaultHandlers();
        selectText_.SetHost(&services_.host);
        selectText_.Init();
        module_.reset(CreateAnnotationToolModule(nullptr, &services_.host));
        module_->Init();
    }

    void TearDown() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        view_.reset();
        document_.reset();
        AnnotSettings::FreeInstance();
    }

    void Open(const std::filesystem::path& path, double zoom = 1.0) {
        view_.reset();
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        services_.view = view_.get();
        view_->resize(QSize(900, 1000));
        view_->OnInitialUpdate();
        view_->SetZoom(kZoomCustom, zoom);
        view_->grab();
    }

    void Choose(const char* tool) { services_.host.SetCurrentToolByName(tool, 1); }
    std::string Current() { return services_.host.GetCurrentTool()->GetName(); }

    PageViewItem* Item(int page = 0) { return view_->GetPageItem(page); }
    // The page's annotations other than popups.
    std::vector<IPDF_Annot*> Made(int page = 0) {
        std::vector<IPDF_Annot*> made;
        IPDF_AnnotList* list = Item(page)->GetPage()->GetAnnotList();
        for (int i = 0; list && i < list->GetCount(); ++i) {
            if (list->GetAnnot(i)->GetType() != kAnnotPopup)
                made.push_back(list->GetAnnot(i));
        }
        return made;
    }
    int AnnotCount(int page = 0) {
        IPDF_AnnotList* list = Item(page)->GetPage()->GetAnnotList();
        return list ? list->GetCount() : 0;
    }

    // The character at that offset from the start of the page's line (lines from 0); a
    // negative offset counts back from the line's last character.
    CharPlace CharOfLine(int page, int line, int offset) {
        IPDF_PageText* text = Item(page)->GetPageText();
        std::vector<int> starts{0};
        for (int i = 0; i < text->CountChars(); ++i) {
            PageCharInfo info{};
            text->GetCharInfo(i, &info);
            if (info.flag == kPageCharGenerated && info.unicode == u'\n')
                starts.push_back(i + 1);
        }
        EXPECT_LT(line + 1, static_cast<int>(starts.size()));
        const int first = starts[static_cast<size_t>(line)];
        // The line's last character before its line break (CR LF).
        const int last = starts[static_cast<size_t>(line) + 1] - 3;
        return Place(page, offset >= 0 ? first + offset : last + 1 + offset);
    }

    CharPlace Place(int page, int index) {
        CharPlace place;
        place.index = index;
        Item(page)->GetPageText()->GetCharInfo(index, &place.box);
        const FloatPoint middle{(place.box.left + place.box.right) / 2, (place.box.top + place.box.bottom) / 2};
        const IntPoint device = Item(page)->PageToDevicePoint(middle);
        place.client = QPoint(device.x, device.y);
        return place;
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), button, held, Qt::NoModifier);
        event.setTimestamp(clock_ += 1000);
        QCoreApplication::sendEvent(view_.get(), &event);
    }
    // A left-button drag through the points, released at the last.
    void Drag(const std::vector<QPoint>& path) {
        Send(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t i = 1; i < path.size(); ++i)
            Send(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    }

    std::pair<int, int> TextSelection(int page = 0) {
        std::pair<int, int> selection{-2, -2};
        Item(page)->GetTextSelection(&selection.first, &selection.second);
        return selection;
    }

    std::vector<FloatPoint> PointsOf(IPDF_Annot* annotation) {
        std::vector<FloatPoint> points(static_cast<size_t>(annotation->GetPointCount()));
        std::vector<FloatPoint*> pointers;
        for (FloatPoint& p : points)
            pointers.push_back(&p);
        annotation->GetPoints(pointers.data(), static_cast<int>(pointers.size()));
        return points;
    }

    std::string SavedPath() { return QString::fromUtf16(document_->GetPathName()).toStdString(); }

    tool_test::ToolViewServices services_;
    SelectTextModule selectText_;
    std::unique_ptr<ModuleInterface> module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    ulong clock_ = 100000;
};

struct ToolButton {
    int command;
    const char* tool;
    int type;
};

constexpr ToolButton kButtons[] = {
    {view_commands::kHighlight, "Highlight", kAnnotHighlight},
    {view_commands::kUnderline, "Underline", kAnnotUnderline},
    {view_commands::kSquiggly, "Squiggly", kAnnotSquiggly},
    {view_commands::kStrikeOut, "StrikeOut", kAnnotStrikeOut},
    {view_commands::kCaret, "Caret", kAnnotCaret},
};

// The buttons of the five tools are greyed while the program lacks the tools and live once
// the module has registered them; each chooses its tool, and choosing it again goes back to
// the Hand.
TEST_F(MarkupToolsTest, TheFiveToolsRegisterAndTheirButtonsChooseThem) {
    Open(WritableCorpusCopy(kFourPages, "buttons.pdf"));
    AppHostCore bare;
    for (const ToolButton& button : kButtons) {
        SCOPED_TRACE(button.tool);
        ToolInterface* tool = services_.host.GetToolByName(button.tool);
        ASSERT_NE(tool, nullptr);
        EXPECT_STREQ(tool->GetName(), button.tool);

        CommandContext context;
        context.toolName = "Hand";
        context.toolAvailable = [&](const char* name) { return bare.GetToolByName(name) != nullptr; };
        EXPECT_EQ(DocumentWindowCommandUpdate(button.command, context).enabled, false);
        context.toolAvailable = [&](const char* name) { return services_.host.GetToolByName(name) != nullptr; };
        EXPECT_NE(DocumentWindowCommandUpdate(button.command, context).enabled, false);

        const ToolCommand* command = FindPageViewToolCommand(button.command);
        ASSERT_NE(command, nullptr);
        RunToolCommand(*command, services_.host, document_.get(), view_.get());
        EXPECT_EQ(Current(), button.tool);
        RunToolCommand(*command, services_.host, document_.get(), view_.get());
        EXPECT_EQ(Current(), "Hand");
    }
}

// Three lines dragged over make one highlight of 12 points: one quadrilateral per line, top
// to bottom, each as high as its line, from the first character pressed on to the last one
// reached. It is the one undo step of the drag, selected, and the tool stays.
TEST_F(MarkupToolsTest, AThreeLineDragMakesOneQuadPerLineTopToBottom) {
    Open(WritableCorpusCopy(kFourPages, "three.pdf"));
    Choose("Highlight");
    UndoManager* undo = document_->GetUndoManager();
    const CharPlace from = CharOfLine(0, 2, 6);
    const CharPlace through = CharOfLine(0, 3, 10);
    const CharPlace to = CharOfLine(0, 4, 20);
    Drag({from.client, through.client, to.client});

    const std::vector<IPDF_Annot*> made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetType(), kAnnotHighlight);
    const std::vector<FloatPoint> points = PointsOf(made[0]);
    ASSERT_EQ(points.size(), 12u);
    const CharPlace middles[] = {from, through, to};
    for (size_t line = 0; line < 3; ++line) {
        const FloatPoint* q = &points[line * 4];
        SCOPED_TRACE(line);
        // Upper left, upper right, lower left, lower right.
        EXPECT_FLOAT_EQ(q[0].y, q[1].y);
        EXPECT_FLOAT_EQ(q[2].y, q[3].y);
        EXPECT_FLOAT_EQ(q[0].x, q[2].x);
        EXPECT_FLOAT_EQ(q[1].x, q[3].x);
        EXPECT_GT(q[0].y, q[2].y);
        EXPECT_GT(q[1].x, q[0].x);
        const float middle = (middles[line].box.top + middles[line].box.bottom) / 2;
        EXPECT_GT(q[0].y, middle);
        EXPECT_LT(q[2].y, middle);
        if (line > 0) {
            EXPECT_LE(q[0].y, points[(line - 1) * 4 + 2].y + 0.5f) << "below the line before";
        }
    }
    EXPECT_NEAR(points[0].x, from.box.left, 0.5);
    EXPECT_NEAR(points[9].x, to.box.right, 0.5);
    EXPECT_NE(made[0]->GetPopup(), nullptr);

    EXPECT_EQ(Current(), "Highlight");
    EXPECT_EQ(TextSelection(), std::make_pair(-1, -1));
    ASSERT_EQ(document_->GetSelectionCount(), 1);
    std::string name;
    document_->GetSelectedAt(0)->GetSelectionTypeName(name);
    EXPECT_EQ(name, "Annot_Comment");
    EXPECT_EQ(document_->GetSelectedAt(0)->GetIdentity(), made[0]);

    ASSERT_EQ(undo->GetPosition(), 1);
    undo->Undo();
    EXPECT_EQ(AnnotCount(), 0) << "the popup goes with its annotation";
    undo->Redo();
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(PointsOf(Made()[0]).size(), 12u);
}

// Each tool makes its own type with its type's defaults, never the colour last picked for
// shapes; the saved file holds what another reader needs: the subtype, a rectangle around the
// marks, the quadrilaterals (a caret its box after the text instead), colour, opacity, a
// unique name, the creation date with its zone and the Popup.
TEST_F(MarkupToolsTest, EachToolMakesItsTypeWithItsDefaultsAndSavesIt) {
    Open(WritableCorpusCopy(kFourPages, "five.pdf"));
    AnnotSettings::Entry(kAnnotUnderline).borderColor = 0x00FF0000;
    AnnotSettings::Entry(kAnnotUnderline).opacityPercent = 60;
    for (const ToolButton& button : kButtons)
        services_.host.SetAnnotKindValue(button.type, 0x00123456);

    std::vector<CharPlace> ends;
    int line = 1;
    for (const ToolButton& button : kButtons) {
        Choose(button.tool);
        const CharPlace from = CharOfLine(0, line, 3);
        const CharPlace to = CharOfLine(0, line + 1, -4);
        ends.push_back(to);
        Drag({from.client, to.client});
        line += 3;
    }
    ASSERT_EQ(Made().size(), 5u);
    EXPECT_EQ(document_->GetUndoManager()->GetPosition(), 5);
    ASSERT_EQ(document_->Save(), 1);

    const QJsonObject objects = QpdfObjects(SavedPath());
    const QRegularExpression pdfDate(QStringLiteral("^u:D:\\d{14}[+-]\\d\\d'\\d\\d'$"));
    std::set<QString> names;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ToolButton& button = kButtons[i];
        SCOPED_TRACE(button.tool);
        const QString subtype = QStringLiteral("/") + QString::fromLatin1(button.tool);
        const std::vector<QJsonObject> found = AnnotationsOf(objects, subtype);
        ASSERT_EQ(found.size(), 1u);
        const QJsonObject& a = found[0];
        const std::vector<double> rect = Numbers(a["/Rect"]);
        ASSERT_EQ(rect.size(), 4u);
        EXPECT_GT(rect[2], rect[0]);
        EXPECT_GT(rect[3], rect[1]);
        const std::vector<double> quads = Numbers(a["/QuadPoints"]);
        if (button.type == kAnnotCaret) {
            EXPECT_TRUE(quads.empty());
            // After the last character reached, on its line.
            const float middle = (ends[i].box.top + ends[i].box.bottom) / 2;
            EXPECT_GT(rect[0], ends[i].box.left);
            EXPECT_LT(rect[0], ends[i].box.right + 10);
            EXPECT_LT(rect[1], middle);
        } else {
            ASSERT_EQ(quads.size(), 16u) << "two lines";
            for (size_t k = 0; k < quads.size(); k += 2) {
                EXPECT_GE(quads[k], rect[0] - 0.01);
                EXPECT_LE(quads[k], rect[2] + 0.01);
                EXPECT_GE(quads[k + 1], rect[1] - 0.01);
                EXPECT_LE(quads[k + 1], rect[3] + 0.01);
            }
            EXPECT_GT(quads[1], quads[9]) << "the first line on top";
        }
        const int color = AnnotSettings::Entry(button.type).borderColor;
        const std::vector<double> c = Numbers(a["/C"]);
        ASSERT_EQ(c.size(), 3u);
        EXPECT_NEAR(c[0], (color & 0xFF) / 255.0, 0.01);
        EXPECT_NEAR(c[1], ((color >> 8) & 0xFF) / 255.0, 0.01);
        EXPECT_NEAR(c[2], ((color >> 16) & 0xFF) / 255.0, 0.01);
        const double opacity = AnnotSettings::Entry(button.type).Opacity();
        EXPECT_NEAR(a.contains("/CA") ? a["/CA"].toDouble() : 1.0, opacity, 0.01);
        EXPECT_TRUE(pdfDate.match(a["/CreationDate"].toString()).hasMatch())
            << a["/CreationDate"].toString().toStdString();
        const QString nm = a["/NM"].toString();
        EXPECT_EQ(nm.size(), 2 + 36);
        names.insert(nm);
        const QString popupRef = a["/Popup"].toString();
        ASSERT_FALSE(popupRef.isEmpty());
        const QJsonObject popup = objects["obj:" + popupRef].toObject()["value"].toObject();
        EXPECT_EQ(popup["/Subtype"].toString(), "/Popup");
    }
    EXPECT_EQ(names.size(), std::size(kButtons));
    EXPECT_EQ(AnnotationsOf(objects, QStringLiteral("/Underline"))[0]["/CA"].toDouble(), 0.6);
}

// What is saved is drawn by another renderer: the highlighted lines turn the highlight's
// yellow under the text, the page around them stays white.
TEST_F(MarkupToolsTest, ASavedHighlightIsDrawnOverItsLinesByAnotherReader) {
    Open(WritableCorpusCopy(kFourPages, "drawn.pdf"));
    Choose("Highlight");
    Drag({CharOfLine(0, 5, 0).client, CharOfLine(0, 6, -1).client});
    ASSERT_EQ(Made().size(), 1u);
    const std::vector<FloatPoint> quads = PointsOf(Made()[0]);
    ASSERT_EQ(quads.size(), 8u);
    ASSERT_EQ(document_->Save(), 1);

    const std::filesystem::path png = pelcaro_test::NewTempFolder("drawn") / "page";
    ASSERT_EQ(pelcaro_test::RunTool(
                  {"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", SavedPath(), png.string()}),
              0);
    QImage page(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    float width = 0;
    float height = 0;
    Item()->GetPageSize(&width, &height);
    // The share of yellow pixels in a strip of page space (x from, x to, y bottom, y top).
    const auto yellowShare = [&](float x0, float x1, float y0, float y1) {
        int yellow = 0;
        int all = 0;
        for (int y = static_cast<int>(height - y1) + 1; y < static_cast<int>(height - y0) - 1; ++y) {
            for (int x = static_cast<int>(x0) + 1; x < static_cast<int>(x1) - 1; ++x) {
                const QColor c = page.pixelColor(x, y);
                ++all;
                if (c.red() > 200 && c.green() > 200 && c.blue() < 120)
                    ++yellow;
            }
        }
        return all ? static_cast<double>(yellow) / all : 0.0;
    };
    for (int line = 0; line < 2; ++line) {
        const FloatPoint* q = &quads[static_cast<size_t>(line) * 4];
        EXPECT_GT(yellowShare(q[0].x, q[1].x, q[2].y, q[0].y), 0.5) << line;
    }
    const FloatPoint* last = &quads[4];
    EXPECT_LT(yellowShare(last[2].x, last[3].x, last[2].y - 40, last[2].y - 20), 0.01) << "two lines below";
}

// Less than 4 pixels from the press in both directions is a click: it marks nothing and leaves
// no selected text behind, even when the pointer went far meanwhile. 4 pixels across a
// character's edge marks the two characters.
TEST_F(MarkupToolsTest, AReleaseWithinTheClickBoxMarksNothing) {
    Open(WritableCorpusCopy(kFourPages, "click.pdf"), 4.0);
    Choose("Underline");
    const CharPlace c = CharOfLine(0, 0, 2);
    const IntPoint edge = Item()->PageToDevicePoint(FloatPoint{c.box.right, (c.box.top + c.box.bottom) / 2});
    const QPoint start(edge.x - 2, edge.y);
    struct Case {
        QPoint release;
        bool marks;
    };
    const Case cases[] = {{{3, 0}, false}, {{3, 3}, false}, {{4, 0}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.release.x() << "x" << k.release.y());
        const size_t before = Made().size();
        Drag({start, start + QPoint(0, 200), start + k.release});
        EXPECT_EQ(Made().size(), before + (k.marks ? 1 : 0));
        EXPECT_EQ(TextSelection(), std::make_pair(-1, -1));
    }
    EXPECT_EQ(document_->GetUndoManager()->GetPosition(), 1);

    // A drag cut short by another tool leaves no selected text either (pressed off the mark
    // made, which would take the press).
    const QPoint free = start + QPoint(0, 100);
    Send(QEvent::MouseButtonPress, free, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, free + QPoint(0, 200), Qt::NoButton, Qt::LeftButton);
    ASSERT_NE(TextSelection(), std::make_pair(-1, -1));
    Choose("Hand");
    EXPECT_EQ(TextSelection(), std::make_pair(-1, -1));
    EXPECT_EQ(Made().size(), 1u);
}

// A drag from the end of one page onto the next marks the selected text of both pages, and
// one undo takes both marks away.
TEST_F(MarkupToolsTest, ADragOverAPageBreakMarksBothPagesAsOneStep) {
    Open(WritableCorpusCopy(kFourPages, "break.pdf"), 0.25);
    Choose("StrikeOut");
    const CharPlace from = CharOfLine(0, 40, 0);
    const CharPlace to = CharOfLine(1, 1, 5);
    Drag({from.client, from.client + QPoint(0, 3), to.client});
    ASSERT_EQ(Made(0).size(), 1u);
    ASSERT_EQ(Made(1).size(), 1u);
    EXPECT_EQ(Made(0)[0]->GetType(), kAnnotStrikeOut);
    EXPECT_GE(PointsOf(Made(0)[0]).size(), 4u);
    EXPECT_EQ(PointsOf(Made(1)[0]).size(), 8u) << "the first two lines of the next page";
    EXPECT_EQ(document_->GetSelectionCount(), 2);
    UndoManager* undo = document_->GetUndoManager();
    ASSERT_EQ(undo->GetPosition(), 1);
    undo->Undo();
    EXPECT_EQ(AnnotCount(0), 0);
    EXPECT_EQ(AnnotCount(1), 0);
}

// A document whose permissions refuse comments gets no mark even with the tool already
// chosen (it stays chosen when another document comes to the front); the selection goes.
TEST_F(MarkupToolsTest, ADocumentThatRefusesCommentsIsNotMarked) {
    const std::filesystem::path plain = WritableCorpusCopy(kFourPages, "plain.pdf");
    const std::filesystem::path locked = plain.parent_path() / "locked.pdf";
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner-secret", "256", "--annotate=n", "--modify=none",
                                     "--", plain.string(), locked.string()}),
              0);
    Open(locked);
    pelcaro_test::ModalCloser closer;
    const ToolCommand* command = FindPageViewToolCommand(view_commands::kHighlight);
    ASSERT_NE(command, nullptr);
    RunToolCommand(*command, services_.host, document_.get(), view_.get());
    EXPECT_EQ(Current(), "Hand") << "the tool is refused";
    EXPECT_EQ(closer.closed, 1);

    Choose("Highlight");
    Drag({CharOfLine(0, 2, 0).client, CharOfLine(0, 3, 5).client});
    EXPECT_EQ(closer.closed, 2) << "the refusal is shown";
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(TextSelection(), std::make_pair(-1, -1));
    EXPECT_EQ(document_->GetUndoManager()->GetPosition(), 0);
}

// Character runs become line rectangles: a run that goes on to the right (even over a small
// step back) widens its line, a run lower by more than half its height or starting well left
// of the line's end begins a new one, and lines met bottom first still come out top down (a
// line level with the one before stands before it).
TEST(TextLineRectsTest, RunsMergeIntoLinesInTopDownOrder) {
    struct Case {
        const char* what;
        std::vector<PageRect> runs;
        std::vector<PageRect> lines;
    };
    const Case cases[] = {
        {"one run", {{10, 700, 50, 710}}, {{10, 700, 50, 710}}},
        {"a gap to the right", {{10, 700, 50, 710}, {60, 699, 90, 711}}, {{10, 699, 90, 711}}},
        {"a step back of 2", {{10, 700, 50, 710}, {48, 700, 90, 710}}, {{10, 700, 90, 710}}},
        // Level with the line before, so it stands before it.
        {"a step back of more than 2",
         {{10, 700, 50, 710}, {47.5f, 700, 90, 710}},
         {{47.5f, 700, 90, 710}, {10, 700, 50, 710}}},
        {"the next line", {{10, 700, 50, 710}, {10, 688, 90, 698}}, {{10, 700, 50, 710}, {10, 688, 90, 698}}},
        {"a run further down to the right",
         {{10, 700, 50, 710}, {60, 684, 90, 694}},
         {{10, 700, 50, 710}, {60, 684, 90, 694}}},
        {"a subscript", {{10, 700, 50, 710}, {60, 697, 70, 703}}, {{10, 697, 70, 710}}},
        {"three lines bottom first",
         {{10, 660, 90, 670}, {10, 680, 90, 690}, {10, 700, 90, 710}},
         {{10, 700, 90, 710}, {10, 680, 90, 690}, {10, 660, 90, 670}}},
        {"no runs", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PageRect> lines = MergeIntoLineRects(c.runs);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FLOAT_EQ(lines[i].left, c.lines[i].left);
            EXPECT_FLOAT_EQ(lines[i].bottom, c.lines[i].bottom);
            EXPECT_FLOAT_EQ(lines[i].right, c.lines[i].right);
            EXPECT_FLOAT_EQ(lines[i].top, c.lines[i].top);
        }
    }
}

}  // namespace
