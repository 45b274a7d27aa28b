// CBackgroundElement: a colour, image or PDF page behind the page content.
// CWatermarkElement: a text, image or PDF page over or under the page content, or a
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
    std::shared_ptr<CPDF_Form> form;
    fz_rect box = fz_empty_rect;
    bool preview = false;
};

class CBackgroundElement : public CPageFormatElement {
public:
    explicit CBackgroundElement(pdf_document* doc) : CPageFormatElement(doc) {}

    int GetKind() const override { return 1; }
    const char* KindName() const override { return pdsdk::kBackgroundKind; }
    CBaseSettings& Settings() override { return settings_; }
    CBackGroundSettings& Background() { return settings_; }

    void SetupUsage() override;
    // 0 when a file source cannot be used: nothing is added then.
    int BuildOnPage(CPDF_Page& page, int pageIndex, int pageCount, bool preview) override;
    void DropCache() override;

private:
    // A colour form sized to the displayed page, one per page size.
    MarkForm ColourForm(CPDF_Page& page, const fz_rect& displayed, bool preview);

    CBackGroundSettings settings_;
    MarkForm fileForm_;
    std::map<std::pair<float, float>, MarkForm> colourForms_;
};

class CWatermarkElement : public CPageFormatElement {
public:
    explicit CWatermarkElement(pdf_document* doc) : CPageFormatElement(doc) {}

    int GetKind() const override { return 1; }
    const char* KindName() const override { return pdsdk::kWatermarkKind; }
    CBaseSettings& Settings() override { return settings_; }
    CWatermarkSettings& Watermark() { return settings_; }

    void SetupUsage() override;
    // 0 when the watermark has nothing to show (no text, or a file that cannot be used).
    int BuildOnPage(CPDF_Page& page, int pageIndex, int pageCount, bool preview) override;
    void DropCache() override;

private:
    bool EnsureForm(CPDF_Page& page, bool preview);
    int BuildFixedPrintMark(CPDF_Page& page);

    CWatermarkSettings settings_;
    MarkForm form_;
    pdsdk::PdfRef defaultFont_;
};
