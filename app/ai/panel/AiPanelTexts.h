// The assistant's own texts that the program's string table does not hold: the Summary and
// Mind map controls and the actions under an answer.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace ai_texts {

enum : unsigned {
    kGenerateMindMap = 35222,
    kGenerateSummary = 35223,
    kCopyAnswer = 35234,
    kRegenerate = 35235,
    kSummaryWelcome = 35239,
    kOpenPdf = 35242,
    kMindMapWelcome = 35240,
    kTextToSummarize = 35255,
    kSummarizeDocument = 35256,
    kClearSummary = 35257,
    kSummaryPlaceholder = 35258,
    kLoadingHistory = 35259,
    kMindMapExport = 35260,
};

}  // namespace ai_texts

// The language pack's text of the id, else its English text.
QString AiPanelText(unsigned id);
// The English defaults of the table.
std::span<const EnglishText> AiPanelEnglishTexts();
