// One question of the assistant panel and its answer, as the transcript shows it.
#pragma once

#include <QString>

#include <vector>

struct TranscriptEntry {
    QString ask;
    QString answer;
    bool pending = false;          // sent, the answer not complete yet
    bool truncated = false;        // the stream broke before the answer was complete
    bool stopped = false;          // the user stopped the answer
    bool closed = false;           // the request failed
    QString failure;               // why it failed, in the user's words; empty when not known
    std::vector<int> sourcePages;  // cited pages, 1-based
};
