// The movie player on the sample site's 640 x 360, 20 s clip.
// BM_ClipPlayback plays the clip from disk for its 20 s on the real clock, drawing every picture it
// shows into a view at twice its points: phone-wide (375 x 211: the player scales the pictures to
// the 750 x 422 pixels they cover) and at the clip's own pixels (320 x 180). Beside it, bare
// libavformat/libavcodec/libswscale/libswresample do the same work on the same clip: decode with
// the player's decoding threads, scale each picture to the same pixels in its own format and
// convert it to the drawing format, resample the sound to the output's. Both sides are warmed up
// first, then run in turn (the order alternating from pair to pair) for QV_BENCH_MOVIE_RUNS pairs
// (default 5); the counters are medians over the pairs:
//   cpu_per_video_second       the process's CPU seconds per second of video while the player plays
//   main_thread_cpu_per_video_second   the main thread's share (timing, drawing)
//   drawing_cpu_per_video_second       of that, drawing the shown pictures into the view (the
//                              display's work, which the bare side does not do)
//   bare_cpu_per_video_second  the bare work's, as fast as it goes
//   vs_bare                    the ratio, pair by pair
//   vs_bare_without_display    the same without the drawing: the work the bare side does too
//                              (goal <= 1.3)
//   vs_paced_bare              against the bare work paced to the clip's time, as a player must
//                              go: waiting between pictures costs CPU of its own (wake-ups, cold caches)
//   vs_paced_bare_without_display  like for like: the player without its drawing against the bare
//                              work paced to the clip's time (goal <= 1.1)
//   dropped_frames             pictures the player or its decoder dropped, the most in any run (goal 0)
//   late_frames                pictures shown more than a frame interval after their time (most in any run)
// BM_HlsStart opens the clip's HLS playlist through a loopback server and times the open to the
// first picture (goal <= 150 ms); "median_ms" is the median of its iterations.
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieDecoder.h"
#include "platform/services/MovieView.h"

#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::filesystem::path kVideoHost =
    std::filesystem::path(QV_BENCH_SOURCE_DIR) / "tools/sample-site/content/vod.quorvex.test";
constexpr double kClipSeconds = 20;
constexpr double kFrameInterval = 1.0 / 25;
// The warm-up plays this much of the clip.
constexpr double kWarmUpSeconds = 3;

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

int measuredRuns() {
    const char* text = std::getenv("QV_BENCH_MOVIE_RUNS");
    return text ? std::max(1, std::atoi(text)) : 5;
}

// ---- Bare libraries ----

// Converts each decoded picture as the player does: scaled to the shown size in its own format,
// then converted to the drawing format at that size.
class BarePictures {
public:
    BarePictures(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height * 4) {}
    BarePictures(const BarePictures&) = delete;
    BarePictures& operator=(const BarePictures&) = delete;
    ~BarePictures() {
        av_frame_free(&resized_);
        sws_freeContext(resizer_);
        sws_freeContext(converter_);
    }

