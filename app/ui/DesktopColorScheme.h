// The desktop's light or dark preference, read from the freedesktop settings portal, and the
// portal's notice that it changed.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>

class QDBusVariant;

// True when the portal on the bus reports a preference for dark ("color-scheme" 1 under
// "org.freedesktop.appearance"). No bus, no portal, no answer in time or any other value
// mean light.
bool DesktopPrefersDark(const QDBusConnection& bus = QDBusConnection::sessionBus());

// Calls back whenever the portal on the bus reports a new "color-scheme" (its
// SettingChanged signal). Signals from any other sender than the portal's name are ignored.
class DesktopColorSchemeWatcher : public QObject {
    Q_OBJECT
public:
    DesktopColorSchemeWatcher(const QDBusConnection& bus, std::function<void()> changed);

    // False when there is no bus or the bus refused the subscription.
    bool IsListening() const { return listening_; }

private slots:
    void OnSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    std::function<void()> changed_;
    bool listening_ = false;
};
