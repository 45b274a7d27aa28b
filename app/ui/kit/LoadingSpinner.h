// LoadingSpinner: the busy indicator shown over a list while it loads, a faint
// accent ring with a three-quarter accent arc that turns 10 degrees every 50 ms.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class LoadingSpinner : public QWidget {
public:
    static constexpr int kTickMilliseconds = 50;
    static constexpr int kDegreesPerTick = 10;
    static constexpr int kDiameter = 48;

    explicit LoadingSpinner(QWidget* parent = nullptr);

    int StartAngle() const { return startAngle_; }
    // One turn step, as the timer makes it.
    void Advance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer_;
    int startAngle_ = 0;
};
