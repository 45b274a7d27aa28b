// Checks the digital signatures of a document: that each covers what it claims, that the
// bytes it covers are the bytes it signed, and whether its signer is someone the user trusts.
//
// The caller reads each signature out of the document (the signed bytes, the DER signature,
// its sub-filter, the /Name it gives and how its byte range covers the file); the verifier
// needs no document and keeps nothing.
#pragma once

#include "platform/crypto/CertificateDetails.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::crypto {

// How a signature's byte range covers the file it was read from.
enum class FileCoverage {
    Unknown,
    WholeFile,
    // Updates follow the signed revision, but they only fill forms or add signatures.
    LaterFormFillOnly,
    // Updates follow the signed revision and change more than forms and signatures.
    ChangedAfterSigning,
    // The range does not start at 0, does not leave out exactly the signature, or runs past
    // the file's end.
    BadRange,
};

enum class SignatureStatus {
    // The signature matches the bytes it covers and its certificate is within its dates.
    Valid,
    // The bytes or the signature do not match, or the range is malformed.
    Invalid,
    // The signature matches but its certificate's validity has ended (judged now: the
    // signature carries no time stamp).
    Expired,
    // The signature matches but its certificate's validity has not begun.
    NotYetValid,
    // A kind of signature this program does not check (a sub-filter other than the detached
    // ones).
    NotVerified,
    // The signature could not be read.
    Unknown,
};

struct SignatureInput {
    std::vector<uint8_t> signedBytes;
    std::vector<uint8_t> signature;
    std::string subFilter;
    std::string nameGiven;
    FileCoverage coverage = FileCoverage::Unknown;
};

struct SignatureResult {
    SignatureStatus status = SignatureStatus::Unknown;
    // The signer's certificate chains, certificate by certificate, to one the user accepted,
    // and every certificate on the way lets its key sign documents.
    bool signerTrusted = false;
    // The signer as its certificate names it; the /Name of the signature is only a name given.
    std::string signerSubject;
    std::string signerCommonName;
    std::string nameGiven;
    std::string certificateNotAfter;
    // The signer's certificate; empty when none was found.
    CertificateDetails signerCertificate;
    FileCoverage coverage = FileCoverage::Unknown;
    // Revocation (CRL, OCSP) is not checked; results say so.
    bool revocationChecked = false;
};

// The certificates the user accepted for signing (their own IDs and the certificates they
// marked trusted), as PEM or DER files; missing files are skipped. Nothing else anchors a
// chain: the system's certificates vouch for web servers, not for signers.
struct TrustSources {
    std::vector<std::string> trustedCertificateFiles;
};

class SignatureVerifier {
public:
    explicit SignatureVerifier(TrustSources sources);

    SignatureResult Verify(const SignatureInput& input) const;
    std::vector<SignatureResult> VerifyAll(const std::vector<SignatureInput>& inputs) const;

private:
    TrustSources sources_;
};

}  // namespace platform::crypto
