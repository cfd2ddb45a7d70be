#include "platform/services/MovieDecoder.h"

#include "platform/foundation/WorkQueue.h"
#include "platform/graphics/PixelPool.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/MediaLibrary.h"
#include "platform/services/MovieInput.h"
#include "platform/services/PcmConverter.h"
#include "platform/services/SegmentReadAhead.h"


#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace svc {

namespace {

// A stream that ends this much before the length its container claims was cut short.
constexpr double kTruncationSlackSeconds = 1.0;
// A live stream whose times jump back more than this started over (its pictures go on in order).
constexpr double kDiscontinuitySeconds = 1.0;
// Pictures this far behind the player's clock are dropped unconverted.
constexpr double kLateSeconds = 0.1;
// How much sound a movie without pictures, or past its last picture, decodes ahead of the device.
constexpr double kSoundAheadSeconds = 0.5;
// The sound has passed the last picture by this much: the pictures have ended (a transport
// stream carries its sound up to about a second before the pictures it goes with).
constexpr double kPicturesEndedAfterSeconds = 1.5;
// Pictures are converted at most this large (either way round); the view scales them anyway.
constexpr int kMaxShownWidth = 1920;
constexpr int kMaxShownHeight = 1080;
// Pictures up to this many pixels decode on the decoding thread itself: for them, handing each
// picture to frame threads and back costs more CPU than it saves, and the picture is still in
// the cache when it is converted. Larger ones get libavcodec's frame threads.
constexpr long long kOwnThreadPixels = 1280LL * 720LL;
constexpr int kFrameThreads = 2;
// A full queue of pictures refills once it has run down to this many, so that the decoding
// thread wakes once for a few pictures instead of once for each.
constexpr std::size_t kRefillBelow = MovieDecoder::kMaxQueuedFrames / 2;
// Idle pixel buffers kept for the next pictures: the queue's and the one being converted.
constexpr std::size_t kPooledPictures = MovieDecoder::kMaxQueuedFrames + 1;

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { av().avcodec_free_context(&context); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av().av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av().av_frame_free(&frame); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

CodecContextPtr openDecoder(const AVStream& stream, std::string& reason) {
    const AVCodec* codec = av().avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        reason = "no decoder for the movie's format";
        return nullptr;
    }
    CodecContextPtr context(av().avcodec_alloc_context3(codec));
    if (!context || av().avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) {
        reason = "out of memory";
        return nullptr;
    }
    context->pkt_timebase = stream.time_base;
    context->max_pixels = kMaxMoviePixels;
    context->thread_count = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO
                                ? MovieDecoder::decodingThreads(stream.codecpar->width, stream.codecpar->height)
                                : 1;
    const int opened = av().avcodec_open2(context.get(), codec, nullptr);
    if (opened < 0) {
        reason = "cannot decode: " + mediaErrorText(opened);
        return nullptr;
    }
    return context;
}

// The converted size: the one asked for, or else the picture's, made to fit kMaxShown* keeping
// its shape.
std::pair<int, int> shownSize(int width, int height, std::pair<int, int> wanted) {
    const auto [wantedWidth, wantedHeight] = wanted;
    if (wantedWidth > 0 && wantedHeight > 0 &&
        static_cast<long long>(wantedWidth) * wantedHeight <= static_cast<long long>(kMaxShownWidth) * kMaxShownHeight) {
        return wanted;
    }
    const double factor = std::min({1.0, static_cast<double>(kMaxShownWidth) / width,
                                    static_cast<double>(kMaxShownHeight) / height});
    return {std::max(1, static_cast<int>(width * factor)), std::max(1, static_cast<int>(height * factor))};
}

std::atomic<int> liveMovieDecoders{0};

// Counts a decoder's work from its making until all of it, the open movie included, is freed.
struct LiveMovieDecoderMark {
    LiveMovieDecoderMark() { ++liveMovieDecoders; }
    ~LiveMovieDecoderMark() { --liveMovieDecoders; }
    LiveMovieDecoderMark(const LiveMovieDecoderMark&) = delete;
    LiveMovieDecoderMark& operator=(const LiveMovieDecoderMark&) = delete;
};

}  // namespace

