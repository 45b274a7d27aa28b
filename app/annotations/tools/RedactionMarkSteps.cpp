/*
 * Creates a redaction mark for each given page rectangle and groups their undo actions. Without an
 * item or document it returns 0 before any group is opened, so BeginGroup and EndGroup stay
 * paired.
 */
#include "annotations/tools/RedactionMarkSteps.h"

#include "annotations/AnnotUndo.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "view/PageViewItem.h"

int MarkRedactionsAsOneStep(AppHost& host, PageViewItem* item, const std::vector<PageRect>& rects,
                            const RedactionAppearance& appearance, RedactMarkKind kind) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document)
        return 0;
    UndoManager* undo = document->GetUndoManager();
    if (undo)
        undo->BeginGroup(RedactMarkKindName(kind), 0);
    int made = 0;
    for (const PageRect& rect : rects) {
        IPDF_Annot* mark = CreateRedactionMark(*document, item->GetPage(), rect, appearance, kind);
        // A rectangle that yields no mark is neither counted nor recorded: three rectangles with
        // one failure return 2.
        if (!mark)
            continue;
        ++made;
        if (undo)
            undo->AddAction(new AnnotAddUndo(host, AnnotRef::Of(item, mark), nullptr));
    }
    if (undo)
        undo->EndGroup();
    return made;
}
