#include "plugins/PublisherCertificate.h"

namespace plugins {

// The platform's root keys, shipped with the program. Only the public halves live here; the
// private key never leaves the platform's signing service. A test build checks against its
// own root, handed to the checks by the tests.
const std::vector<RootKey>& PlatformRootKeys() {
    static const std::vector<RootKey> kRoots = {
        {"ed25519:397a7830b59a0156abf97a1656798985", "O8SmymN5cSA2HQTs61HYiMSvKWDNqtBSO7UK8-xIbgM"},
    };
    return kRoots;
}

const std::string& PlatformCatalogKeyId() {
    static const std::string kCatalogKeyId = "ed25519:40962ec940b934b5ec6b2933419e1818";
    return kCatalogKeyId;
}

}  // namespace plugins
