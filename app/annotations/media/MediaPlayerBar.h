// Paints the media player's control bar and the title a sound plays under.
#pragma once

#include <QPoint>

#include "annotations/media/MediaPlayerLayout.h"

class QPainter;

struct PlayerBarState {
    bool playing = false;
    bool muted = false;
    bool fullScreen = false;
    bool seeking = false;
    double position = 0;
    double duration = 0;
    // The pointer in client pixels; off the window when (-1, -1).
    QPoint pointer{-1, -1};
};

void PaintPlayerBar(QPainter& painter, const media_player::BarRects& rects, const PlayerBarState& state);

// The title ("Audio" when empty) on one line at the bottom of the area.
void PaintSoundTitle(QPainter& painter, const QRect& area, const QString& title);
