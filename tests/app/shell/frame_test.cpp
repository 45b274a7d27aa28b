/*
 * Drives the save prompt, the message prompt, the about dialog and the main frame with events made
 * by hand and checks what they answer, show and report. A modal dialog blocks its caller, so the
 * user's action is queued with WhenModalShows before DoModal or CloseTab is called. The frame
 * tests open one-page PDF files in child windows and read the order of events from a listener's
 * log. Part of those events arrives only when the event loop runs, so these tests process events
 * before they clear or compare the log.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "qt_printers.h"
#include "scripted_services.h"
#include "shell/dialogs/CVktEdt_AboutDlg.h"
#include "shell/dialogs/CVktEdt_PromptDlg.h"
#include "shell/dialogs/CVktEdt_SavePromptDlg.h"
#include "shell/dialogs/DialogLook.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/document/DocumentLoader.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "unwritable_folder.h"

namespace {

// Runs `act` on the modal dialog once it shows.
void WhenModalShows(std::function<void(QWidget*)> act) {
    // A zero timer fires once, when an event loop next runs, which is the dialog's own loop if the
    // caller opens it right away. The action is copied into the timer, but whatever it captured by
    // reference must live until the dialog closes. With no modal dialog active at that moment
    // nothing is called.
    QTimer::singleShot(0, [act] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            act(dialog);
    });
}

void Click(QWidget* widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // On release the button that changed is the left one, but the set of buttons still held is
    // empty, as with a real mouse.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void Move(QWidget* widget, QPoint at) {
    // No button is held, so the widget sees a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

bool SwallowsAlt(QWidget* widget) {
    // A plain QWidget ignores a key it has no use for, so an accepted event shows that the dialog
    // handles Alt itself.
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    return QApplication::sendEvent(widget, &alt) && alt.isAccepted();
}

TEST(SavePrompt, AnswersSaveNoOrCancel) {
    struct Case {
        const char* what;
        std::function<void(CVktEdt_SavePromptDlg*)> act;
        int answer;
    };
    // Escape and the close box must give the same answer as the Cancel button. QDialog turns
    // Escape into reject(), so the row calls that directly.
    const Case cases[] = {
        {"save", [](CVktEdt_SavePromptDlg* d) { d->SaveButton()->click(); }, kAnswerOk},
        {"no", [](CVktEdt_SavePromptDlg* d) { d->NoButton()->click(); }, kAnswerNo},
        {"cancel", [](CVktEdt_SavePromptDlg* d) { d->CancelButton()->click(); }, kAnswerCancel},
        {"escape", [](CVktEdt_SavePromptDlg* d) { d->reject(); }, kAnswerCancel},
        {"close box", [](CVktEdt_SavePromptDlg* d) { Click(d, d->CloseBox().center()); }, kAnswerCancel},
    };
    for (const Case& c : cases) {
        CVktEdt_SavePromptDlg prompt(QStringLiteral("report.pdf"));
        // The row's action wants the dialog by its own type, so it gets the local prompt and not
        // the plain widget passed in.
        WhenModalShows([&](QWidget*) { c.act(&prompt); });
        EXPECT_EQ(prompt.DoModal(), c.answer) << c.what;
    }
}

TEST(SavePrompt, APressOnTheCloseBoxReleasedElsewhereDoesNothing) {
    CVktEdt_SavePromptDlg prompt(QStringLiteral("report.pdf"));
    bool stillOpen = false;
    WhenModalShows([&](QWidget*) {
        const QPoint inside = prompt.CloseBox().center();
        QMouseEvent press(QEvent::MouseButtonPress, inside, prompt.mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&prompt, &press);
        // Well away from the close box, so the press and the release do not make a click on it.
        const QPoint outside(10, 150);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, prompt.mapToGlobal(outside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&prompt, &release);
        // Noted while the dialog is still running, because it is closed either way once DoModal
        // returns. The No button then ends it, and kAnswerNo shows that the close box had not
        // already answered with Cancel.
        stillOpen = prompt.isVisible();
        prompt.NoButton()->click();
    });
    EXPECT_EQ(prompt.DoModal(), kAnswerNo);
    EXPECT_TRUE(stillOpen);
}

TEST(SavePrompt, TheFileNameFillsTheQuestionAsPlainText) {
    // The name holds format marks, "%s" and "%n", which must come through unchanged and not be
    // taken for places to fill in.
    CVktEdt_SavePromptDlg prompt(QStringLiteral("50%s off %n.pdf"));
    EXPECT_EQ(prompt.Text(),
              QStringLiteral("This file '50%s off %n.pdf' is changed, do you want to save it before closing?"));
    EXPECT_TRUE(SwallowsAlt(&prompt));
}

TEST(PromptDialog, MessageLinesAreWrappedBlocksEightPixelsApart) {
    const QFont font = QApplication::font();
    const QRect area(10, 20, 200, 300);
    // 200 characters for an area 200 pixels wide, so this line has to wrap whatever the font.
    const QString longLine = QString(QStringLiteral("word ")).repeated(40);
    const std::vector<QRect> blocks =
        CVktEdt_PromptDlg::LayoutMessage(QStringLiteral("one\r\n") + longLine + QStringLiteral("\r\nthree"), area, font);
    // Stops before the blocks are indexed if the line breaks did not give three of them.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].top(), 20);
    // QRect's bottom() is the last row inside the rectangle, so one is added to get past it. With
    // a gap of 8, a block at top 20 and 16 high ends at row 35, and the next starts at 44.
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].top(), blocks[i - 1].bottom() + 1 + CVktEdt_PromptDlg::kLineGap) << i;
    EXPECT_GT(blocks[1].height(), 2 * blocks[0].height()) << "the long line wraps";
}

TEST(PromptDialog, AnswersOkOrCancelAndNamesItselfWithoutATitle) {
    CVktEdt_PromptDlg untitled(QString(), QStringLiteral("Text"));
    // An empty title falls back to the program's name.
    EXPECT_EQ(untitled.CaptionText(), QStringLiteral("Pelcaro"));
    EXPECT_EQ(CVktEdt_PromptDlg(QStringLiteral("Question"), QString()).CaptionText(), QStringLiteral("Question"));

    CVktEdt_PromptDlg prompt(QStringLiteral("Question"), QStringLiteral("Go on?"));
    WhenModalShows([&](QWidget*) { Click(&prompt, prompt.CloseBox().center()); });
    EXPECT_EQ(prompt.DoModal(), kAnswerCancel);
    // The same dialog runs a second time, so the earlier Cancel must not carry over into this
    // answer.
    WhenModalShows([&](QWidget*) { prompt.OkButton()->click(); });
    EXPECT_EQ(prompt.DoModal(), kAnswerOk);
    EXPECT_TRUE(SwallowsAlt(&prompt));
}

TEST(AboutDialog, ShowsTheVersionAndLightsItsCloseBox) {
    QWidget mainWindow;
    CVktEdt_AboutDlg about(&mainWindow);
    EXPECT_TRUE(about.VersionText().startsWith(QStringLiteral("Version:1.")));
    EXPECT_EQ(about.ProductText(), QStringLiteral("Pelcaro"));
    // The dialog is not run here; the moves are sent straight to it, first onto the close box and
    // then off it, and the highlight must follow both.
    Move(&about, about.CloseBox().center());
    EXPECT_TRUE(about.CloseBoxHot());
    Move(&about, QPoint(5, 200));
    EXPECT_FALSE(about.CloseBoxHot());
    EXPECT_TRUE(SwallowsAlt(&about));
}

// Writes down each view and closing event with the document's title, in the order of arrival, so a
// test can compare whole sequences. Saves leave no entry.
struct WindowEvents : iVktEdt_DocFrameListener {
    QStringList log;
    QString NameOf(iVktEdt_Document* document) {
        // The cast holds because the windows in these tests are given CNorvantaDoc objects only,
        // by OpenWindow.
        return static_cast<CNorvantaDoc*>(document)->Title();
    }
    void OnViewActivated(iVktEdt_Document* d) override { log << QStringLiteral("activated ") + NameOf(d); }
    void OnDocDeactivated(iVktEdt_Document* d) override { log << QStringLiteral("deactivated ") + NameOf(d); }
    void OnDocumentClosing(iVktEdt_Document* d) override { log << QStringLiteral("closing ") + NameOf(d); }
    void OnBeforeSave(iVktEdt_Document*) override {}
    void OnAfterSave(iVktEdt_Document*) override {}
};

class MainFrameTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }
    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("frame");
        // The listener is added before the frame exists, so it hears everything the frame does.
        services_.host.AddDocFrameListener(&events_);
        frame_ = std::make_unique<CMainFrame>(services_.host, CMainFrame::Commands{});
    }
    // The frame goes while the host and the listener it was built on are still alive.
    void TearDown() override { frame_.reset(); }

    // Writes a one-page PDF into the test's folder, loads it and adds a window for it to the
    // frame. The document is moved into the window, so tests reach it through GetActiveDocument().
    CChildFrame* OpenWindow(const char* name) {
        const auto path = pelcaro_test::PdfBuilder().AddPages(1).WriteTo(folder_ / name);
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        auto document = std::make_unique<CNorvantaDoc>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        auto* window = new CChildFrame(std::move(document));
        frame_->AddChildFrame(window);
        return window;
    }

    std::filesystem::path folder_;
    ScriptedServices services_;
    WindowEvents events_;
    // Declared last, so it would also be destroyed before services_ and events_.
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(MainFrameTest, TabsShowTheTitleWithMarks) {
    CChildFrame* window = OpenWindow("Report.PDF");
    CNorvantaDoc* document = window->GetActiveDocument();
    struct Case {
        bool modified;
        bool encrypted;
        const char* text;
    };
    // The encryption mark comes before the star, whichever of the two is set. The file is named
    // "Report.PDF", so the ending is dropped in capitals too.
    const Case cases[] = {{false, false, "Report"}, {true, false, "Report*"}, {true, true, "Report[Encrypted]*"},
                          {false, true, "Report[Encrypted]"}};
    for (const Case& c : cases) {
        frame_->UpdateDocumentTab(document, document->Title(), c.modified, c.encrypted);
        EXPECT_EQ(frame_->TabText(document), QString::fromLatin1(c.text));
    }
    // Only an ending at the very end of the name is dropped; ".pdf" in the middle stays.
    frame_->UpdateDocumentTab(document, QStringLiteral("other.pdf.txt"), false, false);
    EXPECT_EQ(frame_->TabText(document), QStringLiteral("other.pdf.txt"));
}

TEST_F(MainFrameTest, SwitchingWindowsTellsDeactivationAtOnceAndActivationAfterwards) {
    EXPECT_TRUE(frame_->IsHomePageShown());
    CChildFrame* a = OpenWindow("a.pdf");
    CChildFrame* b = OpenWindow("b.pdf");
    EXPECT_FALSE(frame_->IsHomePageShown());
    // Delivers the activations still pending from opening both windows, so that the cleared log
    // holds the switch alone.
    QApplication::processEvents();
    events_.log.clear();

    frame_->ActivateFrame(a);
    // The deactivation is logged before ActivateFrame returns, while the activation needs a turn
    // of the event loop.
    EXPECT_EQ(events_.log, QStringList{"deactivated b.pdf"});
    QApplication::processEvents();
    EXPECT_EQ(events_.log, (QStringList{"deactivated b.pdf", "activated a.pdf"}));
    EXPECT_EQ(frame_->ActiveFrame(), a);
    (void)b;
}

TEST_F(MainFrameTest, ClosingAnUnchangedDocumentAsksNothing) {
    OpenWindow("a.pdf");
    QApplication::processEvents();
    events_.log.clear();
    // No action is queued for a dialog, because none may show for an unchanged document.
    EXPECT_TRUE(frame_->CloseTab(0));
    EXPECT_EQ(frame_->FrameCount(), 0);
    EXPECT_TRUE(frame_->IsHomePageShown());
    // The closing event comes first, while the document is still the active one, and no activation
    // follows because no other window is left.
    EXPECT_EQ(events_.log, (QStringList{"closing a.pdf", "deactivated a.pdf"}));
}

TEST_F(MainFrameTest, AChangedDocumentStaysOpenWhenTheUserCancelsOrTheSaveFails) {
    CChildFrame* window = OpenWindow("a.pdf");
    // Sets only the flag; the file's content stays as written, so its bytes can be compared at the
    // end.
    window->GetActiveDocument()->SetModified(1);
    const std::string original = pelcaro_test::ReadFile(folder_ / "a.pdf");

    WhenModalShows([](QWidget* dialog) { static_cast<CVktEdt_SavePromptDlg*>(dialog)->CancelButton()->click(); });
    EXPECT_FALSE(frame_->CloseTab(0));
    EXPECT_EQ(frame_->FrameCount(), 1);

    {
        // The braces end the life of locked before the last close below. If ok() answers false,
        // the failed save is not tried.
        UnwritableFolder locked(folder_);
        if (locked.ok()) {
            WhenModalShows([](QWidget* dialog) { static_cast<CVktEdt_SavePromptDlg*>(dialog)->SaveButton()->click(); });
            EXPECT_FALSE(frame_->CloseTab(0)) << "a save that did not happen keeps the window";
            EXPECT_EQ(frame_->FrameCount(), 1);
            // The flag must survive the failed save, or the next close would drop the changes
            // without asking.
            EXPECT_EQ(window->GetActiveDocument()->IsModified(), 1);
            EXPECT_EQ(services_.messages.size(), 1) << "the user is told why";
        }
    }

    WhenModalShows([](QWidget* dialog) { static_cast<CVktEdt_SavePromptDlg*>(dialog)->NoButton()->click(); });
    EXPECT_TRUE(frame_->CloseTab(0));
    // Answering No closes the window and leaves the file on disk byte for byte as it was.
    EXPECT_EQ(pelcaro_test::ReadFile(folder_ / "a.pdf"), original);
}

TEST_F(MainFrameTest, AHandOverOpensEachExistingFile) {
    QStringList opened;
    // A frame of its own, whose open command only notes the paths, so nothing is loaded.
    CMainFrame frame(services_.host, CMainFrame::Commands{[&opened](const QString& path) { opened << path; }, {}});
    const QString a = QString::fromStdString((folder_ / "a.pdf").string());
    const QString b = QString::fromStdString((folder_ / "b.pdf").string());
    // The content is never parsed; the files only have to exist.
    pelcaro_test::WriteFile(a.toStdString(), "%PDF");
    pelcaro_test::WriteFile(b.toStdString(), "%PDF");
    // The bars divide this into five fields, and only a and b are opened. The program's path,
    // "-flag" and the empty field after the last bar add nothing.
    frame.HandOver(QStringLiteral("/usr/bin/Pelcaro|") + a + u'|' + b + QStringLiteral("|-flag|"));
    EXPECT_EQ(opened, (QStringList{a, b}));
    // The test never shows the frame itself, so HandOver must have done it.
    EXPECT_TRUE(frame.isVisible());
}

}  // namespace
