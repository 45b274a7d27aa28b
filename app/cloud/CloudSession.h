// The user's session with the web service: the bearer token the API client holds for this
// run, kept between starts as SessionTokenStore says. Whoever watches the session
// (SessionTokenWatcher) learns of every change. The token is never logged or shown.
#pragma once

#include <QString>

namespace cloud {

// True while the API client holds a token.
bool IsSignedIn();
// The API client holds the token from now on, and the watchers hear of it. Keeping it for the
// next starts is the caller's (KeepSessionToken, off the UI thread).
void AdoptSession(const QString& token);
// Forgets the token here and where it was kept; the requests that follow carry none. False
// when a kept copy could not be removed (the client forgets it all the same).
bool EndSession();

}  // namespace cloud
