// Sending a document by mail: address lists, hostile addresses, the hand-off to a stub
// xdg-email on PATH that records the arguments it was given, and the mail job that learns
// whether the mail program took the message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "app/print-mail/print_test_support.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "platform/mail/MailProgram.h"
#include "print-mail/DocumentMailer.h"
#include "print-mail/MailJob.h"
#include "print-mail/MailMessage.h"
#include "print-mail/ProgramMailJob.h"
#include "support/test_env.h"

namespace {

// Tests sending a document by mail, from splitting and checking addresses to the answer of the
// mail program. The fixture puts a stub xdg-email first on PATH, which writes its arguments to the
// file named by this environment variable, where RecordedArguments reads them back. Other tests
// pass a function in place of the mail program and choose its answer. DocumentMailer::Send returns
// once the hand-off has begun and reports the outcome later through a callback, so those tests
// wait with qWaitFor; ProgramMailJob::Send returns the outcome itself.
constexpr char kRecordVariable[] = "PELCARO_TEST_MAIL_RECORD";

TEST(MailAddresses, SplitAtSemicolonsAndLineBreaks) {
    // The pieces are "alpha", "beta", "Alpha", an empty one and " alpha ". Spaces are trimmed, the
    // empty piece is dropped, and the last is a repeat of the first; "Alpha" stays because letter
    // case counts.
    EXPECT_EQ(SplitAddressList(QStringLiteral("alpha; beta\r\nAlpha;; alpha ")),
              QStringList({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Alpha")}));
    EXPECT_TRUE(SplitAddressList(QStringLiteral(";;\r\n\n  ;")).isEmpty());
    // A carriage return alone does not separate addresses, and the tab in the next case is not
    // trimmed, so both stay in the address for IsSafeAddress to judge.
    EXPECT_EQ(SplitAddressList(QStringLiteral("a\rb")), QStringList({QStringLiteral("a\rb")}));
    EXPECT_EQ(SplitAddressList(QStringLiteral("\tx@y")), QStringList({QStringLiteral("\tx@y")}));
}

TEST(MailAddresses, SafeAddressesAndNames) {
    EXPECT_TRUE(IsSafeAddress(QStringLiteral("ann@example.org")));
    // A leading dash could be read as an option, even behind spaces. A "?" could add fields such
    // as an attachment to a mailto link, and the mailto prefix counts in either letter case.
    for (const char* hostile : {"-oProxyCommand=touch", "  --attach=/etc/passwd", "ann@example.org?attach=/etc/passwd",
                                "mailto:ann@example.org", "MAILTO:x@y", "ann\n@example.org"}) {
        SCOPED_TRACE(hostile);
        EXPECT_FALSE(IsSafeAddress(QString::fromLatin1(hostile)));
    }
    // Only what follows the last slash or backslash is kept, so a name cannot lead out of the
    // folder the copy is put in.
    EXPECT_EQ(SafeAttachmentName(QStringLiteral("../../etc/report.pdf")), QStringLiteral("report.pdf"));
    EXPECT_EQ(SafeAttachmentName(QStringLiteral("..\\..\\x.pdf")), QStringLiteral("x.pdf"));
    // Leading dashes go, so the name does not look like an option. The next case loses its line
    // break and colon.
    EXPECT_EQ(SafeAttachmentName(QStringLiteral("--help.pdf")), QStringLiteral("help.pdf"));
    EXPECT_EQ(SafeAttachmentName(QStringLiteral("a\nb:c.pdf")), QStringLiteral("abc.pdf"));
    // Nothing is left after the slash, so a fixed name takes its place.
    EXPECT_EQ(SafeAttachmentName(QStringLiteral("../")), QStringLiteral("attachment"));
    // Percent sequences are plain characters of the name and are not decoded.
    EXPECT_EQ(SafeAttachmentName(QStringLiteral("R%C3%A9sum%C3%A9.pdf")), QStringLiteral("R%C3%A9sum%C3%A9.pdf"));
}

// Prepares the stub mail program, its record file and an attachment for each test, and puts the
// environment back afterwards.
class MailHandOffTest : public testing::Test {
protected:
    void SetUp() override {
        print_test::StartQtAndEngine();
        folder_ = pelcaro_test::NewTempFolder("mail");
        const std::filesystem::path bin = folder_ / "bin";
        std::filesystem::create_directories(bin);
        record_ = folder_ / "argv";
        const std::filesystem::path stub = bin / "xdg-email";
        // The stub ends each argument with a NUL, which cannot occur inside one, so spaces and
        // line breaks survive. It writes to a .tmp file and renames it, so the record appears only
        // when complete; RecordedArguments waits for nothing but the file's existence.
        pelcaro_test::WriteFile(stub, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$" +
                                          std::string(kRecordVariable) + ".tmp\"\nmv \"$" + kRecordVariable +
                                          ".tmp\" \"$" + kRecordVariable + "\"\n");
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
        oldPath_ = qgetenv("PATH");
        // The stub's folder goes in front and the old PATH stays behind it, because the stub
        // itself needs to find mv.
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath_);
        qputenv(kRecordVariable, QByteArray::fromStdString(record_.string()));
        attachment_ = folder_ / "Quarterly report.pdf";
        pelcaro_test::WriteFile(attachment_, "%PDF-1.4 test bytes");
        // The original is read-only, so a writable copy shows that the mode was not simply carried
        // over.
        std::filesystem::permissions(attachment_, std::filesystem::perms::owner_read);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so later tests would otherwise still find
        // the stub.
        qputenv("PATH", oldPath_);
        qunsetenv(kRecordVariable);
    }

    // The arguments the stub received, once it has run.
    QStringList RecordedArguments() const {
        // Waits at most 200 x 25 ms = 5 seconds, since the stub runs on its own after Send has
        // returned.
        for (int wait = 0; wait < 200 && !std::filesystem::exists(record_); ++wait)
            QThread::msleep(25);
        const std::string bytes = pelcaro_test::ReadFile(record_);
        QStringList arguments;
        size_t start = 0;
        // The last argument ends with a NUL too, so the loop leaves nothing over, and an empty
        // argument comes out as an empty string.
        for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
            arguments << QString::fromUtf8(bytes.substr(start, end - start));
            start = end + 1;
        }
        return arguments;
    }

    std::filesystem::path folder_;
    std::filesystem::path record_;
    std::filesystem::path attachment_;
    QByteArray oldPath_;
};

TEST_F(MailHandOffTest, AttachmentAndAddressesGoAsSeparateArguments) {
    // Held by pointer so that the test can end the mailer halfway and look at what remains.
    auto mailer = std::make_unique<DocumentMailer>();
    const MailOutcome result =
        mailer->Send(QStringLiteral("ann@example.org; bob@example.org"), QStringLiteral("carl@example.org"), QString(),
                     QStringLiteral("Figures; rm -rf ~"), QStringLiteral("-see attached"),
                     QString::fromStdString(attachment_.string()), QStringLiteral("../../Quarterly report.pdf"));
    // The code is already kMailHanded, but the message says "sending": the mail program has not
    // answered yet.
    EXPECT_EQ(result.code, kMailHanded);
    EXPECT_EQ(result.message, LoadLangString(strings::kMailSending));
    const QStringList arguments = RecordedArguments();
    // One for --utf8, two each for subject, body, cc and attachment, and two addresses make 11.
    // The empty third address list adds nothing. ASSERT guards the indexing below.
    ASSERT_EQ(arguments.size(), 11) << arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(arguments.mid(0, 7),
              QStringList({QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Figures; rm -rf ~"),
                           QStringLiteral("--body"), QStringLiteral("-see attached"), QStringLiteral("--cc"),
                           QStringLiteral("carl@example.org")}));
    EXPECT_EQ(arguments[7], QStringLiteral("--attach"));
    EXPECT_EQ(arguments.mid(9), QStringList({QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org")}));

    // The attachment is a writable copy under its safe name in a private folder.
    const QFileInfo copy(arguments[8]);
    EXPECT_EQ(copy.fileName(), QStringLiteral("Quarterly report.pdf"));
    EXPECT_NE(copy.absoluteFilePath(), QString::fromStdString(attachment_.string()));
    EXPECT_EQ(pelcaro_test::ReadFile(copy.absoluteFilePath().toStdString()), "%PDF-1.4 test bytes");
    EXPECT_TRUE(copy.isWritable());
    const QFileInfo privateFolder(copy.absolutePath());
    EXPECT_EQ(privateFolder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
    // The mail program may read the copy only when the message goes: closing the window keeps
    // it, quitting removes it.
    mailer.reset();
    EXPECT_TRUE(QFileInfo::exists(copy.absoluteFilePath()));
    // Static, so it works after the mailer is gone. It takes away the private folder along with
    // the copy.
    ProgramMailJob::RemoveCopies();
    EXPECT_FALSE(QFileInfo::exists(copy.absoluteFilePath()));
    EXPECT_FALSE(QFileInfo::exists(privateFolder.absoluteFilePath()));
}

TEST_F(MailHandOffTest, CopiesAreKeptForAWeekThenALaterMailRemovesThem) {
    const QString attachment = QString::fromStdString(attachment_.string());
    int told = 0;
    DocumentMailer mailer(nullptr, RunMailProgram, [&told](const MailOutcome&) { ++told; });
    // Each mail is handed over on a worker: the next step waits until the mailer says so.
    const auto send = [&](const QString& name) {
        // Read before sending, so an answer that arrives quickly still counts as new.
        const int before = told;
        const int code = mailer.Send({}, {}, {}, {}, {}, attachment, name).code;
        // Only a mail that was handed over is followed by a callback to wait for; a failed one is
        // complete when Send returns.
        if (code == kMailHanded) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return told > before; }, 5000));
        }
        return code;
    };
    ASSERT_EQ(send(QStringLiteral("old.pdf")), kMailHanded);
    // With the other fields empty the arguments are --utf8, --attach and the path, so the path has
    // index 2.
    const std::filesystem::path old = QFileInfo(RecordedArguments()[2]).absolutePath().toStdString();
    // Without this the next RecordedArguments would find the old record at once and read the wrong
    // mail's path.
    std::filesystem::remove(record_);
    ASSERT_EQ(send(QStringLiteral("recent.pdf")), kMailHanded);
    const std::filesystem::path recent = QFileInfo(RecordedArguments()[2]).absolutePath().toStdString();
    std::filesystem::remove(record_);
    ASSERT_NE(old, recent);
    const auto now = std::filesystem::file_time_type::clock::now();
    // Age is set on the private folders and not on the files in them. One is an hour past the
    // lifetime and the other an hour short of it, so the next send must remove just the first.
    // This comes after both sends, because creating a file in a folder renews its time.
    std::filesystem::last_write_time(old, now - DocumentMailer::kCopyLifetime - std::chrono::hours(1));
    std::filesystem::last_write_time(recent, now - DocumentMailer::kCopyLifetime + std::chrono::hours(1));

    ASSERT_EQ(send(QStringLiteral("new.pdf")), kMailHanded);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(recent / "recent.pdf"));

    // A mail the mail program did not take leaves no copy behind.
    qputenv("PATH", QByteArray::fromStdString((folder_ / "empty").string()));
    // Counts the entries beside the recent mail's folder; the same count after the failed send
    // shows that no new folder stayed behind.
    const auto before = std::distance(std::filesystem::directory_iterator(recent.parent_path()), {});
    EXPECT_EQ(send(QString()), kMailFailed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(recent.parent_path()), {}), before);
}

