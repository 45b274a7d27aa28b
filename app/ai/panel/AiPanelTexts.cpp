/*
 * Holds the English wording of the assistant's controls in one table, used both as the fallback
 * for lookups by id and as the list handed out whole.
 */
#include "ai/panel/AiPanelTexts.h"

#include "base/resources/FeatureTexts.h"

namespace {

using namespace ai_texts;

// Entries are paired with their ids explicitly, so their order here need not follow the numbers.
constexpr EnglishText kTexts[] = {
    {kGenerateMindMap, "Generate mind map"},
    {kGenerateSummary, "Generate summary"},
    {kCopyAnswer, "Copy"},
    {kRegenerate, "Regenerate"},
    {kSummaryWelcome, "Summarize the document you have open, in one click."},
    {kOpenPdf, "Open PDF…"},
    {kMindMapWelcome, "Turn the document you have open into a structure map."},
    {kTextToSummarize, "Text to summarize"},
    {kSummarizeDocument, "Summarize document"},
    {kClearSummary, "Clear"},
    {kSummaryPlaceholder,
     "(Paste any text here — meeting notes, a web page, a snippet someone sent you. To summarize the "
     "document you have open, click \"Summarize document\" above.)"},
    {kLoadingHistory, "Loading history…"},
    {kMindMapExport, "Export"},
};

}  // namespace

QString AiPanelText(unsigned id) { return FeatureText(id, kTexts); }

// The span points into the constant table, so it stays valid for the whole run of the program.
std::span<const EnglishText> AiPanelEnglishTexts() { return kTexts; }
