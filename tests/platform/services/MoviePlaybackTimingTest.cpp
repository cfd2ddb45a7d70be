// The movie player's clock and its decoders' threads and reads: the clock starts at the first
// picture and holds while the stream starves, a seek to the end ends normally, every live player
// gets decoded, remote movies stream in pieces and a destroyed player's reads end at once.

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieDecoder.h"
#include "platform/services/MovieInput.h"
#include "platform/services/RemoteMovieFile.h"
#include "tests/platform/services/MoviePlaybackFixture.h"
#include "tests/support/HeardSound.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace movietest;

// Serves one large file by ranges, as a static file server does, counting the bytes it sends.
class LargeFileServer {
public:
    LargeFileServer(fs::path file, std::size_t size) {
        server_.Get("/big.mp4", [this, file, size](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(size, "video/mp4",
                                          [this, file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              std::ifstream in(file, std::ios::binary);
                                              in.seekg(static_cast<std::streamoff>(offset));
                                              std::string piece(std::min<std::size_t>(length, 64 * 1024), '\0');
                                              in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
                                              sent_ += piece.size();
                                              return sink.write(piece.data(), piece.size());
                                          });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LargeFileServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big.mp4"; }
    std::size_t sent() const { return sent_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::size_t> sent_{0};
};

TEST_F(MoviePlaybackTest, PlayBeforeTheMovieOpensShowsItFromItsStart) {
    // The movie takes a while to come; meanwhile the clock moves on three seconds.
    qvtest::LoopbackServer server;
    server.route("GET", "/slow.mp4", [clip = fileBytes(clipFile())](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply = qvtest::Reply::text(clip);
        reply.delaySeconds = 0.3;
        return reply;
    });
    const auto player = start(server.url("/slow.mp4"));
    player->play();
    advance(3);
    ASSERT_TRUE(qvtest::runUntil([&] { return !seen.empty(); }));
    EXPECT_NEAR(player->currentPlaybackTime(), 0, 0.01);
    advance(1);
    ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, 1); }));
    EXPECT_LT(player->shownFrameTime(), 1.1);
    EXPECT_NEAR(player->currentPlaybackTime(), 1, 0.01);
}

// Playing asked for before the movie opened, and more pictures decoded by the time the first is
// shown (a busy main loop): the second shows when its time comes, without waiting for the clock
// to pass a later tick.
TEST_F(MoviePlaybackTest, PlayBeforeTheFirstPictureShowsTheNextOnesWhenTheyAreDue) {
    const auto player = start(clipFile().string());
    player->play();
    // The decoders work while the main loop does not turn.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (player->queuedFramesForTesting() < 3 && std::chrono::steady_clock::now() < giveUpAt)
        std::this_thread::yield();
    ASSERT_GE(player->queuedFramesForTesting(), 3u);
    ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, 0); }));
    advance(0.05);
    EXPECT_TRUE(qvtest::runUntil([&] { return player->shownFrameTime() > 0.02; }, 5)) << player->shownFrameTime();
}

TEST_F(MoviePlaybackTest, AStarvedStreamHoldsItsClockAndGoesOnFromThePictureItStoppedAt) {
    const fs::path downloads = qvtest::appHome() / "videos";
    writeDownloadedClip(downloads / "held");
    qvtest::LoopbackServer server(qvtest::LoopbackServer::Scheme::Http, downloads);
    qvtest::ReplyGate gate;
    server.route("GET", "/held/id2", [&gate, segment = fileBytes(downloads / "held/id2")](const qvtest::ReceivedRequest&) {
        return gate.pass(qvtest::Reply::text(segment));
    });
    const auto player = start(server.url("/held/movie.m3u8"), true);
    // Played up to the last picture before the held segment (at 3.82 s), where the clock stops. A
    // loaded machine's decoder may fall behind the manual clock on the way and be called stalled
    // early: the run goes on until the stream itself starves. Until that last picture has shown,
    // the clock keeps within a tenth of a second of the picture shown, as real time does on a
    // machine that decodes in time: further ahead, a late picture is passed over, and the last
    // one could be among them.
    double heldAt = -1;
    ASSERT_TRUE(qvtest::runUntil([&] {
        const double before = player->currentPlaybackTime();
        if (player->shownFrameTime() > 3.8 || before - player->shownFrameTime() < 0.1) advance(0.1);
        heldAt = player->currentPlaybackTime();
        return player->stateName() == "stalled" && player->shownFrameTime() > 3.8 && heldAt == before;
    })) << player->stateName() << ", picture at " << player->shownFrameTime() << ", clock at " << heldAt;
    const double stalledAt = player->shownFrameTime();
    advance(5);  // the stall lasts
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), heldAt) << "the clock holds";
    gate.open();
    ASSERT_TRUE(qvtest::runUntil([&] {
        advance(0.04);
        return player->shownFrameTime() > stalledAt;
    }));
    EXPECT_LT(player->shownFrameTime(), stalledAt + 0.2) << "no picture after the stall is skipped";
    EXPECT_EQ(player->stateName(), "playing");
}

