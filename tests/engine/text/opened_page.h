// A document page with its loaded page text, opened from bytes kept alive beside it.
#pragma once

#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "pdsdk.h"

// Callers must check Page() and Text() for null: the constructor stops at the first step that
// fails and leaves the later pointers at nullptr.
class OpenedPage {
public:
    OpenedPage(std::string bytes, int index) : bytes_(std::move(bytes)) {
        document_ = PDSDK_NewDocument();
        if (document_->LoadFromMemory(bytes_.data(), static_cast<uint32_t>(bytes_.size())) != kLoadSuccess)
            return;
        page_ = document_->LoadPage(index);
        if (!page_)
            return;
        text_ = page_->CreatePageText();
        if (text_)
            text_->Load();
    }
    // Children go before their parents; bytes_ is destroyed after this body, so the document can
    // still read it while it is being released.
    ~OpenedPage() {
        if (text_)
            text_->Release();
        if (page_)
            page_->Release();
        PDSDK_ReleaseDocument(document_);
    }
    // A copy would release the same three pointers a second time.
    OpenedPage(const OpenedPage&) = delete;
    OpenedPage& operator=(const OpenedPage&) = delete;

    IPDF_Page* Page() const { return page_; }
    IPDF_PageText* Text() const { return text_; }

private:
    std::string bytes_;
    IPDF_Document* document_ = nullptr;
    IPDF_Page* page_ = nullptr;
    IPDF_PageText* text_ = nullptr;
};
