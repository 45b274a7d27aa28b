/*
 * Turns a list of pictures and a layout into a document through the engine's creator, then hands
 * that document to a new window. The creator is fed in the order layout, pictures, build, detach.
 * The document sits in an owning handle until a window has accepted it, so ownership changes hands
 * only on success.
 */
#include "pages/photobook/PhotoBookBuild.h"

#include "IPDF_Progress.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "pdsdk.h"

EngineDocumentHandle BuildPhotoBookDocument(const PDSDK_PhotoBookLayout& layout,
                                            const std::vector<PhotoBookPicture>& pictures, IPDF_Progress* progress) {
    const EngineHandle<IPDF_PhotoBookCreator> creator(PDSDK_CreatePhotoBookCreator());
    if (!creator || pictures.empty())
        return nullptr;
    creator->SetLayout(layout);
    // A picture with 0 x 0 pixels is still added, so it keeps its place in the order.
    for (const PhotoBookPicture& picture : pictures)
        creator->AddImage(reinterpret_cast<const char16_t*>(picture.path.utf16()), picture.pixels.width(),
                          picture.pixels.height());
    creator->Build(progress);
    if (progress && progress->IsCancelled())
        return nullptr;
    return EngineDocumentHandle(creator->DetachDocument(1));
}

PhotoBookBuildOutcome BuildAndOpenPhotoBook(AppHost& host, const PDSDK_PhotoBookLayout& layout,
                                            const std::vector<PhotoBookPicture>& pictures, IPDF_Progress* progress) {
    EngineDocumentHandle document = BuildPhotoBookDocument(layout, pictures, progress);
    // Null stands for a failure as well as a cancel, so the progress is asked again to tell them
    // apart.
    if (!document)
        return progress && progress->IsCancelled() ? PhotoBookBuildOutcome::Cancelled : PhotoBookBuildOutcome::Failed;
    const QString title = LoadLangString(strings::kUntitled);
    DocumentInterface* opened =
        host.OpenDocumentWindow(document.get(), reinterpret_cast<const char16_t*>(title.utf16()), 0);
    if (!opened)
        return PhotoBookBuildOutcome::Failed;
    document.release();  // the document window owns it now
    opened->SetModified(0);
    opened->SetModified(1);
    return PhotoBookBuildOutcome::Opened;
}
