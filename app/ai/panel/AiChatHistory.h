// The AI Chat history of an account: one JSON file ({"turns":[{"ask","answer"}, ...]}) in the
// configuration folder, the last 50 exchanges. Several windows (and programs) add to the same
// file: an exchange is added under a lock by reading the file again, appending and replacing
// the file through a temporary one, so no window's exchange is lost and a reader never sees a
// half-written file.
#pragma once

#include <QString>

#include <vector>

struct AiChatExchange {
    QString ask;
    QString answer;
    bool operator==(const AiChatExchange&) const = default;
};

inline constexpr int kAiChatHistoryTurns = 50;
inline constexpr qint64 kAiChatHistoryMaxBytes = 512 * 1024;

// "ai-chat.json" without an account; "ai-chat-<id>.json" for an id of 1 to 64 letters, digits,
// "_" or "-"; otherwise the id's SHA-256 in hex takes its place, so no id can reach another
// folder or file.
QString AiChatHistoryFileName(const QString& accountId);

class AiChatHistoryFile {
public:
    explicit AiChatHistoryFile(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }
    // The last 50 turns with an ask or an answer; none when the file is missing, empty, larger
    // than 512 KiB or not such an object.
    std::vector<AiChatExchange> Load() const;
    // Adds a finished exchange; false when the file could not be written.
    bool Append(const AiChatExchange& turn) const;

private:
    QString path_;
};
