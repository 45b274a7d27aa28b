// ScreenFitScroller: keeps a window laid out at a fixed size whole on a smaller screen. When
// the screen's available area is smaller than the window, the window shrinks to it and the
// part below a fixed top band scrolls: scroll bars appear at its right and bottom edges, the
// wheel scrolls it, and its child controls move with the scrolled part, cut off where they
// leave it. A band at the window's bottom (its buttons) can be kept fixed too: it stays at the
// window's bottom right corner, always in view. The window paints its scrolled part translated by -Offset() and maps pointer
// points back with +Offset(); at a screen large enough nothing changes and the offset stays
// (0, 0).
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QScrollBar;
class QWidget;

class ScreenFitScroller : public QObject {
public:
    static constexpr int kBarThickness = 12;

    // fixedTop: the height of the band at the window's top that never scrolls (a caption).
    ScreenFitScroller(QWidget& window, int fixedTop);

    // The height of the band at the window's bottom that never scrolls; set before Fit.
    void SetFixedBottom(int height) { fixedBottom_ = height; }
    // Fits the window into the area (the available area of its screen when empty); call it
    // before the window shows. Fitting again after a fit changes nothing.
    void Fit(const QRect& area = QRect());
    bool IsScrolling() const { return !bars_.empty(); }
    QPoint Offset() const { return offset_; }
    // The part of the window the scrolled content shows in, in window coordinates.
    QRect Viewport() const;
    // Scrolls as little as needed to show the rectangle, given in content coordinates.
    void EnsureVisible(const QRect& content);

    // A part of the window and what it shows: the content at window point + offset.
    struct Band {
        QRect shown;
        QPoint offset;
    };
    // The fixed top band, the scrolled part and the fixed bottom band while scrolling; the
    // whole window at offset (0, 0) otherwise. A window that paints everything itself paints
    // each band clipped to it and translated by -offset.
    std::vector<Band> Bands() const;
    // A point of the window in content coordinates, and back.
    QPoint ToContent(const QPoint& window) const;
    QPoint ToWindow(const QPoint& content) const;
    // Places a child the window moves after the fit, at a rectangle in content coordinates.
    void Place(QWidget& child, const QRect& content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect content;  // where the layout put it
    };

    void Scroll();
    // Moves the child to where its content rectangle shows, cut off outside its band.
    void Show(const Placed& placed) const;
    // What the fixed bottom band's window points add to reach the content.
    QPoint BottomOffset() const;

    QWidget& window_;
    const int fixedTop_;
    int fixedBottom_ = 0;
    QSize content_;
    QPoint offset_;
    QScrollBar* vertical_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    std::vector<QScrollBar*> bars_;
    std::vector<Placed> children_;
};
