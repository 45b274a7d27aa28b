// The program's background jobs: what the work hands on and how the job ended reach the
// receiver on its own thread, in order; a cancelled job hands on only its end; a job that is
// destroyed, or whose receiver is, stops its work and reaches nothing more.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/jobs/BackgroundJob.h"
#include "support/core_application.h"
#include "support/wait_until.h"

namespace {

// Runs BackgroundJob on a real worker thread while the test's own thread plays the receiver. Work
// runs on the worker; its posts and the final Outcome come back through the event loop, so a test
// has to keep that loop turning with qWaitFor or processEvents to see them. Atomic flags hold the
// two threads at chosen points, so the order of cancelling, destroying and posting is fixed and
// not left to timing. RunToEnd covers jobs that reach their end; the last two tests take the job
// or the receiver away first.
constexpr char kThreadName[] = "test-job";
// An upper limit, not a delay: the waits return as soon as their condition holds, so only a
// failing run takes this long.
constexpr int kGenerousMs = 10000;

class BackgroundJobTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pelcaro_test::EnsureCoreApplication(); }

    // Runs work as a job to its end and answers what reached the receiver: the posts, then
    // the end.
    static std::vector<std::string> RunToEnd(const BackgroundJob::Work& work, BackgroundJob::Outcome* outcome,
                                             bool cancelFirst = false) {
        QObject receiver;
        BackgroundJob job(kThreadName);
        auto heard = std::make_shared<std::vector<std::string>>();
        bool ended = false;
        // A gate for the worker. For a job to be cancelled it starts closed, because work as short
        // as that of these tests could otherwise be over before Cancel is called.
        std::atomic<bool> mayGo{!cancelFirst};
        job.Start(
            &receiver,
            [&work, &mayGo](const BackgroundJob::Control& control) {
                while (!mayGo.load())
                    QThread::yieldCurrentThread();
                work(control);
            },
            [&](const BackgroundJob::Outcome& end) {
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                heard->push_back("end");
                *outcome = end;
                ended = true;
            });
        if (cancelFirst) {
            // Cancel comes before the gate opens, so the work is sure to run with the cancellation
            // already in force.
            job.Cancel();
            mayGo = true;
        }
        // Waits by running the event loop. The end is delivered on this very thread, so simply
        // blocking until the worker is done would leave it undelivered.
        EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended; }, kGenerousMs));
        return *heard;
    }
};

