// The desktop's light or dark preference, read from the freedesktop settings portal.
#pragma once

#include <QDBusConnection>

// True when the portal on the bus reports a preference for dark ("color-scheme" 1 under
// "org.freedesktop.appearance"). No bus, no portal, no answer in time or any other value
// mean light.
bool DesktopPrefersDark(const QDBusConnection& bus = QDBusConnection::sessionBus());
