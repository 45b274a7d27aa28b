// BackgroundElement: a colour, image or PDF page behind the page content.
// WatermarkElement: a text, image or PDF page over or under the page content, or a
// fixed-print annotation.
#pragma once

#include <map>
#include <utility>

#include "page-design/background_settings.h"
#include "page-design/mark_element.h"
#include "page-design/mark_tags.h"
#include "page-design/watermark_settings.h"

// A built mark form and the box its content occupies in form space. A form built for a
// preview lacks what a mark in the document carries, so it serves previews only.
struct MarkForm {
    std::shared_ptr<FormContentObjects> form;
    fz_rect box = fz_empty_rect;
    bool preview = false;
};

class BackgroundElement : public MarkElement {
public:
    explicit BackgroundElement(pdf_document* doc) : MarkElement(doc) {}

    int GetKind() const override { return 1; }
    const char* KindName() const override { return pdsdk::kBackgroundKind; }
    MarkSettings& Settings() override { return settings_; }
    BackgroundSettings& Background() { return settings_; }

    void SetupUsage() override;
    // 0 when a file source cannot be used: nothing is added then.
    int BuildOnPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) override;
    void DropCache() override;

private:
    // A colour form sized to the displayed page, one per page size.
    MarkForm ColourForm(PageContentObjects& page, const fz_rect& displayed, bool preview);

    BackgroundSettings settings_;
    MarkForm fileForm_;
    std::map<std::pair<float, float>, MarkForm> colourForms_;
};

class WatermarkElement : public MarkElement {
public:
    explicit WatermarkElement(pdf_document* doc) : MarkElement(doc) {}

    int GetKind() const override { return 1; }
    const char* KindName() const override { return pdsdk::kWatermarkKind; }
    MarkSettings& Settings() override { return settings_; }
    WatermarkSettings& Watermark() { return settings_; }

    void SetupUsage() override;
    // 0 when the watermark has nothing to show (no text, or a file that cannot be used).
    int BuildOnPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) override;
    void DropCache() override;

private:
    bool EnsureForm(PageContentObjects& page, bool preview);
    int BuildFixedPrintMark(PageContentObjects& page);

    WatermarkSettings settings_;
    MarkForm form_;
    pdsdk::PdfRef defaultFont_;
};
