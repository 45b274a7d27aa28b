// The multi-file task dialog and its file list, offscreen: the set-up of each mode, the Add
// Files split button, adding files with their passwords, a run to its done state, Cancel
// during a run, the refusals of Start, the output items shown with one request, and the
// list's selection and locking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "batch/BatchFileList.h"
#include "batch/BatchTaskDialog.h"
#include "batch_dialog_setup.h"
#include "batch_fixture.h"
#include "dialogs/PromptDialog.h"
#include "../ui/qt_app.h"
#include "support/image_contrast.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CircleProgress.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace batch;
using namespace batch_test;
namespace fs = std::filesystem;

// Two minutes is only a ceiling: qWaitFor returns as soon as its condition holds, so a healthy run
// never spends it. It also keeps the event loop turning, which a blocking wait on this thread
// would not do.
constexpr int kRunWaitMs = 120000;

// Each test gets a fresh fixture object, so told starts empty and a size of 1 in a test means one
// message from that test's own dialog. The output folder lies inside the source folder, so a test
// can check either place on its own.
class BatchDialog : public testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        LoadEngineOnce();
        folder = pelcaro_test::NewTempFolder("batch-dialog");
        out = folder / "out";
        fs::create_directories(out);
    }

    // Sets the dialog up, then swaps every question and message for a callback, since a modal box
    // would block the test with nobody to answer it. Both password questions answer "no password"
    // by default; a test that needs one installs its own before adding files. The problem teller
    // writes into the fixture, so the dialog must not outlive it.
    std::unique_ptr<BatchTaskDialog> Open(int mode, const QString& operation, const QString& extension = ".pdf") {
        auto dialog = std::make_unique<BatchTaskDialog>();
        SetUpBatchDialog(*dialog, mode, operation, extension);
        dialog->OutputFolderEdit()->setText(Q(out));
        dialog->SetProblemTeller([this](const QString& text) { told << text; });
        dialog->SetPasswordQuestion([](const QString&, int) { return std::optional<QByteArray>(); });
        dialog->SetPermissionQuestion([](const QString&, const PasswordCheck&) { return std::optional<QByteArray>(); });
        dialog->show();
        return dialog;
    }

    fs::path folder;
    fs::path out;
    QStringList told;
};

TEST_F(BatchDialog, EachModeStartsWithItsChoice) {
    // The opener passes .bmp on purpose: the settings still say .jpg, so the extension follows the
    // chosen conversion and not the one handed in.
    auto convert = Open(1, "pdf-to-jpg", ".bmp");
    EXPECT_EQ(convert->TaskSelector()->GetCurSel(), 5);
    EXPECT_EQ(convert->CurrentSettings().outputExtension, ".jpg");

    auto compress = Open(10, "compress");
    // Entry 1 is what the dialog opens with and stands for High, entry 0 for Maximum. The list
    // order is therefore part of what is tested, and reordering the entries would change the level
    // a user gets.
    EXPECT_EQ(compress->TaskSelector()->GetCurSel(), 1);
    EXPECT_EQ(compress->CurrentSettings().compressLevel, CompressLevel::High);
    compress->TaskSelector()->SetCurSel(0);
    EXPECT_EQ(compress->CurrentSettings().compressLevel, CompressLevel::Maximum);

    auto split = Open(9, "split");
    // A widget counts as visible only when its parents are shown too, so this check relies on Open
    // having shown the dialog. Choosing entry 1, by bookmarks, hides the field again because that
    // kind takes no number.
    EXPECT_TRUE(split->MaxValueEdit()->isVisible());
    EXPECT_EQ(split->MaxValueEdit()->text(), "1");
    split->TaskSelector()->SetCurSel(1);
    EXPECT_FALSE(split->MaxValueEdit()->isVisible());
    EXPECT_EQ(split->CurrentSettings().splitKind, SplitKind::ByBookmarks);

    auto watermark = Open(5, "update-wm");
    EXPECT_EQ(watermark->TaskSelector()->GetCurSel(), 1);
    EXPECT_EQ(watermark->CurrentSettings().pageMarkAction, PageMarkAction::Update);
    watermark->TaskSelector()->SetCurSel(2);
    EXPECT_EQ(watermark->CurrentSettings().pageMarkAction, PageMarkAction::Remove);
    // Choosing another task changes the action in the settings only; the operation name stays as
    // the opener gave it, even though Remove is now selected.
    EXPECT_EQ(watermark->operationName, "update-wm");

    auto create = Open(2, "");
    // The tick is set first so that the change of task has something to undo: entry 1 must clear
    // it and leave the output folder open for typing.
    create->SameFolderCheck()->SetCheck(1);
    create->TaskSelector()->SetCurSel(1);
    EXPECT_EQ(create->SameFolderCheck()->GetCheck(), 0);
    EXPECT_TRUE(create->OutputFolderEdit()->isEnabled());
}

