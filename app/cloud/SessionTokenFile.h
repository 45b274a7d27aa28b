// The session token in a file, where the user asked for one because no secret store answers
// on their desktop: a file only they may read (0600) in a folder only they may enter (0700).
// Earlier versions kept the token in clear in the configuration folder itself; that file is
// only ever read once more, to move the token into the store (SessionTokenStore.h).
#pragma once

#include <QString>

namespace cloud {

// <configuration folder>/session-token: the clear-text file of earlier versions. Its folder
// is the program's configuration folder.
QString SessionTokenPath();
// <configuration folder>/private/session-token
QString PrivateSessionTokenPath();

// The token in the file; empty when there is none or the file is not a regular file. A file
// that others could read is first narrowed to 0600.
QString ReadSessionTokenFile(const QString& path);
// Replaces the token through a 0600 temporary file beside it, in a folder made or narrowed to
// 0700. A token holding a line break is refused. False when nothing was stored.
bool WriteSessionTokenFile(const QString& token, const QString& path);
// False when the file is there and stays there.
bool RemoveSessionTokenFile(const QString& path);

}  // namespace cloud
