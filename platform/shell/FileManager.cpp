/*
 * Shows files in the desktop's file manager over D-Bus, or opens their folders with xdg-open. Both
 * public calls refuse empty input, then ask the file manager once; only a false answer from it
 * leads to the detached opener processes. The D-Bus call blocks the calling thread until a reply
 * or a timeout.
 */
#include "platform/shell/FileManager.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");

bool AskFileManager(const QStringList& filePaths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface manager(kService, kPath, kService, bus);
    if (!manager.isValid())
        return false;
    QStringList uris;
    for (const QString& path : filePaths)
        uris << QUrl::fromLocalFile(path).toString();
    const QDBusMessage reply = manager.call(QStringLiteral("ShowItems"), uris, QString());
    // An error reply, a timeout included, counts as no file manager, so the caller goes on to the
    // folders.
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

ProgramCall FolderOpenerCall(const QString& filePath) {
    return {QStringLiteral("xdg-open"), {QFileInfo(filePath).absolutePath()}};
}

bool ShowInFolder(const QString& filePath) {
    if (filePath.isEmpty())
        return false;
    if (AskFileManager({filePath}))
        return true;
    const ProgramCall call = FolderOpenerCall(filePath);
    return QProcess::startDetached(call.program, call.arguments);
}

bool ShowItemsInFolders(const QStringList& filePaths) {
    if (filePaths.isEmpty())
        return false;
    if (AskFileManager(filePaths))
        return true;
    QStringList folders;
    for (const QString& path : filePaths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    bool started = false;
    // The start stands left of the || so that one success does not short-circuit the remaining
    // folders.
    for (const QString& folder : folders)
        started = QProcess::startDetached(QStringLiteral("xdg-open"), {folder}) || started;
    return started;
}

}  // namespace platform
