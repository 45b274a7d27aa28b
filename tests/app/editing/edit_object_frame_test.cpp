// The picked image's frame: its handles resize it (keeping the ratio with Shift or the lock),
// a size typed on the image bar sets it, and crop mode cuts it to what a dragged side leaves.
// Each is one undo step; the saved file is read back by pdfimages and pdftoppm.
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <QFile>

#include <array>
#include <csignal>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "IPDF_PageObject.h"
#include "editing/AddImageTool.h"
#include "editing/ObjectGrips.h"
#include "edit_view_fixture.h"
#include "support/tool_run.h"

namespace edit_test {
namespace {

using object_grips::Code;

TEST(ObjectGripsTest, APressGrabsAHandleTheBandTheMiddleOrNothing) {
    const QRect frame(100, 100, 201, 101);  // right 300, bottom 200
    const struct {
        QPoint at;
        Code code;
        bool reaches;
    } cases[] = {
        {{100, 100}, object_grips::kTopLeft, true},
        {{97, 150}, object_grips::kLeft, true},
        {{100, 200}, object_grips::kBottomLeft, true},
        {{200, 203}, object_grips::kBottom, true},
        {{300, 200}, object_grips::kBottomRight, true},
        {{300, 150}, object_grips::kRight, true},
        {{303, 97}, object_grips::kTopRight, true},
        {{200, 100}, object_grips::kTop, true},
        {{150, 150}, object_grips::kMove, true},
        {{104, 130}, object_grips::kLeft, true},
        {{150, 197}, object_grips::kBottom, true},
        {{298, 198}, object_grips::kBottomRight, true},
        // Just outside the frame a press still takes the object; further away it does not.
        {{305, 130}, object_grips::kOutside, true},
        {{310, 130}, object_grips::kOutside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(object_grips::HitCode(frame, c.at), c.code);
        EXPECT_EQ(object_grips::Reaches(frame, c.at), c.reaches);
    }
}

TEST(ObjectGripsTest, ADraggedHandleMovesItsSidesAndKeepsTheRatioWhenAsked) {
    const FloatRect bounds{100, 400, 300, 450};  // 200 x 50
    const struct {
        Code code;
        FloatPoint by;
        bool keep;
        FloatRect expected;
    } cases[] = {
        {object_grips::kBottomRight, {100, -50}, false, {100, 350, 400, 450}},
        {object_grips::kTopLeft, {-100, 10}, false, {0, 400, 300, 460}},
        {object_grips::kRight, {50, 30}, false, {100, 400, 350, 450}},
        {object_grips::kTop, {30, 20}, false, {100, 400, 300, 470}},
        {object_grips::kMove, {5, -5}, false, {105, 395, 305, 445}},
        // The ratio stays 4:1 and the opposite corner stays put.
        {object_grips::kBottomRight, {200, 0}, true, {100, 350, 500, 450}},
        {object_grips::kTopLeft, {-200, 0}, true, {-100, 400, 300, 500}},
        // A side keeps the ratio about the other direction's middle.
        {object_grips::kRight, {200, 0}, true, {100, 375, 500, 475}},
        // Dragged past the opposite side: the sides do not cross.
        {object_grips::kLeft, {500, 0}, false, {299, 400, 300, 450}},
        {object_grips::kBottom, {0, 100}, false, {100, 449, 300, 450}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " keep " << c.keep);
        const FloatRect r = object_grips::Resized(bounds, c.code, FloatPoint{0, 0}, c.by, c.keep);
        EXPECT_NEAR(r.left, c.expected.left, 0.01);
        EXPECT_NEAR(r.bottom, c.expected.bottom, 0.01);
        EXPECT_NEAR(r.right, c.expected.right, 0.01);
        EXPECT_NEAR(r.top, c.expected.top, 0.01);
    }
}

TEST(ImageToolbarTest, SizesShowWholeNumbersWithoutDecimals) {
    const struct {
        float points;
        const char* shown;
    } cases[] = {{100, "100"}, {100.5f, "100.5"}, {50.24f, "50.2"}, {0.5f, "0.5"}, {72.0001f, "72"}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageToolbar::FormatPoints(c.points), QString::fromLatin1(c.shown)) << c.points;
}

class EditObjectFrameTest : public EditViewTest {
protected:
    // A picture whose left half is red and right half blue.
    QString Picture(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x)
                image.setPixelColor(x, y, Qt::blue);
        const QString path = QString::fromStdString((folder_ / "halves.png").string());
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Places a 400 x 100 pixel picture as a 200 x 50 unit image with its top-left at (100, 500).
    IPDF_PageObject* PlacePicture() {
        auto& add = *static_cast<AddImageTool*>(services_.host.GetToolByName(AddImageTool::kName));
        const QString picture = Picture(400, 100);
        add.SetFileChooser([picture] { return picture; });
        services_.host.SetCurrentToolByName(AddImageTool::kName, 0);
        Click(At(100, 500));
        IPDF_Page* page = Item()->GetPage();
        IPDF_PageObject* placed = page->GetObject(page->CountObjects() - 1);
        EXPECT_EQ(Tool().PickedObject(), placed);
        return placed;
    }
    IPDF_PageObject* Picked() { return Tool().PickedObject(); }
    FloatRect Bounds() { return object_grips::PageBounds(*Picked()); }
    void ExpectBounds(const FloatRect& expected, float tolerance = 1) {
        const FloatRect r = Bounds();
        EXPECT_NEAR(r.left, expected.left, tolerance);
        EXPECT_NEAR(r.bottom, expected.bottom, tolerance);
        EXPECT_NEAR(r.right, expected.right, tolerance);
        EXPECT_NEAR(r.top, expected.top, tolerance);
    }
    // The steps undo can take back.
    int Steps() { return document_->GetUndoManager()->GetPosition(); }
    void TypeInto(QLineEdit* field, const QString& text) {
        field->selectAll();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
        }
    }
    // pdfimages' list of the saved file: width, height, x-ppi, y-ppi of each image.
    std::vector<std::array<int, 4>> SavedImages() {
        std::string list;
        EXPECT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", SavedPath()}, &list), 0);
        std::vector<std::array<int, 4>> images;
        const std::regex row(
            R"(^\s*\d+\s+\d+\s+image\s+(\d+)\s+(\d+)\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+\d+\s+\d+\s+(\d+)\s+(\d+))");
        std::istringstream in(list);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, row))
                images.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
        }
        return images;
    }
    // The saved first page rendered at 72 dpi (one pixel a unit).
    QImage SavedRender() {
        const std::string out = (folder_ / "render").string();
        EXPECT_EQ(pelcaro_test::RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", SavedPath(), out}), 0);
        for (const char* name : {"render-1.png", "render-01.png", "render-001.png"}) {
            QImage image(QString::fromStdString((folder_ / name).string()));
            if (!image.isNull())
                return image;
        }
        ADD_FAILURE() << "no render";
        return QImage();
    }
    // The colour of the render at a page point.
    QColor RenderedAt(const QImage& render, float x, float y) {
        const float pageHeight = static_cast<float>(render.height());
        return render.pixelColor(static_cast<int>(x), static_cast<int>(pageHeight - y));
    }
};

