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

bool AskFileManager(const QString& filePath) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface manager(kService, kPath, kService, bus);
    if (!manager.isValid())
        return false;
    const QDBusMessage reply = manager.call(QStringLiteral("ShowItems"),
                                            QStringList{QUrl::fromLocalFile(filePath).toString()}, QString());
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

ProgramCall FolderOpenerCall(const QString& filePath) {
    return {QStringLiteral("xdg-open"), {QFileInfo(filePath).absolutePath()}};
}

bool ShowInFolder(const QString& filePath) {
    if (filePath.isEmpty())
        return false;
    if (AskFileManager(filePath))
        return true;
    const ProgramCall call = FolderOpenerCall(filePath);
    return QProcess::startDetached(call.program, call.arguments);
}

}  // namespace platform