// The split button acts on a click that starts and ends in one of its parts: the main part
// opens the file chooser, the arrow the Add menu; a press in one part that is released in the
// other does nothing.
// The progress ring's figure reads in either theme.
TEST_F(BatchDialog, TheRingsFigureStandsOutInBothThemes) {
    for (const int mode : {ThemeManager::kLightMode, ThemeManager::kDarkMode}) {
        // The theme is applied before the dialog is opened, so the dialog is built and painted
        // under the mode being measured.
        ThemeManager::GetInstance()->ApplyTheme(0, mode, false, true);
        auto dialog = Open(2, QStringLiteral("Combine PDF"));
        CircleProgress* ring = dialog->ProgressRing();
        ASSERT_NE(ring, nullptr);
        ring->show();
        ring->SetPercent(40);
        const QImage image = ring->grab().toImage();
        // Only the middle of the picture is measured: half its width and a third of its height. In
        // a grab of 120 by 90 pixels that is a 60 by 30 rectangle starting at (30, 30), which
        // keeps the outer edge out of the result.
        const QRect figure(image.width() / 4, image.height() / 3, image.width() / 2, image.height() / 3);
        EXPECT_GE(pelcaro_test::StrongestContrast(image, figure), 4.5) << "mode " << mode;
    }
    // The theme manager is a shared instance and would otherwise keep dark, the last mode of the
    // loop, for the tests that follow in the same process.
    ThemeManager::DestroyInstance();
}

// The picture on the Add Files button stands out from the button in either theme.
TEST_F(BatchDialog, TheAddFilesPictureStandsOutInBothThemes) {
    ThemeManager::GetInstance()->InitMetricsAndFonts();
    for (const int mode : {ThemeManager::kLightMode, ThemeManager::kDarkMode}) {
        ThemeManager::GetInstance()->ApplyTheme(0, mode, false, true);
        auto dialog = Open(2, QStringLiteral("Combine PDF"));
        // The rectangle is applied to a grab of the whole dialog, so it has to be in the dialog's
        // own coordinates. An empty one is refused first, as there would be no pixels to measure.
        const QRect icon = dialog->AddFilesIconRect();
        ASSERT_FALSE(icon.isEmpty());
        EXPECT_GE(pelcaro_test::StrongestContrast(dialog->grab().toImage(), icon), theme_color::kLargeTextContrast)
            << "mode " << mode;
    }
    ThemeManager::DestroyInstance();
}