struct MovieDecoder::Work : std::enable_shared_from_this<MovieDecoder::Work> {
    // First, so that it goes last.
    const LiveMovieDecoderMark mark;
    std::string url;
    Listener listener;
    std::shared_ptr<AudioStream> audio;
    // Cancelling them makes the input's reads give up at once, also while it opens.
    const std::shared_ptr<fnd::UrlSession::SynchronousLoads> reads = MovieInput::makeReads();
    const std::shared_ptr<SegmentReadAhead> readAhead = MovieInput::makeReadAhead();

    mutable std::mutex mutex;
    std::deque<MovieFrame> frames;
    std::optional<double> seekTarget;
    bool stopping = false;
    // A step is queued or running; none runs while the decoder waits (for room, a seek, sound).
    bool scheduled = false;
    // Nothing more will be decoded (a failure or the stop).
    bool finished = false;
    // The queue was full: decoding waits until it has run down to kRefillBelow.
    bool waitingForRoom = false;
    // Every picture is decoded: decoding waits for a seek.
    bool atEnd = false;
    std::atomic<double> playbackPosition{-1};
    std::atomic<std::uint64_t> dropped{0};
    std::pair<int, int> pictureSize{0, 0};  // asked for; 0 x 0: the movie's own
    const std::shared_ptr<gfx::PixelPool> pixelPool = gfx::PixelPool::create(kPooledPictures);

    // Decoding state (one step at a time).
    std::unique_ptr<MovieInput> opened;
    AVFormatContext* format = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    CodecContextPtr video;
    CodecContextPtr sound;
    std::unique_ptr<PcmConverter> converter;
    SwsContext* scaler = nullptr;   // to the drawing format, at one size
    SwsContext* resizer = nullptr;  // to another size, in the movie's own format
    FramePtr resized;
    PacketPtr packet;
    FramePtr decoded;
    // The last picture skipped on the way to a seek's target: shown when the target lies past
    // every picture (a seek to the end).
    FramePtr lastSkipped;
    bool queuedSinceSeek = false;
    double startTime = 0;
    double duration = 0;
    double skipBefore = -1;
    double lastPictureTime = -1;
    // The latest time of any picture decoded, skipped ones included.
    double lastDecodedTime = -1;
    // The latest time any sound decoded reaches (its end).
    double lastSoundTime = -1;
    // The sound has gone on well past the last picture: it is paced by the device from now on.
    std::atomic<bool> picturesEnded{false};
    // Added to the stream's times after it jumped back (a live playlist's discontinuity).
    double timeOffset = 0;
    bool isOpen = false;
    bool anyPicture = false;

    ~Work() {
        // Only what was made: without the media libraries there is nothing to free, nor a function to free it.
        if (scaler) av().sws_freeContext(scaler);
        if (resizer) av().sws_freeContext(resizer);
    }

    // Queues a step unless one is queued or running, or decoding has finished.
    void wake();
    // Opens the movie (the first time), then reads and decodes until it must wait or finishes.
    void step();
    bool open(std::string& reason);
    bool openAndAnnounce();
    // Whether decoding must wait now (mutex held); arms the sound's wake-up when it waits for sound.
    bool mustWait();
    // Ends a step (mutex not held).
    void leaveStep(bool finish);
    bool applySeek();
    // Flushes the decoders at the end of the stream; the failure, or "" for a normal end.
    std::string endOfStream(int readResult);
    void decodePacket(AVCodecContext& context, const AVPacket* packet, AVFrame& frame);
    void takePicture(const AVFrame& frame);
    void queuePicture(const AVFrame& frame, double time);
    // The picture at another size in its own format; none when that cannot be made.
    const AVFrame* resize(const AVFrame& frame, int width, int height);
    void takeSound(const AVFrame& frame);
    double secondsOf(const AVFrame& frame, int streamIndex) const;
};