TEST_F(MailHandOffTest, HostileAddressIsRefusedBeforeTheMailProgramRuns) {
    auto mailer = std::make_unique<DocumentMailer>();
    for (const char* hostile : {"-oProxyCommand=x", "ann@example.org?attach=/etc/passwd", "mailto:ann@example.org"}) {
        SCOPED_TRACE(hostile);
        // The first list is harmless and the bad address sits in the third, so one bad entry in a
        // later list must refuse the whole mail.
        const MailOutcome result =
            mailer->Send(QStringLiteral("ok@example.org"), QString(), QString::fromLatin1(hostile), QString(),
                         QString(), QString::fromStdString(attachment_.string()), QString());
        EXPECT_EQ(result.code, kMailAddressRefused);
        // The message repeats the refused address, so the user can see which one to correct.
        EXPECT_TRUE(result.message.contains(QString::fromLatin1(hostile)));
    }
    // A mailer that goes waits for its hand-offs, and a hand-off waits for the mail program
    // to end: had one started, the stub's record would be there now.
    mailer.reset();
    EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(MailHandOffTest, MissingFileOrMailProgramIsAFailure) {
    DocumentMailer mailer;
    EXPECT_EQ(mailer
                  .Send(QString(), QString(), QString(), QString(), QString(),
                        QString::fromStdString((folder_ / "gone.pdf").string()), QString())
                  .code,
              kMailAttachmentUnusable);
    // This folder is never created, so the search for xdg-email finds nothing. TearDown restores
    // PATH.
    qputenv("PATH", QByteArray::fromStdString((folder_ / "empty").string()));
    EXPECT_TRUE(FindMailProgram().isEmpty());
    EXPECT_EQ(
        mailer.Send(QStringLiteral("a@b.c"), QString(), QString(), QString(), QString(), QString(), QString()).code,
        kMailFailed);
}

// What a listener hears of one run, in order.
class RecordingListener : public MailJobListener {
public:
    void OnStarted() override { heard << QStringLiteral("started"); }
    // The default six significant digits hide the rounding of float: 0.35f widened to double is
    // about 0.34999999, yet it prints as "0.35".
    void OnProgress(float share) override { heard << QString::number(double(share)); }
    void OnEvent(const QString& name) override { heard << name; }
    void OnFinished(const MailOutcome& outcome) override {
        heard << QStringLiteral("finished %1").arg(outcome.code);
        last = outcome;
        // Set last, so a thread that sees done as true also finds heard and last filled in.
        done = true;
    }
    QStringList heard;
    MailOutcome last;
    // Atomic because OnFinished may run on the job's worker while the test thread polls it.
    std::atomic<bool> done{false};
};

// The mail program's answer decides the outcome; the listener hears the window open and close
// around the hand-off, and a listener added twice hears everything once.
TEST_F(MailHandOffTest, TheOutcomeIsWhatTheMailProgramAnswered) {
    const struct {
        MailProgramAnswer answer;
        int code;
        unsigned text;
    } cases[] = {
        {MailProgramAnswer::Took, kMailHanded, strings::kMailHanded},
        {MailProgramAnswer::Refused, kMailFailed, strings::kMailNotTaken},
        {MailProgramAnswer::StartFailed, kMailFailed, strings::kMailStartFailed},
    };
    for (const auto& c : cases) {
        // The function takes the place of the mail program, so no process is started. It may hold
        // c by reference because Send finishes within this pass of the loop.
        auto job = std::make_shared<ProgramMailJob>([&c](const MailHandOffRequest&) { return c.answer; });
        auto listener = std::make_shared<RecordingListener>();
        job->AddListener(listener);
        job->AddListener(listener);
        job->SetMessage(MailMessage{QStringLiteral("Figures"), {}, {QStringLiteral("ann@example.org")}, {}, {}, {}});
        job->Cancel();  // a send starts afresh
        const MailOutcome outcome = job->Send();
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message, LoadLangString(c.text));
        // The last progress value is 1 when the message was taken and falls back to 0 when it was
        // not.
        const QString end = c.code == kMailHanded ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(listener->heard,
                  (QStringList{QStringLiteral("started"), QStringLiteral("0"), QStringLiteral("0.25"),
                               QStringLiteral("0.35"), QStringLiteral("BeforeShowUI"), QStringLiteral("AfterShowUI"),
                               end, QStringLiteral("finished %1").arg(c.code)}));
    }
}

