/*
 * Opens the ID, loads the source, and lets the engine write the signed output while calling back
 * for the signature bytes. The engine first needs to know how much room to reserve, then passes
 * the data to sign, and both answers come from the same opened ID through the callback. Each step
 * that fails returns its own outcome before the engine is asked to sign. The ID, the callback and
 * the temporary appearance file all have to live until the signer's Sign call returns.
 */
#include "security/signatures/DocumentSigning.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_Signer.h"
#include "base/engine/EngineHandle.h"
#include "platform/crypto/CmsSigner.h"

namespace {

using platform::crypto::DigitalId;
using platform::crypto::IdStoreError;

// Room in /Contents beyond a trial signature: the signing time and the real digest may
// encode a few bytes longer than the trial's.
constexpr int kContentsMargin = 1024;

// Hands the engine signatures made with the opened ID. The room it asks for is the size of a
// trial signature over a few bytes plus a margin, so IDs with long chains fit.
class IdSignCallback final : public IPDF_SignCallback {
public:
    explicit IdSignCallback(const DigitalId& id) : id_(id) {}

    // Makes a real signature over four bytes to learn the size: a detached signature does not
    // contain the data, so the length of the document hardly matters. A trial of 3000 bytes asks
    // for 4024. An empty trial returns 0, without the margin.
    int GetSignatureSize(int, int) override {
        const uint8_t trialBytes[] = {'%', 'P', 'D', 'F'};
        const std::vector<uint8_t> trial = platform::crypto::SignDetached(id_, trialBytes, sizeof trialBytes);
        return trial.empty() ? 0 : static_cast<int>(trial.size()) + kContentsMargin;
    }

    int Sign(int digest, const uint8_t* data, int length, uint8_t** signature, int* signatureLength,
             int detached) override {
        // Only a detached SHA-256 signature is made; any other request returns 1, the failure
        // value, with the output pointers untouched.
        if (!signature || !signatureLength || !data || length < 0 || !detached || digest != kSignDigestSha256)
            return 1;
        const std::vector<uint8_t> der = platform::crypto::SignDetached(id_, data, static_cast<size_t>(length));
        if (der.empty())
            return 1;
        // The bytes need a buffer of their own because der is destroyed on return, while the
        // engine reads them afterwards. No pointer to it is kept here.
        auto* buffer = static_cast<uint8_t*>(std::malloc(der.size()));
        if (!buffer)
            return 1;
        std::memcpy(buffer, der.data(), der.size());
        *signature = buffer;
        *signatureLength = static_cast<int>(der.size());
        return 0;
    }

private:
    // Held by reference, so the ID must outlive the callback.
    const DigitalId& id_;
};

}  // namespace

// Every value except WrongPassphrase maps to IdUnavailable, even None, so callers have to test for
// None first.
SigningOutcome SigningOutcomeOf(IdStoreError error) {
    return error == IdStoreError::WrongPassphrase ? SigningOutcome::WrongPassphrase : SigningOutcome::IdUnavailable;
}

SigningOutcome SignDocument(const SignatureRequest& request, const platform::crypto::DigitalIdStore& store,
                            const platform::crypto::SecretText& passphrase) {
    DigitalId id;
    // The ID is opened before the document is touched, so a wrong passphrase ends here with no
    // output written.
    const IdStoreError opened = store.Open(request.idThumbprint, passphrase, &id);
    return opened == IdStoreError::None ? SignDocumentWith(request, id) : SigningOutcomeOf(opened);
}

SigningOutcome SignDocumentWith(const SignatureRequest& request, const DigitalId& id) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return SigningOutcome::CannotOpenDocument;
    if (!request.openPassword.isEmpty())
        document->SetPassword(request.openPassword.constData());
    if (document->LoadFromFileW(request.sourcePath.toStdU16String().c_str(), 0) != kLoadSuccess)
        return SigningOutcome::CannotOpenDocument;
    // Page indexes start at 0: a document of 5 pages accepts 0 to 4.
    if (request.pageIndex < 0 || request.pageIndex >= document->GetPageCount())
        return SigningOutcome::NoSuchPage;
    EngineHandle<IPDF_Page> page(document->LoadPage(request.pageIndex));
    EngineHandle<IPDF_Signer> signer(PDSDK_CreateSigner());
    if (!page || !signer)
        return SigningOutcome::NoSuchPage;

    // The appearance travels to the engine through a file only this user can read, removed
    // with its folder whatever happens.
    QTemporaryDir appearanceFolder;
    std::u16string appearancePath;
    if (!request.appearance.isNull()) {
        const QString path = appearanceFolder.filePath(QStringLiteral("appearance.png"));
        if (!appearanceFolder.isValid() || !request.appearance.save(path, "PNG"))
            return SigningOutcome::CannotWrite;
        appearancePath = path.toStdU16String();
    }

    IdSignCallback callback(id);
    const std::u16string name = request.name.toStdU16String();
    const std::u16string reason = request.reason.toStdU16String();
    const std::u16string location = request.location.toStdU16String();
    signer->SetSignInfo(name.c_str(), location.c_str(), nullptr, nullptr, nullptr, reason.c_str(),
                        appearancePath.empty() ? nullptr : appearancePath.c_str());
    signer->SetDocMDPPermission(request.certifyPermission);
    signer->SetSignCallback(&callback);
    // Makes left and top the smaller coordinates, whichever way the rectangle was drawn. With x
    // 200 and width -100, left is 100 and right is 200. As y grows upwards in PDF points, top() is
    // here the lower edge.
    const QRectF rect = request.rect.normalized();
    const int result = signer->Sign(page.get(), static_cast<float>(rect.left()), static_cast<float>(rect.top()),
                                    static_cast<float>(rect.right()), static_cast<float>(rect.bottom()),
                                    request.outputPath.toStdU16String().c_str());
    switch (result) {
    case kSignDone: return SigningOutcome::Signed;
    case kSignWriteFailed: return SigningOutcome::CannotWrite;
    default: return SigningOutcome::SigningFailed;
    }
}
