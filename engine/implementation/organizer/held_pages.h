// HeldPages: page dictionaries out of the page tree, held by object number together
// with the reading of the document they belong to, which stays alive while they are held.
#pragma once

#include <vector>

#include <mupdf/pdf.h>

#include "IPDF_PageOrganizer.h"

class HeldPages : public IPDF_HeldPages {
public:
    // Keeps doc alive while the pages are held.
    HeldPages(pdf_document* doc, std::vector<int> numbers);
    HeldPages(const HeldPages&) = delete;
    HeldPages& operator=(const HeldPages&) = delete;

    void Release() override { delete this; }
    int GetCount() override { return static_cast<int>(numbers_.size()); }

    // 1 when the pages belong to doc and can go back into its page tree now. Pages held
    // in an earlier reading of the document are looked up in doc first, by the way that
    // reading referred to them; when one is not found nothing is held any more.
    bool FollowInto(pdf_document* doc);
    // Puts the pages back into doc's page tree from index; FollowInto must have said yes.
    // May throw.
    void InsertInto(fz_context* ctx, pdf_document* doc, int index) const;

private:
    ~HeldPages() override;
    void HoldIn(pdf_document* doc, std::vector<int> numbers);

    pdf_document* doc_ = nullptr;
    std::vector<int> numbers_;
};
