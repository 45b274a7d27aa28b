/*
 * Serves two separate uses. The setters fill a sign-information record that Sign reads later,
 * while PrepareDocument and AddFillSignObject work without that record: the first builds a
 * signature document from an image path, the second places such a document on a page as a page
 * object.
 */
#include "implementation/signer/signer.h"

#include "core/objects/form_object.h"
#include "core/text_encoding.h"
#include "document-tools/fill_sign_object.h"
#include "document-tools/signature_document.h"
#include "pdf-extensions/content_writer.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "implementation/page_object.h"

using namespace pdsdk;

namespace {

// Building a std::u16string from a null pointer is undefined, so a text left out becomes empty.
std::u16string TextOrEmpty(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

PDSDK_EXPORT IPDF_Signer* PDSDK_CreateSigner() {
    StartEngine();
    return new SignerImpl;
}

void SignerImpl::SetSignInfo(const char16_t* name, const char16_t* location, const char16_t* text3,
                             const char16_t* text4, const char16_t* text5, const char16_t* reason,
                             const char16_t* imagePath) {
    // A later call rewrites the seven texts in the same record, so the scale, flags, permission
    // and callback set before it survive.
    if (!info_)
        info_ = std::make_unique<PdfSignInfo>();
    info_->name = TextOrEmpty(name);
    info_->location = TextOrEmpty(location);
    info_->text3 = TextOrEmpty(text3);
    info_->text4 = TextOrEmpty(text4);
    info_->text5 = TextOrEmpty(text5);
    info_->reason = TextOrEmpty(reason);
    info_->imagePath = TextOrEmpty(imagePath);
}

void SignerImpl::SetInfoScale(float scale) {
    // Without a record the value is dropped, not remembered, so SetSignInfo has to come before
    // this and the other single-value setters.
    if (info_)
        info_->scale = scale;
}

void SignerImpl::SetInfoFlag1(int flag) {
    if (info_)
        info_->flag1 = flag;
}

void SignerImpl::SetInfoFlag2(int flag) {
    if (info_)
        info_->flag2 = flag;
}

void SignerImpl::SetInfoFlag3(int flag) {
    if (info_)
        info_->flag3 = flag;
}

void SignerImpl::SetDocMDPPermission(int permission) {
    if (info_)
        info_->docMdpPermission = permission;
}

void SignerImpl::SetSignCallback(IPDF_SignCallback* callback) {
    // Sign calls this object later, so it must still be alive then; a null one makes Sign return
    // kSignNoInfoOrCallback.
    if (info_)
        info_->callback = callback;
}

int SignerImpl::PrepareDocument(const char16_t* imagePath, IPDF_Document* document) {
    return imagePath ? PrepareDocumentAt(Utf16ToUtf8(imagePath), document) : 0;
}

int SignerImpl::PrepareDocumentUtf8(const char* imagePath, IPDF_Document* document) {
    return imagePath ? PrepareDocumentAt(imagePath, document) : 0;
}

int SignerImpl::PrepareDocumentAt(const std::string& imagePath, IPDF_Document* document) {
    auto* target = dynamic_cast<DocumentImpl*>(document);
    // A new, empty PDF (catalog and page tree) only for a document that holds none yet.
    if (!target || !target->CreateNew(1, 1, 0))
        return 0;
    return BuildSignatureDocument(&target->ModelFonts(), target->Pdf(), imagePath) ? 1 : 0;
}

IPDF_PageObject* SignerImpl::AddFillSignObject(IPDF_Page* page, float x, float y, int width, int height,
                                               IPDF_Document* signatureDocument) {
    auto* target = dynamic_cast<PageImpl*>(page);
    auto* source = dynamic_cast<DocumentImpl*>(signatureDocument);
    if (!target || !target->Pdf() || !source || !source->Pdf())
        return nullptr;
    // Parsing comes first because the model checked and extended below is filled from the page's
    // content.
    target->ParseContent();
    // Content read only in part would lose the rest when the page is written back.
    PageContentObjects& model = target->Model();
    if (!model.IsComplete())
        return nullptr;
    PageFormObject* placed = AddFillSignForms(model, source->Pdf(), &source->ModelFonts(), x, y, width, height);
    if (!placed)
        return nullptr;
    // If the page cannot be written, the placed object leaves the model again, so that the model
    // does not show something the page's content lacks.
    if (!ContentWriter(&model).WritePage()) {
        model.Remove(model.Find(placed));
        return nullptr;
    }
    target->InvalidateRender();
    return target->WrapperOf(placed);
}
