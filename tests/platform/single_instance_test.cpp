/*
 * Checks that one copy of a program at a time holds a marker in a folder, and that later copies
 * hand it their message over a local socket. The holder takes the marker first, then listens; a
 * message reaches it as a signal only while its thread runs the event loop. Tests that need both
 * sides at once therefore put the other copy in a thread or a forked child and wait with qWaitFor.
 * Results written by a thread are read after its join, unless they are atomic.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTest>
#include <QtEndian>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/instance/SingleInstance.h"
#include "support/core_application.h"
#include "support/test_env.h"

namespace {

// How long a copy of the program may take to reach another over the socket.
constexpr int kPatienceMs = 20000;
// How long the ending copy takes before it lets go of the marker.
constexpr int kEndingMs = 300;

// Every test gets a runtime folder of its own, so markers and sockets of the same name in
// different tests never meet. The application object is needed for the event loop the waits run.
class SingleInstanceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { pelcaro_test::EnsureCoreApplication(); }
    void SetUp() override { folder_ = QString::fromStdString(pelcaro_test::NewTempFolder("runtime").string()); }

    QString folder_;
};

TEST_F(SingleInstanceTest, TheFirstCopyHoldsTheMarkerAndLaterOnesDoNot) {
    // Two objects in one process stand for two copies, so the marker must tell holders apart even
    // when the process is the same.
    platform::SingleInstance first(QStringLiteral("Pelcaro"), folder_);
    platform::SingleInstance second(QStringLiteral("Pelcaro"), folder_);
    EXPECT_TRUE(first.TryBecomePrimary());
    EXPECT_FALSE(second.TryBecomePrimary());
    first.Release();
    EXPECT_TRUE(second.TryBecomePrimary());
}

TEST_F(SingleInstanceTest, AMarkerLeftByAnEndedProcessIsTakenOver) {
    const pid_t child = fork();
    if (child == 0) {
        platform::SingleInstance crashed(QStringLiteral("Pelcaro"), folder_);
        // _exit skips the destructor, so the marker stays as after a crash. The exit code carries
        // the result to the parent, where a failed gtest check in the child would go unseen.
        _exit(crashed.TryBecomePrimary() ? 0 : 1);  // ends without giving the marker up
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // Makes sure that the file really was left behind; otherwise the next copy would simply take a
    // free marker and the test would show nothing.
    ASSERT_TRUE(QFile::exists(folder_ + QStringLiteral("/Pelcaro.lock")));
    platform::SingleInstance next(QStringLiteral("Pelcaro"), folder_);
    EXPECT_TRUE(next.TryBecomePrimary());
    EXPECT_TRUE(next.TookOverStaleMarker()) << "the last copy did not end normally";

    // A copy that gave the marker up ended normally.
    next.Release();
    platform::SingleInstance after(QStringLiteral("Pelcaro"), folder_);
    EXPECT_TRUE(after.TryBecomePrimary());
    EXPECT_FALSE(after.TookOverStaleMarker());
}

TEST_F(SingleInstanceTest, MessagesReachTheRunningCopy) {
    platform::SingleInstance primary(QStringLiteral("Pelcaro"), folder_);
    ASSERT_TRUE(primary.TryBecomePrimary());
    ASSERT_TRUE(primary.Listen());
    QStringList received;
    QObject::connect(&primary, &platform::SingleInstance::MessageReceived,
                     [&received](const QString& message) { received << message; });

    // A path with a space, one with characters outside ASCII, and a text of 100,000 characters
    // that may need more than one read on the receiving side.
    const QString messages[] = {QStringLiteral("/usr/bin/Pelcaro|/tmp/a b.pdf|"), QStringLiteral("/p|/tmp/ü€.pdf|"),
                                QString(QStringLiteral("x")).repeated(100000)};
    for (const QString& message : messages) {
        bool sent = false;
        // SendToPrimary blocks until it is done, while the receiving copy needs this thread's
        // event loop to take the message. Sent from this thread, the two would wait for each other
        // until the time ran out.
        std::thread sender([&] {
            platform::SingleInstance secondary(QStringLiteral("Pelcaro"), folder_);
            sent = secondary.SendToPrimary(message, 10000);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() > 0 && received.last() == message; }, kPatienceMs))
            << "the message reaching the first copy";
        // The join comes before sent is read: it is a plain bool, and only the join makes the
        // thread's write visible here.
        sender.join();
        EXPECT_TRUE(sent);
    }
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[1], QStringLiteral("/p|/tmp/ü€.pdf|"));
}

TEST_F(SingleInstanceTest, OversizedOrMalformedMessagesAreRefused) {
    platform::SingleInstance primary(QStringLiteral("Pelcaro"), folder_);
    ASSERT_TRUE(primary.TryBecomePrimary());
    ASSERT_TRUE(primary.Listen());
    int received = 0;
    QObject::connect(&primary, &platform::SingleInstance::MessageReceived, [&received] { ++received; });

    platform::SingleInstance secondary(QStringLiteral("Pelcaro"), folder_);
    // One character more than the limit allows in bytes, so the text is too long even at one byte
    // per character.
    EXPECT_FALSE(secondary.SendToPrimary(QString(platform::SingleInstance::kMaxMessageBytes + 1, u'x'), 2000));

    // A peer announcing more than the limit is cut off without an answer.
    bool answered = true;
    std::atomic<bool> done{false};
    // Writes to the socket directly and so goes round the sender's own length check; the refusal
    // has to come from the receiving side.
    std::thread raw([&] {
        QLocalSocket socket;
        socket.connectToServer(primary.SocketPath());
        if (!socket.waitForConnected(5000))
            return;
        char header[4];
        // A message starts with its length as four bytes, highest first: a text of 4 bytes is
        // announced as 0, 0, 0, 4.
        qToBigEndian<quint32>(platform::SingleInstance::kMaxMessageBytes + 1, header);
        socket.write(header, 4);
        // Only 1024 bytes follow, far fewer than announced, so the refusal rests on the announced
        // length and not on the amount received.
        socket.write(QByteArray(1024, 'x'));
        socket.flush();
        socket.waitForBytesWritten(5000);
        // Being cut off ends the wait with false, as does silence for 5 seconds. If the connection
        // is never made, the thread returns early and answered keeps its true, so the test fails
        // instead of passing untried.
        answered = socket.waitForReadyRead(5000) && socket.bytesAvailable() > 0;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kPatienceMs)) << "the oversized peer giving up";
    raw.join();
    EXPECT_FALSE(answered);
    EXPECT_EQ(received, 0);
}

TEST_F(SingleInstanceTest, AnotherUsersConnectionIsRefused) {
    if (getuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    platform::SingleInstance primary(QStringLiteral("Pelcaro"), folder_);
    ASSERT_TRUE(primary.TryBecomePrimary());
    ASSERT_TRUE(primary.Listen());
    int received = 0;
    QObject::connect(&primary, &platform::SingleInstance::MessageReceived, [&received] { ++received; });
    // Open the socket to everyone, so that only the check of the peer's user stands in the way.
    ASSERT_EQ(chmod(QFile::encodeName(folder_).constData(), 0711), 0);
    // Connecting to a local socket needs write permission on its file, and the 0711 above lets
    // others pass through the folder without listing it.
    ASSERT_EQ(chmod(QFile::encodeName(primary.SocketPath()).constData(), 0777), 0);

    // The child of a threaded process may only make system calls: nothing it needs is
    // allocated after the fork.
    const QByteArray folder = QFile::encodeName(folder_);
    const pid_t child = fork();
    // The order matters: the group is changed before the user, because a process that has given up
    // root may no longer change its group.
    if (child == 0) {
        // Exit codes: 0 refused, 1 answered, 2 could not try.
        if (chdir(folder.constData()) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The name is relative to the folder entered above. sun_path holds only about a hundred
        // bytes, so a full path in a long folder might not fit.
        std::strcpy(address.sun_path, "Pelcaro.socket");
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(2);
        // The array has 9 bytes: four of length, the four of x|y| and the closing null, which is
        // left out of the write. The escape ends after 04 because x is no hexadecimal digit.
        const char message[] = "\0\0\0\x04x|y|";
        if (write(fd, message, sizeof message - 1) != static_cast<ssize_t>(sizeof message - 1))
            _exit(0);  // already cut off
        pollfd wait{fd, POLLIN, 0};
        char answer = 0;
        // A closed connection also wakes poll, but read then returns 0 and the exit code is 0.
        // Only a byte actually received counts as an answer.
        _exit(poll(&wait, 1, 5000) == 1 && read(fd, &answer, 1) == 1 ? 1 : 0);
    }
    int status = -1;
    // Polls with WNOHANG while events run. A blocking waitpid would stop the event loop, and the
    // listening copy could not handle the connection the child is waiting on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, kPatienceMs))
        << "the other user's process ending";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the other user could not even connect";
    // Lets events still queued be delivered, so that a late message would be counted before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

TEST_F(SingleInstanceTest, WithoutARunningCopyNothingIsSent) {
    platform::SingleInstance lonely(QStringLiteral("Pelcaro"), folder_);
    EXPECT_FALSE(lonely.SendToPrimary(QStringLiteral("x|y|"), 1000));
}

// A later copy never runs beside the copy that holds the marker: it hands its message to one
// that takes it, waits for one that is ending (its channel closed) until it lets go, and gives
// up on one that never answers. Where no marker can be made it has nothing to go by.
TEST_F(SingleInstanceTest, ALaterCopyHandsOverWaitsOrGivesUpButNeverRunsBeside) {
    using Claim = platform::SingleInstance::Claim;
    struct Case {
        const char* holder;
        bool listening;
        bool letsGo;
        int waitMs;
        Claim claim;
    };
    // The ending holder lets go after kEndingMs, far within the 20000 ms its later copy waits. The
    // silent one keeps the marker throughout, so its short wait of 300 ms runs out.
    const Case cases[] = {
        {"running", true, false, 20000, Claim::kHandedOver},
        {"ending", false, true, 20000, Claim::kPrimary},
        {"not answering", false, false, 300, Claim::kNoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        // Made anew each round and destroyed at its end, so the next holder can take the marker in
        // the same folder.
        auto holder = std::make_unique<platform::SingleInstance>(QStringLiteral("Pelcaro"), folder_);
        ASSERT_TRUE(holder->TryBecomePrimary());
        if (c.listening) {
            ASSERT_TRUE(holder->Listen());
        }
        QStringList received;
        QObject::connect(holder.get(), &platform::SingleInstance::MessageReceived,
                         [&received](const QString& message) { received << message; });
        std::atomic<bool> lettingGo{false};
        std::atomic<bool> done{false};
        // Starts as a value none of the three cases expects, so a claim that was never set fails
        // the comparison.
        Claim claim = Claim::kNoMarker;
        bool besideTheHolder = false;
        std::thread later([&] {
            platform::SingleInstance copy(QStringLiteral("Pelcaro"), folder_);
            claim = copy.ClaimOrHandOver(QStringLiteral("/p|/a.pdf|"), 2000, c.waitMs);
            // True only if the copy became primary while the holder had not yet begun to let go.
            besideTheHolder = copy.IsPrimary() && !lettingGo;
            done = true;
        });
        if (c.letsGo) {
            // The ending copy writes what it keeps for a moment, then lets go.
            QTest::qWait(kEndingMs);
            // Set before Release: the later copy can become primary the moment the marker is free,
            // and must then already see the flag. The other way round, a proper takeover could
            // look like two copies running side by side.
            lettingGo = true;
            holder->Release();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kPatienceMs)) << "the later copy's claim";
        later.join();
        EXPECT_EQ(static_cast<int>(claim), static_cast<int>(c.claim));
        EXPECT_FALSE(besideTheHolder);
        EXPECT_EQ(received, c.listening ? QStringList{QStringLiteral("/p|/a.pdf|")} : QStringList{});
    }

    // A plain file where the folder should be, so that no marker can be made inside it.
    const QString notAFolder = folder_ + QStringLiteral("/file");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    platform::SingleInstance nowhere(QStringLiteral("Pelcaro"), notAFolder);
    EXPECT_EQ(static_cast<int>(nowhere.ClaimOrHandOver(QStringLiteral("x|"), 100, 20000)),
              static_cast<int>(Claim::kNoMarker));
}

TEST_F(SingleInstanceTest, PeerUserIdIsTheConnectedProcesssUser) {
    // Both ends of the pair belong to this process, so the peer's user must be its own. A bad
    // descriptor gives no value rather than an id, since 0 would mean root.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(platform::PeerUserId(pair[0]), getuid());
    close(pair[0]);
    close(pair[1]);
    EXPECT_EQ(platform::PeerUserId(-1), std::nullopt);
}

}  // namespace
