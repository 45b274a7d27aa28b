// ScrollBarHelper: the thin scroll bar that owner-drawn windows paint over their
// content. It has no window: the owner places its track, forwards mouse presses, moves and
// releases, lets it paint the thumb and scrolls when it reports.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPainter;

class ScrollBarHelper : public QObject {
    Q_OBJECT
public:
    enum Orientation : int { kHorizontal = 0, kVertical = 1 };
    // What a report asks for, numbered as the platform's scroll codes.
    enum ScrollCode : int { kLineUp = 0, kPageUp = 2, kPageDown = 3, kThumbTrack = 5 };
    static constexpr int kMinThumbLength = 16;

    ScrollBarHelper(QWidget* owner, int orientation);

    // The bar's area in the owner's coordinates.
    QRect track;

    // Range and page in content units (owners pass pixels: 0, content extent, view extent + 1).
    void SetRange(int minimum, int maximum, int page);
    void SetPos(int position);
    int GetPos() const { return position_; }
    // Track pixels per content unit.
    float GetUnitScale() const;
    QRect GetThumbRect() const;
    bool IsShortThumb() const { return shortThumb_; }
    bool IsHovered() const { return hover_; }

    virtual void Draw(QPainter& painter) const;

    // Each answers whether the bar handled the event; the owner skips its own handling then.
    bool OnLButtonDown(int x, int y);
    bool OnLButtonUp(int x, int y);
    bool OnMouseMove(bool leftButtonDown, int x, int y);

signals:
    // A page or line step (on release beside the thumb) or the new position while dragging.
    void Scroll(int orientation, int code, int position);

private:
    bool IsVertical() const { return orientation_ == kVertical; }
    int Along(int x, int y) const { return IsVertical() ? y : x; }
    int TrackLength() const { return IsVertical() ? track.height() : track.width(); }
    void Invalidate(const QRect& area) const;

    QPointer<QWidget> owner_;
    int orientation_;
    int minimum_ = 0;
    int maximum_ = 0;
    int page_ = 0;
    int position_ = 0;
    int thumbOffset_ = 0;
    int thumbLength_ = 0;
    bool hover_ = false;
    bool pressed_ = false;       // the left button went down inside the track
    bool thumbPressed_ = false;  // ... on the thumb: moves drag it
    int lastAlong_ = -1;
    bool shortThumb_ = false;
    bool dragged_ = false;
};
