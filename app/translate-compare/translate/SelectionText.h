// The text of a page's selection, paragraph by paragraph as the structure analysis reads
// it, and the annotation the popup makes from a translation over that selection.
#pragma once

#include <QString>

#include <vector>

class IPDF_Annot;
class IPDF_LogicalStructAnalyser;
class IPDF_PageText;
class PageViewItem;
class AppHost;

namespace translate {

// The selected lines from start to end, both included: the tail of the paragraph the start lies in, the
// paragraphs after it, the head of the one the end lies in, each split at line feeds. Falls
// back to the plain range text when no paragraph holds the selection.
std::vector<QString> CollectSelectedLines(IPDF_PageText& text, IPDF_LogicalStructAnalyser& analyser, int start,
                                          int end);
// The same for the item's current selection; empty without one.
std::vector<QString> CollectSelectedLines(PageViewItem& item);

// A note (type 1) by the selection's first line or a highlight (type 10) over its lines, with
// the text as contents, recorded as one undo step; null when nothing was made.
IPDF_Annot* CreateAnnotForSelection(AppHost& host, PageViewItem& item, const QString& text, int type);

}  // namespace translate
