// The AI compare's text work: a page as plain lines, lines cut into parts, the parts of two
// files, the prompt for one part, a reply read into the result, and an AI change linked to
// the local change it speaks of.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "translate-compare/compare/AiCompareTypes.h"
#include "translate-compare/compare/CompareTypes.h"

class IPDF_Document;

// The page's text line by line from the top, each line from the left, every line ended by a
// line feed; false with an empty text when the page or its text is missing.
bool ExtractPageTextForAi(IPDF_Document* document, int pageIndex, QString& text);

// Parts of whole lines of at most kAiPartChars characters; a longer line is cut. Empty lines
// are dropped; no text gives one empty part.
QStringList SplitTextIntoParts(const QString& text);

// The parts of the first kAiComparePageLimit pages, at most kAiComparePartLimit in all;
// a part whose two sides are empty is left out.
std::vector<AiComparePart> BuildAiCompareParts(IPDF_Document* oldDocument, IPDF_Document* newDocument);

QString BuildAiComparePrompt(int pageNumber, int partNumber, const QString& oldText, const QString& newText);

// The prompt of a part, its fragments shortened until it fits kAiPromptChars.
QString PromptForPart(const AiComparePart& part);

// Reads the JSON object between the reply's first "{" and last "}" into the result; anything
// else is ignored. False when the reply holds no such object.
bool ParseAiCompareReply(const QString& reply, int pageIndex, AiCompareResult& result);

// The index of the local change on the page that the AI change speaks of; -1 for none.
int LinkAiChangeToLocal(const AiCompareChange& change, const ComparePageResult& page);

// Links every AI change: first on its own page, then on any page (which then becomes its page).
void LinkAiChanges(AiCompareResult& result, const std::vector<ComparePageResult>& pages);