TEST_F(MoviePlaybackTest, ASeekToTheEndEndsNormallyAndPlaysAgain) {
    const fs::path downloads = qvtest::appHome() / "videos";
    writeDownloadedClip(downloads / "whole");
    qvtest::LoopbackServer server(qvtest::LoopbackServer::Scheme::Http, downloads);
    for (const std::string& url : {clipFile().string(), server.url("/whole/movie.m3u8")}) {
        for (const bool playing : {true, false}) {
            SCOPED_TRACE(url + (playing ? " playing" : " paused"));
            seen.clear();
            const auto player = start(url);
            ASSERT_TRUE(qvtest::runUntil([&] { return !seen.empty(); }));
            player->play();
            advance(1);
            if (!playing) player->pause();
            player->setCurrentPlaybackTime(player->duration());
            ASSERT_TRUE(qvtest::runUntil([&] {
                advance(0.1);
                return seen.size() == 2;
            }));
            EXPECT_EQ(seen[1], "finished 0") << error;
            EXPECT_EQ(player->stateName(), "ended");
            EXPECT_GT(player->shownFrameTime(), 19.5) << "the last picture shows";
            player->play();
            // Playing again goes back to the start, and the clock on from its first picture.
            ASSERT_TRUE(qvtest::runUntil([&] { return player->shownFrameTime() < 0.5; }));
            advance(1);
            ASSERT_TRUE(qvtest::runUntil([&] { return player->shownFrameTime() > 0.5 && player->shownFrameTime() < 2; }));
            EXPECT_EQ(player->stateName(), "playing");
        }
    }
}

// A stopped player (one kept for a row that may come back) holds no open movie or pictures; play
// opens it again and plays it from its start.
TEST_F(MoviePlaybackTest, AStoppedPlayerClosesItsMovieAndPlaysAgainFromTheStart) {
    const auto player = start(clipFile().string(), true);
    ASSERT_TRUE(qvtest::runUntil([&] { return player->stateName() == "playing"; }));
    advance(2);
    ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, 2); }));
    player->stop();
    EXPECT_EQ(player->currentPlaybackTime(), 0);
    EXPECT_EQ(player->stateName(), "stopped");
    EXPECT_TRUE(picture(*player).isNull());
    ASSERT_TRUE(qvtest::runUntil([] { return svc::MovieDecoder::openCount() == 0; }));
    player->play();
    ASSERT_TRUE(qvtest::runUntil([&] { return player->stateName() == "playing"; }));
    EXPECT_LT(player->shownFrameTime(), 0.5);
    advance(1);
    ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, 1); }));
    EXPECT_LT(player->shownFrameTime(), 1.5);
    EXPECT_EQ(svc::MovieDecoder::openCount(), 1);
}

TEST_F(MoviePlaybackTest, EveryLivePlayerIsDecodedAndWaitingDecodersHoldNoThread) {
    std::vector<std::shared_ptr<MoviePlayerController>> players;
    for (int i = 0; i < 17; ++i) players.push_back(start(clipFile().string(), true));
    ASSERT_TRUE(qvtest::runUntil([&] {
        return std::all_of(players.begin(), players.end(), [](const auto& p) {
            return p->playbackState() == svc::MoviePlaybackState::Playing && (p->loadState() & svc::kMovieLoadStatePlayable);
        });
    }));
    for (const auto& player : players) player->stop();
    ASSERT_TRUE(qvtest::runUntil([] { return svc::MovieDecoder::busyCount() == 0; })) << "stopped players wait threadless";
    const auto late = start(clipFile().string(), true);
    ASSERT_TRUE(qvtest::runUntil([&] { return late->stateName() == "playing"; }));
}

