// The conversion itself: the source is read packet by packet; its picture goes through a
// filter graph that turns it as it is shown, scales it and makes it 4:2:0, into libx264; its
// first sound is resampled into FFmpeg's AAC encoder in whole frames; both are written into
// an MP4 whose index stands first.
#include <QFile>

#include <algorithm>
#include <memory>

#include "platform/media/library/MediaStreams.h"
#include "platform/media/library/FfmpegMedia.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace platform::ffmpeg {

namespace {

using namespace media_streams;

// Used when the source gives no usable frame rate.
constexpr int kDefaultFrameRate = 30;
constexpr int kAudioBitRate = 128000;
constexpr int kDefaultSampleRate = 48000;
// Progress stops here while frames are encoded; the full 1000 is set only once the trailer is
// written.
constexpr int kProgressCeiling = 990;
constexpr int kProgressDone = 1000;
constexpr char kOpenFailed[] = "Cannot open the source video (decoder may be missing).";
constexpr char kDecodeFailed[] = "Decode failed: this machine may lack the decoder (e.g. HEVC extension).";
constexpr char kNoEncoder[] = "No H.264 encoder is available on this system.";
constexpr char kWriteFailed[] = "Failed to write the transcoded file.";
constexpr char kFinalizeFailed[] = "Failed to finalize the transcoded file.";

struct GraphFreer {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct ResamplerFreer {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct FifoFreer {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        // Freeing the context does not close the file, so that is done first. The file handle is
        // null when the conversion failed before avio_open.
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

// The filters that turn a picture shown rotated clockwise by the degrees upright.
const char* TurnFilters(int rotation) {
    // Each non-empty text ends in a comma because it is put directly before the scale filter. An
    // upright picture adds nothing.
    switch (rotation) {
    case 90: return "transpose=clock,";
    case 180: return "hflip,vflip,";
    case 270: return "transpose=cclock,";
    default: return "";
    }
}

// One conversion from start to end, used for a single Run. Packets go from the input to
// DecodeVideo or DecodeAudio; pictures pass through FilterAndEncode and EncodeVideo, sound through
// the FIFO and EncodeAudio, and both meet in Write. A null packet or frame means the end of the
// input and makes that stage give up what it holds. A false result stops the whole run.
class Transcoder {
public:
    Transcoder(TranscodeJob& job) : job_(job) {}

    bool Run(const QString& source, const QString& output);

private:
    bool Fail(const char* text) {
        // The first error is kept, so callers further up may call Fail again without hiding the
        // cause. It returns false so that it can end a return statement.
        if (job_.error.isEmpty())
            job_.error = QString::fromLatin1(text);
        return false;
    }
    bool OpenVideo();
    bool OpenAudio();
    bool OpenOutput(const QString& output);
    bool DecodeVideo(const AVPacket* packet);
    bool FilterAndEncode(AVFrame* frame);
    bool EncodeVideo(AVFrame* frame);
    bool DecodeAudio(const AVPacket* packet);
    bool EncodeAudio(bool flush);
    bool Write(AVCodecContext* encoder, AVStream* stream, AVFrame* frame);
    void NoteProgress(int64_t pts, AVRational base);

