// BookmarkImpl: one outline item of a document, read and changed in place.
#pragma once

#include <string>

#include "IPDF_Bookmark.h"
#include "core/mupdf_guard.h"

class BookmarkImpl : public IPDF_Bookmark {
public:
    // Keeps the item and its document alive while the wrapper lives.
    BookmarkImpl(pdf_document* doc, pdf_obj* item);
    ~BookmarkImpl() override;

    void Release() override { delete this; }
    const char16_t* GetTitle() override;
    const char* GetTitleUtf8() override;
    void SetTitle(const char* title) override;
    void SetTitleW(const char16_t* title) override;
    uint32_t GetColor() override;
    void SetColor(uint32_t rgb) override;
    int GetStyle() override;
    void SetStyle(int flags) override;
    void GetDest(PDSDK_Destination* dest, IPDF_Document* document) override;
    void SetDest(const PDSDK_Destination* dest, IPDF_Document* document) override;

    pdf_obj* Item() const { return item_; }

private:
    pdsdk::PdfDocumentPtr doc_;
    pdf_obj* item_;
    std::u16string title_;
    std::string titleUtf8_;
};

// The wrapper behind an IPDF_Bookmark handed out by this engine; null for anything else.
BookmarkImpl* AsBookmarkImpl(IPDF_Bookmark* bookmark);
