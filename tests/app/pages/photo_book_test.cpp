// The photo book: grouping pictures into pages, reordering and removing them, the page-size
// popup and the layout panel, the preview's frames against the engine's, building, the scroll
// bars and pictures dropped on the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "app/dialogs/dialog_fixture.h"
#include "base/host/AppHostCore.h"
#include "pages/photobook/PhotoBookLayoutPanel.h"
#include "pages/photobook/PhotoBookPageSizePopup.h"
#include "pages/photobook/PhotoBookWindow.h"
#include "pages/photobook/PhotoBookBuild.h"
#include "pages/photobook/PhotoBookGeometry.h"
#include "pages/photobook/PhotoBookModel.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/ScrollBarHelper.h"

namespace {

// Six JPEG pictures (640 x 480) and four PNG pictures (400 x 600), each of its own colour.
QStringList MakePictures(const std::filesystem::path& folder, int count = 10) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // The first six are JPEG, so a call for six or fewer makes no PNG. Files are named p1, p2
        // and so on, and a second call with the same folder writes the same paths again.
        const bool jpeg = i < 6;
        QImage image(jpeg ? 640 : 400, jpeg ? 480 : 600, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 36, 200, 220));
        const QString path =
            QString::fromStdString((folder / ("p" + std::to_string(i + 1) + (jpeg ? ".jpg" : ".png"))).string());
        EXPECT_TRUE(image.save(path));
        paths << path;
    }
    return paths;
}

// Lists the paths in book order, which lets a test compare a whole arrangement at once.
QStringList Names(const PhotoBookModel& book) {
    QStringList names;
    for (int i = 0; i < book.Count(); ++i)
        names << book.At(i).path;
    return names;
}

// One entry per page, in page order, so {4, 1} means a full 2 x 2 page followed by a single
// picture.
std::vector<int> PageSizes(const PhotoBookModel& book) {
    std::vector<int> sizes;
    for (int page = 0; page < book.PageCount(); ++page)
        sizes.push_back(static_cast<int>(book.ImagesOnPage(page).size()));
    return sizes;
}

TEST(PhotoBookModelTest, PicturesFillPagesRowByRowForEachGrid) {
    // A page holds columns times rows pictures, and the last one takes the rest: 10 pictures on 2
    // x 3 make 6 and 4. A full last page opens no empty one after it, as 9 on 3 x 3 shows, and an
    // empty book has no pages.
    const struct {
        int columns, rows, count;
        std::vector<int> pages;
    } cases[] = {
        {3, 3, 10, {9, 1}}, {2, 2, 10, {4, 4, 2}}, {2, 3, 10, {6, 4}}, {3, 3, 9, {9}}, {2, 2, 0, {}},
    };
    for (const auto& c : cases) {
        PhotoBookModel book;
        book.SetGrid(c.columns, c.rows);
        for (int i = 0; i < c.count; ++i)
            book.Add({QString::number(i + 1)});
        EXPECT_EQ(PageSizes(book), c.pages) << c.columns << "x" << c.rows << " with " << c.count;
    }
}

