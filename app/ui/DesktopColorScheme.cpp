#include "ui/DesktopColorScheme.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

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
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, "Read");
    call << kAppearanceNamespace << kColorSchemeKey;
    const QDBusMessage reply = QDBusConnection(bus).call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = Unwrap(reply.arguments().first());
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok && value.userType() == QMetaType::UInt && scheme == kPreferDark;
}

DesktopColorSchemeWatcher::DesktopColorSchemeWatcher(const QDBusConnection& bus, std::function<void()> changed)
    : changed_(std::move(changed)) {
    if (!bus.isConnected())
        return;
    // The bus finds the slot by its parameter types, so QDBusVariant must be known to the
    // meta-type system first; nothing else may have used it yet at start-up.
    qRegisterMetaType<QDBusVariant>();
    // Naming the portal's service makes the bus deliver only what the portal's owner sends.
    listening_ = QDBusConnection(bus).connect(kPortalService, kPortalPath, kSettingsInterface, "SettingChanged", this,
                                              SLOT(OnSettingChanged(QString, QString, QDBusVariant)));
}

void DesktopColorSchemeWatcher::OnSettingChanged(const QString& settingNamespace, const QString& key,
                                                 const QDBusVariant&) {
    if (settingNamespace == kAppearanceNamespace && key == kColorSchemeKey && changed_)
        changed_();
}
