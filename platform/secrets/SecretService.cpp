/*
 * Passes each secret call on to the store library, which is loaded at the first call that needs
 * it. When the library cannot be loaded, every call logs the reason and reports the store as
 * unavailable, so callers need no check of their own.
 */
#include "platform/secrets/SecretService.h"

#include <QDebug>

#include "platform/modules/FeatureLibrary.h"
#include "platform/secrets/SecretStoreLibrary.h"

namespace platform::secrets {

const SecretStoreLibrary* LoadSecretStoreLibrary(QString* error) {
    // The static is set up once, even with several threads calling, and keeps a failed load as
    // well: later calls report it again without another try.
    static const LoadedFeatureLibrary loaded = LoadFeatureLibrary(kSecretStoreLibraryFile, kSecretStoreLibraryEntry);
    return FeatureInterface<SecretStoreLibrary>(loaded, error);
}

namespace {

// Without the library no store answers.
const SecretStoreLibrary* Store() {
    QString error;
    const SecretStoreLibrary* library = LoadSecretStoreLibrary(&error);
    if (!library)
        qWarning().noquote() << "The secret store cannot be reached." << error;
    return library;
}

}  // namespace

SecretOutcome StoreSecret(const SecretKey& key, const std::string& label, const crypto::SecretText& secret) {
    const SecretStoreLibrary* library = Store();
    return library ? library->Store(key, label, secret) : SecretOutcome::Unavailable;
}

SecretOutcome LookupSecret(const SecretKey& key, crypto::SecretText& secret) {
    // Emptied before the library is asked, so a caller never goes on with an old secret after a
    // failure.
    secret = crypto::SecretText();
    const SecretStoreLibrary* library = Store();
    return library ? library->Lookup(key, secret) : SecretOutcome::Unavailable;
}

SecretOutcome ClearSecret(const SecretKey& key) {
    const SecretStoreLibrary* library = Store();
    return library ? library->Clear(key) : SecretOutcome::Unavailable;
}

bool SecretServiceAnswers() {
    const SecretStoreLibrary* library = Store();
    return library && library->Answers();
}

}  // namespace platform::secrets
