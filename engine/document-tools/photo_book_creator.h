// The photo-book creator and the geometry of its cells, which the program's preview uses
// too, so that what it shows is what is built.
#pragma once

#include <string>
#include <vector>

#include "IPDF_PhotoBookCreator.h"
#include "document-tools/document_tool_host.h"

namespace pdsdk {

// The space above the first row beyond the margin, and the corner radius of the cells.
inline constexpr float kPhotoBookTopBand = 8.0f;
inline constexpr float kPhotoBookCornerRadius = 6.0f;

bool PhotoBookCell(const PDSDK_PhotoBookLayout& layout, int cellOnPage, PageRect* cell);
PageRect PhotoBookFit(const PageRect& cell, int pixelWidth, int pixelHeight, float defaultAspect);

class PhotoBookCreator final : public IPDF_PhotoBookCreator {
public:
    explicit PhotoBookCreator(const DocumentToolHost& host) : host_(host) {}
    ~PhotoBookCreator() override;

    void Release() override { delete this; }
    void SetLayout(const PDSDK_PhotoBookLayout& layout) override { layout_ = layout; }
    void AddImageUtf8(const char* path, int width, int height) override;
    void AddImage(const char16_t* path, int width, int height) override;
    void Build(IPDF_Progress* progress) override;
    IPDF_Document* DetachDocument(int take) override;

private:
    struct Picture {
        std::u16string path;
        int width;
        int height;
    };

    void DropDocument();

    const DocumentToolHost& host_;
    PDSDK_PhotoBookLayout layout_{};
    std::vector<Picture> pictures_;
    IPDF_Document* document_ = nullptr;  // owned until detached
};

}  // namespace pdsdk
