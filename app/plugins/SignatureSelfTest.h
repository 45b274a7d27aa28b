// Proves at start-up that the canonical form, the key decoders and Ed25519 work together
// before any plugin is trusted.
#pragma once

#include <string>

namespace plugins {

// True when every step passes; otherwise false with the first failing step's message.
bool SignatureSelfTest(std::string& message);

}  // namespace plugins