    TranscodeJob& job_;
    FormatPtr input_;
    std::unique_ptr<AVFormatContext, OutputCloser> output_;
    int videoIndex_ = -1;
    // Negative when there is no sound to convert; the audio members then stay null and must not be
    // used.
    int audioIndex_ = -1;
    CodecPtr videoDecoder_;
    CodecPtr videoEncoder_;
    CodecPtr audioDecoder_;
    CodecPtr audioEncoder_;
    // Both output streams belong to output_ and are freed with it.
    AVStream* videoOut_ = nullptr;
    AVStream* audioOut_ = nullptr;
    std::unique_ptr<AVFilterGraph, GraphFreer> graph_;
    // Both ends of the filter chain belong to graph_.
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
    std::unique_ptr<AVAudioFifo, FifoFreer> fifo_;
    // Shared by the video and the audio decoding, which never overlap; each empties it before
    // returning to the packet loop.
    FramePtr frame_{av_frame_alloc()};
    FramePtr filtered_{av_frame_alloc()};
    // Holds encoded packets only. Run reads the source into a packet of its own, which is still in
    // use while Write fills this one.
    PacketPtr packet_{av_packet_alloc()};
    AVRational frameRate_{kDefaultFrameRate, 1};
    // Starts at -1 so that the first picture may have time 0.
    int64_t lastVideoPts_ = -1;
    // Samples sent to the encoder so far, which is also the time of the next chunk.
    int64_t audioSamples_ = 0;
};

// Sets up the decoder, the encoder, the output stream and the filter graph between them. It needs
// output_ to exist, for the format's flags and for the new stream.
bool Transcoder::OpenVideo() {
    videoIndex_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex_ < 0)
        return Fail(kDecodeFailed);
    const AVStream* stream = input_->streams[videoIndex_];
    videoDecoder_ = OpenDecoder(stream);
    if (!videoDecoder_)
        return Fail(kDecodeFailed);
    if (videoDecoder_->width < 2 || videoDecoder_->height < 2)
        return Fail(kOpenFailed);
    const AVRational rate = av_guess_frame_rate(input_.get(), const_cast<AVStream*>(stream), nullptr);
    if (rate.num > 0 && rate.den > 0)
        frameRate_ = rate;
    const int rotation = RotationOf(stream);
    const TranscodeSize size = PlanTranscodeSize(videoDecoder_->width, videoDecoder_->height, rotation);

    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        return Fail(kNoEncoder);
    videoEncoder_.reset(avcodec_alloc_context3(encoder));
    if (!videoEncoder_)
        return Fail(kNoEncoder);
    videoEncoder_->width = size.width;
    videoEncoder_->height = size.height;
    videoEncoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    videoEncoder_->sample_aspect_ratio = AVRational{1, 1};
    videoEncoder_->framerate = frameRate_;
    // One tick is one frame: at 30 frames a second the time base is 1/30.
    videoEncoder_->time_base = av_inv_q(frameRate_);
    videoEncoder_->bit_rate = size.bitRate;
    // MP4 keeps the codec's headers in the file header, not in the packets. The flag must be set
    // before the encoder opens, so that the parameters copied to the stream below contain them.
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        videoEncoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(videoEncoder_->priv_data, "preset", "medium", 0);
    if (avcodec_open2(videoEncoder_.get(), encoder, nullptr) < 0)
        return Fail(kNoEncoder);
    videoOut_ = avformat_new_stream(output_.get(), nullptr);
    if (!videoOut_ || avcodec_parameters_from_context(videoOut_->codecpar, videoEncoder_.get()) < 0)
        return Fail(kNoEncoder);
    videoOut_->time_base = videoEncoder_->time_base;

