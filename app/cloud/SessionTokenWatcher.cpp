#include "cloud/SessionTokenWatcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "cloud/ApiClient.h"
#include "cloud/SessionTokenFile.h"

namespace cloud {
namespace {

QByteArray Digest(const QString& token) {
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace

SessionTokenWatcher::SessionTokenWatcher(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)), seen_(Digest(ReadSessionToken(path_))) {
    // The token is replaced by a rename, so the folder is watched as well as the file.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SessionTokenWatcher::Check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SessionTokenWatcher::Check);
    Watch();
}

void SessionTokenWatcher::Watch() {
    // The folder of the token, or the nearest folder above it that exists so far.
    QString folder = QFileInfo(path_).absolutePath();
    while (!QDir(folder).exists() && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    if (!watcher_.directories().contains(folder))
        watcher_.addPath(folder);
    if (QFileInfo::exists(path_) && !watcher_.files().contains(path_))
        watcher_.addPath(path_);
}

void SessionTokenWatcher::Check() {
    Watch();
    const QString token = ReadSessionToken(path_);
    const QByteArray now = Digest(token);
    if (now == seen_)
        return;
    seen_ = now;
    ApiClient::Instance().SetSessionToken(token);
    emit UserChanged();
}

}  // namespace cloud
