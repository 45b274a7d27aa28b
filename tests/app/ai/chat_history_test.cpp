// The AI Chat history file: its name per account, what is read back (last 50 turns, the size
// limit, damaged files), and that writers at the same time lose no turn and leave valid JSON.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <thread>
#include <vector>

#include "ai/panel/AiChatHistory.h"
#include "support/test_env.h"

namespace {

// Drives the chat history through real files in a temporary folder: turns are appended, or raw
// bytes are written, and then read back. Each read and each append builds a new AiChatHistoryFile
// on the path, so a result must have gone through the disk and cannot come from an object's
// memory. TurnsJson makes sound input of a chosen length, and jq reads the finished file as a
// second opinion on its JSON.
QString PathIn(const std::filesystem::path& folder, const char* name) {
    return QString::fromStdString((folder / name).string());
}

// Questions are numbered from firstNumber, so TurnsJson(60) asks q0 to q59 and its last fifty
// turns begin at q10. The comma goes before each item but the first, which keeps the array valid
// for a count of 0 or 1.
std::string TurnsJson(int count, int firstNumber = 0) {
    std::string json = "{\"turns\":[";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + std::string("{\"ask\":\"q") + std::to_string(firstNumber + i) + "\",\"answer\":\"a\"}";
    return json + "]}";
}

TEST(AiChatHistory, FileNameKeepsTheIdOnlyWhenItIsPlain) {
    EXPECT_EQ(AiChatHistoryFileName({}), QStringLiteral("ai-chat.json"));
    EXPECT_EQ(AiChatHistoryFileName(QStringLiteral("user_42-b")), QStringLiteral("ai-chat-user_42-b.json"));
    // The last id has only plain characters but is 65 long, so length alone can make an id odd.
    for (const QString& odd : {QStringLiteral("../../.bashrc"), QStringLiteral("a/b"), QStringLiteral("me@example.com"),
                               QString(65, u'x')}) {
        const QString name = AiChatHistoryFileName(odd);
        EXPECT_TRUE(name.startsWith(QStringLiteral("ai-chat-"))) << odd.toStdString();
        EXPECT_FALSE(name.contains(u'/')) << odd.toStdString();
        // Whatever the length of the odd id, 64 characters stand in its place.
        EXPECT_EQ(name.size(), QStringLiteral("ai-chat-.json").size() + 64) << odd.toStdString();
    }
    // Replacing odd characters by a fixed one would give both ids the same name, and two accounts
    // would share a history.
    EXPECT_NE(AiChatHistoryFileName(QStringLiteral("a/b")), AiChatHistoryFileName(QStringLiteral("a/c")));
}

TEST(AiChatHistory, ReadsTheLastFiftyTurnsOfASoundFile) {
    const auto folder = pelcaro_test::NewTempFolder("ai-history");
    struct Case {
        const char* name;
        std::string bytes;
        size_t turns;
        const char* firstAsk;
    };
    std::string exactlyAtLimit = TurnsJson(2);
    // Spaces after the closing brace are valid JSON, so the padding reaches the limit exactly
    // without touching the two turns; the next case adds one space more.
    exactlyAtLimit.resize(static_cast<size_t>(kAiChatHistoryMaxBytes), ' ');
    const Case cases[] = {
        {"sixty turns", TurnsJson(60), 50, "q10"},
        {"at the size limit", exactlyAtLimit, 2, "q0"},
        {"one byte over", exactlyAtLimit + " ", 0, ""},
        {"not JSON", "{\"turns\":[", 0, ""},
        {"not an object", "[1,2]", 0, ""},
        {"empty turns skipped", R"({"turns":[{"ask":"","answer":""},{"ask":"x"},7]})", 1, "x"},
        {"empty file", "", 0, ""},
    };
    for (const Case& c : cases) {
        pelcaro_test::WriteFile(folder / "h.json", c.bytes);
        const std::vector<AiChatExchange> turns = AiChatHistoryFile(PathIn(folder, "h.json")).Load();
        ASSERT_EQ(turns.size(), c.turns) << c.name;
        if (!turns.empty()) {
            EXPECT_EQ(turns.front().ask, QString::fromUtf8(c.firstAsk)) << c.name;
        }
    }
    EXPECT_TRUE(AiChatHistoryFile(PathIn(folder, "missing.json")).Load().empty());
}

// Two windows add their exchanges at the same time: every one of them is in the file, the
// file stays valid JSON (checked by an independent reader) and holds at most fifty.
TEST(AiChatHistory, WritersAtTheSameTimeLoseNoTurn) {
    const auto folder = pelcaro_test::NewTempFolder("ai-history");
    const QString path = PathIn(folder, "ai-chat.json");
    constexpr int kEach = 20;
    // The two threads share only the path, so whatever keeps their writes apart has to work
    // through the file.
    auto writer = [&path](const char* who) {
        for (int i = 0; i < kEach; ++i)
            EXPECT_TRUE(AiChatHistoryFile(path).Append({QString::fromLatin1(who) + QString::number(i), "a"}));
    };
    std::thread first(writer, "one-");
    std::thread second(writer, "two-");
    first.join();
    second.join();
    const std::vector<AiChatExchange> turns = AiChatHistoryFile(path).Load();
    // 2 * 20 = 40 turns stay below the fifty kept, so a smaller number means a lost turn and not a
    // trimmed one.
    EXPECT_EQ(turns.size(), 2u * kEach);
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    for (const char* who : {"one-", "two-"}) {
        for (int i = 0; i < kEach; ++i) {
            const QString ask = QString::fromLatin1(who) + QString::number(i);
            // The total alone would not notice one turn lost and another written twice.
            EXPECT_EQ(std::count_if(turns.begin(), turns.end(), [&](const AiChatExchange& t) { return t.ask == ask; }),
                      1)
                << ask.toStdString();
        }
    }
    QProcess jq;
    jq.start(QStringLiteral("jq"), {QStringLiteral(".turns | length"), path});
    // Also fails when jq cannot be started, so the test needs it on the PATH.
    ASSERT_TRUE(jq.waitForFinished());
    EXPECT_EQ(jq.exitCode(), 0);
    EXPECT_EQ(jq.readAllStandardOutput().trimmed(), QByteArray::number(2 * kEach));

    // 40 + 30 = 70 turns pass the limit of fifty.
    for (int i = 0; i < 30; ++i)
        AiChatHistoryFile(path).Append({QStringLiteral("more"), QStringLiteral("a")});
    EXPECT_EQ(AiChatHistoryFile(path).Load().size(), static_cast<size_t>(kAiChatHistoryTurns));
}

// Long answers never grow the file past what the reader takes: the oldest turns make room.
TEST(AiChatHistory, LongAnswersKeepTheFileReadable) {
    const auto folder = pelcaro_test::NewTempFolder("ai-history");
    const QString path = PathIn(folder, "ai-chat.json");
    const QString longAnswer(40 * 1024, u'x');
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(AiChatHistoryFile(path).Append({QString::number(i), longAnswer}));
    const std::vector<AiChatExchange> turns = AiChatHistoryFile(path).Load();
    ASSERT_FALSE(turns.empty());
    EXPECT_LE(QFile(path).size(), kAiChatHistoryMaxBytes);
    // Room must come from the old end: the turn just added, number 19, has to survive.
    EXPECT_EQ(turns.back().ask, QStringLiteral("19"));
}

}  // namespace
