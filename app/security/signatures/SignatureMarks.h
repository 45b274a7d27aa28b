// The mark each signature of a document shows: what checking it found and whether its signer
// is trusted, or, for one that holds over a document changed after it beyond what the
// document's certification permits (signatures added, and the form filling or comments a
// certification allows), the changed mark.
#pragma once

#include <vector>

#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/SignatureStatusIcon.h"

// One mark per signature, in the same order.
std::vector<StatusIcon> SignatureMarks(const std::vector<DocumentSignature>& signatures);