TEST(PhotoBookModelTest, TheSelectionMovesAsOneBlockInBookOrder) {
    const struct {
        const char* name;
        std::vector<int> selected;  // in the order of clicking
        // The target is an index in the order before the move. The block goes after that picture,
        // or before it when atFront is set.
        int target;
        bool atFront;
        QStringList order;
    } cases[] = {
        {"after a later picture", {2, 0}, 4, false, {"2", "4", "5", "1", "3", "6"}},
        {"to the front", {3, 5}, 0, true, {"4", "6", "1", "2", "3", "5"}},
        {"onto one of its own", {0, 2}, 2, false, {"1", "2", "3", "4", "5", "6"}},
        {"without a target", {1}, -1, false, {"1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        PhotoBookModel book;
        book.Add({"1", "2", "3", "4", "5", "6"});
        // With true the picture joins those already selected, so the block can hold several.
        for (int index : c.selected)
            book.Select(index, true);
        book.MoveSelection(c.target, c.atFront);
        EXPECT_EQ(Names(book), c.order) << c.name;
        EXPECT_FALSE(book.HasSelection()) << c.name << ": the drop ends the selection";
    }
}

// Pages and the selection name pictures through the book, so a removed picture is gone from
// every page and from the selection at once.
TEST(PhotoBookModelTest, RemovedPicturesLeaveEveryPageAndTheSelection) {
    PhotoBookModel book;
    book.SetGrid(2, 2);
    book.Add({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    // Selects 2 and 6, one on the page about to go and one on the page that stays.
    book.Select(1, true);
    book.Select(5, true);
    book.RemovePage(0);  // 1-4, the selected 2 among them
    EXPECT_EQ(Names(book), (QStringList{"5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(PageSizes(book), (std::vector<int>{4, 2}));
    // Picture 6 has moved from index 5 to 1, and its selection moved with it. Had the selection
    // stayed with the indexes, 7 would be the selected one now.
    EXPECT_TRUE(book.IsSelected(1)) << "6 stays selected";
    book.RemoveSelected();
    EXPECT_EQ(Names(book), (QStringList{"5", "7", "8", "9", "10"}));
    EXPECT_FALSE(book.HasSelection());
    // Index 4 is picture 10. Four pictures then fill a single page, so page index 1 names no page
    // and the call after this one leaves the book unchanged.
    book.RemoveImage(4);
    book.RemovePage(1);  // the last page of one picture
    EXPECT_EQ(PageSizes(book), (std::vector<int>{4}));
    book.RemoveSelected();
    EXPECT_EQ(book.Count(), 4) << "Delete with nothing selected changes nothing";
}

TEST(PhotoBookGeometryTest, PageSizesInPointsAndSizesOfZeroOrLessGiveNoPage) {
    // A4 is 210 by 297 mm; a size in mm becomes points by dividing by 25.4 and multiplying by 72,
    // so 210 mm give 595.2756.
    EXPECT_NEAR(photo_book::PageSizePoints(photo_book::kA4Index, {}).width(), 595.2756, 0.001);
    EXPECT_NEAR(photo_book::PageSizePoints(photo_book::kA4Index, {}).height(), 841.8898, 0.001);
    const QSizeF custom = photo_book::PageSizePoints(photo_book::kCustomSizeIndex, {100, 150});
    EXPECT_NEAR(custom.width(), 283.46, 0.01);
    EXPECT_NEAR(custom.height(), 425.20, 0.01);
    // One bad side is enough for an empty size, whatever the other side holds.
    for (const photo_book::PageSizeMm size : {photo_book::PageSizeMm{0, 150}, photo_book::PageSizeMm{100, -5}})
        EXPECT_TRUE(photo_book::PageSizePoints(photo_book::kCustomSizeIndex, size).isEmpty());
    EXPECT_TRUE(photo_book::PageSizePoints(6, {}).isEmpty());
    // The preview keeps the page's proportions at 225 pixels of height: 225 * 595.28 / 841.89 is
    // about 159.
    EXPECT_EQ(photo_book::PreviewSize(photo_book::PageSizePoints(photo_book::kA4Index, {})), QSize(159, 225));
}

class PhotoBookTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        // The base's SetUp runs first; the folder is new for each test, so pictures of one test
        // are not found by another.
        ThemedDialogTest::SetUp();
        folder_ = pelcaro_test::NewTempFolder("photo-book");
    }
    std::filesystem::path folder_;
};

// The pictures a built book holds: ten, the JPEG files kept as JPEG, on two A4 pages; and
// each picture stands where the preview shows it.
TEST_P(PhotoBookTest, TenPicturesOnAThreeByThreeGridMakeTwoPagesKeepingTheJpegs) {
    const QStringList paths = MakePictures(folder_);
    std::vector<PhotoBookPicture> pictures;
    for (const QString& path : paths)
        pictures.push_back({path, QImage(path).size()});
    // Nine cells to a page, so the tenth picture opens the second one.
    const PDSDK_PhotoBookLayout layout =
        photo_book::MakeLayout(photo_book::PageSizePoints(photo_book::kA4Index, {}), 3, 3);
    EngineDocumentHandle document = BuildPhotoBookDocument(layout, pictures, nullptr);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetPageCount(), 2);
    const std::filesystem::path out = folder_ / "book.pdf";
    // Declared after the document, so the creator attached to it is destroyed first.
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(document.get(), 0));
    ASSERT_EQ(creator->SaveToFile(out.c_str(), nullptr, nullptr), kSaveDone);
    std::string images;
    // pdfimages lists the images embedded in the file, one to a row, with their encoding in a
    // column of its own. This shows what was really stored, without asking the engine that wrote
    // it.
    ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", out.string()}, &images), 0);
    int count = 0, jpegs = 0;
    // The rows below the two header lines.
    for (const QString& line : QString::fromStdString(images).split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        ++count;
        // The spaces on both sides match the encoding as a whole word. Six matches mean the JPEG
        // files went in as JPEG and the four PNG pictures did not.
        jpegs += line.contains(QStringLiteral(" jpeg ")) ? 1 : 0;
    }
    EXPECT_EQ(count, 10) << images;
    EXPECT_EQ(jpegs, 6) << images;

    // The preview's frames are the engine's cells, fitted.
    const std::vector<QRectF> frames = photo_book::PictureFrames(layout, {QSize(640, 480), QSize(400, 600)});
    ASSERT_EQ(frames.size(), 2u);
    PageRect cell{};
    ASSERT_TRUE(PDSDK_PhotoBookCell(&layout, 1, &cell));
    // The cell's top is measured up from the bottom of the page and the frame's top down from the
    // upper edge, so one is subtracted from the page height before they are compared.
    EXPECT_NEAR(frames[1].top(), layout.pageHeight - cell.top, 0.01) << "a tall picture fills its cell's height";
    EXPECT_NEAR(frames[0].width() / frames[0].height(), 640.0 / 480.0, 0.001);
}

TEST_P(PhotoBookTest, EscapeClosesThePopupWithoutAChoiceAndAClickOutsideKeepsTheTypedSize) {
    {
        // Each block makes a new popup, so the choice or typed size of one cannot reach the next.
        PhotoBookPageSizePopup popup(QRect(), photo_book::kA4Index, {});
        popup.show();
        popup.ClickRow(photo_book::kCustomSizeIndex);
        EXPECT_TRUE(popup.isVisible()) << "the custom row waits for its size";
        QTest::keyClicks(popup.WidthEdit(), "100");
        QTest::keyClicks(popup.HeightEdit(), "150");
        QTest::keyClick(&popup, Qt::Key_Escape);
        EXPECT_FALSE(popup.HasChoice());
    }
    {
        PhotoBookPageSizePopup popup(QRect(), photo_book::kA4Index, {});
        popup.show();
        popup.ClickRow(photo_book::kCustomSizeIndex);
        QTest::keyClicks(popup.WidthEdit(), "100");
        QTest::keyClicks(popup.HeightEdit(), "150");
        // A press alone has to close the popup; no release follows. The x position lies 20 pixels
        // past its right edge.
        QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(popup.width() + 20, 5));
        ASSERT_TRUE(popup.HasChoice());
        EXPECT_EQ(popup.Choice().index, photo_book::kCustomSizeIndex);
        EXPECT_EQ(popup.Choice().size.width, 100);
        EXPECT_EQ(popup.Choice().size.height, 150);
    }
    {
        PhotoBookPageSizePopup popup(QRect(), photo_book::kA4Index, {});
        popup.show();
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.RowRect(4).center());
        ASSERT_TRUE(popup.HasChoice()) << "a preset row closes at once";
        EXPECT_FALSE(popup.isVisible());
        // 148 by 210 mm is A5. A preset carries its own size, so the edit fields play no part.
        EXPECT_EQ(popup.Choice().size.width, 148);
        EXPECT_EQ(popup.Choice().size.height, 210);
    }
}

// The panel hands on what the popup chose; Escape and sizes of 0 or less leave the book's
// page as it was.
TEST_P(PhotoBookTest, ThePanelKeepsItsSizeOnEscapeAndRefusesSizesOfZeroOrLess) {
    // Collects what the panel hands on. While it is empty, no page size has reached the book.
    std::vector<std::pair<int, photo_book::PageSizeMm>> applied;
    PhotoBookLayoutPanel panel([](int, int) {},
                               [&applied](int index, photo_book::PageSizeMm size) {
                                   applied.push_back({index, size});
                               });
    panel.resize(PhotoBookLayoutPanel::kWidth, 500);
    panel.show();
    // Queued before RunPageSizePopup, which returns only after the popup has closed. The popup is
    // made inside that call, so the callback finds it as the active popup widget.
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<PhotoBookPageSizePopup*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        popup->ClickRow(photo_book::kCustomSizeIndex);
        QTest::keyClicks(popup->WidthEdit(), "100");
        QTest::keyClicks(popup->HeightEdit(), "150");
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    panel.RunPageSizePopup();
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(panel.SizeIndex(), photo_book::kA4Index);
    // Kept for comparison: a refused size must leave the shown text alone too, not just the book.
    const QString a4Text = panel.SizeText();

    for (const photo_book::PageSizeMm size : {photo_book::PageSizeMm{0, 150}, photo_book::PageSizeMm{100, -1}}) {
        EXPECT_FALSE(panel.TakePageSize({photo_book::kCustomSizeIndex, QStringLiteral("Customize "), size}));
        EXPECT_EQ(panel.SizeText(), a4Text);
    }
    EXPECT_TRUE(applied.empty());
    // Uses the same index and name as the refused calls, so the size alone makes the difference.
    EXPECT_TRUE(panel.TakePageSize({photo_book::kCustomSizeIndex, QStringLiteral("Customize "), {100, 150}}));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].second.width, 100);
    // The text is the name, a bar, and then width and height with a multiplication sign between
    // them.
    EXPECT_EQ(panel.SizeText(), QStringLiteral("Customize |100\u00d7150 mm"));
}

