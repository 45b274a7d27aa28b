// The undo steps of the page commands. Each step makes its change through the document's page
// services (so every listener hears of it) and can take it back and make it again; pages taken
// out of the document are held as they are meanwhile, and go back as the same pages.
#pragma once

#include <vector>

#include "pdsdk_types.h"
#include "shell/host/iVktEdt_Listeners.h"

class AppHostCore;
class IPDF_Document;
class UndoManager;
class iVktEdt_Document;
class iVktEdt_UndoAction;

namespace page_steps {

// One undo step, under the name, for the steps recorded while it lives.
class UndoGroup {
public:
    UndoGroup(iVktEdt_Document* document, const char* name);
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    UndoManager* manager_;
};

// Hands the step to the document's undo steps; null is ignored.
void Record(iVktEdt_Document* document, iVktEdt_UndoAction* step);

// Each returns the step once the change is made, or null when the document refused it.

// Deletes count pages from first. The host tells the page-operation listeners when the steps
// put pages back.
iVktEdt_UndoAction* DeletePages(iVktEdt_Document* document, AppHostCore& host, int first, int count);
// Records pages that were just inserted: count pages from position.
iVktEdt_UndoAction* PagesInserted(iVktEdt_Document* document, AppHostCore& host, int position, int count);
// Replaces the pages from first by the source pages, one for one.
iVktEdt_UndoAction* ReplacePages(iVktEdt_Document* document, int first, IPDF_Document* source,
                                 const PageIndexArray& pages);
// Gives the page the rotation (quarter turns).
iVktEdt_UndoAction* RotatePage(iVktEdt_Document* document, int page, int rotation);
// Moves the pages, in their order, before the page at position (the page count: to the end).
iVktEdt_UndoAction* MovePages(iVktEdt_Document* document, int position, const PageIndexArray& pages);

// After the document was saved and read again from the file: the steps that hold pages out of
// it find them in the document as read, which the file still matches.
void FollowSavedDocument(iVktEdt_Document* document);

// Where each page stands after MovePages: the old index of the page at each new index.
std::vector<int> OrderAfterMove(int pageCount, int position, const PageIndexArray& pages);

}  // namespace page_steps
