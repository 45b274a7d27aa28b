// The desktop's secret store, reached through the Secret Service D-Bus API (libsecret):
// GNOME Keyring, KWallet and KeePassXC answer it. Every call opens its own connection to the
// service, so a store that goes away or comes later is seen at the next call. A call blocks
// its thread for a D-Bus round trip; a secret never leaves this layer except to its caller.
#pragma once

#include <map>
#include <string>

#include "platform/crypto/SecretText.h"

namespace platform::secrets {

// One secret's place in the store: the schema's name and the attributes it is found by.
struct SecretKey {
    std::string schema;
    std::map<std::string, std::string> attributes;
};

enum class SecretOutcome {
    Done,
    NotFound,     // the store answered and holds no such secret
    Unavailable,  // no secret service answers, or it refused (a locked store with no one to unlock it)
};

// Stores the secret under key in the default collection, replacing the one there.
SecretOutcome StoreSecret(const SecretKey& key, const std::string& label, const crypto::SecretText& secret);
// The secret stored under key.
SecretOutcome LookupSecret(const SecretKey& key, crypto::SecretText& secret);
// Removes every secret stored under key; Done also when there was none.
SecretOutcome ClearSecret(const SecretKey& key);
// True when a secret service answers on the session bus.
bool SecretServiceAnswers();

}  // namespace platform::secrets
