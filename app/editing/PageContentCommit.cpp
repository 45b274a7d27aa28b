/*
 * Carries edits held in a page's paragraphs and objects into its content and then refreshes the
 * view. CommitPageEdits guards WritePageContent with the change bits, while ShowPageContent
 * regenerates without touching them, so a later commit still runs.
 */
#include "editing/PageContentCommit.h"

#include "IPDF_Page.h"
#include "IPDF_Paragraph.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

void Repaint(PageViewItem& item) {
    if (ViewHost* view = item.GetViewHost()) {
        view->RefreshViewer();
        view->InvalidateView();
    }
}

}  // namespace

void ShowPageContent(PageViewItem& item) {
    if (IPDF_Page* page = item.GetPage()) {
        page->GenerateContent();
    }
    Repaint(item);
}

void WritePageContent(PageViewItem& item) {
    IPDF_Page* page = item.GetPage();
    if (!page)
        return;
    // Paragraphs go first, so that the content generated afterwards includes them.
    if (item.HasStructAnalyser()) {
        IPDF_LogicalStructAnalyser* analyser = item.GetStructAnalyser();
        for (int i = 0; i < analyser->CountParagraphs(); ++i) {
            if (IPDF_Paragraph* paragraph = analyser->GetParagraph(i))
                paragraph->ApplyToPage();
        }
    }
    page->GenerateContent();
    // Only the two edit bits are cleared; flags of 7 would become 4.
    item.SetChangeFlags(item.GetChangeFlags() & ~page_change::kAny);
    if (DocumentInterface* document = item.GetDocument())
        document->RefreshUndoItems();
    Repaint(item);
}

bool CommitPageEdits(PageViewItem& item) {
    if (!(item.GetChangeFlags() & page_change::kAny))
        return false;
    WritePageContent(item);
    return true;
}
