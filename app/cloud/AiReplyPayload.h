// The structured answer of the AI service: the answer text with the pages it relied on, key
// points, a mind-map tree and flags about how the answer was made.
#pragma once

#include <json/value.h>

#include <QString>

#include <vector>

namespace cloud {

struct AiReplyNode {
    QString id;
    QString label;
    QString parent;  // empty for a node under the root
};

struct AiReplyPayload {
    QString kind;     // "chat", "summary", "mindmap"
    QString content;  // the answer text
    QString root;     // the mind map's root label
    std::vector<AiReplyNode> nodes;
    bool byok = false;
    bool unverifiable = false;
    bool excerpt = false;
    bool trimmed = false;
    std::vector<int> sourcePages;  // as the service numbers them, duplicates kept

    void Clear() { *this = AiReplyPayload{}; }
};

// Adds what the service's "assistant" object holds to the payload; it does not clear it
// first. A value that is no object changes nothing.
void ParseAiReplyPayload(const Json::Value& assistant, AiReplyPayload& payload);

// The "page" integers of the array's objects, in order; other elements are skipped.
std::vector<int> SourcePagesOf(const Json::Value& sources);

}  // namespace cloud
