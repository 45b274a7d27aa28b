/*
 * Loads a file into an engine document of its own, renders page 0 at the asked size and lets the
 * bitmap be read as a QImage. Failures come back as null or an empty image.
 */
#include "view/side-by-side/FirstPageThumbnail.h"

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "base/engine/PageRendering.h"

EngineHandle<IPDF_DIBitmap> RenderFirstPageThumbnail(const QString& path, const std::string& password, int width,
                                                     int height) {
    if (path.isEmpty() || width <= 0 || height <= 0)
        return nullptr;
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return nullptr;
    const std::u16string file = path.toStdU16String();
    int loaded = document->LoadFromFileW(file.c_str(), 0);
    // The password is set only after a load without one reports kLoadPassword, so unprotected
    // files load once.
    if (loaded == kLoadPassword && !password.empty()) {
        document->SetPassword(password.c_str());
        loaded = document->LoadFromFileW(file.c_str(), 0);
    }
    if (loaded != kLoadSuccess || document->GetPageCount() < 1)
        return nullptr;
    // Declared after the document, so the page is released first.
    EngineHandle<IPDF_Page> page(document->LoadPage(0));
    return page ? RenderPageToSize(*page, width, height) : nullptr;
}

QImage BitmapPixels(const IPDF_DIBitmap& bitmap) {
    if (!bitmap.GetBuffer() || bitmap.GetBpp() != 32)
        return {};
    return QImage(bitmap.GetBuffer(), bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetPitch(), QImage::Format_ARGB32);
}
