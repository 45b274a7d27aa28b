// ProgressWindow: the progress popup of long operations that run on the UI thread. It
// sits at the bottom-right corner of its owner with a text line, a bar and a Cancel
// control; while modal the rest of the application takes no input. The work loop drives
// it: SetPos, PumpMessages, and stop once IsCancelled() answers true.
//
// The popup paints the owner's pixels under it before its rounded plate and soft shadow,
// so it needs no compositor for its translucent rim.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class ProgressBar;
class ProgressLabel;

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 320;

    // Creates the window at once, unless owner is null and there is no main window.
    ProgressWindow(QWidget* owner, const QString& title, bool smooth = false, bool anchorOnOwner = true,
                   bool allowCancel = true);
    ~ProgressWindow() override;

    // Builds the popup and shows it without taking the focus; false without an owner.
    bool Create(QWidget* owner, const QString& title, bool smooth, bool allowCancel);
    bool IsCreated() const { return created_; }

    void SetText(const QString& text);
    // Stores the range and step and hands them to the bar; answers the bar's previous step,
    // 0 while there is no window.
    int SetRange(int lower, int upper, int step);
    // Makes the window application-modal, creating it first when needed.
    bool GoModal(const QString& text, bool smooth);
    // Shows a hidden window again; the bar moves only when the whole percent changes.
    // Answers 0, or the stored position while there is no window.
    int SetPos(int position);
    // Handles what is waiting in the event queue and returns without waiting. Esc cancels
    // only while this runs with allowEscape set.
    void PumpMessages(bool allowEscape);
    // Sets the cancelled flag, hides the window, raises the owner and emits Cancelled.
    void OnCancel();

    bool IsCancelled() const { return cancelled_; }
    bool IsModal() const { return modal_; }
    int LastPercent() const { return lastPercent_; }
    ProgressBar* Bar() const { return bar_; }
    ProgressLabel* Label() const { return label_; }
    QRect CancelRect() const { return cancelRect_; }

signals:
    // The user cancelled; the owner stops the work.
    void Cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LayoutControls(int lineCount, int minimumWidth);
    void PlaceAtAnchorCorner();
    void CaptureBackground();
    void SetCancelHot(bool hot);

    QPointer<QWidget> owner_;
    QPointer<QWidget> previousFocus_;
    ProgressLabel* label_ = nullptr;
    ProgressBar* bar_ = nullptr;
    QString title_;
    QImage background_;
    QRect cancelRect_;
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 1;
    int position_ = 0;
    int lastPercent_ = 0;
    int labelLineCount_ = 1;
    bool created_ = false;
    bool cancelled_ = false;
    bool modal_ = false;
    bool allowCancel_ = true;
    bool anchorOnOwner_ = true;
    bool escapeAllowed_ = false;
    bool cancelHot_ = false;
    bool cancelPressed_ = false;
};
