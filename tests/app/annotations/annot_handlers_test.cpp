// The annotation handlers in a running page view: picking the top-most annotation, moving
// with the mouse and the keys, resizing by a grip, deleting, undo and redo, the document
// marked modified by every edit, handlers told of every removal, and copy and paste between
// two documents, checked in the saved file with qpdf.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "IPDF_Paragraph.h"
#include "IPDF_Page.h"
#include "annotations/AnnotClipboard.h"
#include "annotations/AnnotPopups.h"
#include "annotations/AnnotProperties.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotGeometry.h"
#include "annotations/AnnotRef.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/AnnotationModule.h"
#include "annotations/popups/ShapePropertyPopup.h"
#include "annotations/popups/PopupPlacement.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/Slider.h"
#include "annotations/FreeTextTool.h"
#include "annotations/NotePopup.h"
#include "annotations/LinkSettingsDialog.h"
#include "ui/kit/PushButton.h"
#include "annotations/LinkSettings.h"
#include "annotations/LinkTargets.h"
#include "app/view/view_test_support.h"
#include "base/host/AnnotHandlerInterface.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"
#include "commands/CommandRouter.h"
#include "frame/application/EngineStreamFiles.h"
#include "pdsdk.h"
#include "base/lang/Localize.h"
#include "document/UndoManager.h"

namespace {

// Document services whose page items are the view's.
class ViewServices final : public view_test::QuietServices {
public:
    // Null until Open has built the view. The lookups below may be called before that and then
    // return null instead of a page item.
    PdfView* view = nullptr;
    // Where "Save As" writes.
    QString savePath;

    // Takes the place of the file dialog, so SaveCopy runs through without a user. A test sets
    // savePath before it saves.
    QString AskSavePath(const QString&) override { return savePath; }

    PageItemInterface* PageItem(PdfDocument*, int index) override {
        return view && index >= 0 && index < view->PageItemCount() ? view->GetPageItem(index) : nullptr;
    }
    // Finds the page by the address of its dictionary and not by a number. Items without a loaded
    // page are passed over, and without a view the loop does not start, so the answer is null in
    // both cases when nothing matches.
    PageItemInterface* PageItemByDict(PdfDocument*, PDSDK_Object* dict) override {
        for (int i = 0; view && i < view->PageItemCount(); ++i) {
            PageViewItem* item = view->GetPageItem(i);
            if (item && item->GetPage() && item->GetPage()->GetPageDict() == dict)
                return item;
        }
        return nullptr;
    }
    PageItemInterface* CurrentPageItem(PdfDocument*, int* index) override {
        // A view without a current page reports a negative number, which is raised to 0, the first
        // page. The value -1 is left for the case without a view; it is written to index as well,
        // and the item returned is then null.
        const int current = view ? std::max(view->CurrentPage(), 0) : -1;
        if (index)
            *index = current;
        return current >= 0 ? view->GetPageItem(current) : nullptr;
    }
};

// Counts what every handler is told about removals.
class RemovalSpy final : public AnnotHandlerInterface {
public:
    int removals = 0;
    int GetId() override { return -1; }
    // The spy takes charge of no annotation. What it counts therefore shows that removals are told
    // to handlers which had nothing to do with the annotation.
    bool Accepts(IPDF_Annot*) override { return false; }
    void OnAnnotRemoving(PageViewItem*, IPDF_Annot*) override { ++removals; }
};

// Records what a followed link would open, and agrees to every prompt.
class RecordingOpener final : public LinkOpener {
public:
    // The log belongs to the test and must be alive whenever a link is followed. Prompts and
    // openings go into the same list, so a test can check that the question came before the
    // opening.
    explicit RecordingOpener(std::vector<std::string>* log) : log_(log) {}
    bool ConfirmWebAddress(const QString& address) override {
        log_->push_back("ask " + address.toStdString());
        return true;
    }
    bool ConfirmDocument(const QString& path) override {
        log_->push_back("ask " + path.toStdString());
        return true;
    }
    void OpenWebAddress(const QUrl& address) override { log_->push_back("web " + address.toString().toStdString()); }
    void WriteMail(const QUrl& address) override { log_->push_back("mail " + address.toString().toStdString()); }
    void OpenDocument(const QString& path) override { log_->push_back("document " + path.toStdString()); }

private:
    std::vector<std::string>* log_;
};

std::filesystem::path BlankPages(int count, const char* name) {
    pelcaro_test::PdfBuilder builder;
    builder.AddPages(count);
    return builder.WriteTo(pelcaro_test::NewTempFolder("annot") / name);
}

// A page whose one annotation, a square, is written inside the page's /Annots array rather
// than as an object of its own.
std::filesystem::path PageWithInlineSquare(const char* name) {
    // An object's number is its place in this list, counted from 1: the catalog is 1, the page
    // tree 2, the page 3. The square is written directly in the array and so has no number by
    // which anything could refer to it.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [<< /Type /Annot /Subtype /Square "
        "/Rect [100 500 200 600] /C [0 0 1] /BS << /W 2 >> /Contents (inline) >>] >>",
    };
    const std::filesystem::path path = pelcaro_test::NewTempFolder("annot") / name;
    // Binary mode keeps line ends as they are; translated ones would shift the byte offsets on
    // which a PDF file relies. The unnamed stream is closed at the end of this statement, so the
    // file is complete when its path is returned.
    std::ofstream(path, std::ios::binary) << pelcaro_test::RawPdf(objects);
    return path;
}

// A page with a stamp whose appearance is an image of 300 KiB, as other programs place one.
std::filesystem::path PageWithImageStamp(const char* name) {
    // 320 by 320 pixels with three bytes each are 307200 bytes, exactly 300 KiB. The size has to
    // match the Width, Height and colour space given in the image's dictionary below.
    std::string pixels(320 * 320 * 3, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats, so the
    // picture is not one flat colour.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<char>(i * 7 & 0xFF);
    // The stamp is object 4, its appearance form 5 and the image 6. The form scales the image,
    // which PDF draws in a unit square, to 100 by 100 units and so fills its own box.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Stamp /Rect [100 500 200 600] /AP << /N 5 0 R >> >>",
        pelcaro_test::RawStream("q 100 0 0 100 0 0 cm /Im1 Do Q",
                                "/Type /XObject /Subtype /Form /BBox [0 0 100 100] "
                                "/Resources << /XObject << /Im1 6 0 R >> >>"),
        pelcaro_test::RawStream(pixels,
                                "/Type /XObject /Subtype /Image /Width 320 /Height 320 "
                                "/ColorSpace /DeviceRGB /BitsPerComponent 8"),
    };
    const std::filesystem::path path = pelcaro_test::NewTempFolder("annot") / name;
    std::ofstream(path, std::ios::binary) << pelcaro_test::RawPdf(objects);
    return path;
}

// Compares edge by edge in page units. The tolerance takes up the rounding of coordinates that
// went through the view's zoom or through the engine; an exact comparison would fail on it.
bool SameRect(const PageRect& a, const PageRect& b, float tolerance = 0.01f) {
    return std::fabs(a.left - b.left) <= tolerance && std::fabs(a.bottom - b.bottom) <= tolerance &&
           std::fabs(a.right - b.right) <= tolerance && std::fabs(a.top - b.top) <= tolerance;
}

// Gives the edges as left, bottom, right, top, the order in which the tests write a PageRect, so
// that a failure message can be held against the test's numbers.
std::string Describe(const PageRect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.bottom) + " " + std::to_string(r.right) + " " +
           std::to_string(r.top);
}

// One open document shown in its own view.
struct OpenView {
    // Members are destroyed from the last to the first: the view, then the document it shows, then
    // the services that both were given. Keep this order when adding a member.
    ViewServices services;
    std::unique_ptr<PdfDocument> document;
    std::unique_ptr<PdfView> view;
};

