// HeaderFooterSettings: six texts with macros, their font, colour, opacity and margins,
// and the "HeaderFooterSettings" text. The Bates mark uses the same settings.
#pragma once

#include <array>
#include <memory>

#include "page-design/mark_settings.h"

// Text positions.
enum HeaderFooterPosition : int {
    kHeaderLeft = 0,
    kHeaderCentre = 1,
    kHeaderRight = 2,
    kFooterLeft = 3,
    kFooterCentre = 4,
    kFooterRight = 5,
    kPositionCount = 6
};

class HeaderFooterSettings : public MarkSettings {
public:
    int FromXml(const char* data, size_t length) override;
    std::string ToXml() const override;
    void Reset() override;
    int IsEqual(const MarkSettings& other) const override;
    int IsEmpty() const override;
    std::unique_ptr<MarkSettings> Clone() const override;
    fz_pixmap* RenderPreview(const PreviewPage& page, int x, int y, int width, int height, int rotation) override;
    // Page-number and Bates macros of previews show this page index and page count; until a
    // count is set, the previewed page's own.
    void SetPreviewContext(int pageIndex, int pageCount) override;
    void CopyFrom(const HeaderFooterSettings& other);

    // The text of a position for one page, macros expanded. Bates tokens take this
    // settings' prefix and suffix and leave their digit count and start here.
    std::u16string ExpandMacros(const std::u16string& text, int pageIndex, int pageCount);
    // A text as the content of a Left, Center or Right element, and back.
    std::string MacrosToXml(const std::u16string& text) const;
    std::u16string XmlToMacros(fz_xml* element) const;

    // How the page content is scaled to leave the margins free (page: its box).
    fz_matrix GetShrinkMatrix(const fz_rect& pageBox) const;

    int year = 1977;
    int month = 1;
    int day = 1;
    int hangBelowMargin = 0;  // the Bates mark's header lies one block height lower
    float rotation = 0;       // non-zero turns each block by 45 degrees
    float opacity = 1.0f;
    std::u16string fontName;
    float fontSize = 11.0f;
    int underline = 0;  // stored only
    int charset = 0;
    std::shared_ptr<PdfFont> font;  // a font of the document; not written
    float leftMargin = 72;
    float bottomMargin = 36;
    float rightMargin = 72;
    float topMargin = 36;
    uint32_t colour = 0;  // 0x00BBGGRR
    int shrink = 0;
    int fixedPrint = 1;
    int pageNumberOffset = 0;
    int pageNumberFormat = 0;
    int dateFormat = 0;
    std::array<std::u16string, kPositionCount> texts;  // by position
    int batesDigits = 0;
    int64_t batesStart = 1;
    std::u16string batesPrefix;
    std::u16string batesSuffix;
    int previewPageIndex = 0;
    int previewPageCount = 0;
};
