// One signing as the program runs it: a document opened from a file, its first page, a
// signer with sign information and the test host's callback.
#pragma once

#include <filesystem>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Signer.h"
#include "signing_host.h"
#include "support/engine_handles.h"

namespace signer_test {

using pelcaro_test::DocumentPtr;
template <typename T>
using Released = pelcaro_test::Released<T>;

// The rectangle the tests sign over: left, bottom, right, top.
struct SignRect {
    float left = 100;
    float bottom = 100;
    float right = 300;
    float top = 180;
};

struct SigningSession {
    DocumentPtr document;
    Released<IPDF_Page> page;
    Released<IPDF_Signer> signer = Released<IPDF_Signer>(PDSDK_CreateSigner());
    OpenSslSignCallback callback;

    // Opens the file (with the password) and takes its first page; the signer gets the
    // callback and sign information naming the test signer, with the picture when given.
    explicit SigningSession(const std::filesystem::path& path, const std::string& password = {},
                            const std::u16string& imagePath = {});
    // The signer gets the callback and sign information, for a document the caller made.
    explicit SigningSession(DocumentPtr made);

    int Sign(const std::filesystem::path& output, const SignRect& rect = {});
};

// Checks what independent tools say of a signed file: pdfsig finds signatures valid
// signatures, the last covers the whole file, each verifies with openssl over its byte ranges
// with a SHA-256 digest, and qpdf finds no fault.
void ExpectSigned(const std::filesystem::path& path, int signatures, const std::string& password = {});

}  // namespace signer_test