namespace {

// Decoders hold a thread only while they read and decode: a decoder that waits (a full queue,
// the end, a paused or stopped player) gives its thread back.
fnd::WorkQueue& decoderQueue() {
    static fnd::WorkQueue queue("svc.movie-decoders", 16);
    return queue;
}

std::atomic<int> busyDecoders{0};

}  // namespace

void MovieDecoder::Work::wake() {
    {
        const std::lock_guard lock(mutex);
        if (scheduled || finished) return;
        scheduled = true;
    }
    ++busyDecoders;
    decoderQueue().async([self = shared_from_this()] { self->step(); });
}

void MovieDecoder::Work::leaveStep(bool finish) {
    {
        const std::lock_guard lock(mutex);
        scheduled = false;
        if (finish) finished = true;
    }
    --busyDecoders;
}

bool MovieDecoder::Work::open(std::string& reason) {
    opened = MovieInput::open(url, reason, reads, readAhead);
    if (!opened) return false;
    format = opened->format();
    videoIndex = av().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioIndex = av().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (videoIndex < 0 && audioIndex < 0) {
        reason = "no picture or sound in the movie";
        return false;
    }
    if (videoIndex >= 0) {
        const AVCodecParameters& parameters = *format->streams[videoIndex]->codecpar;
        if (parameters.width <= 0 || parameters.height <= 0) {
            reason = "the picture has no size";
            return false;
        }
        video = openDecoder(*format->streams[videoIndex], reason);
        if (!video) return false;
    }
    if (audioIndex >= 0) {
        std::string ignored;
        sound = openDecoder(*format->streams[audioIndex], ignored);
        if (sound) {
            converter = std::make_unique<PcmConverter>(sound->sample_fmt, sound->sample_rate, sound->ch_layout.nb_channels);
        }
        if (!sound || !converter->isValid()) audioIndex = -1;
    }
    packet.reset(av().av_packet_alloc());
    decoded.reset(av().av_frame_alloc());
    if (!packet || !decoded) {
        reason = "out of memory";
        return false;
    }
    startTime = format->start_time != AV_NOPTS_VALUE ? static_cast<double>(format->start_time) / AV_TIME_BASE : 0;
    duration = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    return true;
}

bool MovieDecoder::Work::openAndAnnounce() {
    std::string reason;
    if (!open(reason)) {
        bool stopped = false;
        {
            const std::lock_guard lock(mutex);
            stopped = stopping;
        }
        if (!stopped && listener.failed) listener.failed(reason);
        return false;
    }
    isOpen = true;
    MovieStreamInfo info;
    info.duration = duration;
    info.hasAudio = audioIndex >= 0;
    if (video) {
        info.width = video->width;
        info.height = video->height;
    }
    if (listener.opened) listener.opened(info);
    return true;
}

bool MovieDecoder::Work::mustWait() {
    if (seekTarget) return false;
    if (atEnd) return true;
    if (frames.size() >= kMaxQueuedFrames) waitingForRoom = true;
    if (waitingForRoom && frames.size() > kRefillBelow) return true;
    waitingForRoom = false;
    // Sound alone, and sound past the last picture, is paced by what the device has yet to play.
    if ((!video || picturesEnded) && audio && audio->bufferedSeconds() > kSoundAheadSeconds) {
        audio->callWhenBelow(kSoundAheadSeconds, [weak = weak_from_this()] {
            // From the device's thread: the wake-up (and the decoder's end, when it is gone
            // meanwhile) happens on the decoders' queue.
            decoderQueue().async([weak] {
                if (const auto self = weak.lock()) self->wake();
            });
        });
        return true;
    }
    return false;
}