// Adds a shown window of fixed size to the picture folder, so the mouse tests can aim at the
// rectangles the window reports. What the window tells the user is collected in told_.
class PhotoBookWindowTest : public PhotoBookTest {
protected:
    void SetUp() override {
        PhotoBookTest::SetUp();
        window_ = std::make_unique<PhotoBookWindow>(host_, nullptr, [this](const QString& text) { told_ << text; });
        window_->resize(1400, 900);
        window_->show();
    }
    AppHostCore host_;  // opens no document windows
    QStringList told_;
    // Declared last and therefore destroyed first, while the host and the list its callback writes
    // to still exist.
    std::unique_ptr<PhotoBookWindow> window_;
};

// A build whose document cannot be opened says so instead of ending silently.
TEST_P(PhotoBookWindowTest, ABuildThatOpensNoDocumentTellsTheUser) {
    window_->AddFiles(MakePictures(folder_, 3));
    // The host opens no document windows, so the build cannot end with an open document and has to
    // report Failed. Exactly one message is expected, so the user is not told twice.
    EXPECT_EQ(window_->BuildDocument(), PhotoBookBuildOutcome::Failed);
    ASSERT_EQ(told_.size(), 1);
    EXPECT_TRUE(told_[0].contains(QStringLiteral("could not be made"))) << told_[0].toStdString();
    EXPECT_EQ(window_->Book().Count(), 3) << "the pictures stay in the book";
}

