// The least a program on this toolkit does before its window is seen: a main window with a
// menu bar, drawn once. Its start is the floor under the program's own.
// It writes the moment its first frame is drawn (the monotonic clock, in nanoseconds) to the
// file PELCARO_WINDOW_SHOWN_FILE names, as the program does, and then waits to be stopped.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <time.h>

#include <cstdlib>
#include <fstream>

namespace {

class FirstDrawnWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (marked_)
            return;
        marked_ = true;
        // The frame is done, and handed to the display, once this paint's event is over.
        QTimer::singleShot(0, [] {
            if (const char* file = std::getenv("PELCARO_WINDOW_SHOWN_FILE")) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::ofstream(file) << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
            }
        });
    }

private:
    bool marked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstDrawnWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.resize(1200, 900);
    window.show();
    return application.exec();
}
