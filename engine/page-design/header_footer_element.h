// HeaderFooterElement: six text blocks near the page edges, in the page content as tagged
// form objects, or as fixed-print annotations. BatesNumberElement: the same for Bates
// numbers, whose Bates-bearing blocks carry their own kind.
#pragma once

#include <array>

#include "page-design/header_footer_settings.h"
#include "page-design/mark_element.h"
#include "page-design/mark_tags.h"
#include "page-design/text_block.h"

class HeaderFooterElement : public MarkElement {
public:
    explicit HeaderFooterElement(pdf_document* doc);

    int GetKind() const override { return 3; }
    const char* KindName() const override { return pdsdk::kHeaderFooterKind; }
    MarkSettings& Settings() override { return settings_; }
    HeaderFooterSettings& HeaderFooter() { return settings_; }

    void SetupUsage() override;
    int BuildOnPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) override;
    void DropCache() override;
    // Drops the cached block of one position (0-5; others are ignored).
    void ReleaseCachedForm(int position);

protected:
    // The kind a block of the text is tagged with, and the subtype of its artifact.
    virtual const char* BlockKind(const std::u16string& text) const;
    virtual const char* ArtifactSubtype(const std::u16string& text) const;

private:
    struct Block {
        std::shared_ptr<FormContentObjects> form;
        fz_rect box = fz_empty_rect;
        std::u16string expanded;
        std::string kind;
        bool preview = false;  // built for a preview: serves previews only
    };

    // The block of a position for the page: the cached one when its text shows the same,
    // else a new one (cached when the text does not change from page to page).
    bool MakeBlock(PageContentObjects& page, int position, int pageIndex, int pageCount, bool preview, Block& block);
    // Where the block's form space goes on the page.
    fz_matrix Placement(const fz_rect& box, pdf_obj* pageDict, int position) const;
    void PlaceInContent(PageContentObjects& page, const Block& block, int position, bool preview);
    bool PlaceFixedPrint(PageContentObjects& page, const Block& block, int position);
    pdsdk::TextStyle Style(PageContentObjects& page);

    HeaderFooterSettings settings_;
    std::array<Block, kPositionCount> cache_;
    pdsdk::PdfRef defaultFont_;
};

class BatesNumberElement : public HeaderFooterElement {
public:
    explicit BatesNumberElement(pdf_document* doc);

    int GetKind() const override { return 4; }
    const char* KindName() const override { return pdsdk::kBatesKind; }

protected:
    const char* BlockKind(const std::u16string& text) const override;
    const char* ArtifactSubtype(const std::u16string& text) const override;
};
