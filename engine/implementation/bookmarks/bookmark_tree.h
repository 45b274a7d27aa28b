// BookmarkTreeImpl: walks and edits the outline of the PDF its document held when
// the tree was made.
#pragma once

#include "IPDF_Bookmark.h"
#include "core/mupdf_guard.h"

class BookmarkTreeImpl : public IPDF_BookmarkTree {
public:
    explicit BookmarkTreeImpl(pdf_document* doc);

    void Release() override { delete this; }
    IPDF_Bookmark* GetFirstChild(IPDF_Bookmark* parent) override;
    IPDF_Bookmark* GetNextSibling(IPDF_Bookmark* item) override;
    IPDF_Bookmark* InsertBookmark(const char* title, IPDF_Bookmark* parent, IPDF_Bookmark* after) override;
    IPDF_Bookmark* InsertBookmarkW(const char16_t* title, IPDF_Bookmark* parent, IPDF_Bookmark* after) override;
    int MoveBookmark(IPDF_Bookmark* item, IPDF_Bookmark* parent, IPDF_Bookmark* after) override;
    void RemoveBookmark(IPDF_Bookmark* item) override;

private:
    IPDF_Bookmark* Wrap(pdf_obj* item) const;

    pdsdk::PdfDocumentPtr doc_;
};
