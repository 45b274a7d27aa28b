// DocumentInterface: the services of one open document that tools, handlers, panels and
// features use: its engine document, pages, modified state, page operations with undo steps
// and listener events, selection, saving and permissions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdsdk_types.h"
#include "base/host/Listeners.h"

class IPDF_Document;
class UndoManager;
class UndoAction;
class PageItemInterface;
class ViewHost;

// A page item the view makes selectable (an annotation, a page object). The document keeps
// clones of the items it is handed, never the items themselves.
class SelectableItem {
public:
    virtual void Release() = 0;
    // "Annot", "ImgObj", "PathObj"...
    virtual void GetFamilyName(std::string& out) = 0;
    // The wrapped engine object: two items are the same item when their identities are equal.
    virtual void* GetIdentity() = 0;
    virtual void Reserved3() = 0;
    // The name a selection handler is registered under, such as "Annot_Ink".
    virtual void GetSelectionTypeName(std::string& out) = 0;
    virtual SelectableItem* Clone() = 0;
    virtual PageItemInterface* GetPage() = 0;
    virtual ~SelectableItem() = default;
};

// A bit of DocumentInterface::AddFlags and GetFlags: what was taken out of the document
// (redacted content, its metadata) must leave the file, so the next save writes the file anew
// and keeps no earlier revision, even one that digital signatures cover; the user agreed to
// lose those signatures before the content was taken out. The save clears the bit.
inline constexpr int kDocumentFlagRewriteOnSave = 1 << 4;

class DocumentInterface {
public:
    virtual IPDF_Document* GetPDFDocument() = 0;
    // Stores the engine document; the previous one is not released.
    virtual void SetPDFDocument(IPDF_Document* document) = 0;
    virtual int GetPageCount() = 0;
    virtual PageItemInterface* GetPageObject(int pageIndex) = 0;
    virtual PageItemInterface* FindPageObjectById(PDSDK_Object* pageDict) = 0;
    virtual PageItemInterface* GetCurrentPageObject(int* pageIndex) = 0;
    virtual int IsModified() = 0;
    virtual void SetModified(int modified) = 0;
    virtual int AddFlags(int bits) = 0;
    virtual int GetFlags() = 0;
    // The page's content is regenerated before the next save.
    virtual void AddPendingContentPage(PDSDK_Object* pageDict) = 0;
    // Valid until the document's path changes.
    virtual const char16_t* GetPathName() = 0;
    virtual int MovePages(int target, const PageIndexArray& pages) = 0;
    virtual int InsertPagesFromDocument(int position, IPDF_Document* source, const PageIndexArray& pages, int, int,
                                        int) = 0;
    virtual int ExtractPages(const PageIndexArray& pages, IPDF_Document* target) = 0;
    virtual int DeletePages(int first, int count) = 0;
    virtual int ReplacePages(int first, IPDF_Document* source, const PageIndexArray& pages) = 0;
    // Page pages[k] draws again what page k of source draws (a copy made with the page
    // organiser's ExtractPages before a change that failed half-way); its annotations stay.
    // Records no undo step; 0 when the document has no pages to restore.
    virtual int RestorePageDrawing(const PageIndexArray& pages, IPDF_Document* source) = 0;
    virtual int MovePage(int from, int to) = 0;
    virtual int RotatePage(int page, int rotation) = 0;
    virtual int SetPageBoxes(int page, const PageRect* mediaBox, const PageRect* cropBox) = 0;
    // 1 when written; 0 when cancelled or failed (the user has been told why).
    virtual int Save() = 0;
    virtual int SaveCopy() = 0;
    virtual void SetViewState(int state) = 0;
    virtual int GetViewState() = 0;
    virtual SelectableItem* GetFocusObject() = 0;
    virtual void SetFocusObject(SelectableItem* item) = 0;
    virtual int IsSelected(void* identity) = 0;
    virtual void AddToSelection(SelectableItem* item) = 0;
    virtual int GetSelectionCount() = 0;
    virtual void ClearSelection() = 0;
    virtual void RemoveFromSelection(SelectableItem* item) = 0;
    // Throws std::out_of_range outside the selection.
    virtual SelectableItem* GetSelectedAt(int index) = 0;
    virtual void DrawSelectionDragFeedback(ViewHost* view, int kind, IntPoint press, IntPoint previous,
                                           IntPoint current, int first) = 0;
    virtual void ApplySelectionDrag(ViewHost* view, int kind, IntPoint press, IntPoint release) = 0;
    virtual void InvalidateSelectionDragArea(ViewHost* view, int kind, IntPoint press, IntPoint release) = 0;
    virtual int SelectionKeyDown(PageItemInterface* page, uint32_t key, uint32_t repeat, uint32_t flags) = 0;
    virtual int SelectionKeyUp(PageItemInterface* page, uint32_t key, uint32_t repeat, uint32_t flags) = 0;
    virtual void SetDocText(const char16_t* text) = 0;
    virtual void GetDocText(std::u16string& out) = 0;
    // IsSelected once more, in the place plugins know it by.
    virtual int IsSelectedIdentity(void* identity) = 0;
    virtual UndoManager* GetUndoManager() = 0;
    virtual void RefreshUndoItems() = 0;
    // The undo steps alive now that name objects of the engine document list themselves
    // here, so that they can follow those objects when the document is read again.
    virtual void AddLiveUndoStep(UndoAction* step) = 0;
    virtual void RemoveLiveUndoStep(UndoAction* step) = 0;
    virtual std::vector<UndoAction*> GetLiveUndoSteps() = 0;
    // Seven answers: modify, assemble, annotate and fill, fill forms, copy, accessibility,
    // modify and annotate. Zero means not permitted.
    virtual void GetPermissions(int* modify, int* assemble, int* annotateAndFill, int* fillForms, int* copy,
                                int* accessibility, int* modifyAndAnnotate) = 0;
    virtual int IsPermissionUnlocked() = 0;
    // Asks for the permission password; 1 when it was accepted.
    virtual int RequestPassword() = 0;
    virtual int GetAttachedCount() = 0;
    // Throws std::out_of_range outside the list.
    virtual void* GetAttachedAt(int index) = 0;
    virtual void AddAttached(void* object) = 0;
    virtual ~DocumentInterface() = default;
    // Drops every undo and redo step, after a change that cannot be undone (new operations
    // go last, so that the places of the ones above stay as plugins know them).
    virtual void ClearUndoHistory() = 0;
    // Whether the document may be changed now. A document that carries digital signatures
    // asks the user once, before its first change; 0 when the user keeps it as it is, and
    // then nothing may be changed.
    virtual int MayChange() = 0;
    // What the document's certification permits (PDSDK_CertificationPermission): 0 when no
    // signature certifies it. A certification that permits no changes refuses every change
    // (MayChange answers 0 and says why).
    virtual int GetCertification() = 0;
    // Tells the user that the certification does not permit the change.
    virtual void TellCertificationRefusal() = 0;
    // How many times the document has changed since it was opened (edits, undo and redo):
    // what a worker read from a copy of it is out of date once this number moves.
    virtual uint64_t GetEditCount() = 0;
};