// The test counts what each click opens. A file chooser or a menu can run its own event loop
// inside the mouse release, so the click would not return by itself; the timer started before the
// clicks fires in that loop, counts the window and closes it.
TEST_F(BatchDialog, AddFilesActsOnlyWhenPressAndReleaseFallInTheSamePart) {
    auto dialog = Open(8, "combin");
    int choosers = 0;
    int menus = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The modal chooser is looked for before the popup, and each tick handles at most one
        // window. Rejecting the chooser means no file is added, so the later clicks meet the same
        // empty list.
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++choosers;
            chooser->reject();
        } else if (QWidget* menu = QApplication::activePopupWidget()) {
            ++menus;
            menu->close();
        }
    });
    closer.start(10);
    const QPoint main = dialog->AddFilesRect().center();
    const QPoint arrow = dialog->AddMenuRect().center();
    // If the two parts overlapped, a point could belong to both and the crossing clicks below
    // would prove nothing.
    ASSERT_FALSE(dialog->AddFilesRect().intersects(dialog->AddMenuRect()));
    // Press and release are sent to the dialog itself at two separate points, with no mouse move
    // between them, so the dialog has to remember where the press fell.
    const auto click = [&dialog](QPoint from, QPoint to) {
        QTest::mousePress(dialog.get(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseRelease(dialog.get(), Qt::LeftButton, Qt::NoModifier, to);
    };
    // The crossing clicks come first, while both counts are still zero. From here on the counts
    // are running totals: after the arrow click the chooser count is still the 1 left by the click
    // before it.
    click(main, arrow);
    click(arrow, main);
    EXPECT_EQ(choosers, 0);
    EXPECT_EQ(menus, 0);
    click(main, main);
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(menus, 0);
    click(arrow, arrow);
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(menus, 1);
}

// The status card of the recognising modes: waiting, recognising a file, and the end of a run
// with and without failures (no file result recorded counts as no failure).
TEST(BatchStatusCard, SaysWhereTheRunIs) {
    // Each row is a full input and the card expected for it, so the wording is checked without a
    // dialog or a run. The stopped row differs from the recognising one only in the running flag:
    // with the same file and 40 percent it falls back to "Waiting to start", the file count and an
    // empty bar.
    const struct {
        const char* name;
        // files, done, running, done files, failed files, current row, its file, overall percent
        int files;
        bool done;
        bool running;
        int doneFiles;
        int failedFiles;
        // Counted from zero, with -1 for no file reached yet; index 1 of 3 files is therefore
        // shown as "Recognizing 2 / 3".
        int currentIndex;
        const char* currentFile;
        int percent;
        const char* first;
        const char* second;
        const char* third;
        // The bar takes over the overall percent only while a file is being recognised. A finished
        // run shows 100 even when the percent passed in is 0, as in the row with nothing recorded.
        int bar;
    } kCases[] = {
        {"before the start", 2, false, false, 0, 0, -1, "", 0, "Waiting to start", "", "2 files", 0},
        {"running, first file not reached", 2, false, true, 0, 0, -1, "", 0, "Waiting to start", "", "2 files", 0},
        {"recognising the second file", 3, false, true, 0, 0, 1, "b.pdf", 40, "Recognizing 2 / 3", "", "b.pdf", 40},
        {"stopped on a file", 3, false, false, 0, 0, 1, "b.pdf", 40, "Waiting to start", "", "3 files", 0},
        {"done, no failure", 3, true, false, 3, 0, 2, "c.pdf", 100, "All done", "", "3 files", 100},
        {"done, nothing recorded", 1, true, false, 0, 0, -1, "", 0, "All done", "", "1 file", 100},
        {"done, failures", 3, true, false, 1, 2, 2, "c.pdf", 100, "1 / 3 done", "2 failed", "3 files", 100},
    };
    // The row's name goes with every check, and the checks do not stop the loop, so one run of the
    // test names all the rows that are wrong.
    for (const auto& row : kCases) {
        StatusCardInput input;
        input.files = row.files;
        input.done = row.done;
        input.running = row.running;
        input.doneFiles = row.doneFiles;
        input.failedFiles = row.failedFiles;
        input.currentIndex = row.currentIndex;
        input.currentFileName = QString::fromUtf8(row.currentFile);
        input.overallPercent = row.percent;
        const StatusCardText card = DescribeStatusCard(input);
        EXPECT_EQ(card.first, row.first) << row.name;
        EXPECT_EQ(card.second, row.second) << row.name;
        EXPECT_EQ(card.third, row.third) << row.name;
        EXPECT_EQ(card.bar, row.bar) << row.name;
    }
}

TEST_F(BatchDialog, TheStatusCardCountsTheListedFiles) {
    auto dialog = Open(3, "ocr");
    // A bare header is enough here: the file is listed and counted without being a readable PDF.
    // One file also covers the singular, "1 file" and not "1 files".
    pelcaro_test::WriteFile(folder / "a.pdf", "%PDF-1.4 nothing");
    dialog->AddFiles({Q(folder / "a.pdf")});
    EXPECT_EQ(dialog->StatusCard().first, "Waiting to start");
    EXPECT_EQ(dialog->StatusCard().third, "1 file");
}

TEST_F(BatchDialog, FilesAreTakenByTheirWholeExtensionAndPasswordsAskedWhenAdded) {
    PELCARO_REQUIRE_CORPUS();
    auto dialog = Open(8, "combin");
    const fs::path locked =
        CorpusCopy("005-libreoffice-writer-password/libreoffice-writer-password.pdf", folder, "locked.pdf");
    const fs::path plain = CorpusCopy("001-trivial/minimal-document.pdf", folder, "plain.PDF");
    // The extension df is the tail of pdf, so a loose text match would let this file in; it must
    // be left out. The upper-case .PDF of the file above must be taken.
    pelcaro_test::WriteFile(folder / "notes.df", "x");
    int asked = 0;
    // The attempt number starts at 0. The first answer is wrong and the second right, so exactly
    // two questions are expected; a third would mean the right password was not accepted.
    dialog->SetPasswordQuestion([&](const QString& path, int attempt) -> std::optional<QByteArray> {
        EXPECT_EQ(path, Q(locked));
        ++asked;
        return QByteArray(attempt == 0 ? "wrong" : "openpassword");
    });
    // The file does not allow its pages into another document: its permission password is
    // asked too, and the open password is not taken for it.
    int permissionAsked = 0;
    // Starts as true so that the check for false further down passes only if the question was
    // really asked and the open password was turned down.
    bool openPasswordTaken = true;
    dialog->SetPermissionQuestion([&](const QString& path, const PasswordCheck& isRight) -> std::optional<QByteArray> {
        EXPECT_EQ(path, Q(locked));
        ++permissionAsked;
        openPasswordTaken = isRight("openpassword");
        return QByteArray("permissionpassword");
    });
    // Four paths go in and two rows come out: notes.df is dropped for its extension, and the
    // second plain.PDF because it is listed already. The order of adding is kept.
    dialog->AddFiles({Q(locked), Q(plain), Q(folder / "notes.df"), Q(plain)});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(permissionAsked, 1);
    EXPECT_FALSE(openPasswordTaken);
    EXPECT_EQ(dialog->FileList()->Paths(), QStringList({Q(locked), Q(plain)}));
    EXPECT_TRUE(dialog->StartButton()->isEnabled());

    // The lock is checked straight after Start, before any events are handled, so the rows must be
    // locked by Start itself and not by a later signal from the run.
    dialog->Start();
    EXPECT_TRUE(dialog->FileList()->IsLocked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsDone(); }, kRunWaitMs));
    EXPECT_EQ(dialog->Outcome().done, 2);
    // One page from each source makes 2. The combined file is named after the first row, so the
    // order of the list decides the name.
    EXPECT_EQ(pelcaro_test::PageCount(out / "locked_Combined.pdf"), 2);
    // State 2 is a finished row; other tests here see 1 for a running row and 3 for a failed one.
    EXPECT_EQ(dialog->FileList()->Item(0).State(), 2);
    EXPECT_EQ(dialog->StartButton()->text(), "Done");
    EXPECT_TRUE(told.isEmpty());
    // The opener reads these two members after the dialog has closed, so they must be filled in by
    // the time this call returns.
    dialog->CloseWithResults();
    EXPECT_TRUE(dialog->succeeded);
    EXPECT_EQ(dialog->resultPath, Q(out / "locked_Combined.pdf"));
}

