/*
 * Decides where the session token lives: in the secret store, in the private file, or nowhere
 * beyond the current run. Loading moves a token found in a file into the store and then reads the
 * store, so files take precedence over it. Keeping and forgetting must therefore clear old files,
 * or the next load would bring an old token back.
 */
#include "cloud/SessionTokenStore.h"

#include "cloud/SessionTokenFile.h"
#include "platform/secrets/SecretService.h"

namespace cloud {

namespace {

using platform::secrets::SecretOutcome;

constexpr char kStoreLabel[] = "Pelcaro session";

// Storing, lookup and clearing must use this same key; changing it would leave tokens already
// stored unfound.
platform::secrets::SecretKey SessionKey() { return {"org.pelcaro.Session", {{"item", "session-token"}}}; }

platform::crypto::SecretText SecretOf(const QString& token) {
    QByteArray bytes = token.toUtf8();
    platform::crypto::SecretText secret(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Overwrites the temporary UTF-8 bytes before their buffer is released.
    bytes.fill('\0');
    return secret;
}

bool Store(const QString& token) {
    return platform::secrets::StoreSecret(SessionKey(), kStoreLabel, SecretOf(token)) == SecretOutcome::Done;
}

}  // namespace

SessionTokenPlaces DefaultSessionTokenPlaces() { return {SessionTokenPath(), PrivateSessionTokenPath()}; }

QString LoadSessionToken(const SessionTokenPlaces& places) {
    const QString legacy = ReadSessionTokenFile(places.legacyFile);
    if (!legacy.isEmpty()) {
        const bool stored = Store(legacy);
        // The clear-text file goes whether or not the store took the token; if it did not, the
        // token is returned for this run.
        RemoveSessionTokenFile(places.legacyFile);
        // Without this removal the private file would be read next and its token would replace the
        // one just stored.
        if (stored)
            RemoveSessionTokenFile(places.privateFile);
        else
            return legacy;
    }
    const QString inFile = ReadSessionTokenFile(places.privateFile);
    if (!inFile.isEmpty()) {
        // On failure the file stays, so the next load tries the move again.
        if (!Store(inFile))
            return inFile;
        RemoveSessionTokenFile(places.privateFile);
    }
    platform::crypto::SecretText secret;
    if (platform::secrets::LookupSecret(SessionKey(), secret) != SecretOutcome::Done)
        return {};
    const QString token = QString::fromUtf8(secret.CString(), static_cast<qsizetype>(secret.Length()));
    return token.contains(u'\n') || token.contains(u'\r') ? QString() : token;
}

SessionKeeping KeepSessionToken(const QString& token, bool fileAllowed, const SessionTokenPlaces& places) {
    if (Store(token)) {
        // A token left here would overwrite the new one at the next load.
        RemoveSessionTokenFile(places.privateFile);
        return SessionKeeping::SecretStore;
    }
    if (fileAllowed && WriteSessionTokenFile(token, places.privateFile))
        return SessionKeeping::PrivateFile;
    // Reached when a file is not allowed or could not be written; an earlier token must not return
    // in the next run.
    RemoveSessionTokenFile(places.privateFile);
    return SessionKeeping::ThisRunOnly;
}

bool ForgetSessionToken(const SessionTokenPlaces& places) {
    platform::secrets::ClearSecret(SessionKey());
    // Kept in a variable so that both removals are tried even if the first fails. The result
    // speaks for the two files only.
    const bool privateGone = RemoveSessionTokenFile(places.privateFile);
    return RemoveSessionTokenFile(places.legacyFile) && privateGone;
}

bool SecretStoreAnswers() { return platform::secrets::SecretServiceAnswers(); }

}  // namespace cloud
