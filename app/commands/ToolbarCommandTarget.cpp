/*
 * Finds the command router that serves a widget by looking first in the widget's own top-level
 * window and then in the application's others, and dispatches toolbar commands through it.
 */
#include "commands/ToolbarCommandTarget.h"

#include <QApplication>
#include <QWidget>

namespace {

CommandRouter* RouterOfWindow(const QWidget* window) {
    // Only direct children count, so a router deeper inside a window doesn't make that window a
    // main window.
    return window ? window->findChild<CommandRouter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

QWidget* ToolbarMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (RouterOfWindow(window))
            return window;
    }
    return nullptr;
}

CommandRouter* FindCommandRouter(const QWidget* target) {
    if (target) {
        if (CommandRouter* router = RouterOfWindow(target->window()))
            return router;
    }
    return RouterOfWindow(ToolbarMainWindow());
}

bool SendToolbarCommand(const QWidget* target, int id, CommandOrigin origin) {
    CommandRouter* router = FindCommandRouter(target);
    return router && router->Dispatch(id, origin);
}