// Create PDF takes PDFs with the other files: their pages go into the made file, behind
// the same password and permission questions as when combining.
TEST_F(BatchDialog, CreatePdfTakesThePagesOfPdfs) {
    PELCARO_REQUIRE_CORPUS();
    auto dialog = Open(2, {});
    const fs::path locked =
        CorpusCopy("005-libreoffice-writer-password/libreoffice-writer-password.pdf", folder, "locked.pdf");
    const fs::path pages = CorpusCopy("004-pdflatex-4-pages/pdflatex-4-pages.pdf", folder, "pages.pdf");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(Q(folder / "picture.png"), "PNG"));
    // This answer is right at the first attempt, unlike in the combining test, as only the
    // question about permission is counted here.
    dialog->SetPasswordQuestion([](const QString&, int) { return std::optional<QByteArray>("openpassword"); });
    int permissionAsked = 0;
    dialog->SetPermissionQuestion([&](const QString&, const PasswordCheck&) -> std::optional<QByteArray> {
        ++permissionAsked;
        return QByteArray("permissionpassword");
    });
    dialog->AddFiles({Q(pages), Q(folder / "picture.png"), Q(locked)});
    // Of the three files only the locked one leads to a permission question; the plain PDF and the
    // picture are taken without one.
    EXPECT_EQ(permissionAsked, 1);
    ASSERT_EQ(dialog->FileList()->Paths(), QStringList({Q(pages), Q(folder / "picture.png"), Q(locked)}));

    dialog->TaskSelector()->SetCurSel(1);  // all files into one
    // The folder is written in again after the change of task, which also alters the same-folder
    // choice, so that the run is sure to write where the test looks.
    dialog->OutputFolderEdit()->setText(Q(out));
    dialog->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsDone(); }, kRunWaitMs));
    ASSERT_TRUE(dialog->IsDone());
    // The count is of source files and not of files written: three rows are done though a single
    // PDF is made.
    EXPECT_EQ(dialog->Outcome().done, 3) << told.join("; ").toStdString();
    EXPECT_TRUE(told.isEmpty()) << told.join("; ").toStdString();
    const fs::path made = out / "Norvanta_Combine.pdf";
    // Four pages from pages.pdf, one for the picture and one from locked.pdf. The outline then has
    // one top entry for each source, in list order, named without its extension.
    EXPECT_EQ(pelcaro_test::PageCount(made), 4 + 1 + 1);
    EXPECT_EQ(TopLevelOutline(made), (std::vector<std::string>{"pages", "picture", "locked"}));
    EXPECT_TRUE(QpdfCheckClean(made));
    // Text can still be read from the made file, so the PDF pages were not turned into mere
    // pictures.
    EXPECT_NE(PdfText(made).find("Huardest gefburn"), std::string::npos);
}

