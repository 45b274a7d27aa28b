/*
 * Keeps a bounded list of question and answer pairs in a JSON file. Load turns the file into
 * exchanges and treats an unreadable one as an empty history; Append takes a lock file, calls Load
 * again, adds the new exchange, trims by count and then by size, and replaces the file in one
 * step. No turns are held in memory between calls, so the file is the only shared state.
 */
#include "ai/panel/AiChatHistory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr int kLockWaitMs = 5000;
constexpr int kMaxIdLength = 64;

const QString kTurns = QStringLiteral("turns");
const QString kAsk = QStringLiteral("ask");
const QString kAnswer = QStringLiteral("answer");

// Drops from the front, where the oldest turns are: with 53 turns the first 3 go. Shorter lists
// stay untouched.
void KeepLast(std::vector<AiChatExchange>& turns) {
    if (turns.size() > static_cast<size_t>(kAiChatHistoryTurns))
        turns.erase(turns.begin(), turns.end() - kAiChatHistoryTurns);
}

// One line of compact JSON and a line feed.
QByteArray Serialized(const std::vector<AiChatExchange>& turns) {
    QJsonArray list;
    for (const AiChatExchange& turn : turns)
        list.append(QJsonObject{{kAnswer, turn.answer}, {kAsk, turn.ask}});
    return QJsonDocument(QJsonObject{{kTurns, list}}).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

QString AiChatHistoryFileName(const QString& accountId) {
    if (accountId.isEmpty())
        return QStringLiteral("ai-chat.json");
    static const QRegularExpression kPlainId(QStringLiteral("^[A-Za-z0-9_-]{1,%1}$").arg(kMaxIdLength));
    const QString part =
        kPlainId.match(accountId).hasMatch()
            ? accountId
            : QString::fromLatin1(QCryptographicHash::hash(accountId.toUtf8(), QCryptographicHash::Sha256).toHex());
    return QStringLiteral("ai-chat-") + part + QStringLiteral(".json");
}

std::vector<AiChatExchange> AiChatHistoryFile::Load() const {
    std::vector<AiChatExchange> turns;
    QFile file(path_);
    if (path_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return turns;
    const qint64 size = file.size();
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size <= 0 || size > kAiChatHistoryMaxBytes)
        return turns;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    if (!json.isObject())
        return turns;
    for (const QJsonValue& item : json.object().value(kTurns).toArray()) {
        if (!item.isObject())
            continue;
        AiChatExchange turn{item[kAsk].toString(), item[kAnswer].toString()};
        // A missing or non-string field reads as an empty string, so an entry with neither text is
        // dropped while one with either is kept.
        if (!turn.ask.isEmpty() || !turn.answer.isEmpty())
            turns.push_back(std::move(turn));
    }
    KeepLast(turns);
    return turns;
}

bool AiChatHistoryFile::Append(const AiChatExchange& turn) const {
    // An exchange without an answer is refused. mkpath creates the folder when it does not exist
    // yet, which the lock file needs too.
    if (path_.isEmpty() || turn.answer.isEmpty() || !QFileInfo(path_).dir().mkpath(QStringLiteral(".")))
        return false;
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    // Must happen after the lock is taken: turns read earlier could miss one that another window
    // has just added.
    std::vector<AiChatExchange> turns = Load();
    turns.push_back(turn);
    KeepLast(turns);
    QByteArray bytes = Serialized(turns);
    // A file the reader would refuse for its size would lose every turn: the oldest go first.
    while (bytes.size() > kAiChatHistoryMaxBytes && turns.size() > 1) {
        turns.erase(turns.begin());
        bytes = Serialized(turns);
    }
    // Writes go to a temporary file until commit, so every early return leaves the previous
    // history in place. The permissions are narrowed before the first byte is written.
    QSaveFile file(path_);
    // What the user asked is theirs alone to read.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
