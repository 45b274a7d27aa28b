// LinkAnnotHandler: the handler of links. A click on a link (press and release on the same
// link) follows it: to its place in the document, or, by the rules of LinkTargets, to a web
// page, the mail client or another document. Its context menu selects the link alone and
// deletes it or edits it.
#pragma once

#include "annotations/AnnotHandler.h"

class LinkAnnotHandler final : public AnnotHandler {
public:
    explicit LinkAnnotHandler(AnnotWorkspace& workspace);

    int OnLButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;

    // Follows the link shown on the page item; true when it led somewhere.
    bool Follow(PageViewItem* item, IPDF_Annot* link);

protected:
    int OnRButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    void FillContextMenu(QMenu& menu) override;
    void RunMenuCommand(int id, PageViewItem* item, IPDF_Annot* link, IntPoint point) override;

private:
    void Edit(PageViewItem* item, IPDF_Annot* link);
};
