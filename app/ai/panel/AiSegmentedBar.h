// AiSegmentedBar: the assistant panel's mode bar, one segment per mode, the chosen one filled.
// A segment can be greyed with a tooltip that says why.
#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class AiSegmentedBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    explicit AiSegmentedBar(QWidget* parent = nullptr);

    void SetLabels(const QStringList& labels);
    void SetSelected(int index);
    int Selected() const { return selected_; }
    // reason empty: the segment can be chosen.
    void SetSegmentUnavailable(int index, const QString& reason);
    QRect SegmentRect(int index) const;

signals:
    void SegmentClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    QSize sizeHint() const override;

private:
    int SegmentAt(QPoint point) const;
    bool IsAvailable(int index) const;

    QStringList labels_;
    std::vector<QString> unavailable_;
    int selected_ = 0;
};