TEST_F(BackgroundJobTest, PostsAndTheEndReachTheReceiversThreadInOrder) {
    std::string threadName;
    QThread* postedOn = nullptr;
    std::vector<std::string> posted;
    BackgroundJob::Outcome outcome;
    const auto heard = RunToEnd(
        [&](const BackgroundJob::Control& control) {
            // Linux limits a thread name to 16 bytes with its closing zero, so this buffer holds
            // any name and "test-job" fits uncut.
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            threadName = name;
            // step is captured by value because the posted function may run after the loop has
            // moved on; posted and postedOn are references to locals that outlive the job.
            for (const char* step : {"one", "two"})
                control.Post([&posted, &postedOn, step] {
                    posted.push_back(step);
                    postedOn = QThread::currentThread();
                });
        },
        &outcome);
    EXPECT_EQ(threadName, kThreadName);
    EXPECT_EQ(posted, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(postedOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(heard, std::vector<std::string>{"end"});
    EXPECT_EQ(outcome.end, BackgroundJob::End::Finished);
    EXPECT_TRUE(outcome.failure.isEmpty());
}

TEST_F(BackgroundJobTest, EachWayOfEndingReachesTheReceiverAsItsEnd) {
    struct Case {
        const char* name;
        BackgroundJob::Work work;
        bool cancelFirst;
        BackgroundJob::End end;
        QString failure;
    };
    // An exception that leaves the work counts as a failure and its what() text becomes the
    // message, just as with Fail. The cancelled case returns normally from its work, yet its end
    // is Cancelled and not Finished.
    const Case cases[] = {
        {"finishes", [](const BackgroundJob::Control&) {}, false, BackgroundJob::End::Finished, {}},
        {"fails", [](const BackgroundJob::Control& c) { c.Fail(QStringLiteral("No room")); }, false,
         BackgroundJob::End::Failed, QStringLiteral("No room")},
        {"throws", [](const BackgroundJob::Control&) { throw std::runtime_error("Broken file"); }, false,
         BackgroundJob::End::Failed, QStringLiteral("Broken file")},
        {"cancelled", [](const BackgroundJob::Control&) {}, true, BackgroundJob::End::Cancelled, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundJob::Outcome outcome;
        RunToEnd(c.work, &outcome, c.cancelFirst);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.failure, c.failure);
    }
}

TEST_F(BackgroundJobTest, ACancelledJobHandsOnNothingButItsEnd) {
    bool posted = false;
    BackgroundJob::Outcome outcome;
    // The gate in RunToEnd makes the post happen after Cancel, so it must be dropped, while the
    // end still arrives exactly once.
    const auto heard =
        RunToEnd([&posted](const BackgroundJob::Control& control) { control.Post([&posted] { posted = true; }); },
                 &outcome, true);
    EXPECT_FALSE(posted);
    EXPECT_EQ(heard, std::vector<std::string>{"end"});
}

// The owner goes (a window closing): the work sees the cancel flag, the thread is waited for,
// and what the work posted on its way out reaches nobody.
TEST_F(BackgroundJobTest, DestroyingTheJobStopsItsWorkAndWaitsForIt) {
    QObject receiver;
    std::atomic<bool> started{false};
    std::atomic<bool> workEnded{false};
    bool reached = false;
    {
        BackgroundJob job(kThreadName);
        job.Start(
            &receiver,
            [&](const BackgroundJob::Control& control) {
                started = true;
                // The work ends only when it sees the flag. The time limit keeps a job that never
                // sets it from hanging the test in the destructor.
                if (!pelcaro_test::WaitUntil([&control] { return control.IsCancelled(); },
                                             std::chrono::milliseconds(kGenerousMs)))
                    ADD_FAILURE() << "the work never saw its job cancelled";
                control.Post([&reached] { reached = true; });
                workEnded = true;
            },
            [&reached](const BackgroundJob::Outcome&) { reached = true; });
        // Makes sure the work is under way before the scope ends; otherwise the job might be
        // destroyed before its work had begun, and nothing would be shown about stopping it.
        ASSERT_TRUE(QTest::qWaitFor([&started] { return started.load(); }, kGenerousMs));
        EXPECT_TRUE(job.IsRunning());
    }
    // Checked right after the scope with no waiting, so it can hold only if the destructor itself
    // waited for the work to return.
    EXPECT_TRUE(workEnded.load());
    // Gives anything still queued for the receiver, which is alive here, its chance to run.
    // Without this, reached would stay false even if a post had slipped through.
    QCoreApplication::processEvents();
    EXPECT_FALSE(reached);
}

// The receiver goes first while the work still runs: nothing reaches it afterwards.
TEST_F(BackgroundJobTest, AReceiverThatIsGoneIsReachedNoMore) {
    // Declared outside the inner scope so that it outlives the receiver, the opposite of the test
    // above.
    BackgroundJob job(kThreadName);
    std::atomic<bool> receiverGone{false};
    std::atomic<bool> workEnded{false};
    int reached = 0;
    {
        QObject receiver;
        job.Start(
            &receiver,
            [&](const BackgroundJob::Control& control) {
                // Holds the work until the receiver is destroyed, so both the post and the end
                // come too late for it.
                while (!receiverGone.load())
                    QThread::yieldCurrentThread();
                control.Post([&reached] { ++reached; });
                workEnded = true;
            },
            [&reached](const BackgroundJob::Outcome&) { ++reached; });
    }
    receiverGone = true;
    ASSERT_TRUE(QTest::qWaitFor([&workEnded] { return workEnded.load(); }, kGenerousMs));
    // workEnded is set while the work is still returning. Wait lets the thread finish first, so
    // that whatever it sends at its end is already out when the events are processed.
    job.Wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(reached, 0);
}

}  // namespace