TEST_F(EditObjectFrameTest, DraggingAHandleResizesThePictureAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    PlacePicture();
    ExpectBounds({100, 450, 300, 500});
    const struct {
        FloatPoint handle;
        FloatPoint to;
        Qt::KeyboardModifiers modifiers;
        FloatRect expected;
    } drags[] = {
        // The bottom-right corner pulled out: the top-left corner stays.
        {{300, 450}, {400, 400}, Qt::NoModifier, {100, 400, 400, 500}},
        // The right side only changes the width.
        {{300, 475}, {250, 430}, Qt::NoModifier, {100, 450, 250, 500}},
        // With Shift the top-left corner keeps the ratio 4:1 and the bottom-right corner stays.
        {{100, 500}, {60, 520}, Qt::ShiftModifier, {60, 450, 300, 510}},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(::testing::Message() << d.to.x << "," << d.to.y);
        const int steps = Steps();
        Drag({At(d.handle.x, d.handle.y), At(d.to.x, d.to.y)}, d.modifiers);
        ExpectBounds(d.expected);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_TRUE(document_->IsModified());
        view_->OnEditUndo();
        ExpectBounds({100, 450, 300, 500});
        view_->OnEditRedo();
        ExpectBounds(d.expected);
        view_->OnEditUndo();
    }
    // The lock button keeps the ratio without Shift.
    ASSERT_TRUE(Tool().ImageBar());
    Tool().ImageBar()->LockButton()->click();
    Drag({At(300, 450), At(400, 450)});
    ExpectBounds({100, 425, 400, 500});
    ASSERT_EQ(document_->Save(), 1);
    // pdfimages reads the image at 400 pixels over 300 units and 100 over 75: 96 ppi both ways.
    const auto images = SavedImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0], (std::array<int, 4>{400, 100, 96, 96}));
    EXPECT_EQ(QpdfCheck(), 0);
}

