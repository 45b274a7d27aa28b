// The marked-up text of a page's translation: every paragraph's text after its marker
// "[P_n]", the lines of a paragraph of several lines joined by "[R_T_N]", an empty line sent
// as "[NL]"; and the answer cut back into paragraphs and lines.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "pdsdk_types.h"

class IPDF_LogicalStructAnalyser;
class IPDF_Paragraph;

namespace translate {

inline constexpr char kLineBreakMarker[] = "[R_T_N]";
inline constexpr char kEmptyLineMarker[] = "[NL]";

// "[P_n]"
QString ParagraphMarker(int index);

// One line of a paragraph: its first and last caret index and its box (left-bottom,
// right-bottom, right-top, left-top).
struct ParagraphLine {
    int first = 0;
    int last = 0;
    FloatPoint box[4]{};
};

// The paragraph's lines, top to bottom.
std::vector<ParagraphLine> ParagraphLines(IPDF_Paragraph& paragraph);

// The text one paragraph sends, without its marker.
QString ParagraphRequestText(IPDF_Paragraph& paragraph);
// The request of the whole page: every paragraph's marker and text, in the analyser's order.
QString BuildPageRequest(IPDF_LogicalStructAnalyser& analyser);

// The text the answer holds for paragraph index: what follows its marker up to the next
// paragraph marker of any number. None when the marker is missing.
std::optional<QString> ExtractParagraphText(const QString& answer, int index);

// The translated lines of a paragraph text. A paragraph of several lines splits at
// "[R_T_N]" (an "[NL]" line becomes an empty one; a text that starts with the break gives no
// lines); a paragraph of one line keeps its text whole. No marker survives in a line.
std::vector<QString> SplitTranslatedLines(const QString& text, bool severalLines);

// The popup's line split: every line feed separates two elements, empty ones included;
// carriage returns stay, and a line feed at the very start stays with the first element.
std::vector<QString> SplitTextLines(const QString& text);

}  // namespace translate
