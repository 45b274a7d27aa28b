// Signing the first page with a visible signature; the signature bytes are a fixed stand-in,
// since what is fuzzed is the engine's work on the document, not the cryptography.
#include <cstdlib>
#include <cstring>

#include "IPDF_Page.h"
#include "IPDF_Signer.h"
#include "targets/fuzz_targets.h"
#include "targets/fuzzed_document.h"

namespace pelcaro_fuzz {

namespace {

constexpr int kSignatureBytes = 512;

class StandInSignature final : public IPDF_SignCallback {
public:
    int GetSignatureSize(int, int) override { return kSignatureBytes; }
    int Sign(int, const uint8_t*, int, uint8_t** signature, int* signatureLength, int) override {
        *signature = static_cast<uint8_t*>(std::malloc(kSignatureBytes));
        if (!*signature)
            return kSignFailed;
        std::memset(*signature, 0x5a, kSignatureBytes);
        *signatureLength = kSignatureBytes;
        return kSignDone;
    }
};

}  // namespace

void FuzzSigner(const uint8_t* data, size_t size) {
    DocumentPtr document = OpenInput(data, size);
    if (!document || document->GetPageCount() < 1)
        return;
    Released<IPDF_Page> page(document->LoadPage(0));
    if (!page)
        return;
    StandInSignature callback;
    Released<IPDF_Signer> signer(PDSDK_CreateSigner());
    signer->SetSignInfo(u"Fuzz Signer", u"Lab", u"CN=Fuzz", u"", u"today", u"Checked", u"");
    signer->SetInfoFlag2(1);
    signer->SetSignCallback(&callback);
    const std::u16string output = (ScratchFolder() / "signed.pdf").u16string();
    signer->Sign(page.get(), 100, 100, 300, 180, output.c_str());
}

}  // namespace pelcaro_fuzz