    void convert(const AVFrame& frame) {
        const auto format = static_cast<AVPixelFormat>(frame.format);
        const AVFrame* source = &frame;
        if (frame.width != width_ || frame.height != height_) {
            if (!resized_) {
                resized_ = av_frame_alloc();
                resized_->width = width_;
                resized_->height = height_;
                resized_->format = frame.format;
                av_frame_get_buffer(resized_, 0);
            }
            resizer_ = sws_getCachedContext(resizer_, frame.width, frame.height, format, width_, height_, format,
                                            SWS_BILINEAR, nullptr, nullptr, nullptr);
            sws_scale(resizer_, frame.data, frame.linesize, 0, frame.height, resized_->data, resized_->linesize);
            source = resized_;
        }
        converter_ = sws_getCachedContext(converter_, width_, height_, static_cast<AVPixelFormat>(source->format),
                                          width_, height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::uint8_t* planes[4] = {pixels_.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width_ * 4, 0, 0, 0};
        sws_scale(converter_, source->data, source->linesize, 0, source->height, planes, strides);
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    AVFrame* resized_ = nullptr;
    SwsContext* resizer_ = nullptr;
    SwsContext* converter_ = nullptr;
};

// The clip decoded as the player does it, without the player: every picture at `width` x
// `height` in the drawing format, the sound resampled to the output's. Paced: each picture waits
// for its time. The process's CPU seconds it took.
double decodeBare(const std::string& path, int width, int height, bool paced) {
    const double cpuStart = processCpuSeconds();
    const auto began = std::chrono::steady_clock::now();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return 0;
    avformat_find_stream_info(format, nullptr);
    std::vector<AVCodecContext*> codecs(format->nb_streams, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodec* codec = avcodec_find_decoder(format->streams[i]->codecpar->codec_id);
        codecs[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(codecs[i], format->streams[i]->codecpar);
        const AVCodecParameters& parameters = *format->streams[i]->codecpar;
        codecs[i]->thread_count = parameters.codec_type == AVMEDIA_TYPE_VIDEO
                                      ? svc::MovieDecoder::decodingThreads(parameters.width, parameters.height)
                                      : 1;
        avcodec_open2(codecs[i], codec, nullptr);
    }
    BarePictures pictures(width, height);
    SwrContext* resampler = nullptr;
    std::vector<std::int16_t> sound(48000 * 2);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(format, packet) >= 0) {
        AVCodecContext* codec = codecs[static_cast<std::size_t>(packet->stream_index)];
        avcodec_send_packet(codec, packet);
        while (avcodec_receive_frame(codec, frame) >= 0) {
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
                if (paced) {
                    const double time = static_cast<double>(frame->best_effort_timestamp) *
                                        av_q2d(format->streams[static_cast<unsigned>(packet->stream_index)]->time_base);
                    std::this_thread::sleep_until(began + std::chrono::duration<double>(time));
                }
                pictures.convert(*frame);
            } else if (codec->codec_type == AVMEDIA_TYPE_AUDIO) {
                if (!resampler) {
                    AVChannelLayout stereo;
                    av_channel_layout_default(&stereo, 2);
                    swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, 48000, &codec->ch_layout,
                                        codec->sample_fmt, codec->sample_rate, 0, nullptr);
                    swr_init(resampler);
                }
                auto* out = reinterpret_cast<std::uint8_t*>(sound.data());
                swr_convert(resampler, &out, 48000, const_cast<const std::uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            }
            av_frame_unref(frame);
        }
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    for (AVCodecContext* codec : codecs) avcodec_free_context(&codec);
    avformat_close_input(&format);
    return processCpuSeconds() - cpuStart;
}

// ---- The player ----

struct PlayerRun {
    double cpu = 0;
    double mainCpu = 0;
    double drawingCpu = 0;
    int shown = 0;
    int late = 0;
    std::uint64_t dropped = 0;
    int pictureWidth = 0;  // of the last picture shown
    int pictureHeight = 0;
};

// Plays the clip into a view of `viewSize` points at twice its pixels until it ends or `seconds`
// of it have played, drawing every picture shown.
PlayerRun playClip(const std::string& clip, gfx::Size viewSize, double seconds) {
    PlayerRun run;
    const double start = processCpuSeconds();
    const double mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    {
        const auto player = svc::MoviePlayerController::create();
        const auto view = std::static_pointer_cast<svc::MovieView>(player->view());
        view->setFrame({{0, 0}, viewSize});
        gfx::DrawingContext context(viewSize, 2, true);
        bool ended = false;
        int owner = 0;
        fnd::NotificationCenter::defaultCenter().addObserver(
            &owner, svc::kMoviePlayerPlaybackDidFinishNotification, [&](const fnd::Notification&) { ended = true; },
            player.get());
        double lastShown = -1;
        player->setContentURL(clip);
        fnd::RunLoop::main().runUntil(
            [&] {
                if (player->shownFrameTime() != lastShown) {
                    lastShown = player->shownFrameTime();
                    const double drawStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                    view->draw(context, view->bounds());
                    run.drawingCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - drawStart;
                    ++run.shown;
                    if (player->playbackState() == svc::MoviePlaybackState::Playing &&
                        player->currentPlaybackTime() - lastShown > kFrameInterval) {
                        ++run.late;
                    }
                }
                return ended || player->currentPlaybackTime() >= seconds;
            },
            kClipSeconds + 10);
        fnd::NotificationCenter::defaultCenter().removeObserver(&owner);
        run.dropped = player->droppedFrames();
        run.pictureWidth = view->picture().pixelWidth();
        run.pictureHeight = view->picture().pixelHeight();
    }
    run.cpu = processCpuSeconds() - start;
    run.mainCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
    return run;
}

void BM_ClipPlayback(benchmark::State& state) {
    svc::MoviePlayerController::setDecodingEnabled(true);
    const std::string clip = (kVideoHost / "media/clip.mp4").string();
    const bool phoneWide = state.range(0) == 0;
    const gfx::Size viewSize = phoneWide ? gfx::Size{375, 211} : gfx::Size{320, 180};
    std::vector<double> ours, main, drawing, bare, pacedBare, ratio, undisplayedRatio, pacedRatio, likeForLike;
    int late = 0;
    int shown = 0;
    std::uint64_t dropped = 0;
    for (auto _ : state) {
        // Warm-up: the player's start, and the bare work at the pixels the player shows.
        const PlayerRun warm = playClip(clip, viewSize, kWarmUpSeconds);
        const int width = warm.pictureWidth;
        const int height = warm.pictureHeight;
        decodeBare(clip, width, height, false);
        for (int run = 0; run < measuredRuns(); ++run) {
            PlayerRun played;
            double fast = 0;
            double paced = 0;
            if (run % 2 == 0) {
                played = playClip(clip, viewSize, kClipSeconds);
                fast = decodeBare(clip, width, height, false);
                paced = decodeBare(clip, width, height, true);
            } else {
                paced = decodeBare(clip, width, height, true);
                fast = decodeBare(clip, width, height, false);
                played = playClip(clip, viewSize, kClipSeconds);
            }
            ours.push_back(played.cpu / kClipSeconds);
            main.push_back(played.mainCpu / kClipSeconds);
            drawing.push_back(played.drawingCpu / kClipSeconds);
            bare.push_back(fast / kClipSeconds);
            pacedBare.push_back(paced / kClipSeconds);
            ratio.push_back(played.cpu / fast);
            undisplayedRatio.push_back((played.cpu - played.drawingCpu) / fast);
            pacedRatio.push_back(played.cpu / paced);
            likeForLike.push_back((played.cpu - played.drawingCpu) / paced);
            late = std::max(late, played.late);
            shown = std::max(shown, played.shown);
            dropped = std::max(dropped, played.dropped);
        }
        state.counters["picture_width"] = width;
        state.counters["picture_height"] = height;
    }
    state.counters["cpu_per_video_second"] = bench::median(ours);
    state.counters["main_thread_cpu_per_video_second"] = bench::median(main);
    state.counters["drawing_cpu_per_video_second"] = bench::median(drawing);
    state.counters["bare_cpu_per_video_second"] = bench::median(bare);
    state.counters["paced_bare_cpu_per_video_second"] = bench::median(pacedBare);
    state.counters["vs_bare"] = bench::median(ratio);
    state.counters["vs_bare_without_display"] = bench::median(undisplayedRatio);
    state.counters["vs_paced_bare"] = bench::median(pacedRatio);
    state.counters["vs_paced_bare_without_display"] = bench::median(likeForLike);
    state.counters["dropped_frames"] = static_cast<double>(dropped);
    state.counters["late_frames"] = late;
    state.counters["shown_frames"] = shown;
}
BENCHMARK(BM_ClipPlayback)->ArgName("clip_sized")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HlsStart(benchmark::State& state) {
    svc::MoviePlayerController::setDecodingEnabled(true);
    httplib::Server server;
    server.set_mount_point("/", (kVideoHost / "hls").string());
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/clip/index.m3u8";
    std::vector<double> times;
    for (auto _ : state) {
        const auto player = svc::MoviePlayerController::create();
        player->setShouldAutoplay(false);
        const auto started = std::chrono::steady_clock::now();
        player->setContentURL(url);
        fnd::RunLoop::main().runUntil([&] { return player->shownFrameTime() >= 0; }, 10);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        state.SetIterationTime(times.back());
    }
    state.counters["median_ms"] = bench::median(times) * 1000;
    server.stop();
    serving.join();
}
BENCHMARK(BM_HlsStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
