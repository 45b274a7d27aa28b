// Makes a top-level widget a frameless window that the window system still moves and resizes:
// a press on the widget's own border band (the part its children leave free) starts a system
// resize on those edges, with the matching cursor while hovering. While the window is neither
// maximised nor full screen its corners are rounded by a mask, which needs no compositor.
#pragma once

#include <QObject>

class QWidget;

class FramelessWindowEdges : public QObject {
    Q_OBJECT
public:
    static constexpr int kBorder = 5;
    static constexpr int kCornerRadius = 8;

    // The filter belongs to the window.
    explicit FramelessWindowEdges(QWidget* window);

    // The edges a point of a window of this size lies on (none inside the band).
    static Qt::Edges EdgesAt(QSize size, QPoint point, int border = kBorder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateMask();

    QWidget* window_;
};