// Pictures that are never shown count as dropped: those passed over for a later one that was
// due too, and those the decoder leaves unconverted because the clock is already past them.
TEST_F(MoviePlaybackTest, PicturesNeverShownCountAsDropped) {
    svc::MovieDecoder decoder(clipFile().string(), {}, nullptr);
    const auto queueFull = [&] { return decoder.queuedFrames() == svc::MovieDecoder::kMaxQueuedFrames; };
    decoder.start();
    ASSERT_TRUE(qvtest::runUntil(queueFull));
    EXPECT_EQ(decoder.droppedFrames(), 0u);
    // The clock is not running: the decoder drops nothing, the taker passes over five.
    auto shown = decoder.takeFrameDueBy(0.2);  // the pictures at 0, 0.04, ..., 0.2
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->time, 0.2, 1e-6);
    EXPECT_EQ(decoder.droppedFrames(), 5u);
    ASSERT_TRUE(qvtest::runUntil(queueFull));  // 0.24 .. 0.44
    EXPECT_EQ(decoder.droppedFrames(), 5u);
    // The clock is at 10 s: five more passed over, and the decoder drops what is 0.1 s late.
    decoder.setPlaybackPosition(10);
    shown = decoder.takeFrameDueBy(10);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->time, 0.44, 1e-6);
    ASSERT_TRUE(qvtest::runUntil([&] { return decoder.nextFrameTime().has_value(); }));
    EXPECT_NEAR(*decoder.nextFrameTime(), 9.92, 1e-3);
    // 0.48 .. 9.88 were more than 0.1 s behind the clock: 236 pictures.
    EXPECT_EQ(decoder.droppedFrames(), 10u + 236u);
}

TEST_F(MoviePlaybackTest, TheNextSegmentIsAskedForWhileTheOneBeforeItPlays) {
    const fs::path downloads = qvtest::appHome() / "videos";
    writeDownloadedClip(downloads / "ahead");
    qvtest::LoopbackServer server(qvtest::LoopbackServer::Scheme::Http, downloads);
    const auto player = start(server.url("/ahead/movie.m3u8"), true);
    ASSERT_TRUE(qvtest::runUntil([&] { return player->stateName() == "playing"; }));
    ASSERT_TRUE(qvtest::runUntil([&] {
        if (!shows(*player, 0.5)) advance(0.04);
        return shows(*player, 0.5);
    })) << player->shownFrameTime() << " " << player->stateName();
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/ahead/id1").has_value(); }));
    EXPECT_LT(player->shownFrameTime(), 1.0) << "the first segment lasts two seconds";
    EXPECT_FALSE(server.lastRequest("/ahead/id2")) << "one segment ahead";
    EXPECT_EQ(player->stateName(), "playing");
}

// The read is held by the server for as long as the case runs: the decoder must let it go
// when its player goes, within a second (a read that waited for its answer would hold on).
TEST_F(MoviePlaybackTest, ADestroyedPlayerEndsItsHangingReadAtOnce) {
    qvtest::LoopbackServer server;
    const auto gate = std::make_shared<qvtest::ReplyGate>();
    server.route("GET", "/hangs.mp4", [gate](const qvtest::ReceivedRequest&) {
        return gate->pass(qvtest::Reply::text(""));
    });
    svc::MovieInput::setFetchTimeout(300);
    auto player = start(server.url("/hangs.mp4"), true);
    ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 1; }));
    player.reset();
    EXPECT_TRUE(qvtest::runUntil([] { return svc::MovieDecoder::busyCount() == 0; }, 1));
    gate->open();
    server.stop();
}

TEST_F(MoviePlaybackTest, ALargeRemoteMovieStartsFromItsFirstPiecesWithBoundedMemory) {
    // The clip followed by 200 MB that no player needs (a free box after the movie's data).
    const fs::path big = qvtest::appHome() / "big.mp4";
    const std::string clip = fileBytes(clipFile());
    const std::size_t padding = 200u << 20;
    std::string box = {static_cast<char>(padding >> 24), static_cast<char>((padding >> 16) & 0xFF),
                       static_cast<char>((padding >> 8) & 0xFF), static_cast<char>(padding & 0xFF)};
    writeFile(big, clip + box + "free");
    fs::resize_file(big, clip.size() + padding);
    LargeFileServer server(big, clip.size() + padding);
    const auto player = start(server.url(), true);
    ASSERT_TRUE(qvtest::runUntil([&] {
        advance(0.1);
        return shows(*player, 2);
    }));
    EXPECT_EQ(player->stateName(), "playing");
    EXPECT_LT(server.sent(), 4 * svc::RemoteMovieFile::kPieceBytes);
}

