#include "security/signatures/SignatureMarks.h"

#include "pdsdk_types.h"

namespace {

// The changes after signing that leave a signature's mark as it is: signatures added, and what
// the certification (PDSDK_CertificationPermission) permits besides.
int PermittedLaterChanges(int certification) {
    switch (certification) {
    case kCertificationFormFill: return kLaterChangeSignatures | kLaterChangeFormFields;
    case kCertificationAnnotateAndFormFill:
        return kLaterChangeSignatures | kLaterChangeFormFields | kLaterChangeAnnotations;
    default: return kLaterChangeSignatures;
    }
}

// The strictest certification among the signatures; 0 when none certifies.
int StrictestCertification(const std::vector<DocumentSignature>& signatures) {
    int strictest = kCertificationNone;
    for (const DocumentSignature& signature : signatures)
        if (signature.certification != kCertificationNone &&
            (strictest == kCertificationNone || signature.certification < strictest))
            strictest = signature.certification;
    return strictest;
}

}  // namespace

std::vector<StatusIcon> SignatureMarks(const std::vector<DocumentSignature>& signatures) {
    const int permitted = PermittedLaterChanges(StrictestCertification(signatures));
    std::vector<StatusIcon> marks;
    marks.reserve(signatures.size());
    for (const DocumentSignature& signature : signatures) {
        StatusIcon mark = StatusIconOf(signature.result);
        if (mark != StatusIcon::Invalid && (signature.laterChanges & ~permitted) != 0)
            mark = StatusIcon::ChangedAfterSigning;
        marks.push_back(mark);
    }
    return marks;
}