class AnnotHandlersTest : public testing::Test {
protected:
    // Runs once for the whole suite, before the first test makes a view or touches the engine.
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void TearDown() override {
        // Each view goes before the document it shows. The services and their hosts stay until
        // views_ itself is destroyed, which is after modules_, so the modules still have the hosts
        // they were created with when they go.
        for (auto& open : views_) {
            open->view.reset();
            open->document.reset();
        }
    }

    // Opens the file in a view with the annotation module running on that view's host.
    OpenView& Open(const std::filesystem::path& path) {
        // The module, the document and the view are all given the services' address, so the struct
        // lives on the heap and must not move. When a second document is opened the vector may
        // grow, but it then moves pointers only, and the reference returned for the first document
        // stays valid.
        auto open = std::make_unique<OpenView>();
        open->services.host.InstallDefaultHandlers();
        modules_.push_back(std::unique_ptr<ModuleInterface>(CreateAnnotationToolModule(nullptr, &open->services.host)));
        modules_.back()->Init();
        open->document = view_test::OpenDocument(QString::fromStdString(path.string()), open->services);
        EXPECT_TRUE(open->document);
        open->view = std::make_unique<PdfView>(open->document.get(), open->services.host);
        // The page lookups of the services work from here on. It has to come before the initial
        // update and the first painting, either of which may ask for page items.
        open->services.view = open->view.get();
        // The fixed size gives every test the same layout. The view is not shown on the screen;
        // grab makes Qt deliver the pending resize and paint once off-screen, so page points can
        // be turned into view points afterwards.
        open->view->resize(QSize(800, 1000));
        open->view->OnInitialUpdate();
        open->view->grab();
        views_.push_back(std::move(open));
        return *views_.back();
    }

    // Fetched anew at each use instead of being kept in a test: saving under another name reads
    // the document again, and a list taken before that would belong to the old page.
    static IPDF_AnnotList* List(OpenView& open, int page = 0) {
        return open.view->GetPageItem(page)->GetPage()->GetAnnotList();
    }

    // The square is made straight in the page's list, not with a drawing tool. The appearance is
    // generated last so that it shows the box, width and colour set before it.
    static IPDF_Annot* AddSquare(OpenView& open, PageRect rect) {
        IPDF_Annot* square = List(open)->CreateAnnot(kAnnotSquare);
        square->SetRect(rect);
        square->SetBorderWidth(2);
        square->SetColor(0x0000FF);
        square->GenerateAppearance();
        return square;
    }

    // Serves lines, polylines and polygons alike. Their place comes from the points and not from a
    // box, and the points are written last, after the width and colour.
    static IPDF_Annot* AddPoints(OpenView& open, int type, std::vector<FloatPoint> points) {
        IPDF_Annot* annotation = List(open)->CreateAnnot(type);
        annotation->SetBorderWidth(2);
        annotation->SetColor(0x00FF00);
        WritePoints(annotation, points);
        return annotation;
    }

    // A text box with the text in Helvetica.
    static IPDF_Annot* AddTextBox(OpenView& open, PageRect rect, const char16_t* text) {
        IPDF_Annot* box = List(open)->CreateAnnot(kAnnotFreeText);
        // The box is given by two opposite corners, bottom left and top right. SetPoints takes an
        // array of pointers, so both the corners and the pointers to them have to exist until it
        // returns. The text goes in before the appearance is generated, or the box would be drawn
        // without it.
        FloatPoint corners[2] = {{rect.left, rect.bottom}, {rect.right, rect.top}};
        FloatPoint* points[2] = {&corners[0], &corners[1]};
        box->SetPoints(points, 2, 0);
        IPDF_Font* font = open.document->GetPDFDocument()->AddStandardFont("Helvetica", 0);
        box->GetParagraph()->InsertText(0, font, 12, 0x000000, text, 0, 0, 0, nullptr);
        box->GenerateAppearance();
        return box;
    }

    static IPDF_Annot* AddLink(OpenView& open, PageRect rect) {
        IPDF_Annot* link = List(open)->CreateAnnot(kAnnotLink);
        link->SetRect(rect);
        link->GenerateAppearance();
        return link;
    }

    // What the handlers of the view opened last share.
    AnnotWorkspace& Workspace() {
        // Belongs to the module added last, so with two documents open this is the second one's
        // workspace. Call it after Open: with no module there is nothing to take from the list.
        auto* module = dynamic_cast<AnnotationModule*>(modules_.back().get());
        return *module->Workspace();
    }

    // Links of the view's module open through a recorder from now on.
    void RecordLinks(std::vector<std::string>* log) {
        auto* module = dynamic_cast<AnnotationModule*>(modules_.back().get());
        // A failed ASSERT in a helper leaves the helper and not the test, so the test runs on with
        // the opener it had and fails in its later checks.
        ASSERT_TRUE(module && module->Workspace());
        module->Workspace()->SetOpener(std::make_unique<RecordingOpener>(log));
    }

    static QPoint Client(OpenView& open, FloatPoint page) {
        // Takes points of the first page only. Page y grows upwards and view y downwards, so a
        // drag by QPoint(0, -30) raises the y of what it moves.
        const IntPoint at = open.view->GetPageItem(0)->PageToDevicePoint(page);
        return QPoint(at.x, at.y);
    }

