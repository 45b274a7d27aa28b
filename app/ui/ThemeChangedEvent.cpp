#include "ui/ThemeChangedEvent.h"

QEvent::Type ThemeChangedEventType() {
    // The value keeps the number of the theme-changed window message, WM_USER + 140.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 0x48C));
    return type;
}
