// A video or sound chosen for insertion: the file, what the probe read from it, the poster of
// its first frame and whether the file is a converted copy the program made (and removes).
#pragma once

#include <QImage>
#include <QString>

#include "platform/media/MediaProbe.h"

struct MediaSelection {
    QString path;
    platform::MediaProbeInfo info;
    QImage poster;
    bool transcoded = false;
};
