/*
 * Checks both halves of a restart: the dialog that asks for it, and ProgramRestart, which closes
 * the main window and then starts the program again. CloseAndSchedule must succeed before
 * StartIfScheduled starts anything. StartRecord takes the place of the process starter and notes
 * what it was asked to run, while MainWindowStandIn lets a test refuse the close. One test runs
 * the real starter with the touch command.
 */
#include <QCloseEvent>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/RestartDialog.h"
#include "dialogs/ProgramRestart.h"
#include "support/test_env.h"
#include "ui/kit/PushButton.h"

namespace {

// A main window whose close is refused while `refuse` is set (a cancelled save prompt).
class MainWindowStandIn : public QWidget {
public:
    bool refuse = false;

protected:
    // Ignoring the event makes QWidget::close() return false and leaves the window shown;
    // accepting it lets the window go.
    void closeEvent(QCloseEvent* event) override { refuse ? event->ignore() : event->accept(); }
};

// Counts the calls, keeps the program and arguments of the last one and returns answer, so false
// plays a start that failed.
struct StartRecord {
    int calls = 0;
    QString program;
    QStringList arguments;
    bool answer = true;
    // The returned function holds a pointer to this record, so the record must stay in place and
    // outlive the ProgramRestart; the tests declare it first.
    ProcessStarter Starter() {
        return [this](const QString& p, const QStringList& a) {
            ++calls;
            program = p;
            arguments = a;
            return answer;
        };
    }
};

TEST(ProgramRestartTest, RestartsOnlyAfterTheWindowReallyClosed) {
    EnsureQtApplication();
    StartRecord record;
    ProgramRestart restart(record.Starter());
    MainWindowStandIn window;
    window.show();

    // The refused close comes first: had it left a restart scheduled, the start after it would
    // reach the record.
    window.refuse = true;
    EXPECT_FALSE(restart.CloseAndSchedule(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(restart.StartIfScheduled(QStringLiteral("/opt/pelcaro/Pelcaro")));
    EXPECT_EQ(record.calls, 0) << "a cancelled close never restarts";

    window.refuse = false;
    EXPECT_TRUE(restart.CloseAndSchedule(&window));
    // The record only notes this path, and no process is started. Blanks and semicolon arrive
    // unchanged because program and arguments are handed over separately, not as one command line.
    EXPECT_TRUE(restart.StartIfScheduled(QStringLiteral("/opt/pelcaro dir/Pelcaro; rm -rf ~")));
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.program, QStringLiteral("/opt/pelcaro dir/Pelcaro; rm -rf ~")) << "the program is one argument";
    EXPECT_EQ(record.arguments, QStringList{QStringLiteral("/restart")});
    EXPECT_FALSE(restart.StartIfScheduled(QStringLiteral("/opt/pelcaro/Pelcaro"))) << "once only";
    EXPECT_EQ(record.calls, 1);
}

// The documents that were open come back: those given by absolute path whose files are there.
TEST(ProgramRestartTest, TheOpenDocumentsAreOpenedAgain) {
    EnsureQtApplication();
    const QString folder = QString::fromStdString(pelcaro_test::NewTempFolder("restart").string());
    const QString kept = folder + QStringLiteral("/kept -a.pdf");
    // The file only has to exist, so it is left empty.
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    StartRecord record;
    ProgramRestart restart(record.Starter());
    MainWindowStandIn window;
    // Of the three paths only the first passes: gone.pdf has no file and relative.pdf is not
    // absolute. The window was never shown, and closing it still succeeds.
    EXPECT_TRUE(restart.CloseAndSchedule(&window,
                                         {kept, folder + QStringLiteral("/gone.pdf"), QStringLiteral("relative.pdf")}));
    EXPECT_TRUE(restart.StartIfScheduled(QStringLiteral("/opt/pelcaro/Pelcaro")));
    EXPECT_EQ(record.arguments, (QStringList{QStringLiteral("/restart"), kept}));
}

TEST(ProgramRestartTest, AFailedStartIsReported) {
    EnsureQtApplication();
    StartRecord record;
    record.answer = false;
    ProgramRestart restart(record.Starter());
    MainWindowStandIn window;
    // The close succeeds, so the failure appears only in StartIfScheduled, which passes on the
    // starter's false.
    EXPECT_TRUE(restart.CloseAndSchedule(&window));
    EXPECT_FALSE(restart.StartIfScheduled(QStringLiteral("/missing/Pelcaro")));
    // With no window to close the answer is false, as for a refused close.
    EXPECT_FALSE(ProgramRestart().CloseAndSchedule(nullptr));
}

TEST(ProgramRestartTest, TheRealStarterRunsAnArgumentVector) {
    EnsureQtApplication();
    const QString marker = QDir::temp().filePath(QStringLiteral("restart marker; touch injected"));
    // The marker's name holds a shell command: run through a shell it would make a second file.
    ASSERT_TRUE(StartDetachedProcess(QStringLiteral("touch"), {marker}));
    // The process runs detached, so its file may appear after the call has returned; the wait ends
    // as soon as it does, or after ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&marker] { return QFileInfo::exists(marker); }, 10000)) << "touch never ran";
    EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(QStringLiteral("injected"))));
    EXPECT_FALSE(StartDetachedProcess(QStringLiteral("/nonexistent/program"), {}));
}

class RestartDialogTest : public ThemedDialogTest {};

TEST_P(RestartDialogTest, ShowsTitleAndMessageAndAnswers) {
    RestartDialog dialog;
    EXPECT_EQ(dialog.Title(), QStringLiteral("Attention"));
    EXPECT_EQ(dialog.Message().split(QStringLiteral("\r\n")).size(), 2);
    dialog.show();
    EXPECT_TRUE(dialog.MessageArea().top() >= dialog.TitleBand().bottom());

    // AskToRestart blocks, so each answer is set up before the call. The restart button gives true
    // by click or Enter; the later button and Escape give false.
    WhenModal<RestartDialog>([](RestartDialog* d) { QTest::mouseClick(d->RestartButton(), Qt::LeftButton); });
    EXPECT_TRUE(AskToRestart(nullptr));
    WhenModal<RestartDialog>([](RestartDialog* d) { QTest::mouseClick(d->LaterButton(), Qt::LeftButton); });
    EXPECT_FALSE(AskToRestart(nullptr));
    WhenModal<RestartDialog>([](RestartDialog* d) { QTest::keyClick(d->RestartButton(), Qt::Key_Return); });
    EXPECT_TRUE(AskToRestart(nullptr)) << "Enter on the focused default";
    WhenModal<RestartDialog>([](RestartDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(AskToRestart(nullptr));
}

TEST_P(RestartDialogTest, CloseBoxNeedsPressAndReleaseOnIt) {
    RestartDialog dialog;
    dialog.show();
    const QPoint box = dialog.CloseBox().center();
    // A press alone must not close the dialog, and letting go elsewhere takes it back; the release
    // point lies outside the box.
    QTest::mousePress(&dialog, Qt::LeftButton, {}, box);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(20, 120));
    EXPECT_TRUE(dialog.isVisible()) << "released outside the box";
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, box);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_P(RestartDialogTest, AloneAltIsSwallowed) {
    RestartDialog dialog;
    // A widget's default key handling ignores the event and so clears its accepted flag; finding
    // the flag set shows that the dialog kept Alt to itself.
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(&dialog, &alt));
    EXPECT_TRUE(alt.isAccepted());
}

INSTANTIATE_TEST_SUITE_P(Modes, RestartDialogTest, testing::Bool(), ModeName);

}  // namespace
