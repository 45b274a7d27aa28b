// The print dialog: each choice made in its widgets becomes the job setting it stands for;
// the preview of several pages per sheet, booklets and posters shows what the job prints;
// Print in the dialog prints to the built-in PDF printer; papers are chosen to fit pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <tuple>
#include <memory>

#include "app/print-mail/print_test_support.h"
#include "platform/print/FakePrinterBackend.h"
#include "print-mail/PaperSizes.h"
#include "print-mail/PrintCommands.h"
#include "print-mail/PrintDialog.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintPreview.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DimOverlay.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PageStepper.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SegmentButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

using namespace print_test;

// The tests count on this file having four pages: a fresh job has four chosen pages, and page 5
// must be refused as out of range.
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kThreePages[] = "026-latex-multicolumn/multicolumn.pdf";
// At least five pages are needed here, since the test with several pages per sheet prints 1-5.
constexpr char kManyPages[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr char kDuplexPrinter[] = "Office duplex";
constexpr char kGreyPrinter[] = "Basement laser";
// Used only to render finished PDF pages before they are shrunk to thumbnails. Both sides of a
// comparison of PDFs use it, so their blur is alike.
constexpr int kRenderDpi = 40;

// Each test gets its own folder and its own fake printers. Jobs are made from backend_ by
// reference and live in the test bodies, so they are gone before the fixture destroys the backend.
class PrintDialogTest : public testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        StartQtAndEngine();
        folder_ = pelcaro_test::NewTempFolder("print-dialog");
        // The two printers differ where the tests need it. The first can print both sides. The
        // second has two papers of its own and neither colour nor both sides, which its two false
        // flags stand for.
        FakePrinterBackend::Printer duplex{QString::fromLatin1(kDuplexPrinter), 300, 5, {}, {true, true}};
        FakePrinterBackend::Printer grey{QString::fromLatin1(kGreyPrinter),
                                         300,
                                         5,
                                         {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)},
                                         {false, false}};
        // The fake printers write into the test's own folder, so the tests can open what was
        // "printed" there through OutputFile().
        backend_ = std::make_unique<FakePrinterBackend>(QString::fromStdString(folder_.string()),
                                                        std::vector<FakePrinterBackend::Printer>{duplex, grey});
    }

    // Returns null when loading fails, after recording the load result. A gtest ASSERT can't be
    // used in a function that returns a value, so each caller has to check the pointer itself.
    std::unique_ptr<PrintJob> Job(const char* corpusFile) {
        int loaded = -1;
        std::unique_ptr<PrintJob> job = PrintJob::ForFile(Corpus(corpusFile), {}, *backend_, &loaded);
        EXPECT_TRUE(job) << "load result " << loaded;
        return job;
    }

    std::filesystem::path Output() const { return folder_ / "out.pdf"; }

    // Picks the printer by its exact name instead of by a fixed index, so the tests don't depend
    // on the order of the list. Choose the printer before the widgets that depend on it, such as
    // the both-sides box.
    static void ChoosePrinter(PrintDialog& dialog, const char* name) {
        dialog.PrinterBox()->SetCurSel(dialog.PrinterBox()->FindStringExact(QString::fromLatin1(name)));
    }

    std::filesystem::path folder_;
    std::unique_ptr<FakePrinterBackend> backend_;
};

// One row of the table below: choose works the dialog as a user would and may also check which
// widgets are enabled; check then looks only at the job.
struct SettingsCase {
    const char* name;
    std::function<void(PrintDialog&)> choose;
    std::function<void(const PrintJob&)> check;
};

