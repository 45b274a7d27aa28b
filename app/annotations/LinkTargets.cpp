#include "annotations/LinkTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A PDF file has its header within the first kilobyte.
constexpr qint64 kHeaderWindow = 1024;

}  // namespace

bool IsOpenableDocument(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isExecutable())
        return false;
    if (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(kHeaderWindow).contains("%PDF-");
}

LinkAction DecideLaunchAction(const QString& path, const QString& documentFolder) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString absolute = trimmed;
    if (QFileInfo(trimmed).isRelative()) {
        if (documentFolder.isEmpty())
            return {};
        absolute = QDir(documentFolder).absoluteFilePath(trimmed);
    }
    // Links through symbolic links are judged by what they lead to.
    const QString canonical = QFileInfo(QDir::cleanPath(absolute)).canonicalFilePath();
    if (canonical.isEmpty() || !IsOpenableDocument(canonical))
        return {};
    return {LinkActionKind::OpenDocument, canonical};
}

LinkAction DecideUriAction(const QString& uri, const QString& documentFolder) {
    const QUrl url(uri.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return {};
        return {LinkActionKind::OpenWebAddress, url.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded)};
    }
    if (scheme == QLatin1String("mailto")) {
        if (url.path().isEmpty())
            return {};
        return {LinkActionKind::WriteMail, url.toString(QUrl::FullyEncoded)};
    }
    if (scheme == QLatin1String("file")) {
        if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
            return {};
        return DecideLaunchAction(url.path(QUrl::FullyDecoded), documentFolder);
    }
    return {};
}

bool FollowLinkAction(const LinkAction& action, LinkOpener& opener) {
    switch (action.kind) {
    case LinkActionKind::OpenWebAddress:
        if (!opener.ConfirmWebAddress(action.target))
            return false;
        opener.OpenWebAddress(QUrl(action.target, QUrl::StrictMode));
        return true;
    case LinkActionKind::WriteMail: opener.WriteMail(QUrl(action.target, QUrl::StrictMode)); return true;
    case LinkActionKind::OpenDocument:
        if (!opener.ConfirmDocument(action.target))
            return false;
        opener.OpenDocument(action.target);
        return true;
    case LinkActionKind::Nothing: return false;
    }
    return false;
}
