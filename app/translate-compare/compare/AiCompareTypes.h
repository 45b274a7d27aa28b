// What the AI compare produces: the changes the AI reported, its summary and risks, and how
// the job ended.
#pragma once

#include <QString>

#include <vector>

struct AiCompareChange {
    QString type;
    QString category;
    QString oldText;
    QString newText;
    QString summary;
    QString risk;
    int pageIndex = -1;     // the page of the part whose reply held the change
    int linkedChange = -1;  // index of the matching local change on that page; -1 for none
};

struct AiCompareResult {
    bool ok = false;
    bool cancelled = false;
    QString errorText;
    QString summary;  // the summaries of all parts, one line each
    std::vector<AiCompareChange> changes;
    std::vector<QString> risks;
};

// One unit of work: a part of one page, at most kAiPartChars characters a side.
struct AiComparePart {
    int pageIndex = 0;
    int partIndex = 0;
    QString oldText;
    QString newText;
};

inline constexpr int kAiComparePageLimit = 40;
inline constexpr int kAiComparePartLimit = 80;
inline constexpr int kAiPartChars = 1500;
inline constexpr int kAiPromptChars = 4000;