// The dialog is neither shown nor accepted here, so every expected value must have reached the job
// at the moment the widget changed, not when the dialog was closed.
TEST_F(PrintDialogTest, EachChoiceBecomesItsJobSetting) {
    using Tab = PrintDialog::Tab;
    const std::vector<SettingsCase> cases = {
        {"fit is the start", [](PrintDialog&) {},
         [](const PrintJob& job) {
             // No widget is touched in this case, so these are the start values that other cases
             // build on: one click on the collate box, for example, turns collating off.
             EXPECT_EQ(job.Settings().handling, kHandlingFit);
             EXPECT_EQ(job.Settings().paperSize, kDefaultPaperCode);
             EXPECT_EQ(job.Settings().collate, 1);
             EXPECT_EQ(job.ChosenPages().size(), 4u);
         }},
        {"actual size", [](PrintDialog& d) { d.SizePage()->ModeButton(kHandlingActualSize)->click(); },
         [](const PrintJob& job) { EXPECT_EQ(job.Settings().scaleMode, kHandlingActualSize); }},
        {"shrink", [](PrintDialog& d) { d.SizePage()->ModeButton(kHandlingShrink)->click(); },
         [](const PrintJob& job) { EXPECT_EQ(job.Settings().scaleMode, kHandlingShrink); }},
        {"custom scale 62.5",
         [](PrintDialog& d) {
             d.SizePage()->ScaleBox()->SetText(QStringLiteral("62.5"));
             // Setting the text stands for typing only; this call makes the dialog take the typed
             // value over, as the poster case does with TakeTypedValues().
             d.SizePage()->TakeTypedScale();
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().handling, kHandlingCustomScale);
             EXPECT_DOUBLE_EQ(job.Settings().scale, 0.625);
             // The scale has to arrive twice, for the whole job and for each page's own entry:
             // 62.5 percent becomes 0.625 in both.
             EXPECT_DOUBLE_EQ(job.Settings().pages[0].scale, 0.625);
         }},
        {"poster at 250 with cut marks",
         [](PrintDialog& d) {
             d.TabButton(Tab::kPosterTab)->click();
             d.PosterPage()->TileScaleBox()->SetText(QStringLiteral("250"));
             d.PosterPage()->TakeTypedValues();
             d.PosterPage()->CutMarksBox()->click();
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().handling, kHandlingPoster);
             EXPECT_DOUBLE_EQ(job.Settings().scale, 2.5);
             EXPECT_EQ(job.Settings().cutMarks, 1);
             // Only a lower bound is checked, because the exact grid depends on page and paper. At
             // 2.5 times its size the page needs at least two tiles each way, so 2 x 2 = 4.
             EXPECT_GE(job.Settings().pages[0].tileColumns * job.Settings().pages[0].tileRows, 4);
         }},
        {"nine per sheet, vertical order, borders",
         [](PrintDialog& d) {
             d.TabButton(Tab::kMultipleTab)->click();
             // Presets are chosen by their place in the list: 0 is two per sheet, 1 is four and 3
             // is nine. Reordering the list would break these cases.
             d.MultiplePage()->PresetList()->SetCurSel(3);
             d.MultiplePage()->OrderList()->SetCurSel(2);
             d.MultiplePage()->BorderBox()->click();
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().handling, kHandlingMultiple);
             EXPECT_EQ(job.Settings().gridOn, 1);
             EXPECT_EQ(job.Settings().columns, 3);
             EXPECT_EQ(job.Settings().rows, 3);
             EXPECT_EQ(job.Settings().pageOrder, 2);
             EXPECT_EQ(job.Settings().pageBorder, 1);
         }},
        {"two per sheet turns the paper",
         [](PrintDialog& d) {
             d.TabButton(Tab::kMultipleTab)->click();
             d.MultiplePage()->PresetList()->SetCurSel(0);
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().columns, 2);
             EXPECT_EQ(job.Settings().rows, 1);
             // No paper direction was chosen. Two columns in one row make the dialog lay the sheet
             // across by itself.
             EXPECT_GT(job.Settings().paperWidth, job.Settings().paperHeight);
         }},
        {"booklet, front sides, right binding",
         [](PrintDialog& d) {
             d.TabButton(Tab::kBookletTab)->click();
             d.BookletPage()->SubsetList()->SetCurSel(1);
             d.BookletPage()->BindingList()->SetCurSel(1);
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().handling, kHandlingBooklet);
             EXPECT_EQ(job.Settings().bookletSubset, 1);
             // The list and the setting count in opposite directions here: the second item, right
             // binding, is stored as 0.
             EXPECT_EQ(job.Settings().bookletBinding, 0);
             // With only the front sides chosen there is nothing to print on the backs, so the job
             // must ask for one side.
             EXPECT_EQ(job.Duplex(), DuplexMode::OneSided);
         }},
        {"typed range",
         [](PrintDialog& d) {
             d.RangeKindBox()->SetCurSel(PrintDialog::kCustomItem);
             d.RangeBox()->SetText(QStringLiteral("2,4-3"));
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().rangeKind, kRangeCustom);
             std::vector<int> pages;
             for (const PrintPageEntry& entry : job.ChosenPages())
                 pages.push_back(entry.pageIndex);
             // Page indexes start at 0 and the typed order is kept, also within a falling range:
             // "2,4-3" means pages 2, 4, 3 and so gives 1, 3, 2.
             EXPECT_EQ(pages, (std::vector<int>{1, 3, 2}));
         }},
        {"current page leaves one page to a sheet",
         [](PrintDialog& d) {
             // The tab is opened first on purpose: choosing the current page afterwards must not
             // only disable it but also take the job back from several pages per sheet to fit.
             d.TabButton(Tab::kMultipleTab)->click();
             d.RangeKindBox()->SetCurSel(PrintDialog::kCurrentPageItem);
             EXPECT_FALSE(d.TabButton(Tab::kMultipleTab)->isEnabled());
             EXPECT_FALSE(d.TabButton(Tab::kBookletTab)->isEnabled());
             EXPECT_FALSE(d.OddEvenBox()->isEnabled());
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().rangeKind, kRangeCurrentPage);
             EXPECT_EQ(job.Settings().handling, kHandlingFit);
             EXPECT_EQ(job.ChosenPages().size(), 1u);
         }},
        {"even pages, reversed",
         [](PrintDialog& d) {
             d.OddEvenBox()->SetCurSel(2);
             d.ReverseBox()->click();
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().oddEven, 2);
             EXPECT_EQ(job.Settings().reverse, 1);
             // Stops this check before the two entries are indexed. Of four pages the even ones
             // are 2 and 4, at indexes 1 and 3, and reversing puts index 3 first.
             ASSERT_EQ(job.Settings().pages.size(), 2u);
             EXPECT_EQ(job.Settings().pages[0].pageIndex, 3);
             EXPECT_EQ(job.Settings().pages[1].pageIndex, 1);
         }},
        {"stamps, grey, not collated",
         [](PrintDialog& d) {
             d.PrintWhatBox()->SetCurSel(2);
             d.GrayscaleBox()->click();
             // The collate box starts ticked, so this click clears it, while the click on the grey
             // box above ticks that one.
             d.CollateBox()->click();
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().printWhat, 2);
             EXPECT_EQ(job.Settings().grayscale, 1);
             EXPECT_EQ(job.Settings().collate, 0);
         }},
        {"letter across",
         [](PrintDialog& d) {
             d.PaperSizeBox()->SetCurSel(0);
             d.DirectionBox()->SetCurSel(1);
         },
         [](const PrintJob& job) {
             EXPECT_EQ(job.Settings().paperSize, 1);
             EXPECT_EQ(job.Settings().orientation, 2);
             // 11 x 8.5 inches at the built-in printer's resolution.
             EXPECT_EQ(job.Settings().paperWidth, 11 * PrinterList::kPdfFileDpi);
             // Written as 85 / 10 to stay in whole numbers. At 300 dots per inch, for example, 8.5
             // inches would be 85 * 300 / 10 = 2550 dots.
             EXPECT_EQ(job.Settings().paperHeight, 85 * PrinterList::kPdfFileDpi / 10);
         }},
        {"both sides over the short edge",
         [](PrintDialog& d) {
             ChoosePrinter(d, kDuplexPrinter);
             EXPECT_TRUE(d.BothSidedBox()->isEnabled());
             d.BothSidedBox()->click();
             d.FlipBox()->SetCurSel(1);
         },
         [](const PrintJob& job) {
             // The second flip choice is stored as 3, which Duplex() turns into the short edge.
             EXPECT_EQ(job.Settings().duplex, 3);
             EXPECT_EQ(job.Duplex(), DuplexMode::ShortEdge);
         }},
        {"both sides by hand on a printer that prints one side",
         [](PrintDialog& d) {
             ChoosePrinter(d, kGreyPrinter);
             d.BothSidedBox()->click();
             d.FlipBox()->SetCurSel(1);
         },
         [](const PrintJob& job) {
             // The same two choices as on the duplex printer, but the 3 lands in bothSidesByHand.
             // The printer itself is still told to print one side, since the user turns the stack.
             EXPECT_EQ(job.Settings().bothSidesByHand, 3);
             EXPECT_EQ(job.Duplex(), DuplexMode::OneSided);
         }},
        {"no sides in a file",
         [](PrintDialog& d) {
             ChoosePrinter(d, kPdfFilePrinter);
             // A file has no sheets to turn, so both sides are not even offered by hand, unlike on
             // a paper printer that prints one side.
             EXPECT_FALSE(d.BothSidedBox()->isEnabled());
         },
         [](const PrintJob& job) { EXPECT_EQ(job.Settings().bothSidesByHand, 0); }},
        {"a printer without colour",
         [](PrintDialog& d) {
             ChoosePrinter(d, kGreyPrinter);
             EXPECT_FALSE(d.GrayscaleBox()->isEnabled());
             EXPECT_TRUE(d.BothSidedBox()->isEnabled()) << "both sides are printed by hand";
             EXPECT_EQ(d.PaperSizeBox()->Count(), 2) << "the printer's own papers";
         },
         [](const PrintJob& job) {
             // Nobody clicked the grey box, which is disabled; choosing the printer alone must set
             // both values.
             EXPECT_EQ(job.Settings().grayscale, 1);
             EXPECT_EQ(job.Settings().monochrome, 1);
             EXPECT_EQ(job.Duplex(), DuplexMode::OneSided);
         }},
    };
    // A new job and dialog for each case keep one case's choices from reaching the next. The trace
    // names the case in a failure message.
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PrintJob> job = Job(kFourPages);
        ASSERT_TRUE(job);
        PrintDialog dialog(*job);
        c.choose(dialog);
        c.check(*job);
    }
}