// Sound given to a device is heard in step with the pictures: the clip's beeps (one at each
// whole second of its time) come within 100 ms of the clock's whole seconds, also when the
// movie took one and a half seconds to come and playing was asked for before, and after a seek
// while playing whose decoding took 0.3 s of the clock.
TEST_F(MoviePlaybackTest, TheSoundKeepsWithThePictures) {
    svc::AudioOutput::shared().openDeviceForTesting();
    qvtest::LoopbackServer server;
    server.route("GET", "/late.mp4", [clip = fileBytes(clipFile())](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply = qvtest::Reply::text(clip);
        reply.delaySeconds = 0.3;
        return reply;
    });
    const auto player = start(server.url("/late.mp4"));
    player->play();
    advance(1.5);
    ASSERT_TRUE(qvtest::runUntil([&] { return player->stateName() == "playing"; }));
    constexpr double kStep = 0.05;
    constexpr std::size_t kStepFrames = static_cast<std::size_t>(kStep * svc::AudioOutput::kSampleRate);
    std::vector<double> clockAtSample;  // the clip's time at each pulled frame
    qvtest::HeardSound heard;
    heard.rate = svc::AudioOutput::kSampleRate;
    for (int i = 0; i < 80; ++i) {
        if (i == 30) player->pause();  // a pause in the middle: neither moves
        if (i == 36) player->play();
        if (i == 50) {
            // The clock moves on while the seek decodes, before its first picture is seen; the
            // device plays nothing meanwhile.
            player->setCurrentPlaybackTime(10.5);
            fnd::manualClock()->advance(0.3);
        }
        const double from = player->currentPlaybackTime();
        advance(kStep);
        const double to = player->currentPlaybackTime();
        ASSERT_TRUE(qvtest::runUntil([&] { return player->stateName() != "playing" || player->shownFrameTime() > to - 0.045; }))
            << i << " " << player->stateName() << " " << player->shownFrameTime() << " " << to;
        const auto sound = svc::AudioOutput::shared().pullForTesting(kStepFrames);
        for (std::size_t frame = 0; frame < kStepFrames; ++frame) {
            clockAtSample.push_back(from + (to - from) * static_cast<double>(frame) / kStepFrames);
            heard.samples.push_back(sound[frame * svc::AudioOutput::kChannels]);
        }
    }
    const auto beeps = heard.beepStarts();
    ASSERT_GE(beeps.size(), 4u);
    for (const double start : beeps) {
        const double at = clockAtSample[static_cast<std::size_t>(start * heard.rate)];
        EXPECT_LT(std::abs(at - std::round(at)), 0.1) << at;
    }
    EXPECT_GE(clockAtSample[static_cast<std::size_t>(beeps.back() * heard.rate)], 10.9) << "a beep after the seek";
}

// A movie whose sound goes on three seconds past its last picture is heard to its end, and ends
// normally when its sound does.
TEST_F(MoviePlaybackTest, SoundPastTheLastPictureIsHeardToItsEnd) {
    svc::AudioOutput::shared().openDeviceForTesting();
    const auto player = start(qvtest::fixturePath("video/sound-past-pictures.mp4").string());
    ASSERT_TRUE(qvtest::runUntil([&] { return !seen.empty(); }));
    ASSERT_EQ(seen, std::vector<std::string>{"load"}) << error;
    EXPECT_NEAR(player->duration(), 4, 0.05);
    player->play();
    constexpr double kStep = 0.05;
    constexpr int kRate = svc::AudioOutput::kSampleRate;
    constexpr std::size_t kStepFrames = static_cast<std::size_t>(kStep * kRate);
    qvtest::HeardSound heard;
    heard.rate = kRate;
    for (int i = 0; i < 120 && seen.size() < 2; ++i) {
        advance(kStep);
        // The device plays a step once the decoder has given it (the movie's last step may be short).
        const double wanted = std::min(player->currentPlaybackTime() + kStep, 3.9) * kRate;
        ASSERT_TRUE(qvtest::runUntil([&] { return seen.size() > 1 || player->audioFramesWritten() >= wanted; }))
            << player->currentPlaybackTime() << " " << player->audioFramesWritten();
        const auto sound = svc::AudioOutput::shared().pullForTesting(kStepFrames);
        for (std::size_t frame = 0; frame < kStepFrames; ++frame) heard.samples.push_back(sound[frame * svc::AudioOutput::kChannels]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"load", "finished 0"})) << error;
    EXPECT_GT(heard.audibleSpan(), 3.8);
}

}  // namespace
