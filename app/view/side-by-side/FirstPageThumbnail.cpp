#include "view/side-by-side/FirstPageThumbnail.h"

#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

EngineHandle<IPDF_DIBitmap> RenderFirstPageThumbnail(const QString& path, const std::string& password, int width,
                                                     int height) {
    if (path.isEmpty() || width <= 0 || height <= 0)
        return nullptr;
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return nullptr;
    const std::u16string file = path.toStdU16String();
    int loaded = document->LoadFromFileW(file.c_str(), 0);
    if (loaded == kLoadPassword && !password.empty()) {
        document->SetPassword(password.c_str());
        loaded = document->LoadFromFileW(file.c_str(), 0);
    }
    if (loaded != kLoadSuccess || document->GetPageCount() < 1)
        return nullptr;
    EngineHandle<IPDF_Page> page(document->LoadPage(0));
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, width, height));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!page || !matrix || !bitmap || !context)
        return nullptr;
    if (!page->IsParsed())
        page->ParseContent();
    page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    bitmap->Clear(kWhite);
    context->AddPageLayer(page.get(), matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    return bitmap;
}

QImage BitmapPixels(const IPDF_DIBitmap& bitmap) {
    if (!bitmap.GetBuffer() || bitmap.GetBpp() != 32)
        return {};
    return QImage(bitmap.GetBuffer(), bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetPitch(),
                  QImage::Format_ARGB32);
}
