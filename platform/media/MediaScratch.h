// Where the program keeps the video and sound files it takes out of documents to play them,
// and converted copies: one folder of the user's own (mode 0700, owned by the user, not a
// link), files named by the hash of their content and written whole before they get that
// name, so that no other user can plant or swap a file the player then opens.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The user's media folder under base (made when missing); nothing when it cannot be made or
// is not safe to use: not a folder, a link, another owner's, or open to others.
std::optional<QString> PrivateMediaFolder(const QString& base);

// The extension as a file name may carry it: letters and digits only, at most 8; "bin" for
// anything else.
QString SafeMediaExtension(const QString& extension);

// Writes the bytes into the folder as "<sha-256>.<extension>" and answers the path. A file of
// that name is used again only when its content has that hash; otherwise it is replaced. The
// bytes go to a new file made exclusively first, then are renamed into place. Nothing when
// writing failed.
std::optional<QString> StoreMediaFile(const QString& folder, const QByteArray& bytes, const QString& extension);

}  // namespace platform
