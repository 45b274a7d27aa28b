// The user's session with the web service: the bearer token kept for the next starts
// (SessionTokenFile) and held by the API client for this run. Whoever watches the stored
// token (SessionTokenWatcher) learns of every change. The token is never logged or shown.
#pragma once

#include <QString>

namespace cloud {

// True while the API client holds a token.
bool IsSignedIn();
// Keeps the token for this run and the next ones; false, with nothing changed, when it
// cannot be stored.
bool StartSession(const QString& token);
// Forgets the stored token; the requests that follow carry none. False when the stored
// token could not be removed (the client forgets it all the same).
bool EndSession();

}  // namespace cloud
