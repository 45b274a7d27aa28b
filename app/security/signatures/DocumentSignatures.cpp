/*
 * Turns what the engine reports for a signature field into a checked result: the field's info and
 * raw bytes become the verifier's input, and the verdict is stored beside the field's texts. How
 * much of the file a signature covers comes from the engine and is only translated here, or set to
 * BadRange when the bytes cannot be read. The certification lookup walks the same fields but reads
 * their info alone, so it needs no trust sources. Both entry points accept a null document and
 * then report nothing.
 */
#include "security/signatures/DocumentSignatures.h"

#include "IPDF_Document.h"

namespace {

using platform::crypto::FileCoverage;
using platform::crypto::SignatureInput;

// A value not listed here becomes Unknown, so it can never pass for a signature over the whole
// file.
FileCoverage CoverageOf(int8_t coverage) {
    switch (coverage) {
    case kCoverageWholeFile: return FileCoverage::WholeFile;
    case kCoverageLaterFormFillOnly: return FileCoverage::LaterFormFillOnly;
    case kCoverageChangedAfterSigning: return FileCoverage::ChangedAfterSigning;
    case kCoverageBadRange: return FileCoverage::BadRange;
    default: return FileCoverage::Unknown;
    }
}

SignatureInput InputOf(IPDF_Document* document, int index, const PDSDK_SignatureInfo& info) {
    SignatureInput input;
    input.subFilter = QString::fromStdU16String(info.SignatureSubFilter).toStdString();
    input.nameGiven = QString::fromStdU16String(info.SignatureName).toStdString();
    input.coverage = CoverageOf(info.SignatureCoverage);
    uint8_t* signedBytes = nullptr;
    uint8_t* contents = nullptr;
    uint32_t signedLength = 0, contentsLength = 0;
    if (document->GetSignatureContents(index, &signedBytes, &signedLength, &contents, &contentsLength) == 0) {
        input.signedBytes.assign(signedBytes, signedBytes + signedLength);
        input.signature.assign(contents, contents + contentsLength);
    } else {
        // Bytes that cannot be read back are no range the signature covers.
        input.coverage = FileCoverage::BadRange;
    }
    // Runs on both paths, and only after the bytes were copied into input. The pointers start as
    // null, so a failed read that sets neither passes null.
    document->FreeSignatureContents(signedBytes, contents);
    return input;
}

}  // namespace

std::vector<DocumentSignature> CheckDocumentSignatures(IPDF_Document* document,
                                                       const platform::crypto::TrustSources& trust) {
    std::vector<DocumentSignature> signatures;
    if (!document)
        return signatures;
    const platform::crypto::SignatureVerifier verifier(trust);
    const int count = document->CountSignatureFields();
    for (int index = 0; index < count; ++index) {
        PDSDK_SignatureInfo info;
        // Skipped fields leave no entry, so a position in the result is not the engine's field
        // index.
        if (document->GetSignatureInfo(index, &info) != 0 || info.SignatureContentsState != 1)
            continue;
        DocumentSignature signature;
        signature.fieldName = QString::fromStdU16String(info.SignatureFieldName);
        signature.signingTime = QString::fromStdU16String(info.SigningTime);
        signature.reason = QString::fromStdU16String(info.SignatureReason);
        signature.location = QString::fromStdU16String(info.SignatureLocation);
        signature.pageIndex = info.SignaturePageIndex;
        signature.laterChanges = info.SignatureLaterChanges;
        signature.certification = info.SignatureCertification;
        signature.result = verifier.Verify(InputOf(document, index, info));
        signatures.push_back(std::move(signature));
    }
    return signatures;
}

int DocumentCertification(IPDF_Document* document) {
    int strictest = kCertificationNone;
    const int count = document ? document->CountSignatureFields() : 0;
    for (int index = 0; index < count; ++index) {
        PDSDK_SignatureInfo info;
        if (document->GetSignatureInfo(index, &info) != 0 || info.SignatureCertification == kCertificationNone)
            continue;
        // Lower values are stricter, and fields without certification were skipped above so that
        // they cannot win. Fields with 3, none and 2 give 2.
        if (strictest == kCertificationNone || info.SignatureCertification < strictest)
            strictest = info.SignatureCertification;
    }
    return strictest;
}
