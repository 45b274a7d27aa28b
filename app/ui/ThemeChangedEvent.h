// The event the theme manager posts to every top-level window after the theme changed. It
// carries no data: receivers re-read what they need from the theme manager.
#pragma once

#include <QEvent>

// The event's type, registered once per process.
QEvent::Type ThemeChangedEventType();
