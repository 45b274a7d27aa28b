/*
 * Opens media files and their decoders through FFmpeg and tells how far a stream is turned. Each
 * object passes to its owning pointer as soon as it is made, so every early return frees it.
 */
#include "platform/media/library/MediaStreams.h"

#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace platform::media_streams {

FormatPtr OpenMedia(const char* path) {
    AVFormatContext* opened = nullptr;
    // A failed avformat_open_input frees the context itself, so nothing is owned before the next
    // line.
    if (avformat_open_input(&opened, path, nullptr, nullptr) < 0)
        return nullptr;
    FormatPtr format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return nullptr;
    return format;
}

CodecPtr OpenDecoder(const AVStream* stream) {
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return nullptr;
    CodecPtr codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        return nullptr;
    codec->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return nullptr;
    return codec;
}

int RotationOf(const AVStream* stream) {
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return 0;
    // FFmpeg gives the angle counterclockwise, hence the minus. An angle of 90 rounds to -90 here,
    // and the wrap below makes it 270.
    const int degrees = static_cast<int>(std::lround(-counterClockwise / 90.0)) * 90;
    return ((degrees % 360) + 360) % 360;
}

}  // namespace platform::media_streams
