#include "ui/DesktopColorScheme.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace {

constexpr int kPortalTimeoutMs = 300;
constexpr uint kPreferDark = 1;

// The portal wraps the value in one or two variants, depending on its version.
QVariant Unwrap(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

}  // namespace

bool DesktopPrefersDark(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                       "org.freedesktop.portal.Settings", "Read");
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = QDBusConnection(bus).call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = Unwrap(reply.arguments().first());
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok && value.userType() == QMetaType::UInt && scheme == kPreferDark;
}
