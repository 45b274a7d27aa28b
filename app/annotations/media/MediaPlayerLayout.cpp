/*
 * Pure geometry and time formatting, with no state and no widgets. Painting and mouse handling
 * both take the bar's rectangles from here, so what is drawn and what can be clicked agree as long
 * as both pass the same size and close flag.
 */
#include "annotations/media/MediaPlayerLayout.h"

#include <algorithm>
#include <cmath>

namespace media_player {

namespace {

constexpr int kFloatingWidth = 720;
constexpr int kMaxVideoHeight = 640;
constexpr int kTallVideoHeight = 596;
constexpr int kMinTallWidth = 240;
constexpr int kMinVideoHeight = 120;
constexpr int kButtonHalf = 14;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

int Rounded(double value) { return static_cast<int>(value + 0.5); }

// A 28-pixel button whose left edge is at x, centred on the bar's middle.
QRect Button(int x, int middle) {
    // Both corners are inclusive: x to x + 27 and middle - 14 to middle + 13 make 28 pixels each
    // way.
    return QRect(QPoint(x, middle - kButtonHalf), QPoint(x + 27, middle + kButtonHalf - 1));
}

}  // namespace

QRect InPageRect(const QRect& annotation) {
    return QRect(annotation.topLeft(),
                 QSize(std::max(annotation.width(), kMinInPageWidth), std::max(annotation.height(), kMinInPageHeight)));
}

QSize FloatingClientSize(const QSize& video) {
    if (video.width() <= 0 || video.height() <= 0)
        return kFloatingVideoSize;
    // A 1920 by 1080 video gives 405, so the client is 720 by 449 with the bar. For 1080 by 1920
    // the height would be 1280, over the limit, so it becomes 335 by 640 instead.
    const int height = Rounded(static_cast<double>(video.height()) * kFloatingWidth / video.width());
    if (height + kBarHeight > kMaxVideoHeight) {
        const int width =
            std::max(Rounded(static_cast<double>(video.width()) * kTallVideoHeight / video.height()), kMinTallWidth);
        return QSize(width, kTallVideoHeight + kBarHeight);
    }
    return QSize(kFloatingWidth, std::max(height, kMinVideoHeight) + kBarHeight);
}

QRect KeepInside(QRect window, const QRect& workArea) {
    // Left and top are corrected last, so a window larger than the work area keeps its top-left
    // corner visible and runs over at the right and bottom.
    if (window.right() > workArea.right())
        window.moveRight(workArea.right());
    if (window.bottom() > workArea.bottom())
        window.moveBottom(workArea.bottom());
    if (window.left() < workArea.left())
        window.moveLeft(workArea.left());
    if (window.top() < workArea.top())
        window.moveTop(workArea.top());
    return window;
}

QString FormatMediaTime(double seconds) {
    // Rounded before it is split, so 59.6 seconds reads 1:00 and not 0:60.
    const int total = static_cast<int>(std::max(0.0, seconds) + 0.5);
    const int hours = total / kSecondsPerHour;
    const int minutes = total % kSecondsPerHour / kSecondsPerMinute;
    const int rest = total % kSecondsPerMinute;
    if (hours == 0)
        return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

// Laid out from the right edge inwards. In a client 720 wide without the close button, full screen
// starts at 680, mute at 646 and the time at 534, and the seek bar spans 50 to 521. A close button
// takes the place at 680 and moves the others 34 to the left.
BarRects LayOutBar(const QSize& client, bool closeShown) {
    BarRects rects;
    const int w = client.width();
    rects.bar = QRect(0, client.height() - kBarHeight, w, kBarHeight);
    const int middle = rects.bar.top() + kBarHeight / 2;
    rects.play = Button(10, middle);
    if (closeShown)
        rects.close = Button(w - 40, middle);
    rects.fullScreen = Button(closeShown ? w - 74 : w - 40, middle);
    rects.mute = Button(rects.fullScreen.left() - 34, middle);
    // A narrow bar gives the time the room left after the play button, or none.
    const int timeLeft = std::max(rects.mute.left() - 112, rects.play.right() + 9);
    if (timeLeft < rects.mute.left() - 9)
        rects.time = QRect(QPoint(timeLeft, middle - 8), QPoint(rects.mute.left() - 9, middle + 7));
    // The floor of 50 makes the seek bar's width 0 on a narrow bar, never negative; SeekFraction
    // answers 0 for it.
    const int seekRight = std::max(50, rects.mute.left() - 124);
    rects.seek = QRect(QPoint(50, middle - 6), QPoint(seekRight - 1, middle + 5));
    return rects;
}

double SeekFraction(const QRect& seek, int x) {
    if (seek.width() <= 0)
        return 0;
    // The clamp lets a drag run past either end of the bar and stay at the start or the end.
    return std::clamp(static_cast<double>(x - seek.left()) / seek.width(), 0.0, 1.0);
}

}  // namespace media_player