    void Mouse(OpenView& open, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), QPointF(open.view->mapToGlobal(at)), button, held, modifiers);
        // Events are stamped one second apart. Without that, two calls of Click at the same place
        // could count as a double click. The event is given its time explicitly, so the speed of
        // the machine plays no part.
        clock_ += 1000;
        event.setTimestamp(clock_);
        QCoreApplication::sendEvent(open.view.get(), &event);
    }

    void Click(OpenView& open, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // As Qt reports it, the held buttons include the left one at the press and no longer at
        // the release.
        Mouse(open, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Mouse(open, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }

    // Two clicks close enough in time to make a double click.
    void DoubleClick(OpenView& open, QPoint at) {
        // Qt replaces the second press of a double click by an event of its own type, so the order
        // is press, release, double click, release. With 20 ms between events the second press
        // comes 40 ms after the first.
        for (const QEvent::Type press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            for (const QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
                const bool down = type != QEvent::MouseButtonRelease;
                QMouseEvent event(type, QPointF(at), QPointF(open.view->mapToGlobal(at)), Qt::LeftButton,
                                  down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                clock_ += 20;
                event.setTimestamp(clock_);
                QCoreApplication::sendEvent(open.view.get(), &event);
            }
        }
        // Sets the next click apart, so that it does not count as a third one of the same series.
        clock_ += 1000;
    }

    static void Type(OpenView& open, const QString& text) {
        for (const QChar character : text) {
            // Sends the text without a key code, which is how this differs from Key: what receives
            // it must go by the text. One event is sent per UTF-16 unit, so a character outside
            // the basic plane would arrive in two halves.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(open.view.get(), &press);
        }
    }

    void Drag(OpenView& open, QPoint from, QPoint to) {
        Mouse(open, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Qt names no button in a move and reports the left one as held. There are two moves, one
        // to the middle and one to the end, so the tests that undo a drag also show that several
        // moves make a single step.
        Mouse(open, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(open, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(open, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    static void Key(OpenView& open, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The event carries a key code and no text, so Backspace, Enter and the shortcuts must be
        // recognised by code and modifiers.
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(open.view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(open.view.get(), &release);
    }

    static int SelectedCount(OpenView& open) { return open.document->GetSelectionCount(); }

    static IPDF_Annot* Selected(OpenView& open, int index = 0) {
        // The selection holds page items, and the identity of a selected annotation is the
        // engine's annotation itself. The index is not checked here: assert SelectedCount first.
        return static_cast<IPDF_Annot*>(open.document->GetSelectedAt(index)->GetIdentity());
    }

    // Members are destroyed in reverse, so the order counts: modules_ go first, then views_ with
    // the hosts that the modules and the spy were registered with, and the spy last. A spy local
    // to a test would be gone while the host still held its address.
    RemovalSpy spy_;
    std::vector<std::unique_ptr<OpenView>> views_;
    std::vector<std::unique_ptr<ModuleInterface>> modules_;
    // Time stamp in milliseconds, shared by all views of a test and only ever raised, so events
    // stay in order when a test switches between two documents.
    ulong clock_ = 100000;
};

TEST_F(AnnotHandlersTest, APressPicksTheTopMostAnnotation) {
    OpenView& open = Open(BlankPages(1, "overlap.pdf"));
    IPDF_Annot* below = AddSquare(open, {100, 500, 300, 700});
    IPDF_Annot* above = AddSquare(open, {200, 600, 400, 750});
    // The squares overlap from 200 to 300 across and from 600 to 700 up, so this point lies in
    // both and the one created later wins. The next click, at 120 and 520, lies in the lower one
    // alone and replaces the selection instead of adding to it.
    Click(open, Client(open, {250, 650}));
    ASSERT_EQ(SelectedCount(open), 1);
    EXPECT_EQ(Selected(open), above);
    Click(open, Client(open, {120, 520}));
    ASSERT_EQ(SelectedCount(open), 1);
    EXPECT_EQ(Selected(open), below);
    // Ctrl adds to the selection; a press beside every annotation drops them all.
    Click(open, Client(open, {390, 740}), Qt::ControlModifier);
    EXPECT_EQ(SelectedCount(open), 2);
    Click(open, Client(open, {500, 100}));
    EXPECT_EQ(SelectedCount(open), 0);
}

TEST_F(AnnotHandlersTest, MouseDragMovesUndoAndRedoPutItBackAndForth) {
    OpenView& open = Open(BlankPages(1, "drag.pdf"));
    IPDF_Annot* square = AddSquare(open, {100, 500, 200, 600});
    // The reference is kept rather than the pointer and is resolved again after each edit, since
    // undo may leave a different annotation object in place of the one created here.
    const AnnotRef ref = AnnotRef::Of(open.view->GetPageItem(0), square);
    const PageRect before = square->GetRect();
    // Adding the square may already have marked the document. Clearing the mark here ties the
    // later check to the drag.
    open.document->SetModified(0);
    const QPoint start = Client(open, {150, 550});
    Drag(open, start, start + QPoint(40, -20));
    const PageRect moved = ref.Resolve()->GetRect();
    // The drag goes 40 pixels right and 20 up on the screen, so both left and bottom must grow in
    // page units. The limits are loose because the length of a pixel depends on the zoom.
    EXPECT_GT(moved.left, before.left + 10);
    EXPECT_GT(moved.bottom, before.bottom + 5);
    EXPECT_TRUE(open.document->IsModified());
    UndoManager* undo = open.document->GetUndoManager();
    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    EXPECT_TRUE(SameRect(ref.Resolve()->GetRect(), before)) << Describe(ref.Resolve()->GetRect());
    undo->Redo();
    EXPECT_TRUE(SameRect(ref.Resolve()->GetRect(), moved));
}

TEST_F(AnnotHandlersTest, ArrowAndPageKeysMoveTheSelectionOneUnitAndMarkTheDocument) {
    OpenView& open = Open(BlankPages(1, "keys.pdf"));
    IPDF_Annot* square = AddSquare(open, {100, 500, 200, 600});
    const AnnotRef ref = AnnotRef::Of(open.view->GetPageItem(0), square);
    Click(open, Client(open, {150, 550}));
    ASSERT_EQ(SelectedCount(open), 1);
    const struct {
        int key;
        float dx;
        float dy;
    } cases[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0},  {Qt::Key_Up, 0, 1},
                 {Qt::Key_Down, 0, -1}, {Qt::Key_PageUp, 0, 1}, {Qt::Key_PageDown, 0, -1}};
    for (const auto& c : cases) {
        const PageRect before = ref.Resolve()->GetRect();
        // Cleared in every round, so each key has to mark the document by itself and cannot rely
        // on the key before it.
        open.document->SetModified(0);
        Key(open, c.key);
        const PageRect after = ref.Resolve()->GetRect();
        // Keys move by one page unit at whatever zoom, unlike a drag, so the difference is checked
        // exactly. Page Up and Page Down do the same as Up and Down.
        EXPECT_FLOAT_EQ(after.left - before.left, c.dx) << c.key;
        EXPECT_FLOAT_EQ(after.bottom - before.bottom, c.dy) << c.key;
        EXPECT_TRUE(open.document->IsModified()) << c.key;
    }
    // The view did not scroll the arrows away: the selection took them.
    EXPECT_EQ(SelectedCount(open), 1);
}

TEST_F(AnnotHandlersTest, DraggingAGripResizesAndUndoRestoresTheBox) {
    OpenView& open = Open(BlankPages(1, "resize.pdf"));
    IPDF_Annot* square = AddSquare(open, {100, 500, 200, 600});
    const AnnotRef ref = AnnotRef::Of(open.view->GetPageItem(0), square);
    const PageRect before = square->GetRect();
    Click(open, Client(open, {150, 550}));
    // The bottom-right grip: screen bottom is the smaller page y.
    const QPoint grip = Client(open, {before.right, before.bottom});
    Drag(open, grip, grip + QPoint(30, 30));
    const PageRect resized = ref.Resolve()->GetRect();
    // The corner opposite the grip stands still. Dragging 30 pixels right and down moves the right
    // edge outwards and lowers the bottom, while left and top keep their values.
    EXPECT_NEAR(resized.left, before.left, 0.01);
    EXPECT_NEAR(resized.top, before.top, 0.01);
    EXPECT_GT(resized.right, before.right + 10);
    EXPECT_LT(resized.bottom, before.bottom - 10);
    open.document->GetUndoManager()->Undo();
    EXPECT_TRUE(SameRect(ref.Resolve()->GetRect(), before)) << Describe(ref.Resolve()->GetRect());
}

TEST_F(AnnotHandlersTest, LineEndAndPolygonVertexAreGripsOfTheirOwn) {
    OpenView& open = Open(BlankPages(1, "points.pdf"));
    IPDF_Annot* line = AddPoints(open, kAnnotLine, {{100, 300}, {300, 300}});
    IPDF_Annot* polygon = AddPoints(open, kAnnotPolygon, {{100, 500}, {300, 500}, {200, 650}});
    const AnnotRef lineRef = AnnotRef::Of(open.view->GetPageItem(0), line);
    const AnnotRef polygonRef = AnnotRef::Of(open.view->GetPageItem(0), polygon);

    // Selects the line first, so that the press at its end meets the grip of a selected
    // annotation. Had the whole line moved instead, the first point would not have stayed at y
    // 300.
    Click(open, Client(open, {200, 300}));
    Drag(open, Client(open, {300, 300}), Client(open, {300, 300}) + QPoint(0, -30));
    std::vector<FloatPoint> points = ReadPoints(lineRef.Resolve());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].y, 300, 0.01);
    EXPECT_GT(points[1].y, 310);

    // A point inside the triangle selects it. The drag then takes the top, which is the third
    // point, 20 pixels to the left; the first point must stay at x 100.
    Click(open, Client(open, {200, 550}));
    Drag(open, Client(open, {200, 650}), Client(open, {200, 650}) + QPoint(-20, 0));
    points = ReadPoints(polygonRef.Resolve());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].x, 100, 0.01);
    EXPECT_LT(points[2].x, 190);
    open.document->GetUndoManager()->Undo();
    points = ReadPoints(polygonRef.Resolve());
    EXPECT_NEAR(points[2].x, 200, 0.01);
}

// A drag of a few pixels is a fraction of a unit at this zoom: the polygon moves by that
// fraction, and undo takes exactly that back.
TEST_F(AnnotHandlersTest, PolygonMovesKeepFractionsAndUndoPutsTheVerticesBackExactly) {
    OpenView& open = Open(BlankPages(1, "fractions.pdf"));
    const std::vector<FloatPoint> original{{100, 500}, {300, 500}, {200, 650}};
    IPDF_Annot* polygon = AddPoints(open, kAnnotPolygon, original);
    const AnnotRef ref = AnnotRef::Of(open.view->GetPageItem(0), polygon);
    Click(open, Client(open, {200, 550}));
    const QPoint start = Client(open, {200, 550});
    Drag(open, start, start + QPoint(3, 1));
    const std::vector<FloatPoint> moved = ReadPoints(ref.Resolve());
    PageViewItem* item = open.view->GetPageItem(0);
    // The expected offset is worked out from the view's own mapping of the two mouse positions, so
    // the test holds at any zoom that gives a fraction.
    const FloatPoint a = item->DeviceToPagePoint({start.x(), start.y()});
    const FloatPoint b = item->DeviceToPagePoint({start.x() + 3, start.y() + 1});
    // Were the offset a whole number of units, code that rounds the movement would pass unnoticed.
    // This check makes sure that the case really tests fractions.
    ASSERT_NE(std::fmod(b.x - a.x, 1.0f), 0.0f) << "the zoom should give a fractional offset";
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_NEAR(moved[i].x - original[i].x, b.x - a.x, 1e-3);
        EXPECT_NEAR(moved[i].y - original[i].y, b.y - a.y, 1e-3);
    }
    open.document->GetUndoManager()->Undo();
    const std::vector<FloatPoint> back = ReadPoints(ref.Resolve());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_NEAR(back[i].x, original[i].x, 1e-3);
        EXPECT_NEAR(back[i].y, original[i].y, 1e-3);
    }
}

TEST_F(AnnotHandlersTest, DeleteKeyRemovesAndEveryHandlerIsToldOfEveryRemoval) {
    OpenView& open = Open(BlankPages(1, "delete.pdf"));
    RemovalSpy& spy = spy_;
    // Added to the host beside the default handlers. The host gets the address of a fixture
    // member, which outlives it.
    open.services.host.AddAnnotHandler(&spy);
    IPDF_Annot* square = AddSquare(open, {100, 500, 200, 600});
    const AnnotRef ref = AnnotRef::Of(open.view->GetPageItem(0), square);
    // Hover, then select: the handler has seen the annotation.
    Mouse(open, QEvent::MouseMove, Client(open, {150, 550}), Qt::NoButton, Qt::NoButton);
    Click(open, Client(open, {150, 550}));
    open.document->SetModified(0);
    Key(open, Qt::Key_Delete);
    // The deletion must reach three places: the page's list, the reference, which now resolves to
    // null, and the selection, which would otherwise hold an annotation that is gone.
    EXPECT_EQ(List(open)->GetCount(), 0);
    EXPECT_EQ(ref.Resolve(), nullptr);
    EXPECT_EQ(SelectedCount(open), 0);
    EXPECT_EQ(spy.removals, 1);
    EXPECT_TRUE(open.document->IsModified());
    // Moving over the place where it was reaches nothing that is gone.
    Mouse(open, QEvent::MouseMove, Client(open, {150, 550}), Qt::NoButton, Qt::NoButton);

    UndoManager* undo = open.document->GetUndoManager();
    undo->Undo();
    ASSERT_EQ(List(open)->GetCount(), 1);
    // Undo brings back the selection together with the annotation. The redo below can therefore
    // meet a selected annotation and has to drop it again.
    EXPECT_EQ(SelectedCount(open), 1);
    undo->Redo();
    EXPECT_EQ(List(open)->GetCount(), 0);
    // One for the Delete key and one for the redo. The undo between them puts an annotation back
    // and is not counted.
    EXPECT_EQ(spy.removals, 2) << "redo of the deletion told the handlers too";
    EXPECT_EQ(SelectedCount(open), 0);
}

TEST_F(AnnotHandlersTest, CopyAndPasteBetweenTwoDocumentsSurvivesSaving) {
    OpenView& source = Open(BlankPages(1, "source.pdf"));
    OpenView& target = Open(BlankPages(1, "target.pdf"));
    AddSquare(source, {100, 500, 200, 600});
    AddPoints(source, kAnnotPolyLine, {{100, 200}, {150, 260}, {220, 210}});
    Click(source, Client(source, {150, 550}));
    // The polyline's middle point lies on its stroke, so the click hits it. Ctrl keeps the square
    // selected, and both go into one copy.
    Click(source, Client(source, {150, 260}), Qt::ControlModifier);
    ASSERT_EQ(SelectedCount(source), 2);
    // Text on the clipboard is nothing to paste here; copied annotations are.
    QApplication::clipboard()->setText(QStringLiteral("some words"));
    EXPECT_FALSE(target.view->CanPaste());
    Key(source, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(kAnnotClipboardMimeType));
    EXPECT_TRUE(target.view->CanPaste());

    // Cleared just before the paste, so that the mark checked below comes from the paste.
    target.document->SetModified(0);
    Key(target, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(List(target)->GetCount(), 2);
    EXPECT_TRUE(target.document->IsModified());
    EXPECT_EQ(SelectedCount(target), 2);
    // The first paste lies one step right and up of the copy.
    const PageRect pasted = List(target)->GetAnnot(0)->GetRect();
    // The square was added first and stands first in both lists, so the paste has kept the order
    // and the two boxes can be compared directly.
    const PageRect copied = List(source)->GetAnnot(0)->GetRect();
    EXPECT_NEAR(pasted.left - copied.left, AnnotClipboard::kPasteStep, 0.01);
    EXPECT_NEAR(pasted.bottom - copied.bottom, AnnotClipboard::kPasteStep, 0.01);

    // One undo step takes the whole paste back; redo puts it back.
    UndoManager* undo = target.document->GetUndoManager();
    undo->Undo();
    EXPECT_EQ(List(target)->GetCount(), 0);
    undo->Redo();
    EXPECT_EQ(List(target)->GetCount(), 2);

    ASSERT_EQ(target.document->Save(), 1);
    std::string json;
    const std::string saved = QString::fromUtf16(target.document->GetPathName()).toStdString();
    // Another program reads the saved file, which shows that the pasted annotations were written
    // and are not merely present in the engine's memory.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", saved}, &json), 0);
    EXPECT_NE(json.find("\"/Subtype\": \"/Square\""), std::string::npos);
    EXPECT_NE(json.find("\"/Subtype\": \"/PolyLine\""), std::string::npos);
}

TEST_F(AnnotHandlersTest, AClickOnALinkFollowsItThroughThePromptAndTheOpener) {
    OpenView& open = Open(BlankPages(1, "links.pdf"));
    std::vector<std::string> log;
    RecordLinks(&log);
    IPDF_Annot* link = AddLink(open, {100, 300, 300, 330});
    // The address is put into its normal form before the prompt: the host in lower case and the
    // step up resolved, so a/../b becomes b. The prompt and the opener get the same address, and
    // the user agrees to what is really opened.
    link->SetURI("https://Example.com/a/../b");
    IPDF_Annot* script = AddLink(open, {100, 200, 300, 230});
    script->SetURI("javascript:app.alert(1)");
    AddSquare(open, {100, 500, 200, 600});

    Click(open, Client(open, {200, 315}));
    EXPECT_EQ(log, (std::vector<std::string>{"ask https://example.com/b", "web https://example.com/b"}));
    log.clear();
    // The log stays empty altogether: a refused address is not even asked about.
    Click(open, Client(open, {200, 215}));
    EXPECT_TRUE(log.empty()) << "a script address opens nothing";
    // A press that began on another annotation does not follow the link it ends on.
    Mouse(open, QEvent::MouseButtonPress, Client(open, {150, 550}), Qt::LeftButton, Qt::LeftButton);
    Mouse(open, QEvent::MouseButtonRelease, Client(open, {200, 315}), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(log.empty());
}

// A link into the document lands on the place its destination names, not on the top of the
// page after it: the contents entry "1 Foo" of 006 leads to the heading near the top of page 2.
TEST_F(AnnotHandlersTest, ALinkIntoTheDocumentShowsThePlaceItNames) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::NewTempFolder("annot") / "outline.pdf";
    // The test works on a writable copy in a folder of its own, so the sample file stays as it is.
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "006-pdflatex-outline/pdflatex-outline.pdf", path);
    OpenView& open = Open(path);
    IPDF_AnnotList* links = List(open);
    ASSERT_GT(links->GetCount(), 0);
    IPDF_Annot* first = links->GetAnnot(0);
    PDSDK_Destination destination{};
    ASSERT_TRUE(first->GetDestination(&destination));
    // Page numbers count from 0 in a destination, so the second page is 1.
    ASSERT_EQ(destination.pageIndex, 1);
    const PageRect rect = first->GetRect();
    Click(open, Client(open, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));

    EXPECT_EQ(open.view->CurrentPage(), 1);
    PageViewItem* target = open.view->GetPageItem(1);
    // Turns the place named by the destination into a view position after the jump. A y from 0 to
    // 59 means that the place is visible and close to the top edge. Checking the page alone would
    // also pass if the view had stopped somewhere else on it.
    const IntPoint named = target->PageToDevicePoint({destination.coordinate1, destination.coordinate2});
    EXPECT_GE(named.y, 0) << "the named place is in sight";
    EXPECT_LT(named.y, 60) << "and at the top of the view";
}

TEST_F(AnnotHandlersTest, TheLinkDialogStartsFromTheLinkAndRefusesAnEmptyAddress) {
    OpenView& open = Open(BlankPages(1, "link-dialog.pdf"));
    IPDF_Annot* web = AddLink(open, {100, 300, 300, 330});
    web->SetURI("https://example.com/start");
    web->SetBorderWidth(3);
    // The dialog is not run as a window. The test works on its fields directly and reads the
    // outcome from Settings, so no event loop is needed.
    LinkSettingsDialog dialog(ReadLinkSettings(web));
    EXPECT_EQ(dialog.AddressEdit()->text(), QStringLiteral("https://example.com/start"));
    EXPECT_EQ(dialog.Settings().borderWidth, 3);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.AddressEdit()->clear();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    // The empty address is refused twice: the dialog disables its button, and applying the
    // settings fails on its own account as well. A refusal leaves the link with the address it
    // had.
    EXPECT_FALSE(ApplyLinkSettings(web, dialog.Settings()));
    EXPECT_STREQ(web->GetURI(), "https://example.com/start");

    IPDF_Annot* file = AddLink(open, {100, 200, 300, 230});
    file->SetLaunchFile(u"other.pdf");
    const LinkSettings settings = ReadLinkSettings(file);
    EXPECT_EQ(settings.target, LinkSettings::Target::File);
    EXPECT_EQ(settings.address, QStringLiteral("other.pdf"));
    // Changing the kind of target on a copy of the settings turns the link to a file into a link
    // to a web address, so the earlier target must give way to the new one.
    LinkSettings changed = settings;
    changed.target = LinkSettings::Target::WebAddress;
    changed.address = QStringLiteral("https://example.com/new");
    EXPECT_TRUE(ApplyLinkSettings(file, changed));
    EXPECT_STREQ(file->GetURI(), "https://example.com/new");
}

// The sample file's ink diamond has a /Rect that misses most of it. Its appearance is rebuilt
// when it moves: the rebuilt box holds every stroke point, and the Undo command is offered
// at once, without another command having to refresh it.
TEST_F(AnnotHandlersTest, MovingForeignInkKeepsItWholeAndOffersUndoAtOnce) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path copy = pelcaro_test::NewTempFolder("corpus-ink") / "annotated.pdf";
    pelcaro_test::CopyWritable(view_test::CorpusPath("024-annotations/annotated_pdf.pdf").toStdString(), copy);
    QWidget window;
    // The route below captures this variable by reference. It is null until the document is open,
    // and the Undo command answers as disabled for that time.
    UndoManager* undo = nullptr;
    CommandRouter router(
        [&] {
            // The route has a single stop, which gives the same answer for every command: enabled
            // when there is something to undo. It runs nothing, since the test looks only at
            // whether the command is offered.
            CommandStop stop;
            stop.update = [&](int) {
                CommandAnswer answer;
                answer.enabled = undo && undo->CanUndo();
                return answer;
            };
            stop.run = [](int) { return false; };
            return CommandRoute{stop};
        },
        &window);
    QAction undoAction(QStringLiteral("Undo"));
    SetCommandId(&undoAction, 57643);
    router.BindAction(&undoAction);

    OpenView& open = Open(copy);
    undo = open.document->GetUndoManager();
    // Puts the view into the window that the router was given, so that a change made in the view
    // can reach the window's commands.
    open.view->setParent(&window);
    // The one explicit refresh of the test. It sets the action to disabled, so if the action is
    // enabled after the moves, the edits themselves must have caused it.
    router.UpdateAll();
    ASSERT_FALSE(undoAction.isEnabled());

    IPDF_AnnotList* list = List(open);
    IPDF_Annot* ink = nullptr;
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetAnnot(i)->GetType() == kAnnotInk)
            ink = list->GetAnnot(i);
    }
    ASSERT_NE(ink, nullptr);
    const AnnotRef ref = AnnotRef::Of(open.view->GetPageItem(0), ink);
    const AnnotGeometry before = CaptureGeometry(ink);
    // The rest of the test reads the first stroke without further checks, so there has to be
    // exactly one.
    ASSERT_EQ(before.strokes.size(), 1u);
    // The diamond's left vertex lies on its edge.
    Click(open, Client(open, before.strokes[0][0]));
    ASSERT_EQ(SelectedCount(open), 1);
    // Five presses at one unit each; the check on the third stroke point below expects a shift of
    // 5.
    for (int i = 0; i < 5; ++i)
        Key(open, Qt::Key_Right);
    QCoreApplication::processEvents();

    const AnnotGeometry after = CaptureGeometry(ref.Resolve());
    ASSERT_EQ(after.strokes.size(), 1u);
    // Every stroke point is compared with the new box. Comparing boxes before and after would not
    // do, as a box that misses part of the ink could simply have moved along.
    for (const FloatPoint& point : after.strokes[0]) {
        EXPECT_GE(point.x, after.rect.left) << point.x;
        EXPECT_LE(point.x, after.rect.right) << point.x;
        EXPECT_GE(point.y, after.rect.bottom) << point.y;
        EXPECT_LE(point.y, after.rect.top) << point.y;
    }
    EXPECT_NEAR(after.strokes[0][2].x - before.strokes[0][2].x, 5, 1e-3);
    EXPECT_TRUE(undoAction.isEnabled()) << "the moves were not told to the window's commands";
    // The view belongs to its unique_ptr in views_, but a Qt parent deletes its children. The
    // local window is destroyed before TearDown runs, so without this line the view would be
    // deleted twice.
    open.view->setParent(nullptr);
}

