// DrawSignatureWindow: the ink pad of the New Signature dialog. The user draws with the mouse in
// black, 5 pixels wide, on white; the strokes live in one picture the pad repaints from, so
// covering and uncovering it loses nothing.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class DrawSignatureWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPenWidth = 5;

    explicit DrawSignatureWindow(QWidget* parent);

    // What was drawn so far: the pad's inside (one pixel in from each edge); null before the
    // first stroke ends.
    QImage Picture() const;
    bool IsEmpty() const { return !inked_; }
    void Clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawSegment(QPoint from, QPoint to);
    // Grows the canvas to the pad's size, keeping what is drawn.
    void FitCanvas();

    QImage canvas_;
    QPoint last_;
    bool drawing_ = false;
    bool inked_ = false;
};