void MovieDecoder::Work::step() {
    if (!isOpen && !openAndAnnounce()) return leaveStep(true);
    while (true) {
        {
            const std::lock_guard lock(mutex);
            if (stopping) finished = true;
            if (finished || mustWait()) {
                // Waiting gives the thread back: a seek, room in the queue or the sound wakes it.
                scheduled = false;
                --busyDecoders;
                return;
            }
        }
        applySeek();
        const int read = av().av_read_frame(format, packet.get());
        if (read >= 0) {
            if (packet->stream_index == videoIndex) {
                decodePacket(*video, packet.get(), *decoded);
            } else if (packet->stream_index == audioIndex) {
                decodePacket(*sound, packet.get(), *decoded);
            }
            av().av_packet_unref(packet.get());
            continue;
        }
        const std::string failure = endOfStream(read);
        {
            const std::lock_guard lock(mutex);
            if (stopping) continue;  // ends the step above
        }
        if (!failure.empty()) {
            if (listener.failed) listener.failed(failure);
            return leaveStep(true);
        }
        {
            const std::lock_guard lock(mutex);
            atEnd = true;
        }
        if (listener.ended) listener.ended();
    }
}

std::string MovieDecoder::Work::endOfStream(int readResult) {
    if (video) decodePacket(*video, nullptr, *decoded);
    if (sound) decodePacket(*sound, nullptr, *decoded);
    // A seek past every picture shows the last one.
    if (!queuedSinceSeek && lastSkipped) {
        queuePicture(*lastSkipped, secondsOf(*lastSkipped, videoIndex));
        lastSkipped.reset();
    }
    if (readResult != AVERROR_EOF) {
        const std::string nested = opened->lastFailure();
        return nested.empty() ? "reading failed: " + mediaErrorText(readResult) : nested;
    }
    if (video && !anyPicture) return "no picture could be decoded";
    // The movie ends with whichever stream lasts longest.
    if (video && duration > 0 && std::max(lastDecodedTime, lastSoundTime) < duration - kTruncationSlackSeconds) {
        const std::string nested = opened->lastFailure();
        return nested.empty() ? "the movie ends early (truncated)" : nested;
    }
    return "";
}

bool MovieDecoder::Work::applySeek() {
    std::optional<double> target;
    {
        const std::lock_guard lock(mutex);
        target.swap(seekTarget);
        if (!target) return false;
        frames.clear();
        atEnd = false;
        waitingForRoom = false;
    }
    const auto timestamp = static_cast<std::int64_t>((*target + startTime) * AV_TIME_BASE);
    av().av_seek_frame(format, -1, timestamp, AVSEEK_FLAG_BACKWARD);
    if (video) av().avcodec_flush_buffers(video.get());
    if (sound) av().avcodec_flush_buffers(sound.get());
    if (converter) converter->reset();
    if (audio) audio->flush();
    skipBefore = *target;
    queuedSinceSeek = false;
    picturesEnded = false;
    lastSkipped.reset();
    return true;
}

void MovieDecoder::Work::decodePacket(AVCodecContext& context, const AVPacket* packet, AVFrame& frame) {
    // A damaged packet is skipped, as players do: the next key frame decodes again.
    av().avcodec_send_packet(&context, packet);
    while (av().avcodec_receive_frame(&context, &frame) >= 0) {
        if (&context == video.get()) {
            takePicture(frame);
        } else {
            takeSound(frame);
        }
        av().av_frame_unref(&frame);
    }
}

double MovieDecoder::Work::secondsOf(const AVFrame& frame, int streamIndex) const {
    const std::int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    if (stamp == AV_NOPTS_VALUE) return lastPictureTime < 0 ? 0 : lastPictureTime;
    return static_cast<double>(stamp) * av_q2d(format->streams[streamIndex]->time_base) - startTime + timeOffset;
}

