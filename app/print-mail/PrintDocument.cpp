/*
 * Opens a document in the engine, records its page sizes and hands out parsed pages from a cache.
 * Load() builds the new document in a local handle and moves it into the object only after
 * success, so a failed load leaves the object closed. GetPage() fills the cache on demand;
 * ReleasePage() and Close() empty it.
 */
#include "print-mail/PrintDocument.h"

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "document/DocumentPermissions.h"
#include "base/values/PermissionBits.h"
#include "pdsdk.h"

PrintDocument::PrintDocument() = default;

PrintDocument::~PrintDocument() { Close(); }

int PrintDocument::Load(const std::filesystem::path& file, const std::string& password) {
    Close();
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return kLoadCannotOpen;
    const std::u16string path = file.u16string();
    int result = document->LoadFromFileW(path.c_str(), 0);
    // The engine takes a password once a load asked for it.
    if (result == kLoadPassword && !password.empty()) {
        document->SetPassword(password.c_str());
        result = document->LoadFromFileW(path.c_str(), 0);
    }
    if (result != kLoadSuccess)
        return result;
    const int count = document->GetPageCount();
    // Without pages sizes_ stays empty, as Close() left it, and PageCount() answers 0.
    if (count > 0) {
        std::vector<float> widths(static_cast<size_t>(count));
        std::vector<float> heights(static_cast<size_t>(count));
        document->GetPageSizes(count, widths.data(), heights.data());
        sizes_.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < sizes_.size(); ++i)
            sizes_[i] = {widths[i], heights[i]};
    }
    file_ = file;
    password_ = password;
    document_ = std::move(document);
    return kLoadSuccess;
}

void PrintDocument::Close() {
    // The pages go before the engine document they were loaded from.
    pages_.clear();
    document_.reset();
    sizes_.clear();
}

bool PrintDocument::CanPrint() const {
    return document_ && (document_->IsOwner() || (document_->GetPermissions() & permission_bits::kPrint) != 0);
}

// Copying is judged as everywhere in the program: text and graphics may be copied and
// extracted.
bool PrintDocument::CanCopy() const { return ReadDocumentPermissions(document_.get(), false).copy != 0; }

// The cache owns the page: the pointer holds until ReleasePage(), Close() or the next Load(), and
// callers must not free it.
IPDF_Page* PrintDocument::GetPage(int index) {
    if (!document_ || index < 0 || index >= PageCount())
        return nullptr;
    auto found = pages_.find(index);
    if (found != pages_.end())
        return found->second.get();
    EngineHandle<IPDF_Page> page(document_->LoadPage(index));
    // A failed load is not cached, so the next call tries again.
    if (!page)
        return nullptr;
    if (!page->IsParsed())
        page->ParseContent();
    return pages_.emplace(index, std::move(page)).first->second.get();
}

void PrintDocument::ReleasePage(int index) { pages_.erase(index); }
