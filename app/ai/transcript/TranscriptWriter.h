// Writes the transcript into a text document: each question as a shaded block, each answer
// formatted from its Markdown subset (headings, lists, quotes, code, rules, emphasis), a
// "Generating…" line while it is pending, a note when it was cut short, and a "Sources:" line
// whose page chips are anchors "page:<n>". Links in answers are coloured, never made live;
// images show their text and are never fetched.
#pragma once

#include <QString>

#include <vector>

#include "ai/transcript/TranscriptEntry.h"

class QTextDocument;

inline constexpr char kPageAnchorPrefix[] = "page:";

void WriteTranscript(QTextDocument& document, const std::vector<TranscriptEntry>& entries);
// The page of a chip's anchor; 0 for any other anchor.
int PageOfAnchor(const QString& anchor);