// Saving under another name reads the document again from the new file; the steps recorded
// before still find their annotations: a move is undone and redone, and a deleted annotation,
// which is not in the new file, comes back from the copy its deletion kept, with its
// appearance, name and dates.
TEST_F(AnnotHandlersTest, UndoAfterSavingAsStillFindsTheAnnotations) {
    OpenView& open = Open(BlankPages(1, "undo-save.pdf"));
    AddSquare(open, {100, 500, 200, 600});
    IPDF_Annot* deleted = AddSquare(open, {300, 500, 400, 600});
    // The name and two different dates are values that a square made anew would not have by
    // itself, so finding them later shows that they came from the kept copy.
    deleted->SetName("square-2");
    deleted->SetDate("D:20240102030405Z", 0);
    deleted->SetDate("D:20250607080910Z", 1);
    const PageRect before = List(open)->GetAnnot(0)->GetRect();
    const QPoint start = Client(open, {150, 550});
    Drag(open, start, start + QPoint(40, 0));
    const PageRect moved = List(open)->GetAnnot(0)->GetRect();
    ASSERT_GT(moved.left, before.left + 10);
    const PageRect deletedRect = List(open)->GetAnnot(1)->GetRect();
    Click(open, Client(open, {350, 550}));
    Key(open, Qt::Key_Delete);
    ASSERT_EQ(List(open)->GetCount(), 1);

    open.services.savePath = QString::fromStdString((pelcaro_test::NewTempFolder("save-as") / "renamed.pdf").string());
    // The page dictionary's address tells whether the document was read again. Without the check
    // below, the test could pass on the old objects and prove nothing about finding annotations in
    // the new ones.
    PDSDK_Object* pageBefore = open.view->GetPageItem(0)->GetPage()->GetPageDict();
    ASSERT_EQ(open.document->SaveCopy(), 1);
    ASSERT_NE(open.view->GetPageItem(0)->GetPage()->GetPageDict(), pageBefore) << "the document was not read again";
    UndoManager* undo = open.document->GetUndoManager();
    // The history holds the move first and the deletion second, so undo brings the second square
    // back before it moves the first one. The redos below run the other way: the move, then the
    // deletion, which leaves one square.
    undo->Undo();
    ASSERT_EQ(List(open)->GetCount(), 2);
    IPDF_Annot* back = List(open)->GetAnnot(1);
    EXPECT_TRUE(SameRect(back->GetRect(), deletedRect)) << Describe(back->GetRect());
    EXPECT_STREQ(back->GetName(), "square-2");
    EXPECT_STREQ(back->GetDate(0), "D:20240102030405Z");
    EXPECT_STREQ(back->GetDate(1), "D:20250607080910Z");
    EXPECT_TRUE(back->HasKey("AP"));
    undo->Undo();
    EXPECT_TRUE(SameRect(List(open)->GetAnnot(0)->GetRect(), before)) << Describe(List(open)->GetAnnot(0)->GetRect());
    undo->Redo();
    EXPECT_TRUE(SameRect(List(open)->GetAnnot(0)->GetRect(), moved)) << Describe(List(open)->GetAnnot(0)->GetRect());
    undo->Redo();
    EXPECT_EQ(List(open)->GetCount(), 1);
}