// Preview sheet k looks like printed sheet k: each preview image against the sheet the job
// printed, and clearly unlike another sheet.
class PreviewMatchesPrint : public PrintDialogTest {
protected:
    // Steps through the whole preview first, then prints the same job to a file and compares the
    // two in order. The stepper must stand on the first sheet and all choices must be made before
    // the call. A failed ASSERT leaves only this method, not the calling test.
    void Expect(PrintJob& job, PrintDialog& dialog) {
        std::vector<std::vector<QImage>> previews;
        const int count = dialog.Stepper()->PageCount();
        ASSERT_GT(count, 0);
        for (int sheet = 0; sheet < count; ++sheet) {
            // Stepping happens only between sheets, so the first one is included and the stepper
            // isn't pushed past the last.
            if (sheet > 0)
                dialog.Stepper()->Next();
            ASSERT_EQ(dialog.Stepper()->CurrentPage(), sheet);
            previews.push_back(dialog.Preview()->SheetImages());
        }
        // The callers choose no printer, so the job is still on the built-in PDF printer and only
        // needs a file name.
        job.SetPdfFile(QString::fromStdString(Output().string()));
        const std::atomic<bool> cancel{false};
        QString error;
        ASSERT_EQ(job.PrintNow(nullptr, cancel, &error), PrintOutcome::Printed) << error.toStdString();
        std::vector<QImage> printed;
        for (int page = 1; page <= pelcaro_test::PageCount(Output()); ++page)
            printed.push_back(Thumbnail(RenderPage(Output(), page, kRenderDpi)));
        // Runs on across all sheets, because one preview sheet can hold several images. If a
        // poster's first sheet has six tiles, they use printed pages 0 to 5 and the next sheet
        // starts at 6.
        size_t page = 0;
        for (size_t sheet = 0; sheet < previews.size(); ++sheet) {
            for (const QImage& image : previews[sheet]) {
                SCOPED_TRACE(testing::Message() << "preview " << sheet << " printed page " << page);
                // With fewer printed pages than previews, this ends the comparison before printed
                // is read past its end.
                ASSERT_LT(page, printed.size());
                // Its own sheet is the closest, up to the blur of the preview's lower
                // resolution between sheets that look alike (the sparse edges of a poster).
                const QImage shown = Thumbnail(image);
                const double own = Difference(shown, printed[page]);
                const double closest = Difference(shown, printed[static_cast<size_t>(BestMatch(shown, printed))]);
                // The right page may lose to a lookalike by a little. If the closest page differs
                // by 5.0, the right one may differ by up to 6.5.
                EXPECT_LE(own, closest + 1.5);
                // The limit above is only relative and would pass if all printed pages were
                // equally wrong; this one demands a real likeness.
                EXPECT_LT(own, 20.0);
                ++page;
            }
        }
        // Catches the opposite mismatch, printed pages left over that no preview showed.
        EXPECT_EQ(page, printed.size()) << "every printed sheet has its preview";
    }
};