TEST_F(EditObjectFrameTest, ASizeTypedOnTheBarIsAppliedAfterAPauseOrAtEnterAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    PlacePicture();
    ImageToolbar* bar = Tool().ImageBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->WidthField()->text(), QStringLiteral("200"));
    EXPECT_EQ(bar->HeightField()->text(), QStringLiteral("50"));
    int steps = Steps();
    TypeInto(bar->WidthField(), QStringLiteral("150"));
    // A letter is not taken by the field.
    TypeInto(bar->HeightField(), QStringLiteral("7x5"));
    EXPECT_EQ(bar->HeightField()->text(), QStringLiteral("75"));
    ExpectBounds({100, 450, 300, 500});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() > steps; }, 10000)) << "the typed size was never applied";
    // The bottom-left corner stays.
    ExpectBounds({100, 450, 250, 525}, 0.5f);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(Tool().ImageBar(), bar);
    EXPECT_EQ(bar->WidthField()->text(), QStringLiteral("150"));

    steps = Steps();
    TypeInto(bar->WidthField(), QStringLiteral("100.5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(bar->WidthField(), &enter);
    ExpectBounds({100, 450, 200.5f, 525}, 0.5f);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(bar->WidthField()->text(), QStringLiteral("100.5"));
    view_->OnEditUndo();
    ExpectBounds({100, 450, 250, 525}, 0.5f);
    view_->OnEditRedo();
    // A save reads the objects in anew: the steps that could no longer find them are let go,
    // and the user is told; the picture stays as it is.
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_FALSE(document_->GetUndoManager()->CanUndo());
    const auto* tip = view_->findChild<QWidget*>(QStringLiteral("UndoEndsAtSaveTip"));
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->isHidden());
    IPDF_Page* page = Item()->GetPage();
    const FloatRect kept = object_grips::PageBounds(*page->GetObject(page->CountObjects() - 1));
    EXPECT_NEAR(kept.right - kept.left, 100.5f, 0.5f);
    EXPECT_NEAR(kept.top - kept.bottom, 75, 0.5f);
}

TEST_F(EditObjectFrameTest, CropModeCutsThePictureToWhatTheDraggedSideLeaves) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    PlacePicture();
    ASSERT_TRUE(Tool().ImageBar());
    QToolButton* crop = Tool().ImageBar()->Button(ImageToolbar::Action::Crop);
    ASSERT_TRUE(crop->isEnabled());
    crop->click();
    EXPECT_TRUE(Tool().InCropMode());
    const int steps = Steps();
    // The right side dragged to the middle keeps the red half.
    Drag({At(300, 475), At(200, 470)});
    EXPECT_FALSE(Tool().InCropMode());
    ExpectBounds({100, 450, 200, 500});
    EXPECT_EQ(Steps(), steps + 1);
    view_->OnEditUndo();
    ExpectBounds({100, 450, 300, 500});
    view_->OnEditRedo();
    ExpectBounds({100, 450, 200, 500});
    // Outside crop mode the same drag resizes.
    Drag({At(100, 475), At(120, 475)});
    ExpectBounds({120, 450, 200, 500});
    view_->OnEditUndo();
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
    // The image keeps all its pixels; what is drawn is the red half only.
    const auto images = SavedImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0][0], 400);
    const QImage render = SavedRender();
    const QColor kept = RenderedAt(render, 150, 475);
    EXPECT_GT(kept.red(), 200);
    EXPECT_LT(kept.blue(), 60);
    EXPECT_EQ(RenderedAt(render, 250, 475), QColor(Qt::white));
}

