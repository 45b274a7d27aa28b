// What the media probe and the transcoder share about a stream read with the FFmpeg
// libraries: the owners of their objects and the turn a stream's display matrix asks for.
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace platform::media_streams {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// The opened file with its stream information read; null when it is no media.
FormatPtr OpenMedia(const char* path);
// A decoder opened for the stream; null when there is none.
CodecPtr OpenDecoder(const AVStream* stream);
// The clockwise degrees (0, 90, 180, 270) the stream is turned when shown.
int RotationOf(const AVStream* stream);

}  // namespace platform::media_streams
