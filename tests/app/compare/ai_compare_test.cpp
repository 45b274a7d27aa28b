// The AI compare: cutting page text into parts, reading replies, linking AI changes to local
// ones, and the job against a real HTTP server on loopback (limits, a failure midway, cancel,
// sign-in and copy permission).
#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/writer.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>

#include "compare_fixtures.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "translate-compare/compare/AiCompareJob.h"
#include "translate-compare/compare/AiCompareText.h"

namespace {

using namespace pelcaro_test;
using namespace compare_test;

// The fixture's base URL already ends in /api/v1 while the loopback service sees the whole path,
// so the job has to add the rest itself to reach a handler set here.
constexpr char kChatPath[] = "/api/v1/ai/chat";

QString Repeat(QChar c, int count) { return QString(count, c); }

// The page stays -1 where a test hands the local page over directly; linkedChange keeps the
// struct's own default.
AiCompareChange Change(const char* type, const QString& oldText, const QString& newText, int page = -1) {
    AiCompareChange change;
    change.type = QString::fromUtf8(type);
    change.oldText = oldText;
    change.newText = newText;
    change.pageIndex = page;
    return change;
}

TEST(AiCompareParts, LinesAreCutIntoPartsOfAtMostFifteenHundredCharacters) {
    struct Case {
        const char* name;
        QString text;
        std::vector<int> sizes;
    };
    // A line joins the current part if it fits with its line feed counted: 700 + 1 + 799 is
    // exactly 1500, while 800 + 1 + 800 is 1601, so the second line opens a new part and the line
    // feed at the cut belongs to neither. A line too long for one part is cut by itself, 3200 into
    // 1500, 1500 and 200, and does not fill up the part before it. Text without content still
    // gives one empty part, not an empty list.
    const Case cases[] = {
        {"empty", QString(), {0}},
        {"only line feeds", QStringLiteral("\n\n\n"), {0}},
        {"long line after text", QStringLiteral("ab\n") + Repeat('x', 3200), {2, 1500, 1500, 200}},
        {"two lines of 800", Repeat('a', 800) + QLatin1Char('\n') + Repeat('b', 800), {800, 800}},
        {"700 and 799 fill one part", Repeat('a', 700) + QLatin1Char('\n') + Repeat('b', 799), {1500}},
        {"empty lines dropped", QStringLiteral("a\n\n\nb\n"), {3}},
    };
    for (const Case& c : cases) {
        const QStringList parts = SplitTextIntoParts(c.text);
        std::vector<int> sizes;
        for (const QString& part : parts)
            sizes.push_back(static_cast<int>(part.size()));
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

// One result goes through all the replies in a row, which also shows that a failed read leaves no
// trace: nothing of page 2 reaches the summary, the changes or the risks. The index passed in
// counts from 0, the labels in the summary from 1.
TEST(AiCompareReplies, TheObjectBetweenTheFirstAndLastBraceIsRead) {
    // Good and bad entries are mixed: spaces to trim, a change without either text, a plain string
    // among the changes, and an empty string and a number among the risks.
    const QString fenced = QStringLiteral(
        "```json\n{\"summary\":\" Fee raised \",\"changes\":[{\"type\":\"modified\",\"category\":\"number\","
        "\"oldText\":\"100\",\"newText\":\"120\",\"summary\":\"Fee\",\"risk\":\"cost\"},"
        "{\"type\":\"same\",\"category\":\"text\"},\"not an object\"],\"risks\":[\" Higher cost \",\"\",3]}\n```");
    const QString prose = QStringLiteral("Here you go: {\"summary\":\"Clause removed\",\"changes\":[]} Hope it helps.");
    AiCompareResult result;
    EXPECT_TRUE(ParseAiCompareReply(fenced, 0, result));
    EXPECT_FALSE(ParseAiCompareReply(QStringLiteral("no json at all"), 1, result));
    EXPECT_FALSE(ParseAiCompareReply(QStringLiteral("{not json}"), 1, result));
    EXPECT_FALSE(ParseAiCompareReply(QStringLiteral("[1] {\"a\":1"), 1, result));
    EXPECT_TRUE(ParseAiCompareReply(prose, 2, result));
    EXPECT_EQ(result.summary, QStringLiteral("Page 1: Fee raised\r\nPage 3: Clause removed"));
    ASSERT_EQ(result.changes.size(), 1u);  // the change with no texts is dropped
    EXPECT_EQ(result.changes[0].category, QStringLiteral("number"));
    EXPECT_EQ(result.changes[0].oldText, QStringLiteral("100"));
    EXPECT_EQ(result.changes[0].newText, QStringLiteral("120"));
    EXPECT_EQ(result.changes[0].pageIndex, 0);
    // Reading a reply links nothing; -1 stands until LinkAiChanges has looked at the local
    // changes.
    EXPECT_EQ(result.changes[0].linkedChange, -1);
    EXPECT_EQ(result.risks, std::vector<QString>{QStringLiteral("Higher cost")});
}

// Chained QString::arg calls would also fill markers that came in with the page text, so a prompt
// built that way would garble a page holding %3 or %2. The page number is printed here as passed,
// unlike the index ParseAiCompareReply takes, which counts from 0.
TEST(AiCompareReplies, FragmentsHoldingPlaceholdersAreSentAsTheyAre) {
    const QString prompt = BuildAiComparePrompt(2, 1, QStringLiteral("%3 %4 %1"), QStringLiteral("new %2"));
    EXPECT_TRUE(prompt.contains(QStringLiteral("(page 2, part 1 of")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("OLD:\n%3 %4 %1\n\nNEW:\nnew %2")));
}

TEST(AiCompareLinks, TheBestOverlappingLocalChangeIsChosen) {
    ComparePageResult page;
    // With every box left at zero, kind and text alone can tell these changes apart.
    page.changes = {{0, kChangeDeleted, 0, 0, 0, 0, QStringLiteral("old clause")},
                    {0, kChangeAdded, 0, 0, 0, 0, QStringLiteral("New Fee 120")},
                    {0, kChangeModified, 0, 0, 0, 0, QStringLiteral("a \u2192 b")},
                    {0, kChangeAdded, 0, 0, 0, 0, QStringLiteral("x")}};
    struct Case {
        const char* name;
        AiCompareChange change;
        int linked;
    };
    // The expected number is an index into page.changes, or -1 for no link. A single character is
    // weak evidence: x links to the added x at index 3 when the AI change is an addition too, but
    // a deleted x finds no partner although the text is the same.
    const Case cases[] = {
        {"added text inside an added change", Change("added", {}, QStringLiteral("fee 120")), 1},
        {"deleted text, case and spaces ignored", Change("Deleted", QStringLiteral("OLD  clause"), {}), 0},
        {"one character of the wanted kind", Change("added", {}, QStringLiteral("x")), 3},
        {"one character of another kind", Change("deleted", QStringLiteral("x"), {}), -1},
        {"no overlap", Change("modified", QStringLiteral("zzz"), QStringLiteral("qqq")), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkAiChangeToLocal(c.change, page), c.linked) << c.name;
}

TEST(AiCompareLinks, AChangeMatchingOnlyAnotherPageMovesThere) {
    std::vector<ComparePageResult> pages(2);
    pages[0].pageIndex = 0;
    pages[1].pageIndex = 1;
    pages[1].changes = {{1, kChangeAdded, 0, 0, 0, 0, QStringLiteral("penalty 5%")}};
    AiCompareResult result;
    // The first change names page 0, which has no local changes, while its text stands on page 1,
    // so its page and its link are both rewritten. The second names page 7 of a list of two: that
    // index must not be used to read the list, and with no match elsewhere the change keeps its
    // page.
    result.changes = {Change("added", {}, QStringLiteral("penalty 5%"), 0),
                      Change("added", {}, QStringLiteral("nowhere"), 7)};
    LinkAiChanges(result, pages);
    EXPECT_EQ(result.changes[0].pageIndex, 1);
    EXPECT_EQ(result.changes[0].linkedChange, 0);
    EXPECT_EQ(result.changes[1].pageIndex, 7);
    EXPECT_EQ(result.changes[1].linkedChange, -1);
}

// Each test gets its own service, a signed-in context and a job whose sinks write into the
// fixture. Members are destroyed in reverse order, so the service has to stay declared before the
// job to outlive it.
class AiCompareJobTest : public testing::Test {
protected:
    AiCompareJobTest() {
        context.baseUrl = QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1");
        context.token = QStringLiteral("tok-compare");
        job.SetProgressSink([this](int done, int total) { progress.emplace_back(done, total); });
        // The waiting loops stop on the flag, which stays up afterwards: a test that runs the job
        // again must clear it first, or the wait ends at once on the earlier result.
        job.SetFinishSink([this](AiCompareResult r) {
            result = std::move(r);
            finished = true;
        });
    }

    // The JSON writer escapes the quotes and line feeds of the content, so the model's text may
    // itself be JSON, whole or broken, without spoiling the object around it.
    static std::string ChatReply(const std::string& content) {
        Json::Value body;
        body["reply"] = content;
        return Json::FastWriter().write(body);
    }

    // Expects Start to accept the job even when nothing will be sent, since a refusal also arrives
    // through the finish sink. An ASSERT failing in here leaves this function, not the calling
    // test.
    void RunToEnd(const CompareSource& a, const CompareSource& b) {
        ASSERT_TRUE(job.Start(a, b, context));
        QElapsedTimer timer;
        timer.start();
        // Each pass handles events for at most 20 ms before looking at the flag and the clock
        // again; the 60 seconds turn a job that never ends into a failure in place of a hang.
        while (!finished && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(finished);
    }

    // Files of that many pages, each page one short line that differs between the two.
    std::pair<CompareSource, CompareSource> Files(int pages, int linesPerPage = 1) {
        std::vector<TestPage> oldPages;
        std::vector<TestPage> newPages;
        for (int p = 0; p < pages; ++p) {
            std::vector<TestText> oldTexts;
            std::vector<TestText> newTexts;
            for (int l = 0; l < linesPerPage; ++l) {
                // The page number opens each line so that a test can tell from a request which
                // pages were sent. On page 1 the first line has 10 + 80 = 90 characters, and 91 in
                // the new file.
                const std::string line =
                    "p" + std::to_string(p + 1) + " line " + std::to_string(l) + " " + std::string(80, 'w');
                oldTexts.push_back({20, 760.0f - 12 * l, 6, line});
                newTexts.push_back({20, 760.0f - 12 * l, 6, line + "x"});
            }
            oldPages.push_back(PageWith(oldTexts));
            newPages.push_back(PageWith(newTexts));
        }
        return {WritePdf(folder, "old.pdf", oldPages), WritePdf(folder, "new.pdf", newPages)};
    }

    std::filesystem::path folder = NewTempFolder("ai-compare");
    LoopbackService service;
    cloud::AiServiceContext context;
    AiCompareJob job;
    std::vector<std::pair<int, int>> progress;
    AiCompareResult result;
    bool finished = false;
};

TEST_F(AiCompareJobTest, RepliesOfEveryPartAreMerged) {
    std::atomic<int> calls{0};
    // Answers go by the order of the calls, so the summary expected below also shows that page 1
    // is asked about before page 2.
    service.Handle("POST", kChatPath, [&](const RecordedRequest&) {
        const int n = ++calls;
        const std::string content =
            n == 1 ? "```json\n{\"summary\":\"one\",\"changes\":[{\"type\":\"added\",\"newText\":\"x\"}]}\n```"
                   : "Sure! {\"summary\":\"two\",\"risks\":[\"r\"]} done";
        return Reply{200, "application/json", ChatReply(content)};
    });
    const auto [a, b] = Files(2);
    RunToEnd(a, b);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.summary, QStringLiteral("Page 1: one\r\nPage 2: two"));
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_EQ(result.risks.size(), 1u);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_pair(0, 2));
    EXPECT_EQ(progress.back(), std::make_pair(2, 2));
    const auto requests = service.RequestsTo(kChatPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer tok-compare");
    EXPECT_NE(requests[0].body.find("page 1, part 1"), std::string::npos);
    EXPECT_NE(requests[1].body.find("page 2, part 1"), std::string::npos);
}

// An answer that holds no result object is never taken for a page without changes: when no
// answer could be read the compare fails with a notice, otherwise the summary names the pages
// whose answers could not be read.
TEST_F(AiCompareJobTest, AnswersThatCannotBeReadAreToldNotCountedAsNoChanges) {
    const QString unreadable = QStringLiteral("The AI service's answer could not be read. Please try again.");
    struct Case {
        const char* name;
        std::vector<std::string> replies;  // one a page
        bool ok;
        QString errorText;
        QString summary;
    };
    // The last two rows mark the borders: one readable page is enough for success, with the notice
    // placed in the summary and not in errorText, and {} counts as a readable answer that found
    // nothing.
    const Case cases[] = {
        {"prose only", {"I cannot compare these.", "Nothing to say."}, false, unreadable, {}},
        {"broken objects", {"{not json}", "[1] {\"a\":1"}, false, unreadable, {}},
        {"second page unreadable",
         {"{\"summary\":\"one\"}", "Sorry."},
         true,
         {},
         QStringLiteral("Page 1: one\r\nPage 2: ") + unreadable},
        {"an empty object is read", {"{}", "{}"}, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.Handle("POST", kChatPath, [&c](const RecordedRequest& request) {
            // The page named in the prompt picks the reply, so no call counter has to be reset
            // between cases.
            const bool first = request.body.find("page 1, part 1") != std::string::npos;
            return Reply{200, "application/json", ChatReply(c.replies[first ? 0 : 1])};
        });
        finished = false;
        const auto [a, b] = Files(2);
        RunToEnd(a, b);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.errorText, c.errorText);
        EXPECT_EQ(result.summary, c.summary);
        EXPECT_TRUE(result.changes.empty());
    }
}

TEST_F(AiCompareJobTest, AFailureMidwayKeepsEarlierPartsButIsNoSuccess) {
    std::atomic<int> calls{0};
    service.Handle("POST", kChatPath, [&](const RecordedRequest&) {
        if (++calls == 1)
            return Reply{200, "application/json", ChatReply("{\"summary\":\"first\"}")};
        // The message field is what the user gets to see, not the error code beside it.
        return Reply{500, "application/json", R"({"error":"boom","message":"Model down."})"};
    });
    const auto [a, b] = Files(3);
    RunToEnd(a, b);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.errorText, QStringLiteral("Model down."));
    EXPECT_EQ(result.summary, QStringLiteral("Page 1: first"));
    EXPECT_EQ(service.RequestsTo(kChatPath).size(), 2u);  // the third part is never sent
}

TEST_F(AiCompareJobTest, CancelDuringTheLastPart) {
    // A request that succeeds after the stop was asked still ends the job well; one that
    // fails then ends it cancelled.
    for (const bool lastFails : {false, true}) {
        SCOPED_TRACE(lastFails ? "last part fails" : "last part answers");
        std::atomic<int> calls{0};
        std::atomic<bool> lastStarted{false};
        // The handler refers to locals of this pass, so the job must have ended before the pass
        // does.
        service.Handle("POST", kChatPath, [&](const RecordedRequest&) {
            if (++calls < 2)
                return Reply{200, "application/json", ChatReply("{}")};
            lastStarted = true;
            Reply reply = lastFails ? Reply{500, "application/json", "{}"}
                                    : Reply{200, "application/json", ChatReply("{\"summary\":\"late\"}")};
            // Holds the second answer back long enough for Cancel to arrive while that request is
            // still under way.
            reply.delay = std::chrono::milliseconds(600);
            return reply;
        });
        finished = false;
        const auto [a, b] = Files(2);
        ASSERT_TRUE(job.Start(a, b, context));
        QElapsedTimer timer;
        timer.start();
        while (!lastStarted && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        job.Cancel();
        while (!finished && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(finished);
        EXPECT_EQ(result.ok, !lastFails);
        EXPECT_EQ(result.cancelled, lastFails);
    }
}

TEST_F(AiCompareJobTest, AtMostFortyPagesAndEightyPartsAreSent) {
    service.Set("POST", kChatPath, Reply{200, "application/json", ChatReply("{}")});
    {
        const auto [a, b] = Files(43);
        RunToEnd(a, b);
        const auto requests = service.RequestsTo(kChatPath);
        // Of 43 differing pages the last three are left out, and the job still ends well.
        ASSERT_EQ(requests.size(), 40u);
        EXPECT_NE(requests.back().body.find("page 40, part 1"), std::string::npos);
        EXPECT_FALSE(service.AnyRequestHolds("p41 line"));
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.summary, QString());  // answered parts without a summary stay without one
    }
    service.ClearRequests();
    finished = false;
    {
        // 36 lines of about 95 characters: three parts a page.
        const auto [a, b] = Files(30, 36);
        RunToEnd(a, b);
        const auto requests = service.RequestsTo(kChatPath);
        // Thirty pages of three parts would make 90. Pages 1 to 26 use up 78 of the 80, which
        // leaves two parts for page 27.
        ASSERT_EQ(requests.size(), 80u);
        EXPECT_NE(requests.back().body.find("page 27, part 2"), std::string::npos);
        for (const RecordedRequest& request : requests) {
            Json::Value body;
            // The limit applies to the message itself, so the body is parsed first: JSON escapes
            // would make it look longer.
            ASSERT_TRUE(Json::Reader().parse(request.body, body));
            EXPECT_LE(QString::fromStdString(body["message"].asString()).size(), kAiPromptChars);
        }
    }
}

TEST_F(AiCompareJobTest, NothingIsSentWithoutSignIn) {
    service.Set("POST", kChatPath, Reply{200, "application/json", ChatReply("{}")});
    const auto [a, b] = Files(1);
    // RunToEnd hands the context to Start, so the token has to be cleared before that call.
    context.token.clear();
    RunToEnd(a, b);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorText, QStringLiteral("Please sign in before using AI compare."));

    EXPECT_TRUE(service.RequestsTo(kChatPath).empty());
}

TEST_F(AiCompareJobTest, NothingIsSentFromAFileThatForbidsCopyingItsText) {
    // The refusal holds for whoever opens the file without its owner password; the owner
    // password lifts every restriction.
    service.Set("POST", kChatPath, Reply{200, "application/json", ChatReply("{}")});
    const auto [a, b] = Files(1);
    const std::string noCopy = (folder / "no-copy.pdf").string();
    const std::string noCopyOpen = (folder / "no-copy-open.pdf").string();
    // In qpdf's order these are the user password, the owner password and the key length;
    // --extract=n forbids taking text out, and the bare -- ends the encryption options.
    ASSERT_EQ(pelcaro_test::RunTool(
                  {"qpdf", "--encrypt", "u", "o", "256", "--extract=n", "--", b.path.toStdString(), noCopy}),
              0);
    ASSERT_EQ(pelcaro_test::RunTool(
                  {"qpdf", "--encrypt", "", "o", "256", "--extract=n", "--", b.path.toStdString(), noCopyOpen}),
              0);
    struct Case {
        const char* name;
        CompareSource newFile;
        bool sent;
    };
    // The old file is unrestricted in every row, so a single file that forbids copying is enough
    // to hold back the text of both.
    const Case cases[] = {
        {"user password", {QString::fromStdString(noCopy), "u"}, false},
        {"no user password", {QString::fromStdString(noCopyOpen), {}}, false},
        {"owner password", {QString::fromStdString(noCopy), "o"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.ClearRequests();
        finished = false;
        RunToEnd(a, c.newFile);
        EXPECT_EQ(result.ok, c.sent);
        EXPECT_EQ(service.RequestsTo(kChatPath).empty(), !c.sent);
        if (!c.sent) {
            EXPECT_EQ(result.errorText, QStringLiteral("One of the documents does not allow copying its text, so it "
                                                       "cannot be sent for AI compare."));
        }
    }
}

}  // namespace
