// The movie player on the sample site's 640 x 360, 20 s clip.
// BM_ClipPlayback plays the clip from disk for its 20 s on the real clock, drawing every picture it
// shows into a view at twice its points: phone-wide (375 x 211, the pictures are scaled) and at the
// clip's own pixels (320 x 180). It reports the process's CPU seconds per second of video (and
// the main thread's share), the same for the clip decoded and converted by bare
// libavformat/libavcodec/libswscale/libswresample in the same run (with the player's decoding
// threads, converted at the clip's own size), their ratio ("vs_bare", goal
// <= 1.3), the same bare decoding paced to the clip's time as a player must go ("vs_paced_bare":
// waiting between pictures costs CPU of its own, in wake-ups and cold caches) and the pictures
// shown later than one frame interval after their time ("late_frames", goal 0).
// BM_HlsStart opens the clip's HLS playlist through a loopback server and times the open to the
// first picture (goal <= 150 ms).
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieDecoder.h"
#include "platform/services/MovieView.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <chrono>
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

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// The clip decoded as the player does it, without the player: every picture converted to the
// drawing format, the sound resampled to the output's. Paced: each picture waits for its time.
void decodeBare(const std::string& path, bool paced) {
    const auto began = std::chrono::steady_clock::now();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return;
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
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    std::vector<std::uint8_t> pixels;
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
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                              frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                              nullptr, nullptr);
                pixels.resize(static_cast<std::size_t>(frame->width) * frame->height * 4);
                std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
                int strides[4] = {frame->width * 4, 0, 0, 0};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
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
    sws_freeContext(scaler);
    for (AVCodecContext* codec : codecs) avcodec_free_context(&codec);
    avformat_close_input(&format);
}

void BM_ClipPlayback(benchmark::State& state) {
    svc::MoviePlayerController::setDecodingEnabled(true);
    const std::string clip = (kVideoHost / "media/clip.mp4").string();
    const bool phoneWide = state.range(0) == 0;
    const gfx::Size viewSize = phoneWide ? gfx::Size{375, 211} : gfx::Size{320, 180};
    double oursCpu = 0;
    double mainCpu = 0;
    double bareCpu = 0;
    double pacedBareCpu = 0;
    int late = 0;
    int shown = 0;
    for (auto _ : state) {
        const double start = processCpuSeconds();
        const double mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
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
                    view->draw(context, view->bounds());
                    ++shown;
                    if (player->playbackState() == svc::MoviePlaybackState::Playing &&
                        player->currentPlaybackTime() - lastShown > kFrameInterval) {
                        ++late;
                    }
                }
                return ended;
            },
            kClipSeconds + 10);
        fnd::NotificationCenter::defaultCenter().removeObserver(&owner);
        oursCpu += processCpuSeconds() - start;
        mainCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
        const double bareStart = processCpuSeconds();
        decodeBare(clip, false);
        bareCpu += processCpuSeconds() - bareStart;
        const double pacedStart = processCpuSeconds();
        decodeBare(clip, true);
        pacedBareCpu += processCpuSeconds() - pacedStart;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_per_video_second"] = oursCpu / runs / kClipSeconds;
    state.counters["main_thread_cpu_per_video_second"] = mainCpu / runs / kClipSeconds;
    state.counters["bare_cpu_per_video_second"] = bareCpu / runs / kClipSeconds;
    state.counters["vs_bare"] = oursCpu / bareCpu;
    state.counters["vs_paced_bare"] = oursCpu / pacedBareCpu;
    state.counters["late_frames"] = late / runs;
    state.counters["shown_frames"] = shown / runs;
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
    for (auto _ : state) {
        const auto player = svc::MoviePlayerController::create();
        player->setShouldAutoplay(false);
        const auto started = std::chrono::steady_clock::now();
        player->setContentURL(url);
        fnd::RunLoop::main().runUntil([&] { return player->shownFrameTime() >= 0; }, 10);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    server.stop();
    serving.join();
}
BENCHMARK(BM_HlsStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
