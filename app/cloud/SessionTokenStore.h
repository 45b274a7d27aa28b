// Where the user's session token is kept between starts: in the desktop's secret store;
// where no store answers, in the private file (SessionTokenFile.h) when the user agreed to
// that in the sign-in dialog, else nowhere, and the session lasts this run. Each call is a
// D-Bus round trip to the store. The token is never logged or shown.
#pragma once

#include <QString>

namespace cloud {

enum class SessionKeeping {
    SecretStore,
    PrivateFile,
    ThisRunOnly,
};

struct SessionTokenPlaces {
    QString legacyFile;   // the clear-text file of earlier versions
    QString privateFile;  // the file the user agreed to
};
// SessionTokenPath and PrivateSessionTokenPath.
SessionTokenPlaces DefaultSessionTokenPlaces();

// The token kept for this start. A token in a file moves into the store first, and the file
// goes; the clear-text file of earlier versions goes even when no store answers (its token
// then lasts this run).
QString LoadSessionToken(const SessionTokenPlaces& places = DefaultSessionTokenPlaces());
// Keeps the token in the store, else, when fileAllowed, in the private file; a copy left in
// the other place goes.
SessionKeeping KeepSessionToken(const QString& token, bool fileAllowed,
                                const SessionTokenPlaces& places = DefaultSessionTokenPlaces());
// Removes the token from the store (when one answers) and from the files; false when a file
// stays.
bool ForgetSessionToken(const SessionTokenPlaces& places = DefaultSessionTokenPlaces());
// True when a secret store answers on this desktop.
bool SecretStoreAnswers();

}  // namespace cloud
