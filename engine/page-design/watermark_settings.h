// WatermarkSettings: a text, image file or PDF page drawn over or under the page content,
// and its "WatermarkSettings" text.
#pragma once

#include <memory>

#include "page-design/mark_settings.h"

class WatermarkSettings : public MarkSettings {
public:
    // Reads the text; 1 when it parsed.
    int FromXml(const char* data, size_t length) override;
    std::string ToXml() const override;
    void Reset() override;
    int IsEqual(const MarkSettings& other) const override;
    int IsEmpty() const override;
    std::unique_ptr<MarkSettings> Clone() const override;
    fz_pixmap* RenderPreview(const PreviewPage& page, int x, int y, int width, int height, int rotation) override;
    // Copies every stored value but the font handle and the charset.
    void CopyFrom(const WatermarkSettings& other);

    // The placement of content occupying box on a page of displayed box pageBox; steps:
    // kRotate, kScale and kAlign.
    enum Step { kRotate = 1, kScale = 2, kAlign = 4 };
    fz_matrix ComputeMatrix(const fz_rect& box, const fz_rect& pageBox, int steps) const;

    MarkSource source;
    std::u16string text;
    float scale = -0.5f;
    float rotation = 0;
    float opacity = 1.0f;
    int onTop = 1;
    uint32_t colour = 0;
    MarkAlignment alignment;
    int onScreen = 1;
    int onPrint = 1;
    int fixedPrint = 0;
    int underline = 0;
    std::u16string fontName;
    std::shared_ptr<PdfFont> font;  // a font of the document
    float fontSize = 12.0f;
    int charset = 0;
};
