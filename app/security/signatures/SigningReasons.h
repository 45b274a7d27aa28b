// The reasons a signer can give, in the order the sign dialog lists them.
#pragma once

#include <iterator>

#include "security/signatures/SignatureTexts.h"

namespace signature_texts {

inline constexpr unsigned kSigningReasons[] = {kReasonAuthor,   kReasonReviewed, kReasonApproved,
                                               kReasonAccurate, kReasonTerms,    kReasonPart};
inline constexpr int kSigningReasonCount = static_cast<int>(std::size(kSigningReasons));

}  // namespace signature_texts
