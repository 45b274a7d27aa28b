// ToastTip: a small rounded tip with one line of text that hides itself after a delay.
// It is a child of the window it appears over, so it needs no compositor.
#pragma once

#include <QTimer>
#include <QWidget>

class ToastTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCornerDiameter = 6;
    static constexpr float kTextPoints = 15.0f;
    static constexpr int kHeight = 44;

    ToastTip(const QString& text, QWidget* parent);

    // Shows the tip and hides it after the delay; a new call restarts the delay.
    void ShowFor(int milliseconds);
    // Sizes the tip to its text, within its parent's width, and shows it centred above its
    // parent's bottom edge for the delay.
    void ShowAtBottomFor(int milliseconds, int height = kHeight);
    const QString& Text() const { return text_; }
    int RemainingMs() const { return hideTimer_.remainingTime(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_;
    QTimer hideTimer_;
};
