// The unlock prompt: it tests what is typed against the file, says "Incorrect password" in
// place of the edit, and the loop around it gives up after three loads or at Cancel.
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <deque>
#include <optional>
#include <thread>

#include "security/UnlockPasswordDialog.h"
#include "security/PasswordField.h"
#include "security/UnlockPromptLoop.h"
#include "security_fixture.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

// An upper limit only: the wait ends as soon as the worker reports that it is done.
constexpr int kWorkerWaitMs = 20000;

using namespace security_test;

TEST(UnlockPromptLoop, EndsOnSuccessCancelOrTheThirdFailedLoad) {
    struct Case {
        const char* what;
        std::deque<std::optional<QByteArray>> typed;
        int expected;
        int asked;
    };
    // Each row gives the answers in the order they are typed, where nullopt is Cancel, then the
    // loop's result and how often it asked. In "three wrong" a right password waits in fourth
    // place: a loop that asked once too often would end with kLoadSuccess and a count of 4 instead
    // of kLoadPassword and 3.
    const Case cases[] = {
        {"cancel at once", {std::nullopt}, kLoadPassword, 1},
        {"right at first", {QByteArray("right")}, kLoadSuccess, 1},
        {"right at the third", {QByteArray("a"), QByteArray("b"), QByteArray("right")}, kLoadSuccess, 3},
        {"three wrong", {QByteArray("a"), QByteArray("b"), QByteArray("c"), QByteArray("right")}, kLoadPassword, 3},
        {"cancel after a wrong one", {QByteArray("a"), std::nullopt}, kLoadPassword, 2},
        {"another failure ends the loop", {QByteArray("broken")}, kLoadCannotOpen, 1},
    };
    for (const Case& c : cases) {
        // The rows are const, and the asking lambda takes answers off the queue, so it works on a
        // copy.
        std::deque<std::optional<QByteArray>> typed = c.typed;
        int asked = 0;
        const int result = RunUnlockPromptLoop(
            [&](int attempt) {
                // Attempts count from zero: the first question comes with 0, while asked has not
                // been raised yet.
                EXPECT_EQ(attempt, asked) << c.what;
                ++asked;
                std::optional<QByteArray> next = typed.front();
                typed.pop_front();
                return next;
            },
            [](const QByteArray& utf8) {
                // The casts make both return statements yield int, so the lambda's return type can
                // be deduced.
                if (utf8 == "broken")
                    return int(kLoadCannotOpen);
                return utf8 == "right" ? int(kLoadSuccess) : int(kLoadPassword);
            });
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

class UnlockPromptTest : public SecurityTest {};

// Replaces whatever the edit holds and presses the unlock button, so a call does not depend on
// text left by an earlier one.
void Type(UnlockPasswordDialog* prompt, const QString& text) {
    prompt->Field()->Edit()->setText(text);
    prompt->UnlockButton()->click();
}

TEST_F(UnlockPromptTest, AWrongPasswordShowsIncorrectPasswordUntilTheRightOneOpensTheFile) {
    const auto file = ProtectedCopy("sesame", "owner", 256, "locked.pdf");
    const QString path = QString::fromStdString(file.string());
    UnlockPasswordDialog prompt;
    prompt.SetPromptInfo(path, QStringLiteral("locked.pdf"));
    EXPECT_TRUE(prompt.Message().contains(QStringLiteral("\u201Clocked.pdf\u201D")));
    bool checked = false;
    // Set up before exec(), which does not return until the dialog closes.
    WhenModal<UnlockPasswordDialog>([&](UnlockPasswordDialog* shown) {
        Type(shown, QString());
        EXPECT_TRUE(shown->isVisible()) << "an empty password is ignored";
        EXPECT_FALSE(shown->IsShowingError());
        Type(shown, QStringLiteral("wrong"));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->IsShowingError());
        EXPECT_TRUE(shown->Field()->isHidden());
        EXPECT_EQ(shown->ErrorBox()->text(), QStringLiteral("Incorrect password"));
        // A click on the message only brings the edit back and keeps the rejected text, unlike the
        // key press further down, which replaces it.
        QTest::mouseClick(shown->ErrorBox(), Qt::LeftButton);
        EXPECT_FALSE(shown->IsShowingError());
        EXPECT_EQ(shown->Field()->Text(), QStringLiteral("wrong")) << "the text typed before waits in the edit";
        Type(shown, QStringLiteral("again"));
        EXPECT_TRUE(shown->IsShowingError());
        // The key goes to the dialog, because the edit is hidden behind the message. It must still
        // count as the first letter: "s" here and "es" below give "ses", with nothing left of
        // "again".
        QTest::keyClick(shown, Qt::Key_S, Qt::NoModifier);
        EXPECT_FALSE(shown->IsShowingError()) << "typing on brings the edit back";
        QTest::keyClicks(shown->Field()->Edit(), QStringLiteral("es"));
        EXPECT_EQ(shown->Field()->Text(), QStringLiteral("ses")) << "and starts a new password";
        Type(shown, QStringLiteral("sesame"));
        // Reached only when all steps above have run, so the test cannot pass with the callback
        // skipped.
        checked = true;
    });
    EXPECT_EQ(prompt.exec(), QDialog::Accepted);
    EXPECT_TRUE(checked);
    // The first call hands the password over and clears it, so the second one and the field are
    // both empty.
    EXPECT_EQ(prompt.TakePassword(), QByteArray("sesame"));
    EXPECT_TRUE(prompt.TakePassword().isEmpty()) << "the dialog keeps no copy";
    EXPECT_TRUE(prompt.Field()->Text().isEmpty());
}

TEST_F(UnlockPromptTest, WithoutAFileAnyPasswordIsHandedBackUntested) {
    // SetPromptInfo is not called, so there is no path to test a password against and the first
    // one typed is accepted.
    UnlockPasswordDialog prompt;
    prompt.SetPermissionPrompt(true);
    WhenModal<UnlockPasswordDialog>([](UnlockPasswordDialog* shown) { Type(shown, QStringLiteral("anything")); });
    EXPECT_EQ(prompt.exec(), QDialog::Accepted);
    EXPECT_EQ(prompt.TakePassword(), QByteArray("anything"));
}

TEST_F(UnlockPromptTest, TheToggleShowsAndMasksThePassword) {
    UnlockPasswordDialog prompt;
    PasswordField* field = prompt.Field();
    EXPECT_EQ(field->Edit()->echoMode(), QLineEdit::Password);
    field->Toggle()->click();
    EXPECT_EQ(field->Edit()->echoMode(), QLineEdit::Normal);
    field->Toggle()->click();
    EXPECT_EQ(field->Edit()->echoMode(), QLineEdit::Password);
}

// A loader on a worker thread waits while the user-interface thread shows the prompt.
TEST_F(UnlockPromptTest, AWorkerAsksThroughTheUserInterfaceThread) {
    // The worker captures these locals by reference, so it has to be joined before the test
    // returns.
    const auto file = ProtectedCopy("sesame", "owner", 128, "worker.pdf");
    const QString path = QString::fromStdString(file.string());
    std::atomic<int> result{-1};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        DocumentPtr document(PDSDK_NewDocument());
        const std::u16string wide = path.toStdU16String();
        EXPECT_EQ(document->LoadFromFileW(wide.c_str(), 0), kLoadPassword);
        // Each answer is set on the same document, which is then loaded again; the load result
        // tells the prompt whether the password was right.
        result = UnlockWithPrompt(path, QStringLiteral("worker.pdf"), [&](const QByteArray& utf8) {
            document->SetPassword(utf8.constData());
            return document->LoadFromFileW(wide.c_str(), 0);
        });
        done = true;
    });
    // The question arrives whenever the worker gets there: answer it once it shows.
    int prompts = 0;
    QTimer answer;
    // The timer belongs to the user-interface thread and also fires inside the dialog's own event
    // loop, so it can answer a prompt that blocks the code below.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* shown = qobject_cast<UnlockPasswordDialog*>(QApplication::activeModalWidget())) {
            ++prompts;
            Type(shown, QStringLiteral("sesame"));
        }
    });
    answer.start(10);
    // This keeps events running while it waits. Joining the worker here instead would hang both
    // threads: the worker waits for an answer, and the prompt needs this thread to show.
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done.load(); }, kWorkerWaitMs))
        << "the worker never ended after the password was typed";
    answer.stop();
    // A question still open lets the worker go when it is closed.
    if (auto* shown = qobject_cast<UnlockPasswordDialog*>(QApplication::activeModalWidget()))
        shown->reject();
    // The right password at the first question must not lead to a second one.
    EXPECT_EQ(prompts, 1);
    worker.join();
    EXPECT_EQ(result.load(), kLoadSuccess);
}

// A worker that stops while the question is open stops waiting for it; the question that
// shows later is answered and dropped.
TEST_F(UnlockPromptTest, AStoppedWorkerStopsWaiting) {
    // The flag is set from the start, so the worker has to give up although this thread, blocked
    // in join(), cannot show any question.
    std::atomic<bool> stop{true};
    const PasswordAsker ask = UnlockPromptAsker(QStringLiteral("/nowhere.pdf"), QStringLiteral("nowhere.pdf"), &stop);
    // Starts with a value, so an empty answer can only have come from the asker.
    std::optional<QByteArray> answer = QByteArray("unset");
    std::thread worker([&] { answer = ask(0); });
    worker.join();
    EXPECT_FALSE(answer.has_value());
    // Set up before processEvents(), since a question that shows there would otherwise wait for an
    // answer that never comes.
    WhenModal<UnlockPasswordDialog>([](UnlockPasswordDialog* shown) { shown->reject(); });
    QApplication::processEvents();
}

}  // namespace
