// BackgroundSettings: a colour, image file or PDF page drawn behind the page content, and
// its "BackgroundSettings" text.
#pragma once

#include "page-design/mark_settings.h"

class BackgroundSettings : public MarkSettings {
public:
    int FromXml(const char* data, size_t length) override;
    std::string ToXml() const override;
    void Reset() override;
    int IsEqual(const MarkSettings& other) const override;
    std::unique_ptr<MarkSettings> Clone() const override;
    fz_pixmap* RenderPreview(const PreviewPage& page, int x, int y, int width, int height, int rotation) override;
    void CopyFrom(const BackgroundSettings& other);

    // Where content occupying box goes on a page whose displayed size is pageSize.
    fz_matrix ComputePlacementMatrix(const fz_rect& box, const fz_rect& pageBox) const;

    MarkSource source;
    uint32_t colour = 0xFFFFFFFF;  // 0x00BBGGRR
    float scale = -1.0f;           // negative: that fraction of the page-fit size
    float rotation = 0;            // degrees counter-clockwise
    float opacity = 1.0f;
    int onTop = 1;  // stored only: a background always lies behind the content
    int onScreen = 1;
    int onPrint = 1;
    MarkAlignment alignment;
};