// A second asynchronous send while the first still waits for the mail program is refused as
// busy; the first then finishes on its worker.
TEST_F(MailHandOffTest, AnAsynchronousSendWhileRunningIsBusy) {
    // The mail function sets entered once the worker has reached it, and release then holds it
    // there, so the second send surely meets a running job.
    std::promise<void> entered;
    std::promise<void> release;
    std::future<void> hasEntered = entered.get_future();
    // A shared_future, because the job's callable has to be copyable and a plain future can only
    // be moved.
    std::shared_future<void> released = release.get_future().share();
    auto job = std::make_shared<ProgramMailJob>([&entered, released](const MailHandOffRequest&) {
        entered.set_value();
        released.wait();
        return MailProgramAnswer::Took;
    });
    auto listener = std::make_shared<RecordingListener>();
    job->AddListener(listener);
    job->SendAsync();
    if (hasEntered.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Released before leaving, so a worker that arrives late does not stay in the wait.
        release.set_value();
        FAIL() << "the mail program was never started";
    }
    EXPECT_TRUE(job->IsRunning());
    job->SendAsync();
    release.set_value();
    // The refused second send sets done as well, so this wait alone does not show that the first
    // send has ended; the wait on IsRunning below does.
    ASSERT_TRUE(QTest::qWaitFor([&listener] { return listener->done.load(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&job] { return !job->IsRunning(); }, 5000));
    // The busy send adds "started", "0", "0" and "finished 4" while the first is still between
    // BeforeShowUI and AfterShowUI. The first then goes on to "1" and "finished 0", untouched by
    // the refusal.
    EXPECT_EQ(listener->heard,
              (QStringList{QStringLiteral("started"), QStringLiteral("0"), QStringLiteral("0.25"),
                           QStringLiteral("0.35"), QStringLiteral("BeforeShowUI"), QStringLiteral("started"),
                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("finished 4"),
                           QStringLiteral("AfterShowUI"), QStringLiteral("1"), QStringLiteral("finished 0")}));
}

// The mailer says what the mail program did: it took the message, or it ended with an error.
TEST_F(MailHandOffTest, TheMailerSaysWhetherTheMailProgramTookTheMessage) {
    for (const bool takes : {true, false}) {
        SCOPED_TRACE(takes);
        std::vector<MailOutcome> told;
        DocumentMailer mailer(
            nullptr,
            [takes](const MailHandOffRequest&) { return takes ? MailProgramAnswer::Took : MailProgramAnswer::Refused; },
            [&told](const MailOutcome& outcome) { told.push_back(outcome); });
        const MailOutcome started = mailer.Send(QStringLiteral("ann@example.org"), {}, {}, {}, {},
                                                QString::fromStdString(attachment_.string()), QString());
        // The same in both cases, because the mail program's answer is not known when Send
        // returns; only the callback tells them apart.
        EXPECT_EQ(started.code, kMailHanded);
        ASSERT_TRUE(QTest::qWaitFor([&told] { return !told.empty(); }, 5000));
        // One mail must bring exactly one callback.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].code, takes ? kMailHanded : kMailFailed);
        EXPECT_EQ(told[0].message, LoadLangString(takes ? strings::kMailHanded : strings::kMailNotTaken));
    }
}

}  // namespace
