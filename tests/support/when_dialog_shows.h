// Acting on a modal dialog from a test: the dialog's exec() blocks the test until it closes.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace pelcaro_test {

// Runs act on the dialog of type Dialog once it is the modal window (anything shown before it,
// such as a progress window, is waited out).
template <typename Dialog>
void WhenDialogShows(std::function<void(Dialog*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(0);
}

}  // namespace pelcaro_test