// A file may write an annotation inside its page's /Annots array: once deleted, nothing keeps
// its dictionary. Undo makes it anew from the copy the deletion kept, as often as asked, and
// the move recorded before the deletion still finds it.
TEST_F(AnnotHandlersTest, AnInlineAnnotationComesBackFromItsCopy) {
    OpenView& open = Open(PageWithInlineSquare("inline.pdf"));
    ASSERT_EQ(List(open)->GetCount(), 1);
    const PageRect before = List(open)->GetAnnot(0)->GetRect();
    Click(open, Client(open, {150, 550}));
    // The move by key is the first step and the deletion the second. The box in between is kept in
    // moved, since undoing the deletion must restore that state and not the original one.
    Key(open, Qt::Key_Right);
    const PageRect moved = List(open)->GetAnnot(0)->GetRect();
    Key(open, Qt::Key_Delete);
    ASSERT_EQ(List(open)->GetCount(), 0);
    UndoManager* undo = open.document->GetUndoManager();
    // The second round shows that undoing does not use up the copy: each redo deletes an
    // annotation that undo has made anew, and it must be possible to make it once more.
    for (int round = 0; round < 2; ++round) {
        undo->Undo();
        ASSERT_EQ(List(open)->GetCount(), 1) << round;
        EXPECT_TRUE(SameRect(List(open)->GetAnnot(0)->GetRect(), moved))
            << Describe(List(open)->GetAnnot(0)->GetRect());
        EXPECT_EQ(QString::fromUtf16(List(open)->GetAnnot(0)->GetContents()), QStringLiteral("inline"));
        undo->Redo();
        EXPECT_EQ(List(open)->GetCount(), 0) << round;
    }
    // The loop ends with the annotation deleted. The first undo makes it again and the second
    // takes back the move, which was recorded on the earlier object and must now act on its
    // replacement.
    undo->Undo();
    undo->Undo();
    ASSERT_EQ(List(open)->GetCount(), 1);
    EXPECT_TRUE(SameRect(List(open)->GetAnnot(0)->GetRect(), before)) << Describe(List(open)->GetAnnot(0)->GetRect());
}

