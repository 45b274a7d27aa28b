// PageOrganizerImpl: page operations on one document, each run by its own worker.
#pragma once

#include "IPDF_PageOrganizer.h"

class DocumentImpl;

// Keeps no state between calls apart from the document pointer, so the operations can be called in
// any order, except that held pages must leave the tree before they are restored.
class PageOrganizerImpl : public IPDF_PageOrganizer {
public:
    explicit PageOrganizerImpl(DocumentImpl* document) : document_(document) {}

    // The object deletes itself, so it must come from new and must not be used afterwards.
    void Release() override { delete this; }
    void InsertBlankPage(int index, float width, float height) override;
    void ImportPages(int destination, IPDF_Document* source, const int* indexes, int count) override;
    void DeletePages(int start, int count) override;
    void ReplacePages(int start, int count, IPDF_Document* source, const int* indexes, int indexCount) override;
    void MovePage(int first, int second) override;
    void ExtractPages(const int* indexes, int count, IPDF_Document* receiver) override;
    void MovePages(int position, const int* indexes, int count) override;
    void SetPageRotation(int index, int quarterTurns) override;
    void SetPageMediaBox(int index, PageRect box) override;
    void SetPageCropBox(int index, PageRect box) override;
    IPDF_HeldPages* HoldPages(int start, int count) override;
    int FollowHeldPages(IPDF_HeldPages* pages) override;
    int RestorePages(int index, IPDF_HeldPages* pages) override;
    void RestorePageDrawing(const int* indexes, int count, IPDF_Document* source) override;
    // places and indexes are read in pairs and need count elements each; progress may be null, as
    // ImportPages passes it.
    void ImportPagesAt(const int* places, IPDF_Document* source, const int* indexes, int count,
                       IPDF_Progress* progress) override;

private:
    // The document's PDF: the page operations work on its page tree as a whole, checked.
    pdf_document* Pdf() const;
    // Shared by the two box setters; key is the page entry to replace.
    void SetPageBox(int index, pdf_obj* key, const PageRect& box);

    // Not owned: it must outlive this object.
    DocumentImpl* document_;
};
