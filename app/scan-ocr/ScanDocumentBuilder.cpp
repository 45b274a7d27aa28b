#include "scan-ocr/ScanDocumentBuilder.h"

#include <QString>

#include <algorithm>

#include "IPDF_Optimizer.h"
#include "IPDF_Page.h"

namespace {

constexpr float kPointsPerInch = 72.0f;

constexpr int32_t kMonoToGroup4 = 2;

float Points(int pixels, int dpi) { return float(pixels) * kPointsPerInch / float(std::max(dpi, 1)); }

// Black-and-white pages are stored as CCITT Group 4, the compression made for them.
bool CompressBilevelImages(IPDF_Document& document) {
    EngineHandle<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
    if (!optimizer)
        return false;
    PdfOptimizeOptions options{};
    options.monoImageMode = kMonoToGroup4;
    PdfOptimizeResult result{};
    return optimizer->Optimize(&document, &options, &result, nullptr) == kOptimizeDone;
}

}  // namespace

EngineDocumentHandle BuildScanDocument(const std::vector<ScannedPage>& pages) {
    if (pages.empty())
        return nullptr;
    const float width = Points(pages.front().widthPx, pages.front().dpi);
    const float height = Points(pages.front().heightPx, pages.front().dpi);
    EngineDocumentHandle document(PDSDK_NewDocument());
    if (!document || !document->CreateNew(width, height, int(pages.size())))
        return nullptr;
    for (size_t i = 0; i < pages.size(); ++i) {
        EngineHandle<IPDF_Page> page(document->LoadPage(int(i)));
        if (!page)
            return nullptr;
        // Every page of one scan has the first page's size; an image of another size is
        // fitted into it without distortion, centred.
        const float imageWidth = Points(pages[i].widthPx, pages[i].dpi);
        const float imageHeight = Points(pages[i].heightPx, pages[i].dpi);
        const float scale = std::min(width / imageWidth, height / imageHeight);
        const float shownWidth = imageWidth * scale, shownHeight = imageHeight * scale;
        const QString path = pages[i].path;
        if (!page->AddImageFromFileW(reinterpret_cast<const char16_t*>(path.utf16()), (width - shownWidth) / 2,
                                     (height - shownHeight) / 2, shownWidth, shownHeight, 1.0f, nullptr))
            return nullptr;
        page->GenerateContent();
    }
    const bool anyBilevel =
        std::any_of(pages.begin(), pages.end(), [](const ScannedPage& page) { return page.isBilevelBmp; });
    if (anyBilevel && !CompressBilevelImages(*document))
        return nullptr;
    return document;
}