void MovieDecoder::Work::takePicture(const AVFrame& frame) {
    double time = secondsOf(frame, videoIndex);
    if (duration <= 0 && lastPictureTime >= 0 && time < lastPictureTime - kDiscontinuitySeconds) {
        const double step = 1 / std::max(1.0, av_q2d(format->streams[videoIndex]->avg_frame_rate));
        timeOffset += lastPictureTime + step - time;
        time = lastPictureTime + step;
    }
    if (frame.width <= 0 || frame.height <= 0) return;
    anyPicture = true;
    lastDecodedTime = std::max(lastDecodedTime, time);
    if (time + 1e-6 < skipBefore) {
        if (!lastSkipped) lastSkipped.reset(av().av_frame_alloc());
        if (lastSkipped) {
            av().av_frame_unref(lastSkipped.get());
            if (av().av_frame_ref(lastSkipped.get(), &frame) < 0) lastSkipped.reset();
        }
        return;
    }
    lastSkipped.reset();
    lastPictureTime = std::max(lastPictureTime, time);
    // A picture already more than a frame behind the player's clock would never show: it is
    // not converted.
    if (time < playbackPosition.load() - kLateSeconds) {
        ++dropped;
        return;
    }
    queuePicture(frame, time);
}

void MovieDecoder::Work::queuePicture(const AVFrame& frame, double time) {
    std::pair<int, int> wanted;
    {
        const std::lock_guard lock(mutex);
        wanted = pictureSize;
    }
    const std::pair<int, int> shown = shownSize(frame.width, frame.height, wanted);
    const int width = shown.first;
    const int height = shown.second;
    // Resizing in the movie's own (planar, subsampled) format and then converting at one size,
    // which the converter does on its fastest path, costs less than both in one step.
    const AVFrame* source = &frame;
    if (width != frame.width || height != frame.height) {
        if (const AVFrame* smaller = resize(frame, width, height)) source = smaller;
    }
    scaler = av().sws_getCachedContext(scaler, source->width, source->height, static_cast<AVPixelFormat>(source->format),
                                  width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return;
    const AVPixFmtDescriptor* pixelFormat = av().av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const bool hasAlpha = !pixelFormat || (pixelFormat->flags & AV_PIX_FMT_FLAG_ALPHA);
    gfx::Image picture = pixelPool->makeImage(width, height, [&](std::uint32_t* pixels) {
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        av().sws_scale(scaler, source->data, source->linesize, 0, source->height, planes, strides);
        // The converter fills the alpha of a picture without one; a movie's own alpha is not shown.
        if (hasAlpha) {
            const std::size_t count = static_cast<std::size_t>(width) * height;
            for (std::size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
        }
    });
    bool first = false;
    {
        const std::lock_guard lock(mutex);
        if (seekTarget) return;  // a seek came meanwhile: this picture is stale
        // A seek's pictures before its key frame were skipped above; pictures out of order are not kept.
        if (!frames.empty() && time < frames.back().time) return;
        first = frames.empty();
        frames.push_back({time, std::move(picture)});
    }
    queuedSinceSeek = true;
    if (first && listener.frameQueued) listener.frameQueued();
}

const AVFrame* MovieDecoder::Work::resize(const AVFrame& frame, int width, int height) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    if (!resized) resized.reset(av().av_frame_alloc());
    if (!resized) return nullptr;
    if (resized->width != width || resized->height != height || resized->format != frame.format) {
        av().av_frame_unref(resized.get());
        resized->width = width;
        resized->height = height;
        resized->format = frame.format;
        if (av().av_frame_get_buffer(resized.get(), 0) < 0) {
            av().av_frame_unref(resized.get());
            return nullptr;
        }
    }
    resizer = av().sws_getCachedContext(resizer, frame.width, frame.height, format, width, height, format, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
    if (!resizer) return nullptr;
    if (av().sws_scale(resizer, frame.data, frame.linesize, 0, frame.height, resized->data, resized->linesize) <= 0) {
        return nullptr;
    }
    return resized.get();
}

void MovieDecoder::Work::takeSound(const AVFrame& frame) {
    if (!audio) return;
    const double time = secondsOf(frame, audioIndex);
    if (frame.sample_rate > 0) {
        lastSoundTime = std::max(lastSoundTime, time + static_cast<double>(frame.nb_samples) / frame.sample_rate);
    }
    if (video && !picturesEnded && lastDecodedTime >= 0 && lastSoundTime > lastDecodedTime + kPicturesEndedAfterSeconds) {
        picturesEnded = true;
    }
    if (time + 0.05 < skipBefore) return;
    // A stream may change its rate or channels midway: the converter follows.
    const int channels = frame.ch_layout.nb_channels;
    if (!converter || !converter->converts(frame.format, frame.sample_rate, channels)) {
        converter = std::make_unique<PcmConverter>(frame.format, frame.sample_rate, channels);
    }
    const auto samples = converter->convert(frame.extended_data, frame.nb_samples);
    if (!samples.empty()) audio->write(samples);
}

MovieDecoder::MovieDecoder(std::string contentURL, Listener listener, std::shared_ptr<AudioStream> audio)
    : work_(std::make_shared<Work>()) {
    work_->url = std::move(contentURL);
    work_->listener = std::move(listener);
    work_->audio = std::move(audio);
}

MovieDecoder::~MovieDecoder() {
    {
        const std::lock_guard lock(work_->mutex);
        work_->stopping = true;
        work_->finished = true;
    }
    work_->reads->cancel();
    work_->readAhead->cancel();
    // A waiting decoder's movie is closed on the decoders' queue, not on the caller's thread; a
    // running step ends at its next packet (or as soon as its read gives up).
    decoderQueue().async([work = std::move(work_)] {});
}

void MovieDecoder::start() { work_->wake(); }

int MovieDecoder::busyCount() { return busyDecoders.load(); }

int MovieDecoder::openCount() { return liveMovieDecoders.load(); }

std::optional<MovieFrame> MovieDecoder::takeFrameDueBy(double time) {
    std::optional<MovieFrame> due;
    bool refill = false;
    {
        const std::lock_guard lock(work_->mutex);
        while (!work_->frames.empty() && work_->frames.front().time <= time + 1e-6) {
            if (due) ++work_->dropped;
            due = std::move(work_->frames.front());
            work_->frames.pop_front();
        }
        // The decoder waits for the queue to run down; waking it earlier only costs.
        refill = due && work_->frames.size() <= kRefillBelow;
    }
    if (refill) work_->wake();
    return due;
}

int MovieDecoder::decodingThreads(int width, int height) {
    return static_cast<long long>(width) * height <= kOwnThreadPixels ? 1 : kFrameThreads;
}

void MovieDecoder::setPlaybackPosition(double seconds) { work_->playbackPosition = seconds; }

std::optional<double> MovieDecoder::nextFrameTime() const {
    const std::lock_guard lock(work_->mutex);
    if (work_->frames.empty()) return std::nullopt;
    return work_->frames.front().time;
}

std::size_t MovieDecoder::queuedFrames() const {
    const std::lock_guard lock(work_->mutex);
    return work_->frames.size();
}

std::uint64_t MovieDecoder::droppedFrames() const { return work_->dropped.load(); }

bool MovieDecoder::picturesEnded() const { return work_->picturesEnded.load(); }

bool MovieDecoder::isWaitingForData() const { return work_->reads->isLoading() || work_->readAhead->isWaitedFor(); }

void MovieDecoder::setPictureSize(int width, int height) {
    const std::lock_guard lock(work_->mutex);
    work_->pictureSize = {std::max(0, width), std::max(0, height)};
}

void MovieDecoder::seek(double seconds) {
    {
        const std::lock_guard lock(work_->mutex);
        work_->seekTarget = std::max(0.0, seconds);
        work_->frames.clear();
        work_->playbackPosition = -1;
    }
    work_->wake();
}

}  // namespace svc
