/*
 * Runs the real main window, tabs and dialogs in process and checks what a user would see:
 * answers, titles, tab marks, focus and messages. Dialog tests set up a WhenModal callback first
 * and then call DoModal, since the callback has to act while that call is still waiting. The
 * window tests share a fixture that gives each test a new folder, scripted services, an event log
 * and a main window. Documents reach that window either straight through OpenWindow or through
 * DocumentTemplate when the opening itself is under test. Work the window puts off is let through
 * with processEvents before results are compared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "qt_printers.h"
#include "scripted_services.h"
#include "frame/application/CommandLine.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OpenPdfErrorDialog.h"
#include "dialogs/PromptDialog.h"
#include "dialogs/SavePromptDialog.h"
#include "dialogs/DialogLook.h"
#include "security/UnlockPasswordDialog.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "frame/DocumentTemplate.h"
#include "commands/MainWindowCommands.h"
#include "base/lang/Localize.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"
#include "frame/DocumentView.h"

namespace {

using pelcaro_test::WhenModal;

// Sends both events straight to the widget, so a click is fully handled on return and needs
// neither a real pointer nor a visible window.
void Click(QWidget* widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The second button argument is the state after the event: the press reports the left button
    // as held, the release reports none.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// With no button held, Qt passes a move on only to a widget that has mouse tracking on, so the
// hover checks also depend on the dialog enabling it.
void Move(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// QWidget's default key handler ignores a key, so the event is still accepted afterwards only if
// something handled it. Both the delivery result and the accepted flag must be true.
bool SwallowsAlt(QWidget* widget) {
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    return QApplication::sendEvent(widget, &alt) && alt.isAccepted();
}

TEST(SavePrompt, AnswersSaveNoOrCancel) {
    struct Case {
        const char* what;
        std::function<void(SavePromptDialog*)> act;
        int answer;
    };
    // Three of the five ways out must give the same answer, Cancel. Escape is played through
    // reject(), the slot QDialog calls for that key.
    const Case cases[] = {
        {"save", [](SavePromptDialog* d) { d->SaveButton()->click(); }, kAnswerOk},
        {"no", [](SavePromptDialog* d) { d->NoButton()->click(); }, kAnswerNo},
        {"cancel", [](SavePromptDialog* d) { d->CancelButton()->click(); }, kAnswerCancel},
        {"escape", [](SavePromptDialog* d) { d->reject(); }, kAnswerCancel},
        {"close box", [](SavePromptDialog* d) { Click(d, d->CloseBox().center()); }, kAnswerCancel},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps an earlier answer from being taken for the current one.
        SavePromptDialog prompt(QStringLiteral("report.pdf"));
        // Must come before DoModal, which does not return until the dialog is answered; set up
        // afterwards, the callback would never get its turn.
        WhenModal<SavePromptDialog>([&](SavePromptDialog*) { c.act(&prompt); });
        EXPECT_EQ(prompt.DoModal(), c.answer) << c.what;
    }
}

// Press and release are sent apart here instead of through Click, because the two halves need
// different positions.
TEST(SavePrompt, APressOnTheCloseBoxReleasedElsewhereDoesNothing) {
    SavePromptDialog prompt(QStringLiteral("report.pdf"));
    bool stillOpen = false;
    WhenModal<SavePromptDialog>([&](SavePromptDialog*) {
        const QPoint inside = prompt.CloseBox().center();
        QMouseEvent press(QEvent::MouseButtonPress, inside, prompt.mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&prompt, &press);
        const QPoint outside(10, 150);
        // The release goes to the same widget as the press, as Qt does for a real mouse, which
        // stays grabbed until the button is let go.
        QMouseEvent release(QEvent::MouseButtonRelease, outside, prompt.mapToGlobal(outside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&prompt, &release);
        // Recorded inside the callback, because by the time DoModal returns the dialog is closed
        // either way.
        stillOpen = prompt.isVisible();
        // No ends the modal loop and differs from the close box's Cancel, so the returned value
        // also shows which of the two closed the dialog.
        prompt.NoButton()->click();
    });
    EXPECT_EQ(prompt.DoModal(), kAnswerNo);
    EXPECT_TRUE(stillOpen);
}

// The name holds %s and %n, which printf-style or Qt formatting could take for placeholders; they
// must come out unchanged.
TEST(SavePrompt, TheFileNameFillsTheQuestionAsPlainText) {
    SavePromptDialog prompt(QStringLiteral("50%s off %n.pdf"));
    EXPECT_EQ(prompt.Text(), QStringLiteral("Save changes to “50%s off %n.pdf” before closing?"));
    EXPECT_TRUE(SwallowsAlt(&prompt));
}

TEST(PromptDialog, MessageLinesAreWrappedBlocksEightPixelsApart) {
    const QFont font = QApplication::font();
    const QRect area(10, 20, 200, 300);
    // Forty times five characters makes 200 characters for an area 200 pixels wide, so the line
    // cannot fit without wrapping.
    const QString longLine = QString(QStringLiteral("word ")).repeated(40);
    // The text has two CR LF breaks, so three blocks are expected: a break counts once, not as a
    // CR and an LF with an empty line between.
    const std::vector<QRect> blocks =
        PromptDialog::LayoutMessage(QStringLiteral("one\r\n") + longLine + QStringLiteral("\r\nthree"), area, font);
    // An ASSERT, not an EXPECT, because the lines below index the blocks and must not run with
    // fewer than three.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].top(), 20);
    // QRect::bottom() is top + height - 1, hence the + 1. A block with top 20 and height 15 has
    // bottom 34, so the next one starts at 35 plus the gap.
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].top(), blocks[i - 1].bottom() + 1 + PromptDialog::kLineGap) << i;
    EXPECT_GT(blocks[1].height(), 2 * blocks[0].height()) << "the long line wraps";
}

TEST(PromptDialog, AnswersOkOrCancelAndNamesItselfWithoutATitle) {
    PromptDialog untitled(QString(), QStringLiteral("Text"));
    EXPECT_EQ(untitled.CaptionText(), QStringLiteral("Pelcaro"));
    EXPECT_EQ(PromptDialog(QStringLiteral("Question"), QString()).CaptionText(), QStringLiteral("Question"));

    // One dialog object is run twice, so the second DoModal must return its own answer and not the
    // Cancel left from the first run.
    PromptDialog prompt(QStringLiteral("Question"), QStringLiteral("Go on?"));
    WhenModal<PromptDialog>([&](PromptDialog*) { Click(&prompt, prompt.CloseBox().center()); });
    EXPECT_EQ(prompt.DoModal(), kAnswerCancel);
    WhenModal<PromptDialog>([&](PromptDialog*) { prompt.OkButton()->click(); });
    EXPECT_EQ(prompt.DoModal(), kAnswerOk);
    EXPECT_TRUE(SwallowsAlt(&prompt));
}

TEST(AboutDialog, ShowsTheVersionAndLightsItsCloseBox) {
    QWidget mainWindow;
    AboutDialog about(&mainWindow);
    EXPECT_TRUE(about.VersionText().startsWith(QStringLiteral("Version: 1.")));
    EXPECT_EQ(about.ProductText(), QStringLiteral("Pelcaro"));
    Move(&about, about.CloseBox().center());
    EXPECT_TRUE(about.CloseBoxHot());
    // A point off the box must clear the highlight again; the hot state follows the last move and
    // does not stick.
    Move(&about, QPoint(5, 200));
    EXPECT_FALSE(about.CloseBoxHot());
    EXPECT_TRUE(SwallowsAlt(&about));
}

// Writes window events to a list in the order they arrive, so a test can compare order as well as
// content. The save events are left out and add nothing to the log.
struct WindowEvents : DocumentFrameListener {
    QStringList log;
    // The cast is unchecked and relies on each document in these tests being a PdfDocument. The
    // title is read during the call, so the document must still be alive when closing and
    // deactivation are reported.
    QString NameOf(DocumentInterface* document) { return static_cast<PdfDocument*>(document)->Title(); }
    void OnViewActivated(DocumentInterface* d) override { log << QStringLiteral("activated ") + NameOf(d); }
    void OnDocDeactivated(DocumentInterface* d) override { log << QStringLiteral("deactivated ") + NameOf(d); }
    void OnDocumentClosing(DocumentInterface* d) override { log << QStringLiteral("closing ") + NameOf(d); }
    void OnBeforeSave(DocumentInterface*) override {}
    void OnAfterSave(DocumentInterface*) override {}
};

class MainFrameTest : public testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, while SetUp runs again for
    // each test.
    static void SetUpTestSuite() { PDF_LoadSDK(); }
    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("frame");
        // The listener is added before the main window exists, so no event from that window can be
        // missed.
        services_.host.AddDocFrameListener(&events_);
        frame_ = std::make_unique<MainWindow>(services_.host, MainWindow::Commands{});
    }
    // The window goes first, while the host it was built with and the listener that hears its
    // events still exist.
    void TearDown() override { frame_.reset(); }

    // Writes a one-page file into the test's folder, loads it and puts it in a new tab, without
    // going through DocumentTemplate or the open command. Tests use the returned window but never
    // delete it; closing is done through the frame.
    DocumentWindow* OpenWindow(const char* name) {
        const auto path = pelcaro_test::PdfBuilder().AddPages(1).WriteTo(folder_ / name);
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        auto document = std::make_unique<PdfDocument>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        // The window takes over the document here, so later code reaches it through
        // GetActiveDocument().
        auto* window = new DocumentWindow(std::move(document));
        frame_->AddChildFrame(window);
        return window;
    }

    std::filesystem::path folder_;
    ScriptedServices services_;
    WindowEvents events_;
    // Declared last, so it would also be destroyed before the services and listener above if
    // TearDown did not reset it.
    std::unique_ptr<MainWindow> frame_;
};

TEST(TabTitle, CutsTheExtensionAtTheLastDotAndAddsTheMarks) {
    struct Case {
        const char* title;
        bool modified;
        bool encrypted;
        const char* text;
    };
    // Only the last extension counts: "a.b.pdf" becomes "a.b", while "other.pdf.txt" ends in
    // another one and stays whole. ".pdf" stays too, since cutting it would leave an empty tab.
    // The encrypted mark comes before the star.
    const Case cases[] = {
        {"Report.PDF", false, false, "Report"},
        {"Report.pdf", true, false, "Report*"},
        {"Report.pdf", true, true, "Report [Encrypted]*"},
        {"Report.pdf", false, true, "Report [Encrypted]"},
        {"a.xpdf", false, false, "a"},
        {"a.b.pdf", false, false, "a.b"},
        {".pdf", false, false, ".pdf"},
        {"other.pdf.txt", false, false, "other.pdf.txt"},
        {"notes", true, false, "notes*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::TabTitle(QString::fromLatin1(c.title), c.modified, c.encrypted),
                  QString::fromLatin1(c.text))
            << c.title;
}

TEST_F(MainFrameTest, TheTabOfADocumentShowsItsTitleWithMarks) {
    DocumentWindow* window = OpenWindow("Report.PDF");
    PdfDocument* document = window->GetActiveDocument();
    EXPECT_EQ(frame_->TabText(document), QStringLiteral("Report"));
    // The marks come from the arguments, not from the document, which is neither changed nor
    // encrypted here.
    frame_->UpdateDocumentTab(document, document->Title(), true, true);
    EXPECT_EQ(frame_->TabText(document), QStringLiteral("Report [Encrypted]*"));
}

TEST_F(MainFrameTest, SwitchingWindowsTellsDeactivationAtOnceAndActivationAfterwards) {
    EXPECT_TRUE(frame_->IsHomePageShown());
    DocumentWindow* a = OpenWindow("a.pdf");
    DocumentWindow* b = OpenWindow("b.pdf");
    EXPECT_FALSE(frame_->IsHomePageShown());
    // Lets the pending activation of b.pdf arrive before the log is cleared; otherwise it would
    // turn up among the events of the switch below.
    QApplication::processEvents();
    events_.log.clear();

    frame_->ActivateFrame(a);
    // Checked before events are processed: the deactivation is reported inside ActivateFrame, the
    // activation only once the event loop runs.
    EXPECT_EQ(events_.log, QStringList{"deactivated b.pdf"});
    QApplication::processEvents();
    EXPECT_EQ(events_.log, (QStringList{"deactivated b.pdf", "activated a.pdf"}));
    EXPECT_EQ(frame_->ActiveFrame(), a);
    (void)b;
}

// No dialog callback is set up, so a save question would have nobody to answer it and would hold
// the test in its modal loop.
TEST_F(MainFrameTest, ClosingAnUnchangedDocumentAsksNothing) {
    OpenWindow("a.pdf");
    QApplication::processEvents();
    events_.log.clear();
    EXPECT_TRUE(frame_->CloseTab(0));
    EXPECT_EQ(frame_->FrameCount(), 0);
    EXPECT_TRUE(frame_->IsHomePageShown());
    // Closing is reported before deactivation, so a listener hears of the close while the document
    // still counts as the active one.
    EXPECT_EQ(events_.log, (QStringList{"closing a.pdf", "deactivated a.pdf"}));
}

TEST_F(MainFrameTest, AChangedDocumentStaysOpenWhenTheUserCancelsOrTheSaveFails) {
    DocumentWindow* window = OpenWindow("a.pdf");
    // Sets only the changed flag; the page content stays the same, which is enough to bring up the
    // question.
    window->GetActiveDocument()->SetModified(1);
    // Kept to show at the end that neither the cancelled close, the failed save nor the answer No
    // altered the file.
    const std::string original = pelcaro_test::ReadFile(folder_ / "a.pdf");

    WhenModal<SavePromptDialog>([](SavePromptDialog* dialog) { dialog->CancelButton()->click(); });
    EXPECT_FALSE(frame_->CloseTab(0));
    EXPECT_EQ(frame_->FrameCount(), 1);

    {
        // A folder where the file was: the written copy cannot take its place, for root too.
        const auto aside = folder_ / "a.pdf.aside";
        std::filesystem::rename(folder_ / "a.pdf", aside);
        std::filesystem::create_directory(folder_ / "a.pdf");
        WhenModal<SavePromptDialog>([](SavePromptDialog* dialog) { dialog->SaveButton()->click(); });
        EXPECT_FALSE(frame_->CloseTab(0)) << "a save that did not happen keeps the window";
        EXPECT_EQ(frame_->FrameCount(), 1);
        EXPECT_EQ(window->GetActiveDocument()->IsModified(), 1);
        EXPECT_EQ(services_.messages.size(), 1) << "the user is told why";
        // The folder has to go before the file can move back to its name. remove() deletes a
        // folder only when it is empty, so a leftover from the failed save would make it throw.
        std::filesystem::remove(folder_ / "a.pdf");
        std::filesystem::rename(aside, folder_ / "a.pdf");
    }

    WhenModal<SavePromptDialog>([](SavePromptDialog* dialog) { dialog->NoButton()->click(); });
    EXPECT_TRUE(frame_->CloseTab(0));
    EXPECT_EQ(pelcaro_test::ReadFile(folder_ / "a.pdf"), original);
}

// A later start hands a file over while the window asks whether to save before it closes:
// the question and the close are cancelled and the file shows, so it never goes with the
// window unseen.
TEST_F(MainFrameTest, AHandOverWhileTheWindowAsksBeforeClosingKeepsTheWindowAndShowsTheFile) {
    QStringList opened;
    MainWindow::Commands commands;
    // Plays the program's part: it notes the path and opens a tab. OpenWindow also writes
    // other.pdf, which does not exist until then.
    commands.open = [this, &opened](const QString& path) {
        opened << path;
        OpenWindow("other.pdf");
    };
    int closed = 0;
    commands.closed = [&closed] { ++closed; };
    // The new window is built before the assignment destroys the one from SetUp, so both share the
    // host for a moment.
    frame_ = std::make_unique<MainWindow>(services_.host, std::move(commands));
    frame_->show();
    OpenWindow("a.pdf")->GetActiveDocument()->SetModified(1);
    const QString other = QString::fromStdString((folder_ / "other.pdf").string());
    // Accepts any modal widget rather than just the save prompt. The hand-over arrives from inside
    // the question's own event loop, while close() below is still waiting for it.
    WhenModal<QWidget>([this, &other](QWidget*) {
        frame_->HandOver(BuildHandOverMessage(QStringLiteral("/usr/bin/Pelcaro"), {other}));
        // A question still up after the hand-over is answered No, as the user would.
        QTimer::singleShot(0, [] {
            if (auto* question = qobject_cast<SavePromptDialog*>(QApplication::activeModalWidget()))
                question->NoButton()->click();
        });
    });
    EXPECT_FALSE(frame_->close());
    // The path may be opened after close() has returned, so the event loop is run until it
    // arrives, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened, QStringList{other});
    ASSERT_EQ(frame_->FrameCount(), 2);
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(frame_->OpenDocuments().front()->IsModified(), 1) << "the changed document is still there";

    // Answered without a hand-over, the close goes on and tells the program.
    WhenModal<SavePromptDialog>([](SavePromptDialog* dialog) { dialog->NoButton()->click(); });
    EXPECT_TRUE(frame_->close());
    EXPECT_EQ(closed, 1);
}

TEST_F(MainFrameTest, AHandOverOpensEveryNamedPathAsItWasWritten) {
    QStringList opened;
    // A separate window whose open command only records paths, so what is asked for can be checked
    // without loading anything.
    MainWindow frame(services_.host, MainWindow::Commands{[&opened](const QString& path) { opened << path; }, {}});
    // A bar, spaces and a line break are legal in a file name here, so the message has to carry
    // them without splitting the path.
    const QString odd = QString::fromStdString((folder_ / "a |b| c\nd.pdf").string());
    const QString missing = QString::fromStdString((folder_ / "missing.pdf").string());
    pelcaro_test::WriteFile(odd.toStdString(), "%PDF");
    // The program's own path comes first and is not opened. Of the four arguments, "-flag" and
    // "/restart" are dropped, although the latter looks like an absolute path.
    frame.HandOver(BuildHandOverMessage(QStringLiteral("/usr/bin/Pelcaro"),
                                        {odd, QStringLiteral("-flag"), QStringLiteral("/restart"), missing}));
    EXPECT_EQ(opened, (QStringList{odd, missing})) << "a missing file is opened, so the user hears of it";
    EXPECT_TRUE(frame.isVisible());

    opened.clear();
    frame.showMinimized();
    frame.HandOver(BuildHandOverMessage(QStringLiteral("/usr/bin/Pelcaro"), {}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(frame.isMinimized()) << "a start without files only brings the window forward";
    // Written by hand with bars instead of by BuildHandOverMessage. It names a file that exists,
    // so an empty result means the message was refused, not that the file was not found.
    frame.HandOver(QStringLiteral("/usr/bin/Pelcaro|") + odd + u'|');
    EXPECT_TRUE(opened.isEmpty()) << "a message that is not a list of texts names nothing";
}

// Searches nested children too and returns the first action with the id, or null if there is none,
// so callers must check before using an action that may not exist.
QAction* ActionOf(QWidget& window, int commandId) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (CommandId(action) == commandId)
            return action;
    }
    return nullptr;
}

TEST_F(MainFrameTest, DocumentCommandsShowTheirKeysAndWaitForADocument) {
    struct Case {
        int command;
        const char* keys;
        bool needsDocument;
    };
    const Case cases[] = {{command_ids::kFileOpen, "Ctrl+O", false},
                          {command_ids::kFileSave, "Ctrl+S", true},
                          {command_ids::kCloseTab, "Ctrl+W", true},
                          {command_ids::kAppExit, "Ctrl+Q", false}};
    for (const Case& c : cases) {
        QAction* action = ActionOf(*frame_, c.command);
        ASSERT_NE(action, nullptr) << c.command;
        EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(c.keys));
        EXPECT_EQ(action->isEnabled(), !c.needsDocument) << c.command;
    }
    // Saving waits for a change as well.
    PdfDocument* document = OpenWindow("a.pdf")->GetActiveDocument();
    // Opening alone is not enough for Save, so the document is marked as changed before the
    // enabled states are refreshed and all four commands are expected to be on.
    document->SetModified(1);
    QApplication::processEvents();
    for (const Case& c : cases)
        EXPECT_TRUE(ActionOf(*frame_, c.command)->isEnabled()) << c.command;
    // Clears the flag first, so that closing the tab brings up no save question.
    document->SetModified(0);
    frame_->CloseTab(0);
    QApplication::processEvents();
    EXPECT_FALSE(ActionOf(*frame_, command_ids::kFileSave)->isEnabled());
}

TEST_F(MainFrameTest, WindowKeysWorkWhereverTheFocusLies) {
    DocumentWindow* a = OpenWindow("a.pdf");
    DocumentWindow* b = OpenWindow("b.pdf");
    frame_->show();
    frame_->activateWindow();
    // Focus and shortcuts work only in the active window, and the window system may grant that
    // later, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    // Aims for the innermost widget that takes the focus in the view and falls back to the window
    // itself, so the keys start as deep as possible.
    QWidget* pageView = b->GetDocumentView() ? b->GetDocumentView()->focusWidget() : nullptr;
    QWidget* focus = pageView ? pageView : b;
    focus->setFocus();
    QApplication::processEvents();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frame_->ActiveFrame(), a) << "Ctrl+Tab";
    // Qt reports Tab with Shift as the separate key Backtab, so the shortcut has to answer to that
    // code.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frame_->ActiveFrame(), b) << "Ctrl+Shift+Tab";

    services_.savePath.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(services_.savePathPrompts, 1) << "Ctrl+Shift+S asks where to save a copy";
    EXPECT_EQ(services_.suggestedSavePath, QString::fromStdString((folder_ / "b.pdf").string()))
        << "it starts in the document's folder with its name";
}

TEST_F(MainFrameTest, TheOpenDialogStartsInAFolderThatExists) {
    // With no document open there is no folder to follow, so the home folder is used; once a.pdf
    // is open, its folder takes over.
    EXPECT_EQ(frame_->OpenDialogFolder(), QDir::homePath());
    OpenWindow("a.pdf");
    EXPECT_EQ(frame_->OpenDialogFolder(), QString::fromStdString(folder_.string()));
}

TEST_F(MainFrameTest, AFileThatCannotBeOpenedIsExplainedAndOpensNothing) {
    PELCARO_REQUIRE_CORPUS();
    // The first part of a real file: it opens, but its page tree is gone.
    const auto damaged = folder_ / "damaged.pdf";
    const std::string whole =
        pelcaro_test::ReadFile(pelcaro_test::CorpusDir() / "004-pdflatex-4-pages/pdflatex-4-pages.pdf");
    // Multiplying before dividing keeps the integer result near 40 percent: 1000 bytes give 400,
    // while 4 / 10 alone would be 0.
    pelcaro_test::WriteFile(damaged, whole.substr(0, whole.size() * 4 / 10));
    struct Case {
        std::filesystem::path path;
        const char* says;
    };
    const Case cases[] = {{folder_ / "missing.pdf", "does not exist"}, {damaged, "No page of"}};
    DocumentTemplate documents(*frame_, services_);
    for (const Case& c : cases) {
        QString shown;
        // The text is copied out before the dialog closes, and closing it is what lets
        // OpenDocumentFile return.
        WhenModal<OpenPdfErrorDialog>([&shown](OpenPdfErrorDialog* dialog) {
            shown = dialog->Text();
            dialog->close();
        });
        EXPECT_EQ(documents.OpenDocumentFile(QString::fromStdString(c.path.string())), nullptr);
        EXPECT_TRUE(shown.contains(QLatin1String(c.says))) << shown.toStdString();
        EXPECT_EQ(frame_->FrameCount(), 0) << "no empty tab";
    }
}

// A damaged file that opens after a repair opens in its window and says so: pages may be
// missing. A whole file says nothing.
TEST_F(MainFrameTest, AFileRepairedToOpenSaysThatPagesMayBeMissing) {
    const std::string whole = pelcaro_test::PdfBuilder().AddPages(10).Bytes();
    pelcaro_test::WriteFile(folder_ / "whole.pdf", whole);
    // A PDF is read from its end, where the position of the cross-reference data stands, so a file
    // cut at 1500 bytes has to be rebuilt from the objects that are left.
    pelcaro_test::WriteFile(folder_ / "cut.pdf", whole.substr(0, 1500));
    // The tree's one kid, counted as its page, is said to be held in an object stream that
    // does not hold it; the page stands in the file, found by its object once the whole tree is
    // read.
    pelcaro_test::WriteFile(
        folder_ / "counted.pdf",
        pelcaro_test::RawPdfWithXrefStream({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                            {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
                                            {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"},
                                            {7, pelcaro_test::RawObjectStream({{11, "null"}})}},
                                           {{11, 7, 0}, {10, 7, 1}}));
    DocumentTemplate documents(*frame_, services_);
    struct Case {
        const char* name;
        bool told;
    };
    // In counted.pdf the entry {10, 7, 1} places object 10 at index 1 of stream 7, which holds
    // just object 11 at index 0. The page is object 4, whose /Parent still points to the tree.
    for (const Case& c : {Case{"whole.pdf", false}, Case{"cut.pdf", true}, Case{"counted.pdf", true}}) {
        SCOPED_TRACE(c.name);
        // Messages pile up in the shared services, so they are cleared to make the count below
        // belong to this file alone.
        services_.messages.clear();
        PdfDocument* opened = documents.OpenDocumentFile(QString::fromStdString((folder_ / c.name).string()));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->IsRepairedFile(), c.told);
        ASSERT_EQ(services_.messages.size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_TRUE(services_.messages[0].contains(QLatin1String("\"%1\" is damaged").arg(QLatin1String(c.name))));
            EXPECT_TRUE(services_.messages[0].contains(QLatin1String("may be missing")));
        }
    }
    // Repaired files get a tab like the whole one; the message is a notice, not a refusal.
    EXPECT_EQ(frame_->FrameCount(), 3);
}

TEST_F(MainFrameTest, AFileAlreadyOpenBringsItsWindowForwardByAnyPath) {
    const auto path = pelcaro_test::PdfBuilder().AddPages(2).WriteTo(folder_ / "report.pdf");
    std::filesystem::create_directory(folder_ / "sub");
    std::filesystem::create_symlink(path, folder_ / "link.pdf");
    // A hard link has its own path and nothing to resolve, so comparing cleaned-up paths would
    // miss it; the files themselves must be compared.
    std::filesystem::create_hard_link(path, folder_ / "hard.pdf");
    DocumentTemplate documents(*frame_, services_);
    PdfDocument* report = documents.OpenDocumentFile(QString::fromStdString(path.string()));
    ASSERT_NE(report, nullptr);
    DocumentWindow* other = OpenWindow("other.pdf");
    const std::filesystem::path samePaths[] = {path, folder_ / "sub" / ".." / "report.pdf", folder_ / "link.pdf",
                                               folder_ / "hard.pdf"};
    for (const std::filesystem::path& same : samePaths) {
        SCOPED_TRACE(same.string());
        // Each round starts with the other window active and the home page in front, so opening
        // must both switch the tab and bring back the document area.
        frame_->ActivateFrame(other);
        frame_->ShowHomePage(true);
        EXPECT_EQ(documents.OpenDocumentFile(QString::fromStdString(same.string())), report);
        EXPECT_EQ(frame_->FrameCount(), 2) << "no second window for the same file";
        EXPECT_EQ(frame_->ActiveFrame(), frame_->FrameOf(report));
        EXPECT_TRUE(frame_->IsDocumentAreaShown());
    }
    // A copy of the file is another file.
    pelcaro_test::CopyWritable(path, folder_ / "copy.pdf");
    // The copy has the same bytes, so this shows that files are matched by identity and not by
    // content.
    EXPECT_NE(documents.OpenDocumentFile(QString::fromStdString((folder_ / "copy.pdf").string())), report);
    EXPECT_EQ(frame_->FrameCount(), 3);
}

TEST(UnlockPrompt, NamesTheFileOrAsksForThePermissionPassword) {
    UnlockPasswordDialog first;
    // The message uses the name in the second argument, not the full path in the first.
    first.SetPromptInfo(QStringLiteral("/docs/secret.pdf"), QStringLiteral("secret.pdf"));
    EXPECT_TRUE(first.Message().contains(QStringLiteral("\u201Csecret.pdf\u201D is password protected")));
    EXPECT_FALSE(first.IsShowingError());
    UnlockPasswordDialog permission;
    permission.SetPermissionPrompt(true);
    EXPECT_EQ(permission.Message(),
              QStringLiteral("Current document is protected.\nPlease enter a Permission Password."));
    UnlockPasswordDialog told;
    told.SetPermissionPrompt(true);
    // The given text wins over the permission wording, even though that prompt was switched on
    // first.
    told.SetPromptInfo(QString(), QString(), QStringLiteral("Own words"));
    EXPECT_EQ(told.Message(), QStringLiteral("Own words"));
}

}  // namespace