TEST_F(PreviewMatchesPrint, FourPagesPerSheet) {
    std::unique_ptr<PrintJob> job = Job(kManyPages);
    ASSERT_TRUE(job);
    PrintDialog dialog(*job);
    dialog.RangeKindBox()->SetCurSel(PrintDialog::kCustomItem);
    dialog.RangeBox()->SetText(QStringLiteral("1-5"));
    dialog.TabButton(PrintDialog::kMultipleTab)->click();
    dialog.MultiplePage()->PresetList()->SetCurSel(1);
    dialog.ReverseBox()->click();
    // Five pages at four per sheet fill one sheet and start a second.
    EXPECT_EQ(dialog.Stepper()->PageCount(), 2);
    Expect(*job, dialog);
}

TEST_F(PreviewMatchesPrint, BookletOfThreePages) {
    std::unique_ptr<PrintJob> job = Job(kThreePages);
    ASSERT_TRUE(job);
    PrintDialog dialog(*job);
    dialog.TabButton(PrintDialog::kBookletTab)->click();
    // A folded sheet carries four pages, two on each side. Three pages therefore need one sheet,
    // whose two sides are two steps in the preview.
    EXPECT_EQ(dialog.Stepper()->PageCount(), 2);
    const QImage& sheet = dialog.Preview()->SheetImages().front();
    EXPECT_GT(sheet.width(), sheet.height()) << "booklet sheets lie across";
    Expect(*job, dialog);
}

