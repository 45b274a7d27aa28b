/*
 * Translates a character range of the page text into paragraph text, and writes a translation back
 * as an annotation over that range. Page text and paragraphs count characters separately, so the
 * two ends of the selection are turned into points on the page, and the paragraphs are asked which
 * index lies under each point. One pass over the paragraphs then gathers the text from the start
 * point to the end point. The annotation half works on the page text's range directly and does not
 * need the paragraphs.
 */
#include "translate-compare/translate/SelectionText.h"

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_PageText.h"
#include "IPDF_Paragraph.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/TextLineRects.h"
#include "annotations/tools/TextMarkupTool.h"
#include "translate-compare/translate/ParagraphMarkup.h"
#include "view/PageViewItem.h"

namespace translate {

namespace {

// Side of the square spanned by a note's two corner points, in the units of the line rectangles.
constexpr float kNoteSide = 20;

enum class ProbeEdge { Left, Right };

// The probe of a character: its left or right edge at the middle of its height. The
// selection's last character is probed at its right edge, so that the caret place found
// there lies after it: a paragraph's range leaves out the character at its end.
bool ProbeOf(IPDF_PageText& text, int index, ProbeEdge edge, float (&probe)[2]) {
    FloatPoint a{};
    FloatPoint b{};
    if (!text.GetCharBox(index, &a, &b))
        return false;
    probe[0] = edge == ProbeEdge::Left ? a.x : b.x;
    // Halfway between the two corners: a.y = 700 and b.y = 688 give 694. The middle of the height
    // keeps the probe off the upper and lower borders of the line.
    probe[1] = a.y - (a.y - b.y) * 0.5f;
    return true;
}

bool Inside(IPDF_Paragraph& paragraph, const float (&probe)[2]) {
    float quad[8]{};
    paragraph.GetBBox(quad);
    // Values 0/1 and 4/5 are taken as opposite corners. Sorting them makes the test independent of
    // which corner comes first, and points on the border count as inside.
    const float left = std::min(quad[0], quad[4]);
    const float right = std::max(quad[0], quad[4]);
    const float low = std::min(quad[1], quad[5]);
    const float high = std::max(quad[1], quad[5]);
    return probe[0] >= left && probe[0] <= right && probe[1] >= low && probe[1] <= high;
}

QString TextOf(IPDF_Paragraph& paragraph, int from, int to) {
    const char16_t* text = paragraph.GetText(from, to);
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace

std::vector<QString> CollectSelectedLines(IPDF_PageText& text, IPDF_LogicalStructAnalyser& analyser, int start,
                                          int end) {
    std::vector<QString> lines;
    // A negative index means there is no selection, and equal indices are treated the same way.
    if (start < 0 || end < 0 || start == end)
        return lines;
    // A selection made backwards is put in order first, because the left edge is probed at the
    // lower index and the right edge at the higher one.
    if (start > end)
        std::swap(start, end);
    float startProbe[2]{};
    float endProbe[2]{};
    const bool probes =
        ProbeOf(text, start, ProbeEdge::Left, startProbe) && ProbeOf(text, end, ProbeEdge::Right, endProbe);
    bool started = false;
    // If either end has no character box, the loop does not run and the plain range text below is
    // used.
    for (int i = 0; probes && i < analyser.CountParagraphs(); ++i) {
        IPDF_Paragraph* paragraph = analyser.GetParagraph(i);
        if (!paragraph)
            continue;
        const bool inStart = Inside(*paragraph, startProbe);
        const bool inEnd = Inside(*paragraph, endProbe);
        const int last = paragraph->GetCharCount() - 1;
        QString part;
        bool done = false;
        if (inStart) {
            // From the paragraph holding the start, text is taken up to the end probe if that lies
            // here too, else up to the paragraph's last index.
            const int from = paragraph->HitTestIndex(startProbe);
            started = true;
            if (inEnd) {
                part = TextOf(*paragraph, from, paragraph->HitTestIndex(endProbe));
                done = true;
            } else {
                part = TextOf(*paragraph, from, last);
            }
        } else if (started && inEnd) {
            // The paragraph holding the end counts only once the start has been found. An end at
            // index 0 adds no text, but the walk still stops here, so later paragraphs are not
            // collected.
            if (const int to = paragraph->HitTestIndex(endProbe); to > 0)
                part = TextOf(*paragraph, 0, to);
            done = true;
        } else if (started && last > 0) {
            // A paragraph between the two ends is taken whole; one whose last index is 0 or less
            // has nothing to add.
            part = TextOf(*paragraph, 0, last);
        }
        if (!part.isEmpty()) {
            const std::vector<QString> split = SplitTextLines(part);
            lines.insert(lines.end(), split.begin(), split.end());
        }
        if (done)
            break;
    }
    // Reached when a probe failed or the paragraphs gave no text. The range then becomes a single
    // element and is not split at line feeds.
    if (lines.empty()) {
        const char16_t* range = text.GetRangeText(start, end);
        if (range && *range)
            lines.push_back(QString::fromUtf16(range));
    }
    return lines;
}

std::vector<QString> CollectSelectedLines(PageViewItem& item) {
    IPDF_PageText* text = item.GetPageText();
    // The analyser is asked for only when the page has text; without either one the result is
    // empty.
    IPDF_LogicalStructAnalyser* analyser = text ? item.GetStructAnalyser() : nullptr;
    int start = -1;
    int end = -1;
    item.GetTextSelection(&start, &end);
    if (!text || !analyser)
        return {};
    return CollectSelectedLines(*text, *analyser, start, end);
}

// Creates the annotation, places it, fills in the text and finishes it, in that order. Any type
// other than the highlight makes a note.
IPDF_Annot* CreateAnnotForSelection(AppHost& host, PageViewItem& item, const QString& text, int type) {
    int start = -1;
    int end = -1;
    item.GetTextSelection(&start, &end);
    if (text.isEmpty() || start < 0 || end < 0 || start == end || !item.GetPageText())
        return nullptr;
    IPDF_Annot* annotation = nullptr;
    if (type == kAnnotHighlight) {
        annotation = MakeTextMarkup(host, &item, kAnnotHighlight, start, end);
    } else {
        const std::vector<PageRect> lines = CollectTextLineRects(item.GetPageText(), start, end);
        if (lines.empty())
            return nullptr;
        annotation = CreateStyledAnnot(host, &item, kAnnotText, AnnotColorSource::Defaults);
        if (annotation) {
            const PageRect& first = lines.front();
            // The first corner is the left and top of the first selected line, and the second adds
            // the side to both: left 72 and top 700 give (72, 700) and (92, 720).
            FloatPoint corners[2] = {{first.left, first.top}, {first.left + kNoteSide, first.top + kNoteSide}};
            FloatPoint* points[2] = {&corners[0], &corners[1]};
            annotation->SetPoints(points, 2, 0);
        }
    }
    if (!annotation)
        return nullptr;
    // The text goes in before FinishCreatedAnnot, so the annotation is complete when it is
    // finished. The pointer from utf16() belongs to text and is used only for this call.
    annotation->SetContents(reinterpret_cast<const char16_t*>(text.utf16()), false);
    FinishCreatedAnnot(host, &item, annotation, false);
    return annotation;
}

}  // namespace translate