TEST_P(PhotoBookWindowTest, TheMouseReordersRemovesAndTheGridRegroups) {
    window_->AddFiles(MakePictures(folder_, 6));
    const QStringList before = Names(window_->Book());
    EXPECT_EQ(window_->Book().PageCount(), 1);
    // Drag the first picture past the fourth.
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, window_->ThumbRect(0).center());
    // A short move and then a long one stand for a real drag, in which the pointer travels before
    // it reaches its target.
    QTest::mouseMove(window_.get(), window_->ThumbRect(0).center() + QPoint(5, 0));
    // Dropped in the gap after the fourth picture.
    const QPoint gap(window_->ThumbRect(3).right() + 5, window_->ThumbRect(3).center().y());
    QTest::mouseMove(window_.get(), gap);
    // Checked while the button is still down, because the marker belongs to the running drag.
    EXPECT_FALSE(window_->DropMarker().isEmpty());
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, gap);
    // The first picture moves behind the fourth, the three between them step forward, and the last
    // two keep their places.
    EXPECT_EQ(Names(window_->Book()), (QStringList{before[1], before[2], before[3], before[0], before[4], before[5]}));

    // The small cross of a hovered picture removes it; Delete removes the selection.
    const QRect cross = window_->RemoveImageRect(2);
    // The pointer goes to the picture before it goes to the cross, since the cross belongs to a
    // hovered picture. After the drag, index 2 holds before[3].
    QTest::mouseMove(window_.get(), window_->ThumbRect(2).center());
    QTest::mouseMove(window_.get(), cross.center());
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, cross.center());
    EXPECT_EQ(window_->Book().Count(), 5);
    EXPECT_FALSE(Names(window_->Book()).contains(before[3]));
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, window_->ThumbRect(0).center());
    // Control adds the second picture to the selection, so Delete takes two and leaves three of
    // five.
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::ControlModifier, window_->ThumbRect(1).center());
    QTest::keyClick(window_.get(), Qt::Key_Delete);
    EXPECT_EQ(window_->Book().Count(), 3);

    // The 2 x 2 tile regroups the pages at once; the preview paints with every page picture.
    PhotoBookLayoutPanel* panel = window_->LayoutPanel();
    // Sent to the panel and not to the window, because the tile's rectangle is in the panel's
    // coordinates.
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->TileRect(0).center());
    EXPECT_EQ(window_->Book().Columns(), 2);
    EXPECT_EQ(PageSizes(window_->Book()), (std::vector<int>{3}));
    // These two paths were used before, and the first of them is still in the book. The book
    // counts entries, not different files, so three become five and fill pages of 4 and 1.
    window_->AddFiles(MakePictures(folder_, 2));
    EXPECT_EQ(PageSizes(window_->Book()), (std::vector<int>{4, 1}));
    // grab paints the window at once, which runs the preview code with real pictures on both
    // pages.
    const QImage shot = window_->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The large cross of a hovered page removes that page's pictures.
    QTest::mouseMove(window_.get(), window_->PageRect(0).center());
    const QRect pageCross = window_->RemovePageRect(0);
    QTest::mouseMove(window_.get(), pageCross.center());
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, pageCross.center());
    EXPECT_EQ(PageSizes(window_->Book()), (std::vector<int>{1}));
    // Paints once more, now that the first page's pictures are gone from the book.
    window_->grab();
}