// The copy a deletion keeps holds the stamp's large image in a file of the program's own
// folder: undo brings the stamp back with its picture, which the saved file still holds.
TEST_F(AnnotHandlersTest, ADeletedStampComesBackWithItsLargeImage) {
    // Hands the engine the program's stream files as its callbacks, before the document is opened
    // and the deletion makes its copy. The destructor takes them back, so the engine does not keep
    // the address of an object that has gone.
    struct Registered : EngineStreamFiles {
        Registered() { PDSDK_SetSysCallbacks(this); }
        ~Registered() override { PDSDK_SetSysCallbacks(nullptr); }
    } files;
    OpenView& open = Open(PageWithImageStamp("image-stamp.pdf"));
    Click(open, Client(open, {150, 550}));
    ASSERT_EQ(SelectedCount(open), 1);
    Key(open, Qt::Key_Delete);
    ASSERT_EQ(List(open)->GetCount(), 0);
    open.document->GetUndoManager()->Undo();
    ASSERT_EQ(List(open)->GetCount(), 1);
    const auto saved = pelcaro_test::NewTempFolder("stamp") / "saved.pdf";
    open.services.savePath = QString::fromStdString(saved.string());
    ASSERT_EQ(open.document->SaveCopy(), 1);
    std::string images;
    // The tool lists each image with its width and height in columns, so the text searched for
    // stands for an image of 320 by 320. It reads the saved file and thereby shows that the
    // picture itself was written, not just the stamp.
    ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", saved.string()}, &images), 0);
    EXPECT_NE(images.find("  320   320 "), std::string::npos) << images;
}

// Colour, fill and width changes are one undo step each and mark the document; a type
// without the property is left alone; an opacity change is a step of its own too.
TEST_F(AnnotHandlersTest, PropertyChangesAreUndoneOneByOne) {
    OpenView& open = Open(BlankPages(1, "properties.pdf"));
    IPDF_Annot* square = AddSquare(open, {100, 500, 200, 600});
    IPDF_Annot* note = List(open)->CreateAnnot(kAnnotText);
    note->SetRect({300, 500, 320, 520});
    note->SetColor(0x00CCFF);
    note->GenerateAppearance();
    PageViewItem* item = open.view->GetPageItem(0);
    AppHost& host = open.services.host;
    UndoManager* undo = open.document->GetUndoManager();
    // The cases run in order on the same two annotations, and each leaves its value in place. The
    // note has one colour, which is its fill; line colour and border width do not apply to it.
    const struct {
        IPDF_Annot* annotation;
        AnnotProperty property;
        int value;
        bool applies;
    } cases[] = {
        {square, AnnotProperty::LineColor, 0x00FF00, true}, {square, AnnotProperty::FillColor, 0x0000FF, true},
        {square, AnnotProperty::BorderWidth, 5, true},      {note, AnnotProperty::FillColor, 0x00FFFF, true},
        {note, AnnotProperty::LineColor, 0xFF0000, false},  {note, AnnotProperty::BorderWidth, 4, false},
    };
    for (const auto& c : cases) {
        const int before = ReadProperty(c.annotation, c.property);
        const int steps = undo->GetPosition();
        open.document->SetModified(0);
        EXPECT_EQ(ChangeAnnotProperty(host, item, c.annotation, c.property, c.value), c.applies);
        if (!c.applies) {
            EXPECT_EQ(undo->GetPosition(), steps);
            EXPECT_EQ(ReadProperty(c.annotation, c.property), before);
            // Nothing was recorded for a property that does not apply, so an undo here would take
            // back the step of an earlier case.
            continue;
        }
        EXPECT_EQ(ReadProperty(c.annotation, c.property), c.value);
        EXPECT_TRUE(open.document->IsModified());
        // Ends the test if the count is wrong: the undo that follows would otherwise act on some
        // other step and make the later messages misleading.
        ASSERT_EQ(undo->GetPosition(), steps + 1);
        undo->Undo();
        EXPECT_EQ(ReadProperty(c.annotation, c.property), before);
        undo->Redo();
        EXPECT_EQ(ReadProperty(c.annotation, c.property), c.value);
    }
    const int steps = undo->GetPosition();
    const float opacity = square->GetOpacity();
    EXPECT_TRUE(ChangeAnnotOpacity(item, square, 0.5f));
    EXPECT_FLOAT_EQ(square->GetOpacity(), 0.5f);
    ASSERT_EQ(undo->GetPosition(), steps + 1);
    // Setting the opacity it already has is no change: the call returns false and adds no step, so
    // the user does not meet an undo that does nothing.
    EXPECT_FALSE(ChangeAnnotOpacity(item, square, 0.5f));
    EXPECT_EQ(undo->GetPosition(), steps + 1);
    undo->Undo();
    EXPECT_FLOAT_EQ(square->GetOpacity(), opacity);
    undo->Redo();
    EXPECT_FLOAT_EQ(square->GetOpacity(), 0.5f);
}

