// Digital IDs for the tests that sign, put straight into a store's folder as the store keeps
// them. The store protects what it writes with 600,000 key-derivation rounds for the key and
// as many for the file's check, so every ID it makes and every opening to sign costs seconds
// (minutes under AddressSanitizer). These files use the store's cipher with OpenSSL's default
// number of rounds instead; how the store itself makes, imports and protects an ID is checked
// by the tests of the store.
#pragma once

#include <string>

#include "platform/crypto/DigitalId.h"
#include "platform/crypto/DigitalIdStore.h"
#include "platform/crypto/SecretText.h"

namespace signature_test {

// A passphrase as the store and the signer take it.
inline platform::crypto::SecretText Secret(const std::string& text) {
    return platform::crypto::SecretText(text.data(), text.size());
}

// The common name on the shared ID's certificate.
inline constexpr char kSharedIdHolder[] = "Test Signer";

// A key and a self-signed certificate for kSharedIdHolder, made on first use and shared by
// every test the program runs.
const platform::crypto::DigitalId& SharedId();

// Puts id into the store's folder, protected by passphrase, as the store would after making or
// importing it; answers it as the store lists it.
platform::crypto::StoredId PutInStore(const platform::crypto::DigitalIdStore& store,
                                      const platform::crypto::DigitalId& id, const std::string& passphrase);

// An ID put into a store that outlives the test (the user's own), taken out again when this
// goes out of scope.
class IdInStore {
public:
    IdInStore(const platform::crypto::DigitalIdStore& store, const platform::crypto::DigitalId& id,
              const std::string& passphrase)
        : stored_(PutInStore(store, id, passphrase)) {}
    ~IdInStore() { Remove(); }
    IdInStore(const IdInStore&) = delete;
    IdInStore& operator=(const IdInStore&) = delete;

    const std::string& Thumbprint() const { return stored_.details.thumbprint; }
    // Takes the ID out of the store before the end of the scope.
    void Remove();

private:
    platform::crypto::StoredId stored_;
};

}  // namespace signature_test