// Both files have a PDF header and nothing behind it, so they get into the list and fail only in
// the run. The two failures must arrive as one message naming both files, while each row keeps its
// own reason.
TEST_F(BatchDialog, AFailedFileIsToldOnceAfterTheRun) {
    auto dialog = Open(10, "compress");
    pelcaro_test::WriteFile(folder / "a.pdf", "%PDF-1.4 nothing");
    pelcaro_test::WriteFile(folder / "b.pdf", "%PDF-1.4 nothing");
    dialog->AddFiles({Q(folder / "a.pdf"), Q(folder / "b.pdf")});
    dialog->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsDone(); }, kRunWaitMs));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains("a.pdf"));
    EXPECT_TRUE(told.front().contains("b.pdf"));
    EXPECT_EQ(dialog->FileList()->Item(1).State(), 3);
    EXPECT_FALSE(dialog->FileList()->Item(1).Reason().isEmpty());
    EXPECT_TRUE(pelcaro_test::FolderNames(out).empty());
}

TEST_F(BatchDialog, StartRefusesAnEmptyOutputFolder) {
    PELCARO_REQUIRE_CORPUS();
    auto dialog = Open(10, "compress");
    // A good file is listed first, so the missing folder is the only thing left to refuse. The
    // refusal comes before the run begins, which is why the rows must not be locked.
    dialog->AddFiles({Q(CorpusCopy("001-trivial/minimal-document.pdf", folder))});
    dialog->OutputFolderEdit()->setText("");
    dialog->Start();
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_FALSE(dialog->FileList()->IsLocked());
}

// Left to itself the dialog tells a problem in the program's own box, with OK alone, over
// its own middle; any other modal box is closed and counted.
TEST_F(BatchDialog, AProblemIsToldInTheProgramsBoxOverTheDialog) {
    // Built directly and not through Open, which would replace the program's own box with the
    // callback this test has to do without.
    BatchTaskDialog dialog;
    SetUpBatchDialog(dialog, 10, QStringLiteral("compress"));
    // The dialog is moved to a known spot, so a box centred on the screen and not on the dialog is
    // likely to show up in the distance check.
    dialog.move(300, 200);
    dialog.show();
    pelcaro_test::WriteFile(folder / "a.pdf", "%PDF-1.4 nothing");
    dialog.AddFiles({Q(folder / "a.pdf")});
    dialog.OutputFolderEdit()->setText("");

    QString told;
    QPoint centre;
    // Starts as true, so the check passes only when a box was seen and its Cancel button was
    // hidden.
    bool cancelShown = true;
    int otherBoxes = 0;
    QTimer answering;
    // Start does not return while the box is open, so the answer has to come from a timer running
    // in the box's own event loop. The text, position and button are read before OK is clicked,
    // while the box is still showing.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == &dialog)
            return;
        if (auto* box = qobject_cast<PromptDialog*>(modal)) {
            told = box->Message();
            centre = box->frameGeometry().center();
            cancelShown = box->CancelButton()->isVisible();
            box->OkButton()->click();
        } else {
            // An unexpected modal window is closed as well as counted; left open, it would hang
            // the test where it should fail.
            ++otherBoxes;
            modal->close();
        }
    });
    answering.start(10);
    dialog.Start();
    answering.stop();
    EXPECT_EQ(otherBoxes, 0);
    EXPECT_FALSE(told.isEmpty());
    EXPECT_FALSE(cancelShown);
    // The distance is the sum of both offsets, which leaves a little room for rounding: 2 across
    // and 2 down passes, 3 and 2 does not.
    EXPECT_LE((centre - dialog.frameGeometry().center()).manhattanLength(), 4)
        << centre.x() << "," << centre.y() << " against the dialog's middle " << dialog.frameGeometry().center().x()
        << "," << dialog.frameGeometry().center().y();
}