// Twelve pictures overflow a 1000-pixel strip: dragging the bar's thumb scrolls it, a click
// beside the thumb leaves it; the previews' bar appears when their pages do not fit.
TEST_P(PhotoBookWindowTest, TheScrollBarsCanBeDragged) {
    // The extra width leaves 1000 pixels for the strip beside the panel. The height of 450 is kept
    // low so that the page previews overflow as well.
    window_->resize(1000 + PhotoBookLayoutPanel::kWidth + 36, 450);
    EXPECT_EQ(window_->StripBar(), nullptr);
    window_->AddFiles(MakePictures(folder_, 12));
    const ScrollBarHelper* bar = window_->StripBar();
    ASSERT_NE(bar, nullptr);
    // A copy taken before the drag, so the later mouse positions do not shift while the thumb
    // moves.
    const QRect thumb = bar->GetThumbRect();
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(window_.get(), thumb.center() + QPoint(60, 0));
    // Goes far past the end on purpose: the scroll must stop at the content's width less the
    // visible width.
    QTest::mouseMove(window_.get(), thumb.center() + QPoint(2000, 0));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, thumb.center() + QPoint(2000, 0));
    EXPECT_EQ(window_->StripScroll(), window_->StripContentWidth() - window_->StripRect().width());
    EXPECT_FALSE(window_->Book().HasSelection()) << "the bar's drag selects no picture";
    const int scrolled = window_->StripScroll();
    // After the drag the thumb stands at the far end, so a point two pixels inside the track's
    // start is clear of it.
    const QPoint beside(bar->track.left() + 2, bar->track.center().y());
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(window_->StripScroll(), scrolled);

    const ScrollBarHelper* previews = window_->PreviewBar();
    ASSERT_NE(previews, nullptr) << "a page is taller than the previews' area";
    const QRect previewThumb = previews->GetThumbRect();
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, previewThumb.center());
    QTest::mouseMove(window_.get(), previewThumb.center() + QPoint(0, 30));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, previewThumb.center() + QPoint(0, 30));
    // The drag of 30 pixels is checked only for moving the previews at all, since the distance
    // depends on how long the content is.
    EXPECT_GT(window_->PreviewScroll(), 0);
}

// Pictures dropped on the empty window join the book; other files are turned away.
TEST_P(PhotoBookWindowTest, DroppedPicturesAreAdded) {
    const QStringList pictures = MakePictures(folder_, 2);
    const std::filesystem::path text = folder_ / "notes.txt";
    pelcaro_test::WriteFile(text, "not a picture");
    QMimeData refused;
    refused.setUrls({QUrl::fromLocalFile(QString::fromStdString(text.string()))});
    EXPECT_TRUE(PhotoBookWindow::DroppedPictures(refused).isEmpty());
    // Drop events start out not accepted, so an accepted one shows that the window itself said
    // yes.
    QDragEnterEvent enter(QPoint(500, 400), Qt::CopyAction, &refused, Qt::LeftButton, {});
    // Straight to the window: the application passes a drop only to the target of a real drag.
    QObject* target = window_.get();
    target->event(&enter);
    EXPECT_FALSE(enter.isAccepted());

    // The text file stands between two pictures: it is left out, it does not spoil the drop, and
    // the pictures keep their order.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pictures[0]), QUrl::fromLocalFile(QString::fromStdString(text.string())),
                  QUrl::fromLocalFile(pictures[1])});
    ASSERT_EQ(PhotoBookWindow::DroppedPictures(data), pictures);
    QDropEvent drop(QPointF(500, 400), Qt::CopyAction, &data, Qt::LeftButton, {});
    target->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Names(window_->Book()), pictures);
}

// PhotoBookWindowTest inherits the fixture but not its tests, so each suite needs an instantiation
// of its own to run in both modes.
INSTANTIATE_TEST_SUITE_P(Modes, PhotoBookTest, testing::Values(false, true), ModeName);
INSTANTIATE_TEST_SUITE_P(Modes, PhotoBookWindowTest, testing::Values(false, true), ModeName);

}  // namespace
