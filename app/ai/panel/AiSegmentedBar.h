// AiSegmentedBar: the assistant panel's mode bar. The current mode's segment is not shown;
// the other modes are offered as buttons with an icon and, when the bar is wide enough, their
// label, and a thin line keeps the chat modes apart from the one-click modes. A click is
// reported; the bar changes only when the owner selects the new mode.
#pragma once

#include <QStringList>
#include <QWidget>

#include <array>

class AiSegmentedBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSegmentCount = 4;
    static constexpr int kHeight = 24;
    // Below this width the bar shows icons only.
    static constexpr int kLabelsMinWidth = 380;

    explicit AiSegmentedBar(QWidget* parent = nullptr);

    static int PreferredHeight() { return kHeight; }
    void SetLabels(const QStringList& labels);
    void SetSelected(int index);
    int Selected() const { return selected_; }
    // The segment's rectangle; empty for the current segment.
    QRect SegmentRect(int index) const { return segments_[static_cast<size_t>(index)]; }
    QRect SeparatorRect() const { return separator_; }
    bool ShowsLabels() const { return showLabels_; }

signals:
    void SegmentClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Layout();
    int HitTest(QPoint point) const;
    int LabelWidth(int index) const;

    std::array<QString, kSegmentCount> labels_;
    std::array<QRect, kSegmentCount> segments_;
    QRect separator_;
    int selected_ = 0;
    int hovered_ = -1;
    bool pressed_ = false;
    bool showLabels_ = false;
};