TEST_F(BatchDialog, CancelDuringARunStopsTheWorkerAndLeavesNothingPartial) {
    PELCARO_REQUIRE_CORPUS();
    auto dialog = Open(9, "split");
    dialog->AddFiles({Q(CorpusCopy("009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", folder, "big1.pdf")),
                      Q(CorpusCopy("009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", folder, "big2.pdf"))});
    dialog->Start();
    // Waits until the first row is really running, so that the cancel meets a worker in the middle
    // of a file and not one yet to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->FileList()->Item(0).State() == 1; }, kRunWaitMs));
    // No events are handled between this call and the checks, so reject itself must have ended the
    // run before it returns.
    dialog->reject();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->IsRunning());
    // Whatever was stopped left no parts; a file finished before the stop keeps its folder.
    for (const std::string& name : pelcaro_test::FolderNames(out))
        EXPECT_GT(pelcaro_test::FolderNames(out / name).size(), 1u) << name;
}

TEST_F(BatchDialog, OpenOutputFolderShowsEveryOutputWithOneRequest) {
    PELCARO_REQUIRE_CORPUS();
    auto dialog = Open(10, "compress");
    dialog->AddFiles({Q(CorpusCopy("001-trivial/minimal-document.pdf", folder, "a.pdf")),
                      Q(CorpusCopy("001-trivial/minimal-document.pdf", folder, "b.pdf"))});
    // With this ticked the results go beside their sources and not into the output folder, so the
    // paths shown must come from the run's own record of what it wrote.
    dialog->SameFolderCheck()->SetCheck(1);
    std::vector<QStringList> requests;
    dialog->SetItemShower([&](const QStringList& items) { requests.push_back(items); });
    dialog->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsDone(); }, kRunWaitMs));
    dialog->OpenOutputFolder();
    // Two outputs must give one request with two items, not two requests. Both sizes are asserted
    // because the lines below index into the list.
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests.front().size(), 2);
    // The leading slash pins the whole file name, so a name that merely ends the same way would
    // not pass.
    EXPECT_TRUE(requests.front()[0].endsWith("/a_Compressed.pdf"));
    EXPECT_TRUE(requests.front()[1].endsWith("/b_Compressed.pdf"));
    for (const QString& item : requests.front())
        EXPECT_TRUE(fs::exists(item.toStdString())) << item.toStdString();
}

TEST_F(BatchDialog, ShiftSelectsTheRangeEitherWayAndARunLocksTheRows) {
    // The list is used alone, without a dialog. It is given a size and shown so that its rows have
    // places to click, and the paths need not exist, as adding takes them unread.
    BatchFileList list;
    list.resize(400, 400);
    list.show();
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        list.AddFile(QString("/docs/") + name);
    const auto centre = [&](int row) { return list.Item(row).Rect().center() - QPoint(100, 0); };
    QTest::mouseClick(&list, Qt::LeftButton, {}, centre(1));
    QTest::mouseClick(&list, Qt::LeftButton, Qt::ShiftModifier, centre(3));
    const auto selected = [&] {
        std::vector<int> rows;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Item(i).SelectionMark() == BatchFileItem::kSelected)
                rows.push_back(i);
        return rows;
    };
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
    // The plain click on row 1 stays the fixed end of the range. Shift on row 3 gives 1 to 3;
    // shift on row 0 then gives 0 to 1 and drops rows 2 and 3, so a range replaces the one before
    // it.
    QTest::mouseClick(&list, Qt::LeftButton, Qt::ShiftModifier, centre(0));
    EXPECT_EQ(selected(), (std::vector<int>{0, 1}));

    list.SetLocked(true);
    // While locked, moving and removing are ignored without an error. The same move is repeated
    // after unlocking to show that the lock alone held it back.
    list.MoveRow(0, 1);
    list.RemoveRow(2);
    EXPECT_EQ(list.Paths(), QStringList({"/docs/a.pdf", "/docs/b.pdf", "/docs/c.pdf", "/docs/d.pdf"}));
    list.SetLocked(false);
    list.MoveRow(0, 1);
    EXPECT_EQ(list.Paths().front(), "/docs/b.pdf");
    // A path already listed is refused, and the comparison minds case, so A.pdf counts as a
    // different file from a.pdf.
    EXPECT_FALSE(list.AddFile("/docs/a.pdf"));
    EXPECT_TRUE(list.AddFile("/docs/A.pdf"));
}

}  // namespace