TEST_F(PreviewMatchesPrint, PosterTilesInTheirGrid) {
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    PrintDialog dialog(*job);
    // Large enough that each tile's text is drawn legibly.
    dialog.Preview()->resize(1400, 1900);
    dialog.RangeKindBox()->SetCurSel(PrintDialog::kCustomItem);
    // One page is enough: its tiles form a single preview sheet, and pages[0] below is the entry
    // for it.
    dialog.RangeBox()->SetText(QStringLiteral("2"));
    dialog.TabButton(PrintDialog::kPosterTab)->click();
    dialog.PosterPage()->TileScaleBox()->SetText(QStringLiteral("200"));
    dialog.PosterPage()->TakeTypedValues();
    dialog.PosterPage()->CutMarksBox()->click();
    // Read only after the last choice, because the choices above change the page entries,
    // including the size of the tile grid.
    const PrintPageEntry& entry = job->Settings().pages[0];
    EXPECT_EQ(dialog.Preview()->GridColumns(), entry.tileColumns);
    EXPECT_EQ(dialog.Preview()->GridRows(), entry.tileRows);
    EXPECT_EQ(dialog.Preview()->SheetImages().size(), static_cast<size_t>(entry.tileColumns * entry.tileRows));
    EXPECT_EQ(dialog.ZoomText(), QStringLiteral("200%"));
    Expect(*job, dialog);
}

