// Probing a media file with FFmpeg, in the video and sound library.
#include "platform/media/library/FfmpegMedia.h"

#include <QFile>
#include <QTransform>

#include <cmath>
#include <memory>

#include "platform/media/library/MediaStreams.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace platform::ffmpeg {

namespace {

// Counts packets of all streams, also the skipped ones, so a file whose picture starts late costs
// a bounded amount of reading.
constexpr int kMaxPosterPackets = 200;

using media_streams::CodecPtr;
using media_streams::FramePtr;
using media_streams::PacketPtr;

struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;

// Gives the codes that IsH264Codec, IsHevcCodec and CodecDisplayName compare with. A codec not
// listed gives 0, which they take as unknown.
uint32_t FourCcOfCodec(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_H264: return FourCc('H', '2', '6', '4');
    case AV_CODEC_ID_HEVC: return FourCc('H', 'E', 'V', 'C');
    case AV_CODEC_ID_VP9: return FourCc('V', 'P', '9', '0');
    case AV_CODEC_ID_VP8: return FourCc('V', 'P', '8', '0');
    case AV_CODEC_ID_AV1: return FourCc('A', 'V', '0', '1');
    case AV_CODEC_ID_VC1: return FourCc('W', 'V', 'C', '1');
    case AV_CODEC_ID_WMV3: return FourCc('W', 'M', 'V', '3');
    case AV_CODEC_ID_MPEG4: return FourCc('M', 'P', '4', 'V');
    case AV_CODEC_ID_MPEG2VIDEO: return FourCc('M', 'P', 'G', '2');
    case AV_CODEC_ID_MJPEG: return FourCc('M', 'J', 'P', 'G');
    default: return 0;
    }
}

// The first picture of the stream as an opaque 32-bit image; null when none decodes.
QImage DecodeFirstPicture(AVFormatContext* format, int streamIndex) {
    // Feeds packets of the one stream to a fresh decoder until a picture comes out, then converts
    // it at its stored size. Turning and shrinking are left to ProbeMediaFile. Reading moves the
    // format's position forward.
    CodecPtr codec = media_streams::OpenDecoder(format->streams[streamIndex]);
    if (!codec)
        return {};
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return {};
    bool decoded = false;
    for (int read = 0; read < kMaxPosterPackets && !decoded; ++read) {
        const bool ended = av_read_frame(format, packet.get()) < 0;
        if (!ended && packet->stream_index != streamIndex) {
            av_packet_unref(packet.get());
            continue;
        }
        // At the end the decoder gives up what it holds.
        const int sent = avcodec_send_packet(codec.get(), ended ? nullptr : packet.get());
        av_packet_unref(packet.get());
        // A packet the decoder refuses is passed over and the next one tried. At the end of the
        // file the code goes on regardless, to collect a picture the decoder still holds.
        if (sent < 0 && sent != AVERROR(EAGAIN) && !ended)
            continue;
        // A decoder may need several packets before its first picture; until then this fails and
        // the loop reads on.
        decoded = avcodec_receive_frame(codec.get(), frame.get()) == 0;
        if (ended)
            break;
    }
    if (!decoded || frame->width <= 0 || frame->height <= 0)
        return {};
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    ScalerPtr scaler(sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                    frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                    nullptr));
    if (!scaler)
        return {};
    // The scaler writes straight into the image's own memory, so it must be given the image's line
    // length.
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    return image;
}

}  // namespace

// Both results are reset before anything can fail, so a false answer leaves no stale values. Once
// the file is known to hold a video or a sound the answer stays true, whatever happens to the
// poster.
bool ProbeMediaFile(const QString& path, bool wantPoster, int maxPosterWidth, MediaProbeInfo* info, QImage* poster) {
    if (!info)
        return false;
    *info = MediaProbeInfo{};
    if (poster)
        *poster = QImage();
    if (path.isEmpty())
        return false;
    const media_streams::FormatPtr format = media_streams::OpenMedia(QFile::encodeName(path).constData());
    if (!format)
        return false;
    const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A cover picture in a sound file is no video.
    const bool hasVideo = video >= 0 && !(format->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC);
    // A file with nothing but an attached cover picture ends here as unreadable.
    if (!hasVideo && audio < 0)
        return false;
    // FFmpeg counts the length in millionths of a second: 12,500,000 gives 12.5. An unknown length
    // leaves 0.
    if (format->duration > 0)
        info->duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    info->valid = true;
    if (!hasVideo) {
        info->audioOnly = true;
        return true;
    }
    const AVStream* stream = format->streams[video];
    info->width = stream->codecpar->width;
    info->height = stream->codecpar->height;
    info->codec = FourCcOfCodec(stream->codecpar->codec_id);
    info->rotation = media_streams::RotationOf(stream);
    const bool quarter = info->rotation == 90 || info->rotation == 270;
    // The stream gives the stored size. Stored 1920 by 1080 with a turn of 90 is reported as 1080
    // by 1920.
    if (quarter)
        std::swap(info->width, info->height);
    if (!wantPoster || !poster || info->width <= 0 || info->height <= 0)
        return true;
    QImage picture = DecodeFirstPicture(format.get(), video);
    if (picture.isNull())
        return true;
    if (maxPosterWidth > 0 && maxPosterWidth < picture.width()) {
        // The product is taken in 64 bits so that it cannot overflow, and a very flat picture
        // keeps at least one line. A 1920 by 1080 picture brought to width 640 gets height 360.
        const int height =
            std::max<int>(1, static_cast<int>(int64_t{picture.height()} * maxPosterWidth / picture.width()));
        picture = picture.scaled(maxPosterWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A positive angle turns clockwise in Qt's image coordinates, as rotation counts it. Turning
    // after scaling leaves fewer pixels to move.
    if (info->rotation != 0)
        picture = picture.transformed(QTransform().rotate(info->rotation));
    *poster = picture;
    return true;
}

}  // namespace platform::ffmpeg
