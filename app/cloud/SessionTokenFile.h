// The bearer session token on disk: one file in the program's configuration folder that
// only the user may read or write (mode 0600). The token is never logged or shown.
#pragma once

#include <QString>

namespace cloud {

// <configuration folder>/session-token
QString SessionTokenPath();

// The stored token; empty when there is none or the file is not a regular file. A file that
// others could read is first narrowed to 0600.
QString ReadSessionToken(const QString& path = SessionTokenPath());
// Replaces the token through a 0600 temporary file beside it; an empty token removes the
// file. A token holding a line break is refused. False when nothing was stored.
bool WriteSessionToken(const QString& token, const QString& path = SessionTokenPath());

}  // namespace cloud
