// Reading what a video or sound file holds before it is put into a document: whether it can
// be read at all, whether it has a picture, the picture's size as it is shown (a clip filmed
// upright and stored turned counts as upright), its codec, turn and length, and a poster of
// its first frame.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

namespace platform {

// Four characters packed with the first in the lowest byte ("H264" is 0x34363248).
constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24;
}

struct MediaProbeInfo {
    bool valid = false;
    // No picture: a sound.
    bool audioOnly = false;
    // As shown: already swapped for a quarter turn.
    int width = 0;
    int height = 0;
    // The picture's codec; 0 when unknown.
    uint32_t codec = 0;
    // Clockwise degrees the picture is turned when shown: 0, 90, 180 or 270.
    int rotation = 0;
    // Seconds.
    double duration = 0;
};

// Probes the file; with wantPoster also decodes its first picture into poster, turned as it is
// shown and no wider than maxPosterWidth (0: any width). False when the file cannot be read
// as media or the video and sound library cannot be opened (see MediaLibrary.h); a missing
// poster never fails the probe.
bool ProbeMediaFile(const QString& path, bool wantPoster, int maxPosterWidth, MediaProbeInfo* info,
                    QImage* poster = nullptr);

bool IsH264Codec(uint32_t fourcc);
bool IsHevcCodec(uint32_t fourcc);
// The codec's name as users know it; its four characters for others.
QString CodecDisplayName(uint32_t fourcc);

}  // namespace platform
