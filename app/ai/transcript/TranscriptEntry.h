// One question of the assistant panel and its answer, as the transcript shows it.
#pragma once

#include <QString>

#include <vector>

struct TranscriptEntry {
    QString ask;
    QString answer;
    bool pending = false;    // sent, the answer not complete yet
    bool truncated = false;  // the answer was cut short (Stop or a broken stream)
    bool closed = false;     // the request failed
    std::vector<int> sourcePages;  // cited pages, 1-based
};
