// What the secret store library (libPelcaroSecrets.so, over libsecret) offers: the calls
// SecretService.h describes. The library is opened the first time a secret is asked for.
#pragma once

#include <QString>

#include <string>

#include "platform/secrets/SecretService.h"

namespace platform::secrets {

class SecretStoreLibrary {
public:
    virtual ~SecretStoreLibrary() = default;
    virtual SecretOutcome Store(const SecretKey& key, const std::string& label,
                                const crypto::SecretText& secret) const = 0;
    virtual SecretOutcome Lookup(const SecretKey& key, crypto::SecretText& secret) const = 0;
    virtual SecretOutcome Clear(const SecretKey& key) const = 0;
    virtual bool Answers() const = 0;
};

inline constexpr char kSecretStoreLibraryFile[] = "libPelcaroSecrets.so";
inline constexpr char kSecretStoreLibraryEntry[] = "pelcaro_secret_store_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const SecretStoreLibrary* LoadSecretStoreLibrary(QString* error = nullptr);

}  // namespace platform::secrets