// Poster tiles in the preview: the tile under the pointer is outlined, a press chooses it, a
// double click shows the chosen tile alone and a second one the whole grid again.
TEST_F(PrintDialogTest, PosterTilesAnswerThePointer) {
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    PrintDialog dialog(*job);
    dialog.RangeKindBox()->SetCurSel(PrintDialog::kCustomItem);
    dialog.RangeBox()->SetText(QStringLiteral("2"));
    dialog.TabButton(PrintDialog::kPosterTab)->click();
    dialog.PosterPage()->TileScaleBox()->SetText(QStringLiteral("200"));
    dialog.PosterPage()->TakeTypedValues();
    PrintPreview* preview = dialog.Preview();
    // A copy of the whole grid's images, needed later when the preview holds only the zoomed tile.
    const std::vector<QImage> tiles = preview->SheetImages();
    // Guards the use of tile 1 below; at 200 percent a grid of at least 2 x 2 is expected.
    ASSERT_GE(tiles.size(), 4u);
    const QPoint second = preview->SheetRects()[1].center();
    const int tileWidth = preview->SheetRects()[1].width();
    // Sends the event straight to the preview, which handles it before the call returns, so no
    // window or real pointer is needed. As Qt defines it, a move names no button that caused it;
    // buttons gives those held down.
    const auto mouse = [preview](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, preview->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(preview, &event);
    };

    mouse(QEvent::MouseMove, second, Qt::NoButton);
    EXPECT_EQ(preview->HoverTile(), 1);
    // The point lies in the margin at the corner of the control, outside all tiles, so the outline
    // must go away.
    mouse(QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    EXPECT_EQ(preview->HoverTile(), -1) << "between the tiles";
    mouse(QEvent::MouseButtonPress, second, Qt::LeftButton);
    EXPECT_EQ(preview->SelectedTile(), 1);

    mouse(QEvent::MouseButtonDblClick, second, Qt::LeftButton);
    ASSERT_TRUE(preview->IsZoomed());
    ASSERT_EQ(preview->SheetImages().size(), 1u);
    // Compared with the width measured before zooming. The factor leaves room for margins while
    // still ruling out a tile that merely stayed as it was.
    EXPECT_GT(preview->SheetRects()[0].width(), 1.5 * tileWidth) << "the tile fills the control";
    const QImage alone = Thumbnail(preview->SheetImages()[0]);
    // The lone tile is drawn at another size, so its image can't equal the earlier one. It only
    // has to be nearer to the chosen tile than to its neighbour.
    EXPECT_LT(Difference(alone, Thumbnail(tiles[1])), Difference(alone, Thumbnail(tiles[0])));
    mouse(QEvent::MouseMove, second, Qt::NoButton);
    EXPECT_EQ(preview->HoverTile(), -1) << "no pointing while zoomed";

    mouse(QEvent::MouseButtonDblClick, second, Qt::LeftButton);
    EXPECT_FALSE(preview->IsZoomed());
    EXPECT_EQ(preview->SheetImages().size(), tiles.size());
    // Zooming in and out must not lose the choice made by the press.
    EXPECT_EQ(preview->SelectedTile(), 1);
}

// Print in the dialog: the job goes to the built-in printer's file, in the order typed,
// each copy of a sheet after the other when not collated.
TEST_F(PrintDialogTest, PrintFromTheDialogWritesThePdfFile) {
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    bool seen = false;
    // Must be set up before RunPrintJob(), which doesn't return until its dialog is closed. The
    // timer fires in the dialog's own event loop and plays the user. seen outlives it, as the call
    // returns within this scope.
    QTimer::singleShot(0, [this, &seen] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<PrintDialog*>(top);
            // Skips other top-level windows and dialogs that aren't on screen.
            if (!dialog || !dialog->isVisible())
                continue;
            seen = true;
            ChoosePrinter(*dialog, kPdfFilePrinter);
            dialog->FileBox()->setText(QString::fromStdString(Output().string()));
            dialog->RangeKindBox()->SetCurSel(PrintDialog::kCustomItem);
            dialog->RangeBox()->SetText(QStringLiteral("3-1"));
            dialog->CopiesBox()->SetText(QStringLiteral("2"));
            // Turns collating off. Collated, the same job would come out as 3, 2, 1, 3, 2, 1.
            dialog->CollateBox()->click();
            dialog->PrintButton()->click();
        }
    });
    EXPECT_EQ(RunPrintJob(*job, nullptr), 1);
    ASSERT_TRUE(seen);
    // Three pages in two copies make six.
    ASSERT_EQ(pelcaro_test::PageCount(Output()), 6);
    std::vector<QImage> sources;
    for (int page = 1; page <= 4; ++page)
        sources.push_back(Thumbnail(RenderPage(Corpus(kFourPages), page, kRenderDpi)));
    std::vector<int> order;
    for (int page = 1; page <= 6; ++page)
        order.push_back(BestMatch(Thumbnail(RenderPage(Output(), page, kRenderDpi)), sources));
    // Each printed page is named by the source page it looks most like, counted from 0. "3-1"
    // twice, not collated, is 3, 3, 2, 2, 1, 1.
    EXPECT_EQ(order, (std::vector<int>{2, 2, 1, 1, 0, 0}));
}

