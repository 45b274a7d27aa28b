// Reading an owner-drawn popup menu from a test: its TrackPopup blocks the test until the
// menu closes.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <map>

#include "ui/kit/PopupMenu.h"

namespace pelcaro_test {

// Reads whether each of those commands is offered in the popup menu once it shows, then
// closes the menu without a choice.
inline void ReadPopupMenu(std::map<int, bool>& offered) {
    QTimer::singleShot(0, [&offered] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<PopupMenu*>(top);
            if (!menu || !menu->isVisible())
                continue;
            for (auto& [command, enabled] : offered)
                enabled = menu->FindMenuItemById(command)->enabled;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(menu, &escape);
        }
    });
}

}  // namespace pelcaro_test
