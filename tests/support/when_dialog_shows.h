// Acting on a modal dialog from a test: the dialog's exec() blocks the test until it closes.
// Each acts from a timer of the event loop that exec() runs.
#pragma once

#include <gtest/gtest.h>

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

// Runs act on the modal dialog of type Dialog at the event loop's next turn, for a dialog that
// shows at once. A test fails when none of that type is modal then, and the window that is
// modal instead is closed, so the test goes on rather than hangs.
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog of the expected kind is open";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        act(dialog);
    });
}

// Closes every modal window that opens while it lives (a refusal, a warning), counting them.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++closed;
                modal->close();
            }
        });
        timer_.start(0);
    }
    int closed = 0;

private:
    QTimer timer_;
};

}  // namespace pelcaro_test