    // The turn is made in the filter, so the written picture is upright at its shown size.
    graph_.reset(avfilter_graph_alloc());
    if (!graph_)
        return Fail(kDecodeFailed);
    char arguments[256];
    // The graph's input takes the decoder's size and pixel format and the source stream's time
    // base, since decoded pictures arrive with times in that base.
    snprintf(arguments, sizeof arguments, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1",
             videoDecoder_->width, videoDecoder_->height, videoDecoder_->pix_fmt, stream->time_base.num,
             stream->time_base.den);
    char chain[256];
    // For a 1920 by 1080 source turned 90 this gives
    // "transpose=clock,scale=608:1080,setsar=1,format=yuv420p". The turn comes first because the
    // planned size is the shown one.
    snprintf(chain, sizeof chain, "%sscale=%d:%d,setsar=1,format=yuv420p", TurnFilters(rotation), size.width,
             size.height);
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    bool built = outputs && inputs &&
                 avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", arguments, nullptr,
                                              graph_.get()) >= 0 &&
                 avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                              graph_.get()) >= 0;
    if (built) {
        // The names look crossed because they are seen from outside the chain: the source's output
        // feeds the chain's start, and the chain's end feeds the sink. The names are duplicated
        // because freeing the lists frees them too.
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source_;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink_;
        built = avfilter_graph_parse_ptr(graph_.get(), chain, &inputs, &outputs, nullptr) >= 0 &&
                avfilter_graph_config(graph_.get(), nullptr) >= 0;
    }
    // Parsing may leave entries in either list, and both are freed whether or not the graph was
    // built.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    return built || Fail(kDecodeFailed);
}

// Sets up the sound's decoder, encoder, stream, resampler and FIFO. A missing or undecodable sound
// counts as success and gives a silent video; a failure after that ends the conversion.
bool Transcoder::OpenAudio() {
    audioIndex_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioIndex_ < 0)
        return true;
    audioDecoder_ = OpenDecoder(input_->streams[audioIndex_]);
    if (!audioDecoder_) {
        // A sound that cannot be read leaves the picture alone.
        audioIndex_ = -1;
        return true;
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!encoder)
        return Fail(kNoEncoder);
    audioEncoder_.reset(avcodec_alloc_context3(encoder));
    if (!audioEncoder_)
        return Fail(kNoEncoder);
    audioEncoder_->sample_rate = audioDecoder_->sample_rate > 0 ? audioDecoder_->sample_rate : kDefaultSampleRate;
    // More than two channels are mixed down to stereo: 6 becomes 2, and an unknown count of 0
    // becomes 1.
    const int channels = std::clamp(audioDecoder_->ch_layout.nb_channels, 1, 2);
    av_channel_layout_default(&audioEncoder_->ch_layout, channels);
    audioEncoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audioEncoder_->bit_rate = kAudioBitRate;
    // One tick is one sample, so audioSamples_ can serve directly as a time.
    audioEncoder_->time_base = AVRational{1, audioEncoder_->sample_rate};
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        audioEncoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(audioEncoder_.get(), encoder, nullptr) < 0)
        return Fail(kNoEncoder);
    audioOut_ = avformat_new_stream(output_.get(), nullptr);
    if (!audioOut_ || avcodec_parameters_from_context(audioOut_->codecpar, audioEncoder_.get()) < 0)
        return Fail(kNoEncoder);
    audioOut_->time_base = audioEncoder_->time_base;
    SwrContext* resampler = nullptr;
    AVChannelLayout sourceLayout{};
    // A layout that gives only a channel count, or nothing, is replaced by the default for that
    // count, so that the resampler knows which channel is which.
    if (audioDecoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || audioDecoder_->ch_layout.nb_channels == 0)
        av_channel_layout_default(&sourceLayout, std::max(audioDecoder_->ch_layout.nb_channels, 1));
    else
        av_channel_layout_copy(&sourceLayout, &audioDecoder_->ch_layout);
    const int made = swr_alloc_set_opts2(&resampler, &audioEncoder_->ch_layout, audioEncoder_->sample_fmt,
                                         audioEncoder_->sample_rate, &sourceLayout, audioDecoder_->sample_fmt,
                                         audioDecoder_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&sourceLayout);
    // Taken over before the result is tested, so that a failed setup is freed as well.
    resampler_.reset(resampler);
    if (made < 0 || swr_init(resampler_.get()) < 0)
        return Fail(kNoEncoder);
    // Room for two encoder frames to begin with; the FIFO grows when more is written. The frame
    // size is known only once the encoder is open.
    fifo_.reset(av_audio_fifo_alloc(audioEncoder_->sample_fmt, channels, audioEncoder_->frame_size * 2));
    return fifo_ != nullptr || Fail(kNoEncoder);
}

bool Transcoder::OpenOutput(const QString& output) {
    AVFormatContext* context = nullptr;
    const QByteArray path = QFile::encodeName(output);
    // Only the context is made here. The file itself is opened in Run, after both encoders are
    // ready.
    if (avformat_alloc_output_context2(&context, nullptr, "mp4", path.constData()) < 0 || !context)
        return Fail(kNoEncoder);
    output_.reset(context);
    return true;
}

void Transcoder::NoteProgress(int64_t pts, AVRational base) {
    if (job_.duration <= 0 || pts == AV_NOPTS_VALUE)
        return;
    const double seconds = pts * av_q2d(base);
    // Per mille of the source's length: tick 150 at 1/30 is 5 seconds, which of 20 seconds gives
    // 250.
    job_.progress = std::clamp(static_cast<int>(seconds * 1000 / job_.duration), 0, kProgressCeiling);
}

