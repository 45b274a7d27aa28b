// AiSegmentedBar: the assistant panel's mode bar, one segment per mode, the chosen one filled.
#pragma once

#include <QStringList>
#include <QWidget>

class AiSegmentedBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    explicit AiSegmentedBar(QWidget* parent = nullptr);

    void SetLabels(const QStringList& labels);
    void SetSelected(int index);
    int Selected() const { return selected_; }
    QRect SegmentRect(int index) const;

signals:
    void SegmentClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    int SegmentAt(QPoint point) const;

    QStringList labels_;
    int selected_ = 0;
};
