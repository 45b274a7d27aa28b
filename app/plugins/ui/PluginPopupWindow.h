// PluginPopupWindow: the base of the plugin windows built in code (the settings form, the task
// progress and output windows, the Plugin Center): a skinned dialog centred over its caller
// that runs its own modal loop. Enter asks for OK, Esc and the close box ask to close; a
// subclass decides what those requests do.
#pragma once

#include "ui/kit/SkinnedDialog.h"

class PluginPopupWindow : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kConfirmed = 1;
    static constexpr int kClosed = 2;

    explicit PluginPopupWindow(QWidget* parent = nullptr);

    // Titles and sizes the whole window (caption band included) and centres it over the
    // parent's window; controls go into ClientArea().
    void Create(const QString& title, int width, int height);
    // Shows the window, blocking input to the windows above it, and runs until a request
    // ends the loop; answers kConfirmed or kClosed. When the application quits meanwhile,
    // the loop ends as a close request.
    int RunModalLoop();

    bool IsDone() const { return done_; }
    int Result() const { return result_; }

    // What Enter, Esc and the close box do; public so that a caller may ask as the user would.
    virtual void OnCloseRequest() { EndLoop(kClosed); }
    virtual void OnOkRequest() { EndLoop(kConfirmed); }

    void accept() override { OnOkRequest(); }
    void reject() override { OnCloseRequest(); }

protected:
    void EndLoop(int result);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CentreOverParent();

    bool done_ = false;
    int result_ = kClosed;
    class QEventLoop* loop_ = nullptr;
};
