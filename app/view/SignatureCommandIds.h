// The digital-signature commands of the Protect menu beyond those of PageViewCommandIds.h.
#pragma once

namespace view_commands {

enum : int {
    kPlaceSignatureField = 33120,
    kCertifyHidden = 33123,
    kVerifyAllSignatures = 33124,
    kSignatureSettings = 33127,
};

}  // namespace view_commands
