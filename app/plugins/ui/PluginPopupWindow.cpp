#include "plugins/ui/PluginPopupWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>

PluginPopupWindow::PluginPopupWindow(QWidget* parent) : SkinnedDialog(parent) {}

void PluginPopupWindow::Create(const QString& title, int width, int height) {
    setWindowTitle(title);
    setFixedSize(width, height);
    CentreOverParent();
}

void PluginPopupWindow::CentreOverParent() {
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect frame = owner->frameGeometry();
        move(frame.center().x() - width() / 2, frame.center().y() - height() / 2);
    }
}

int PluginPopupWindow::RunModalLoop() {
    done_ = false;
    result_ = kClosed;
    QEventLoop loop;
    loop_ = &loop;
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    show();
    // The window system may place a new window on its own; it goes over its caller.
    CentreOverParent();
    raise();
    activateWindow();
    // A request made while the window was being shown has ended the loop before it ran.
    if (!done_)
        loop.exec();
    loop_ = nullptr;
    // The loop ended without a request: the application is quitting.
    if (!done_) {
        OnCloseRequest();
        done_ = true;
    }
    hide();
    return result_;
}

void PluginPopupWindow::EndLoop(int result) {
    result_ = result;
    done_ = true;
    if (loop_)
        loop_->quit();
}

void PluginPopupWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: OnOkRequest(); break;
    case Qt::Key_Escape: OnCloseRequest(); break;
    default: SkinnedDialog::keyPressEvent(event); return;
    }
    event->accept();
}

void PluginPopupWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnCloseRequest();
}
