// Signs bytes with a digital ID: a detached CMS signature (SHA-256 digest,
// sha256WithRSAEncryption), carrying the signer's certificate and its chain, in DER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/crypto/DigitalId.h"

namespace platform::crypto {

// Empty when the ID has no key or certificate or OpenSSL fails.
std::vector<uint8_t> SignDetached(const DigitalId& id, const uint8_t* data, std::size_t length);

}  // namespace platform::crypto
