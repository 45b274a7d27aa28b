// SignerImpl: the engine's signer over one sign-information record, which the first
// SetSignInfo makes.
#pragma once

#include <memory>
#include <string>

#include "IPDF_Signer.h"
#include "document-tools/sign_info.h"

class DocumentImpl;

// Signing needs an order of calls: SetSignInfo, then SetSignCallback and the other setters, then
// Sign. The document calls need none of these.
class SignerImpl : public IPDF_Signer {
public:
    void Release() override { delete this; }
    int PrepareDocument(const char16_t* imagePath, IPDF_Document* document) override;
    int PrepareDocumentUtf8(const char* imagePath, IPDF_Document* document) override;
    IPDF_PageObject* AddFillSignObject(IPDF_Page* page, float x, float y, int width, int height,
                                       IPDF_Document* signatureDocument) override;
    void SetSignInfo(const char16_t* name, const char16_t* location, const char16_t* text3, const char16_t* text4,
                     const char16_t* text5, const char16_t* reason, const char16_t* imagePath) override;
    void SetInfoScale(float scale) override;
    void SetInfoFlag1(int flag) override;
    void SetInfoFlag2(int flag) override;
    void SetInfoFlag3(int flag) override;
    void SetDocMDPPermission(int permission) override;
    void SetSignCallback(IPDF_SignCallback* callback) override;
    int Reserved() override { return 0; }
    // Opposite corners may come in either order, as they are sorted first: left 200 and right 50
    // mean 50 to 200. A rectangle without area gives kSignNoPage.
    int Sign(IPDF_Page* page, float left, float bottom, float right, float top, const char16_t* outputPath) override;

private:
    // Both public forms end here with a UTF-8 path, after turning a null path away with 0.
    int PrepareDocumentAt(const std::string& imagePath, IPDF_Document* document);

    // Null means that no information was given, which the setters and Sign test.
    std::unique_ptr<PdfSignInfo> info_;
};