// Both sides on a printer that prints one: the front sides go out first in order, then,
// once the user turned the stack, the back sides last first; one sheet prints in one pass.
TEST_F(PrintDialogTest, BothSidesByHandPrintFrontsThenBacksLastFirst) {
    // Reads back which source page is on each page of a PDF, as indexes from 0.
    const auto printedOrder = [](const std::filesystem::path& pdf, const std::vector<QImage>& sources) {
        std::vector<int> order;
        for (int page = 1; page <= pelcaro_test::PageCount(pdf); ++page)
            order.push_back(BestMatch(Thumbnail(RenderPage(pdf, page, kRenderDpi)), sources));
        return order;
    };
    std::vector<QImage> sources;
    for (int page = 1; page <= 4; ++page)
        sources.push_back(Thumbnail(RenderPage(Corpus(kFourPages), page, kRenderDpi)));
    // Both passes go to this one file, the second replacing the first, so the fronts have to be
    // copied away between them.
    const std::filesystem::path output = backend_->OutputFile(QString::fromLatin1(kGreyPrinter)).toStdString();
    const std::filesystem::path fronts = folder_ / "fronts.pdf";

    // "1-4,2" gives pages 1, 2, 3, 4, 2. The fronts are 1, 3, 2, at indexes 0, 2, 1. The backs are
    // 2 and 4, printed last first as 3, 1; the third sheet has no back. For "2" no question comes,
    // so its front order isn't compared.
    for (const auto& [range, questions, frontOrder, backOrder] :
         {std::tuple{"1-4,2", 1, std::vector<int>{0, 2, 1}, std::vector<int>{3, 1}},
          std::tuple{"2", 0, std::vector<int>{1}, std::vector<int>{1}}}) {
        SCOPED_TRACE(range);
        std::unique_ptr<PrintJob> job = Job(kFourPages);
        ASSERT_TRUE(job);
        PrintDialog dialog(*job);
        ChoosePrinter(dialog, kGreyPrinter);
        dialog.RangeKindBox()->SetCurSel(PrintDialog::kCustomItem);
        dialog.RangeBox()->SetText(QString::fromLatin1(range));
        dialog.BothSidedBox()->click();
        // Accepting only settles the choices; PrintAcceptedJob() below does the printing, without
        // a second dialog.
        dialog.accept();
        // Removes the copy from the round before. In the first round there is none, which remove()
        // doesn't treat as an error.
        std::filesystem::remove(fronts);
        int asked = 0;
        QString prompt;
        // Called between the two passes, the one moment when the output file holds the fronts.
        // Returning true stands for the user having turned the stack.
        const int result = PrintAcceptedJob(*job, nullptr, [&](const QString& text) {
            ++asked;
            prompt = text;
            pelcaro_test::CopyWritable(output, fronts);
            return true;
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(asked, questions);
        if (questions > 0) {
            // The flip choice was left at its start, so the prompt must speak of the long edge.
            EXPECT_TRUE(prompt.contains(QStringLiteral("long edge"))) << prompt.toStdString();
            EXPECT_EQ(printedOrder(fronts, sources), frontOrder);
        }
        // After two passes the file holds the backs; with a single sheet it holds that one pass.
        EXPECT_EQ(printedOrder(output, sources), backOrder);
        EXPECT_EQ(backend_->LastDuplex(), DuplexMode::OneSided);
    }
}

TEST_F(PrintDialogTest, OkRefusesWhatCannotPrint) {
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    PrintDialog dialog(*job);
    // Each refusal shows a message; it is closed at once.
    const auto closeMessages = [] {
        QTimer::singleShot(0, [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->inherits("QMessageBox") && top->isVisible())
                    top->close();
            }
        });
    };
    dialog.RangeKindBox()->SetCurSel(PrintDialog::kCustomItem);
    // An open end, a missing start, an empty part, page 0, and a page after the last of four.
    for (const char* range : {"1-", "-3", "1,,3", "0", "5"}) {
        SCOPED_TRACE(range);
        dialog.RangeBox()->SetText(QString::fromLatin1(range));
        EXPECT_EQ(job->ChosenPages().size(), 4u) << "all pages while the text is not a range";
        closeMessages();
        dialog.accept();
        // A QDialog's result starts as Rejected, so this value shows that the dialog wasn't
        // accepted.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // A valid range first, or the refusals below would be due to the range and not to the copies.
    dialog.RangeBox()->SetText(QStringLiteral("2"));
    for (const char* copies : {"", "0", "10001"}) {
        SCOPED_TRACE(copies);
        dialog.CopiesBox()->SetText(QString::fromLatin1(copies));
        closeMessages();
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // A refused number is put back to 1, so the copies are valid again when the scale is tried
        // below.
        EXPECT_EQ(dialog.CopiesBox()->GetText(), QStringLiteral("1"));
    }
    dialog.SizePage()->ModeButton(kHandlingCustomScale)->click();
    // The typed scale isn't taken over by a call here, so accept() itself has to read and refuse
    // it. Range and copies are valid by now.
    dialog.SizePage()->ScaleBox()->SetText(QStringLiteral("800.5"));
    closeMessages();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// An opaque widget that repaints itself, with an opaque badge kept in its lower right corner
// (as the page view keeps its page number), beside a plain panel in a main window.
class PageLikeView : public QWidget {
public:
    // The badge is a child, so Qt deletes it with the view. It gets its place in the first
    // resizeEvent().
    PageLikeView() : badge_(new QWidget(this)) {
        // Tells Qt that the widget paints all its pixels itself, so Qt doesn't draw a background
        // beneath it. Such a widget could paint over a veil, which is what the test looks for.
        setAttribute(Qt::WA_OpaquePaintEvent);
        badge_->setAttribute(Qt::WA_OpaquePaintEvent);
        badge_->resize(40, 20);
    }

protected:
    void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), Qt::white); }
    // The badge is 40 x 20, so these offsets leave 10 pixels free at the right and at the bottom.
    void resizeEvent(QResizeEvent*) override { badge_->move(width() - 50, height() - 30); }