// Sends one frame to the encoder and writes every packet it has ready, which may be none or
// several. A null frame drains the encoder, after which it takes no more frames.
bool Transcoder::Write(AVCodecContext* encoder, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(encoder, frame) < 0)
        return Fail(kWriteFailed);
    while (true) {
        const int received = avcodec_receive_packet(encoder, packet_.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return Fail(kWriteFailed);
        // The muxer may choose another time base for the stream when the header is written, so
        // times are converted here. From 1/30 to 1/15360, tick 3 becomes 1536.
        av_packet_rescale_ts(packet_.get(), encoder->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        // This takes over the packet's data and leaves packet_ blank for the next round. It also
        // orders sound and picture packets by time.
        if (av_interleaved_write_frame(output_.get(), packet_.get()) < 0)
            return Fail(kWriteFailed);
    }
}

bool Transcoder::EncodeVideo(AVFrame* frame) {
    if (frame) {
        const int64_t pts = av_rescale_q(frame->pts, av_buffersink_get_time_base(sink_), videoEncoder_->time_base);
        // The encoder needs rising times. When two pictures both round to tick 7, the second gets
        // 8; a negative first time becomes 0.
        frame->pts = std::max(pts, lastVideoPts_ + 1);
        lastVideoPts_ = frame->pts;
        // Clears the type the picture had in the source, so that the encoder picks its own key
        // frames.
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        NoteProgress(frame->pts, videoEncoder_->time_base);
    }
    return Write(videoEncoder_.get(), videoOut_, frame);
}

bool Transcoder::FilterAndEncode(AVFrame* frame) {
    // The filter takes its own reference, so the caller still has to release the frame. A null
    // frame tells the graph that no more will come.
    if (av_buffersrc_add_frame_flags(source_, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0)
        return Fail(kDecodeFailed);
    while (true) {
        const int got = av_buffersink_get_frame(sink_, filtered_.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return Fail(kDecodeFailed);
        const bool written = EncodeVideo(filtered_.get());
        av_frame_unref(filtered_.get());
        if (!written)
            return false;
    }
}

bool Transcoder::DecodeVideo(const AVPacket* packet) {
    const int sent = avcodec_send_packet(videoDecoder_.get(), packet);
    if (sent < 0 && sent != AVERROR_EOF && packet)
        return true;  // A damaged packet is skipped, as players do.
    while (true) {
        const int received = avcodec_receive_frame(videoDecoder_.get(), frame_.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return Fail(kDecodeFailed);
        // The decoder's best estimate stands in where a picture has no time of its own.
        frame_->pts = frame_->best_effort_timestamp;
        const bool filtered = FilterAndEncode(frame_.get());
        av_frame_unref(frame_.get());
        if (!filtered)
            return false;
    }
}

bool Transcoder::EncodeAudio(bool flush) {
    const int frameSize = audioEncoder_->frame_size;
    // The encoder takes sound in frames of fixed size, and only the last may be shorter. With 1024
    // a frame, 2500 samples give two frames and leave 452 until more arrive or flush is set.
    while (av_audio_fifo_size(fifo_.get()) >= frameSize || (flush && av_audio_fifo_size(fifo_.get()) > 0)) {
        FramePtr chunk(av_frame_alloc());
        if (!chunk)
            return Fail(kWriteFailed);
        chunk->nb_samples = std::min(frameSize, av_audio_fifo_size(fifo_.get()));
        chunk->format = audioEncoder_->sample_fmt;
        chunk->sample_rate = audioEncoder_->sample_rate;
        // The sample count, format and layout must be set before the buffer is requested, since
        // they decide its size.
        if (av_channel_layout_copy(&chunk->ch_layout, &audioEncoder_->ch_layout) < 0 ||
            av_frame_get_buffer(chunk.get(), 0) < 0 ||
            av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(chunk->data), chunk->nb_samples) <
                chunk->nb_samples)
            return Fail(kWriteFailed);
        chunk->pts = audioSamples_;
        audioSamples_ += chunk->nb_samples;
        if (!Write(audioEncoder_.get(), audioOut_, chunk.get()))
            return false;
    }
    return true;
}

// Decodes a packet, converts its samples to the encoder's format and adds them to the FIFO, then
// encodes the frames that are complete. The remainder waits for the next packet or for Run's final
// flush.
bool Transcoder::DecodeAudio(const AVPacket* packet) {
    const int sent = avcodec_send_packet(audioDecoder_.get(), packet);
    if (sent < 0 && sent != AVERROR_EOF && packet)
        return true;
    while (true) {
        const int received = avcodec_receive_frame(audioDecoder_.get(), frame_.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            break;
        if (received < 0)
            return Fail(kDecodeFailed);
        // An upper bound that includes samples the resampler still holds; the count really
        // converted comes from swr_convert. At least one sample is requested below because an
        // empty buffer cannot be allocated.
        const int room = swr_get_out_samples(resampler_.get(), frame_->nb_samples);
        uint8_t** converted = nullptr;
        int lines = 0;
        bool stored =
            room >= 0 && av_samples_alloc_array_and_samples(&converted, &lines, audioEncoder_->ch_layout.nb_channels,
                                                            std::max(room, 1), audioEncoder_->sample_fmt, 0) >= 0;
        if (stored) {
            const int count = swr_convert(resampler_.get(), converted, room,
                                          const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
            stored =
                count >= 0 && av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted), count) >= count;
        }
        // The samples and the array of pointers to them are separate allocations, and both are
        // freed before the result is tested.
        if (converted)
            av_freep(&converted[0]);
        av_freep(&converted);
        av_frame_unref(frame_.get());
        if (!stored)
            return Fail(kWriteFailed);
    }
    return EncodeAudio(false);
}

bool Transcoder::Run(const QString& source, const QString& output) {
    if (!frame_ || !filtered_ || !packet_)
        return Fail(kOpenFailed);
    input_ = OpenMedia(QFile::encodeName(source).constData());
    if (!input_)
        return Fail(kOpenFailed);
    if (input_->duration > 0)
        job_.duration = static_cast<double>(input_->duration) / AV_TIME_BASE;
    // The order matters: the output context must exist before the other two add their streams to
    // it.
    if (!OpenOutput(output) || !OpenVideo() || !OpenAudio())
        return false;
    if (avio_open(&output_->pb, QFile::encodeName(output).constData(), AVIO_FLAG_WRITE) < 0)
        return Fail(kWriteFailed);
    AVDictionary* options = nullptr;
    // When the trailer is written, this moves the index to the front of the file so that playing
    // can start before all of it is read.
    av_dict_set(&options, "movflags", "+faststart", 0);
    // The header needs both streams complete, so it comes after all the opening steps.
    const int header = avformat_write_header(output_.get(), &options);
    av_dict_free(&options);
    if (header < 0)
        return Fail(kWriteFailed);
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return Fail(kWriteFailed);
    while (av_read_frame(input_.get(), packet.get()) >= 0) {
        // Looked at once for each packet read. A cancelled run leaves the error empty, as it is no
        // failure.
        if (job_.cancel) {
            av_packet_unref(packet.get());
            return false;
        }
        bool fine = true;
        // Packets of other streams, such as subtitles or a second sound, are dropped.
        if (packet->stream_index == videoIndex_)
            fine = DecodeVideo(packet.get());
        else if (packet->stream_index == audioIndex_)
            fine = DecodeAudio(packet.get());
        av_packet_unref(packet.get());
        if (!fine)
            return false;
    }
    if (job_.cancel)
        return false;
    // Whatever the decoders, the filter and the encoders still hold.
    if (!DecodeVideo(nullptr) || !FilterAndEncode(nullptr) || !EncodeVideo(nullptr))
        return Fail(kWriteFailed);
    // Each stage is emptied into the next: the decoder into the FIFO, the FIFO's short remainder
    // into the encoder, the encoder into the file. Another order would lose the end of the sound.
    if (audioIndex_ >= 0 &&
        (!DecodeAudio(nullptr) || !EncodeAudio(true) || !Write(audioEncoder_.get(), audioOut_, nullptr)))
        return Fail(kWriteFailed);
    if (av_write_trailer(output_.get()) < 0)
        return Fail(kFinalizeFailed);
    job_.progress = kProgressDone;
    return true;
}

}  // namespace

bool TranscodeToH264(const QString& source, const QString& output, TranscodeJob& job) {
    bool done = false;
    {
        // The inner block ends the transcoder, and so closes the output file, before the clearing
        // up below removes it.
        Transcoder transcoder(job);
        done = transcoder.Run(source, output);
    }
    if (!done)
        CleanupTranscodeFiles(output);
    return done;
}

}  // namespace platform::ffmpeg
