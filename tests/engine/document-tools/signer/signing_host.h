// The caller's side of signing, as the program plays it: an OpenSSL signing callback over a
// key and a self-signed certificate made once for the run and shared by every callback
// (nothing secret lies in the tree).
#pragma once

#include <string>
#include <vector>

#include "IPDF_Signer.h"

namespace signer_test {

class OpenSslSignCallback final : public IPDF_SignCallback {
public:
    // What Sign hands back.
    enum class Answer {
        kCms,        // a detached CMS signature of the data
        kFailure,    // a failure code, no buffer
        kNoBytes,    // success without a buffer
        kFixedSize,  // success with fixedSize bytes that sign nothing
    };

    OpenSslSignCallback();
    ~OpenSslSignCallback();
    OpenSslSignCallback(const OpenSslSignCallback&) = delete;
    OpenSslSignCallback& operator=(const OpenSslSignCallback&) = delete;

    int GetSignatureSize(int reserved1, int reserved2) override { return signatureSize; }
    int Sign(int digest, const uint8_t* data, int length, uint8_t** signature, int* signatureLength,
             int detached) override;

    int signatureSize = 8192;
    Answer answer = Answer::kCms;
    int fixedSize = 0;
    // The digest selectors and detached flags Sign was called with.
    std::vector<int> digests;
    std::vector<int> detachedFlags;

private:
    struct Keys;
    const Keys& keys_;
};

}  // namespace signer_test