// New annotations of a kind take the last line colour given to one: a pale fill given to a
// shape does not become the line and label colour of the next one.
TEST_F(AnnotHandlersTest, OnlyALineColourBecomesTheColourOfNewAnnotationsOfItsKind) {
    OpenView& open = Open(BlankPages(1, "kind.pdf"));
    IPDF_Annot* square = AddSquare(open, {100, 500, 200, 600});
    IPDF_Annot* note = List(open)->CreateAnnot(kAnnotText);
    note->SetRect({300, 500, 320, 520});
    PageViewItem* item = open.view->GetPageItem(0);
    AppHost& host = open.services.host;
    // The order of the cases matters. The first sets the kind's colour to 0x00FF00, and the second
    // expects that same value after changing the fill to 0xE0F0FF. The note's fill counts in the
    // third because it is the only colour a note has.
    const struct {
        const char* name;
        IPDF_Annot* annotation;
        AnnotProperty property;
        int value;
        int kindValue;
    } cases[] = {
        {"a shape's line", square, AnnotProperty::LineColor, 0x00FF00, 0x00FF00},
        {"a shape's fill", square, AnnotProperty::FillColor, 0xE0F0FF, 0x00FF00},
        {"a note's one colour", note, AnnotProperty::FillColor, 0x00FFFF, 0x00FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ChangeAnnotProperty(host, item, c.annotation, c.property, c.value));
        EXPECT_EQ(host.GetAnnotKindValue(c.annotation->GetType()), c.kindValue);
    }
}

// The property popup shows what the annotation's type has and changes the annotation; it
// closes when its annotation is deleted.
TEST_F(AnnotHandlersTest, ThePropertyPopupChangesItsAnnotationAndGoesWithIt) {
    OpenView& open = Open(BlankPages(1, "popup.pdf"));
    IPDF_Annot* square = AddSquare(open, {100, 500, 200, 600});
    PageViewItem* item = open.view->GetPageItem(0);
    const AnnotRef ref = AnnotRef::Of(item, square);
    const QPoint corner = Client(open, {200, 500});
    auto* popup =
        dynamic_cast<ShapePropertyPopup*>(Workspace().Popups().ShowProperties(item, square, {corner.x(), corner.y()}));
    // The popup comes back through a more general type. The cast is null both when no popup was
    // shown and when a square got a popup of another kind.
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isHidden());
    EXPECT_EQ(popup->BorderColor(), 0x0000FF);
    // The square was made without a fill, which the popup shows as -1, a value that no colour has.
    EXPECT_EQ(popup->FillColor(), -1);
    popup->ThicknessSlider()->setValue(7);
    // The annotation follows the slider at once, while the popup stays open; there is nothing to
    // confirm.
    EXPECT_EQ(ref.Resolve()->GetBorderWidth(), 7);
    popup->OpacitySlider()->setValue(40);
    // The slider counts in percent and the annotation from 0 to 1, so 40 becomes 0.4.
    EXPECT_NEAR(ref.Resolve()->GetOpacity(), 0.4f, 1e-3);
    // The thickness is the kit's slider: its channel in the theme's text colour up to the thumb.
    Slider* thickness = popup->ThicknessSlider();
    const QImage slider = thickness->grab().toImage();
    const QRect channel = thickness->ChannelRect();
    // Takes the pixel halfway between the channel's left end and the thumb, at mid-height, which
    // is well inside the filled part. The differences of red, green and blue are added up and may
    // reach 29, which leaves room for blending.
    const QColor filled = slider.pixelColor((channel.left() + thickness->ThumbRect().left()) / 2, channel.center().y());
    const QColor text = QColor::fromRgba(ThemeManager::GetInstance()->Color(theme_slot::kText));
    EXPECT_LT(std::abs(filled.red() - text.red()) + std::abs(filled.green() - text.green()) +
                  std::abs(filled.blue() - text.blue()),
              30);
    // The popup lies beside the annotation, inside the view.
    const IntRect shown = item->PageToDeviceRect({100, 500, 200, 600});
    // The popup's position is in screen coordinates, so it is brought into the view's before being
    // compared. The annotation's box is shrunk by 8 pixels on each side, so a popup that just
    // touches its edge still passes.
    const QRect placed(open.view->mapFromGlobal(popup->pos()), popup->size());
    EXPECT_FALSE(placed.intersects(
        QRect(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top).adjusted(8, 8, -8, -8)));
    EXPECT_TRUE(open.view->rect().contains(placed));

    Click(open, Client(open, {150, 550}));
    Key(open, Qt::Key_Delete);
    // Lets events queued by the deletion run before the popup is looked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(Workspace().Popups().Properties(), nullptr);
}

// Placing a popup: below the anchor when the point is in its lower half, above otherwise,
// kept inside the bounds; too large for the bounds, it ends at the right edge.
TEST(PlacePopupNear, FollowsThePointAndStaysInsideTheBounds) {
    const IntRect anchor{100, 100, 200, 200};
    const IntRect bounds{0, 0, 800, 600};
    // The anchor's middle is at y 150, so 190 lies in its lower half. The visible part starts 8
    // below the anchor and the outer box 6 above that: 200 + 8 - 6 gives 202, and with a height of
    // 62 the box ends at 264.
    const IntRect below = PlacePopupNear(anchor, {150, 190}, 112, 62, bounds, 6);
    EXPECT_EQ(below.top, 200 + 8 - 6);
    EXPECT_EQ(below.bottom - below.top, 62);
    // The mirror image: the box ends at 100 - 8 + 6, which is 98, and so begins at 36.
    const IntRect above = PlacePopupNear(anchor, {150, 110}, 112, 62, bounds, 6);
    EXPECT_EQ(above.bottom, 100 - 8 + 6);
    // At 900 wide the box cannot fit into 800. Its visible right edge is held 8 inside the bounds,
    // at 792, and the outer edge lies at 798, so the left side runs out of the bounds.
    const IntRect huge = PlacePopupNear(anchor, {150, 150}, 900, 700, bounds, 6);
    EXPECT_EQ(huge.right - 6, 800 - 8);
    // With 6 taken off each side, a box of 10 by 10 has nothing left to show. The result then
    // starts at the anchor's own corner.
    const IntRect empty = PlacePopupNear(anchor, {150, 150}, 10, 10, bounds, 6);
    EXPECT_EQ(empty.left, anchor.left);
    EXPECT_EQ(empty.top, anchor.top);
}