TEST_F(EditObjectFrameTest, AnExportedPictureIsShownInItsFolderOnce) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    PlacePicture();
    QStringList shown;
    Tool().SetFolderShower([&shown](const QString& file) {
        shown << file;
        return true;
    });
    QStringList errors;
    Tool().SetExportErrorShower([&errors](const QString& text) { errors << text; });
    const QString file = QString::fromStdString((folder_ / "exported.png").string());
    ASSERT_TRUE(Tool().ExportPickedAndShow(file));
    EXPECT_EQ(shown, QStringList{file});
    EXPECT_EQ(QImage(file).size(), QSize(400, 100));
    EXPECT_TRUE(errors.isEmpty());
    // A failed export shows no folder; it says why instead.
    EXPECT_FALSE(Tool().ExportPickedAndShow(QString::fromStdString((folder_ / "missing" / "x.png").string())));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(EditObjectFrameTest, ThePointerShowsWhatAPressOnThePickedPictureGrabs) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    PlacePicture();
    // The picture covers (100, 450) to (300, 500) on the page.
    const QRect frame = object_grips::DeviceFrame(*Item(), *Picked());
    const QPoint middle = frame.center();
    const struct {
        const char* where;
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {"top-left handle", frame.topLeft(), Qt::SizeFDiagCursor},
        {"bottom-right handle", frame.bottomRight(), Qt::SizeFDiagCursor},
        {"top-right handle", frame.topRight(), Qt::SizeBDiagCursor},
        {"bottom-left handle", frame.bottomLeft(), Qt::SizeBDiagCursor},
        {"left handle", {frame.left(), middle.y()}, Qt::SizeHorCursor},
        {"right handle", {frame.right(), middle.y()}, Qt::SizeHorCursor},
        {"top handle", {middle.x(), frame.top()}, Qt::SizeVerCursor},
        {"bottom handle", {middle.x(), frame.bottom()}, Qt::SizeVerCursor},
        {"middle", middle, Qt::SizeAllCursor},
        {"just outside the frame", {frame.right() + 5, middle.y() - 10}, Qt::SizeAllCursor},
        {"far away on the page", At(400, 100), Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The shape comes from the pointer's place, not from the place before.
        Hover(At(400, 100));
        Hover(c.at);
        EXPECT_EQ(view_->cursor().shape(), c.shape);
        // And matches what a press there grabs.
        if (c.shape == Qt::ArrowCursor)
            continue;
        const object_grips::Code code = object_grips::HitCode(frame, c.at);
        EXPECT_EQ(object_grips::Cursor(code == object_grips::kOutside ? object_grips::kMove : code), c.shape);
    }
    // Another tool does not keep this tool's last shape.
    Hover(middle);
    ASSERT_EQ(view_->cursor().shape(), Qt::SizeAllCursor);
    Choose("Hand");
    EXPECT_NE(view_->cursor().shape(), Qt::SizeAllCursor);
}

// Writes to files grow no larger than the limit while it lives, as on a full disk: a write past
// it fails instead of stopping the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

TEST_F(EditObjectFrameTest, AFailedExportSaysWhyInTheUsersWordsAndLeavesTheFolderAsItWas) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    PlacePicture();
    QStringList shown;
    QStringList errors;
    Tool().SetFolderShower([&shown](const QString& file) {
        shown << file;
        return true;
    });
    Tool().SetExportErrorShower([&errors](const QString& text) { errors << text; });
    const std::filesystem::path target = folder_ / "out";
    std::filesystem::create_directory(target);
    // A file that stands where the folder should be.
    std::ofstream(folder_ / "plain-file") << "x";
    // A picture that was there before the export.
    const QByteArray earlier = "earlier picture";
    QFile kept(QString::fromStdString((target / "kept.png").string()));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(earlier);
    kept.close();
    const struct {
        const char* name;
        std::filesystem::path file;
        ImageExportFailure failure;
        const char* words;
        bool diskFull;
    } cases[] = {
        {"missing folder", folder_ / "missing" / "x.png", ImageExportFailure::Folder, "does not exist", false},
        {"a file for a folder", folder_ / "plain-file" / "x.png", ImageExportFailure::Folder, "Choose another folder",
         false},
        {"unknown format", target / "picture.xyz", ImageExportFailure::Format, ".png", false},
        {"disk full", target / "kept.png", ImageExportFailure::Write, "disk may be full", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        const QString file = QString::fromStdString(c.file.string());
        ImageExportResult result;
        bool exported = true;
        {
            std::optional<FileSizeLimit> full;
            if (c.diskFull)
                full.emplace(16);
            result = Tool().ExportPicked(file);
            exported = Tool().ExportPickedAndShow(file);
        }
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_FALSE(exported);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0], result.message);
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.words))) << errors[0].toStdString();
        EXPECT_TRUE(shown.isEmpty());
        // Nothing half-written beside the earlier picture, which is kept whole.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(target))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"kept.png"});
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), earlier);
        kept.close();
    }
    // With room on the disk the same export replaces the earlier file.
    errors.clear();
    EXPECT_TRUE(Tool().ExportPickedAndShow(QString::fromStdString((target / "kept.png").string())));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QImage(QString::fromStdString((target / "kept.png").string())).size(), QSize(400, 100));
}

}  // namespace
}  // namespace edit_test
