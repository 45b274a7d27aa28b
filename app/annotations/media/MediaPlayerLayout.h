// Where the media player and the parts of its control bar go: the in-page window over its
// annotation, the floating window's size for a video and its place on the screen, the
// buttons of the bar, and how times are written.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace media_player {

constexpr int kBarHeight = 44;
// An in-page player is never smaller than this, however small its annotation.
constexpr int kMinInPageWidth = 120;
constexpr int kMinInPageHeight = 80;
// The floating window's client size before the video's size is known.
constexpr QSize kFloatingVideoSize{720, 449};
constexpr QSize kFloatingSoundSize{420, 164};
// The floating window sits this far under its annotation.
constexpr int kGapBelowAnnotation = 8;

// The in-page player's rectangle over the annotation's device rectangle: its top-left
// corner, at least the minimum size.
QRect InPageRect(const QRect& annotation);

// The floating client size for a video of that size: 720 wide, or at most 596 high for tall
// pictures; the bar below.
QSize FloatingClientSize(const QSize& video);

// The window moved as little as needed to lie inside the work area.
QRect KeepInside(QRect window, const QRect& workArea);

// "m:ss" under an hour, "h:mm:ss" from there; negative times are 0.
QString FormatMediaTime(double seconds);

// The parts of the control bar in a client area of that size. The close button is there only
// when shown (in the page and not full screen); otherwise it is empty.
struct BarRects {
    QRect bar;
    QRect play;
    QRect seek;
    QRect time;
    QRect mute;
    QRect fullScreen;
    QRect close;
};
BarRects LayOutBar(const QSize& client, bool closeShown);

// The fraction of the seek bar at x, limited to 0..1 (0 on a bar without width).
double SeekFraction(const QRect& seek, int x);

}  // namespace media_player