// The pop-up note opens on a double click, shows the annotation's text and writes the edited
// text back when it closes; the document is then modified.
TEST_F(AnnotHandlersTest, ThePopupNoteEditsTheTextOfItsAnnotation) {
    OpenView& open = Open(BlankPages(1, "note.pdf"));
    IPDF_Annot* note = List(open)->CreateAnnot(kAnnotText);
    note->SetRect({300, 500, 320, 520});
    note->SetContents(u"first", false);
    note->GenerateAppearance();
    PageViewItem* item = open.view->GetPageItem(0);
    const AnnotRef ref = AnnotRef::Of(item, note);
    // Handlers are registered under the type of annotation they serve, so the type is the id here.
    // The test calls the handler directly and needs no mouse events; a return of 1 means that it
    // has dealt with the double click.
    AnnotHandlerInterface* handler = open.services.host.GetAnnotHandlerById(kAnnotText);
    ASSERT_NE(handler, nullptr);
    IntPoint at{Client(open, {310, 510}).x(), Client(open, {310, 510}).y()};
    EXPECT_EQ(handler->OnLButtonDblClk(item, note, 0, at), 1);
    NotePopup* popup = Workspace().Popups().Note();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Editor()->toPlainText(), QStringLiteral("first"));
    // Cleared after the note has opened, so the mark checked at the end comes from writing the
    // text back and not from showing it.
    open.document->SetModified(0);
    // The accented letters show that text beyond ASCII gets through the editor and the annotation
    // in both directions.
    popup->Editor()->setPlainText(QStringLiteral("second \u00e9t\u00e9"));
    popup->close();
    EXPECT_EQ(QString::fromUtf16(ref.Resolve()->GetContents()), QStringLiteral("second \u00e9t\u00e9"));
    EXPECT_TRUE(open.document->IsModified());
}

// A text box is moved by its body and resized by its edge, each one undo step; a double click
// edits its text in place: typed characters, Backspace and Enter change it, Escape ends the
// editing, and every change is undone on its own. The saved file holds the text.
TEST_F(AnnotHandlersTest, ATextBoxMovesResizesAndIsEditedInPlace) {
    OpenView& open = Open(BlankPages(1, "textbox.pdf"));
    IPDF_Annot* box = AddTextBox(open, {100, 500, 260, 560}, u"Hello");
    const AnnotRef ref = AnnotRef::Of(open.view->GetPageItem(0), box);
    ASSERT_EQ(QString::fromUtf16(box->GetContents()), QStringLiteral("Hello"));
    UndoManager* undo = open.document->GetUndoManager();

    const PageRect before = box->GetRect();
    // There is no click beforehand: one press selects the box and starts the move.
    Drag(open, Client(open, {180, 530}), Client(open, {180, 530}) + QPoint(30, 0));
    EXPECT_GT(ref.Resolve()->GetRect().left, before.left + 10);
    undo->Undo();
    EXPECT_TRUE(SameRect(ref.Resolve()->GetRect(), before)) << Describe(ref.Resolve()->GetRect());

    PageRect text{};
    // The text has a rectangle of its own, and the resizing edge is taken from it rather than from
    // the annotation's box. The middle of the right edge is dragged, so the left side has to stay
    // where it is.
    ASSERT_TRUE(box->GetTextRect(&text));
    const QPoint rightEdge = Client(open, {text.right, (text.top + text.bottom) / 2});
    Drag(open, rightEdge, rightEdge + QPoint(60, 0));
    PageRect wider{};
    ref.Resolve()->GetTextRect(&wider);
    EXPECT_GT(wider.right, text.right + 20);
    EXPECT_NEAR(wider.left, text.left, 0.5);
    undo->Undo();
    ref.Resolve()->GetTextRect(&wider);
    EXPECT_NEAR(wider.right, text.right, 0.5);

    open.document->SetModified(0);
    DoubleClick(open, Client(open, {180, 530}));
    // Editing in place is done by the text tool, which becomes the current tool for that time. The
    // keys sent to the view below reach the text through it.
    auto* tool = dynamic_cast<FreeTextTool*>(open.services.host.GetCurrentTool());
    ASSERT_NE(tool, nullptr) << "a double click did not start editing the text";
    ASSERT_TRUE(tool->IsEditing());
    Type(open, QStringLiteral("XY"));
    Key(open, Qt::Key_Backspace);
    Key(open, Qt::Key_Return);
    Type(open, QStringLiteral("Z"));
    // Typing XY gives HelloXY, Backspace takes the Y, Enter begins a new line and Z goes onto it.
    EXPECT_EQ(QString::fromUtf16(ref.Resolve()->GetContents()), QStringLiteral("HelloX\nZ"));
    EXPECT_TRUE(open.document->IsModified());
    Key(open, Qt::Key_Escape);
    EXPECT_FALSE(tool->IsEditing());
    ASSERT_NE(open.services.host.GetCurrentTool(), nullptr);
    // Escape hands over to the Hand tool, so later clicks no longer go to the text.
    EXPECT_STREQ(open.services.host.GetCurrentTool()->GetName(), "Hand");

    // The new line and the character typed on it are one step.
    undo->Undo();
    EXPECT_EQ(QString::fromUtf16(ref.Resolve()->GetContents()), QStringLiteral("HelloX"));
    // This undoes the Backspace, which brings the Y back. The typing of XY is a still earlier step
    // and stays, so two redos are enough to return to the final text.
    undo->Undo();
    EXPECT_EQ(QString::fromUtf16(ref.Resolve()->GetContents()), QStringLiteral("HelloXY"));
    undo->Redo();
    undo->Redo();
    EXPECT_EQ(QString::fromUtf16(ref.Resolve()->GetContents()), QStringLiteral("HelloX\nZ"));

    ASSERT_EQ(open.document->Save(), 1);
    std::string extracted;
    const std::string saved = QString::fromUtf16(open.document->GetPathName()).toStdString();
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-q", saved, "-"}, &extracted), 0);
    // Looks for the first line only, since the extracted text may place the second line in its own
    // way.
    EXPECT_NE(extracted.find("HelloX"), std::string::npos) << extracted;
}

// A text box copied to another document keeps its text; deleting it there and undoing brings
// it back with its text.
TEST_F(AnnotHandlersTest, ATextBoxIsCopiedWithItsText) {
    OpenView& source = Open(BlankPages(1, "box-source.pdf"));
    OpenView& target = Open(BlankPages(1, "box-target.pdf"));
    AddTextBox(source, {100, 500, 260, 560}, u"Copied text");
    Click(source, Client(source, {180, 530}));
    ASSERT_EQ(SelectedCount(source), 1);
    Key(source, Qt::Key_C, Qt::ControlModifier);
    Key(target, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(List(target)->GetCount(), 1);
    // The paragraph is checked and not just the contents, because a pasted box can be edited
    // further only if it has its text as a paragraph.
    IPDF_Paragraph* paragraph = List(target)->GetAnnot(0)->GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(QString::fromUtf16(paragraph->GetText(-1, -1)), QStringLiteral("Copied text"));
    // No click is needed before this key: the paste leaves the new box selected.
    Key(target, Qt::Key_Delete);
    ASSERT_EQ(List(target)->GetCount(), 0);
    target.document->GetUndoManager()->Undo();
    ASSERT_EQ(List(target)->GetCount(), 1);
    EXPECT_EQ(QString::fromUtf16(List(target)->GetAnnot(0)->GetContents()), QStringLiteral("Copied text"));
}

// A double click on an annotation reaches its handler: a square's opens its pop-up note.
TEST_F(AnnotHandlersTest, ADoubleClickOpensTheNoteOfAShape) {
    OpenView& open = Open(BlankPages(1, "double-click.pdf"));
    AddSquare(open, {100, 500, 200, 600});
    // Goes through the view's mouse events, while the test of the note calls the handler itself.
    // This one therefore covers the way from the click to the handler of the annotation under it.
    DoubleClick(open, Client(open, {150, 550}));
    EXPECT_NE(Workspace().Popups().Note(), nullptr);
}

}  // namespace