private:
    QWidget* badge_;
};

// The main window is dimmed while the dialog is up, the page view included when it repaints
// itself after the window grew, and is bright again once the dialog is gone.
TEST_F(PrintDialogTest, DimsTheMainWindowWhileUp) {
    std::unique_ptr<PrintJob> job = Job(kFourPages);
    ASSERT_TRUE(job);
    QMainWindow mainWindow;
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    panel->setPalette(QPalette(Qt::white));
    auto* view = new PageLikeView;
    layout->addWidget(panel, 1);
    layout->addWidget(view, 2);
    mainWindow.setCentralWidget(central);
    mainWindow.resize(400, 300);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    // Remembered before the window grows; a wider view afterwards proves that the new layout has
    // arrived and the badge has moved.
    const int narrowView = view->width();
    mainWindow.resize(800, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() > narrowView; })) << "the window was not laid out again";
    // Waits until the screen's pixel in the middle of a widget has that red.
    const auto showsRed = [&mainWindow](QWidget* widget, int red) {
        return QTest::qWaitFor([&] {
            const QImage shown = mainWindow.screen()->grabWindow(mainWindow.winId()).toImage();
            return qRed(shown.pixel(widget->mapTo(&mainWindow, widget->rect().center()))) == red;
        });
    };
    // Both must be bright beforehand, or a dark pixel later would prove nothing about the dialog.
    ASSERT_TRUE(showsRed(view, 255));
    ASSERT_TRUE(showsRed(panel, 255));

    // The red left of white under a black veil, with 127 added to round to the nearest whole
    // number. An alpha of 100 would give (25500 + 127) / 255 = 100, leaving 155.
    const int veiledWhite = 255 - (255 * DimOverlay::kVeilAlpha + 127) / 255;
    {
        // The inner scope destroys the dialog before the last two checks, which expect the window
        // bright again.
        PrintDialog dialog(*job, &mainWindow);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(showsRed(panel, veiledWhite));
        // Paints at once, as the page view does on its own, while the veil is up; the veil must
        // still be on top afterwards.
        view->repaint();
        EXPECT_TRUE(showsRed(view, veiledWhite)) << "the view painted over the veil";
        dialog.reject();
    }
    EXPECT_TRUE(showsRed(view, 255));
    EXPECT_TRUE(showsRed(panel, 255));
}

TEST(PaperChoice, TheSmallestPaperThatHoldsThePage) {
    struct Case {
        // Sizes are in points, 72 to the inch: 612 x 792 is 8.5 x 11 inches. The expected codes
        // are those of the job's paperSize, where Letter is 1.
        float width;
        float height;
        int code;
    };
    const Case cases[] = {
        {595.3f, 841.9f, 9},  // A4 exactly
        {841.9f, 595.3f, 9},  // A4 across
        {612, 792, 1},        // Letter
        {600, 800, 5},        // a little larger than Letter and A4: Legal
        {2000, 3000, 66},     // larger than every paper: the nearest smaller, A2
        {300, 400, 11},       // small: A5
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePaperForPage(c.width, c.height, OfferedPapers()), c.code) << c.width << " x " << c.height;
    // With no papers to choose from there is no nearest one either, and the answer is -1.
    EXPECT_EQ(ChoosePaperForPage(100, 100, {}), -1);
}

}  // namespace
