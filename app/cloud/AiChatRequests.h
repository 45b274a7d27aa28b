// The AI service's general requests: a question answered in one reply, the same question
// answered as a stream of fragments, and a typed command turned into document operations.
// Each blocks its (worker) thread until the answer is complete.
#pragma once

#include <json/value.h>

#include <QString>

#include <string>
#include <vector>

#include "cloud/AiReplyPayload.h"
#include "cloud/AiServiceContext.h"
#include "cloud/IAiStreamSink.h"

namespace cloud {

struct AiChatTurn {
    QString role;  // "user", "assistant"
    QString content;
};

// One document operation the service recognised in a command.
struct AiActionStep {
    QString operation;
    QString subCode;  // "dispatch"
    int startPage = -1;
    int endPage = -1;
    QString pageRange = QStringLiteral("all");  // or the reply's "odd_even"
    Json::Value params;
};

struct AiCommandsResult {
    QString raw;
    QString summary;
    std::vector<AiActionStep> steps;
};

// The payload's kind becomes "chat", its content the reply, byok the reply's flag.
bool AiChat(AiServiceContext& context, const QString& message, const std::vector<AiChatTurn>* history,
            AiReplyPayload& payload, QString* errorText, int* errorKind, const QString& targetLanguage = {});

// Fragments reach the sink as they arrive; the answer receives the whole text, also the part
// that came before a failure.
bool AiChatStream(AiServiceContext& context, const QString& message, const std::vector<AiChatTurn>* history,
                  IAiStreamSink* sink, QString& answer, QString* errorText, int* errorKind,
                  const QString& targetLanguage = {});

// replyText, when given, receives the reply's JSON text.
bool AiRunCommands(AiServiceContext& context, const QString& command, int pageCount, AiCommandsResult& result,
                   QString* errorText, int* errorKind, std::string* replyText = nullptr);

// The chat request's body.
std::string ChatRequestBody(const QString& message, const std::vector<AiChatTurn>* history,
                            const QString& targetLanguage);

}  // namespace cloud
