// Writes the transcript into a text document: each question as a shaded block, each answer
// formatted from its Markdown subset (headings, lists, quotes, code, rules, emphasis), a
// "Generating…" line while it is pending, a note when it was cut short, and under a finished
// answer a row with "Copy" and "Regenerate" (anchors "copy:<entry>", "regenerate:<entry>") and the
// "Sources:" page chips (anchors "page:<n>"). Links in answers are coloured, never made live;
// images show their text and are never fetched.
#pragma once

#include <QString>

#include <vector>

#include "ai/transcript/TranscriptEntry.h"

class QTextDocument;

inline constexpr char kPageAnchorPrefix[] = "page:";
inline constexpr char kCopyAnchorPrefix[] = "copy:";
inline constexpr char kRegenerateAnchorPrefix[] = "regenerate:";

void WriteTranscript(QTextDocument& document, const std::vector<TranscriptEntry>& entries);
// Writes the text of a card formatted as answers are; muted writes it small in the secondary
// text colour.
void WriteCardBody(QTextDocument& document, const QString& body, bool muted);
// The page of a chip's anchor; 0 for any other anchor.
int PageOfAnchor(const QString& anchor);
// The entry index of an anchor with that prefix; -1 for any other anchor.
int EntryOfAnchor(const QString& anchor, const char* prefix);
// What Copy puts on the clipboard: the question, a blank line and the answer as written.
QString EntryClipboardText(const TranscriptEntry& entry);
