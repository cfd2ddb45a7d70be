// The movie player with decoding on: the sample site's 20 s clip from disk and as a downloaded
// HLS folder over loopback HTTP, pictures on the manual clock, sound to the null output, and
// input that cannot play.

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Image.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieInput.h"
#include "platform/services/MovieView.h"
#include "platform/ui/controls/Button.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/platform/services/MoviePlaybackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

using namespace movietest;
using svc::MoviePlayerController;

TEST_F(MoviePlaybackTest, TheClipPlaysItsPicturesOnTheClockPausesSeeksAndEnds) {
    const fs::path downloads = qvtest::appHome() / "videos";
    writeDownloadedClip(downloads / "20261215101010");
    qvtest::LoopbackServer server(qvtest::LoopbackServer::Scheme::Http, downloads);
    const gfx::Image tenSeconds = gfx::Image::fromFile(qvtest::fixturePath("video/clip-10s.png"));
    ASSERT_FALSE(tenSeconds.isNull());
    for (const std::string& url : {clipFile().string(), server.url("/20261215101010/movie.m3u8")}) {
        SCOPED_TRACE(url);
        seen.clear();
        const auto player = start(url);
        ASSERT_TRUE(qvtest::runUntil([&] { return !seen.empty(); }));
        ASSERT_EQ(seen, std::vector<std::string>{"load"}) << error;
        EXPECT_NEAR(player->duration(), 20, 0.1);
        const gfx::Image first = picture(*player);
        ASSERT_EQ(first.pixelWidth(), 640);
        EXPECT_EQ(player->stateName(), "stopped");

        player->play();
        advance(2);
        ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, 2); }));
        const gfx::Image twoSeconds = picture(*player);
        EXPECT_GT(meanDifference(first, twoSeconds, 0, 0, 640, 250), 8) << "the pattern moves";
        EXPECT_EQ(player->stateName(), "playing");

        player->pause();
        advance(1);
        qvtest::runUntil([] { return false; }, 0.2);
        EXPECT_TRUE(picture(*player).sharesPixelsWith(twoSeconds)) << "pause holds the picture";
        EXPECT_EQ(player->stateName(), "paused");

        player->setCurrentPlaybackTime(10);
        ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, 10); }));
        const gfx::Image atTen = picture(*player);
        EXPECT_LT(meanDifference(atTen, tenSeconds, kDigitsX, kDigitsY, kDigitsWidth, kDigitsHeight), 12);
        EXPECT_GT(meanDifference(first, tenSeconds, kDigitsX, kDigitsY, kDigitsWidth, kDigitsHeight), 20);

        player->play();
        advance(10);
        ASSERT_TRUE(qvtest::runUntil([&] { return seen.size() == 2; }));
        EXPECT_EQ(seen[1], "finished 0");
        EXPECT_EQ(player->stateName(), "ended");
        EXPECT_GT(player->audioFramesWritten(), 9 * svc::AudioOutput::kSampleRate) << "sound to the null output";
    }
}

// A segment whose last picture starts just where its container says it ends (its pictures stored
// out of order, two deep; its sound starting before them) plays every picture and ends there, a
// tenth of a second on the clock at a time.
TEST_F(MoviePlaybackTest, ASegmentWhoseLastPictureStartsAtItsEndPlaysToTheEnd) {
    const auto player = start((siteVideoHost() / "hls/match/seg0.ts").string(), true);
    std::vector<double> shown;
    ASSERT_TRUE(qvtest::runUntil([&] {
        if (shown.empty() || shown.back() != player->shownFrameTime()) shown.push_back(player->shownFrameTime());
        if (player->stateName() == "playing" && player->currentPlaybackTime() - player->shownFrameTime() < 0.3) {
            advance(0.1);
        }
        return !seen.empty() && seen.back().rfind("finished", 0) == 0;
    }));
    EXPECT_EQ(seen.back(), "finished 0") << error;
    EXPECT_EQ(player->stateName(), "ended");
    EXPECT_NEAR(player->shownFrameTime(), player->duration() - 0.1, 1e-3) << "the last picture (a tenth of a second) shows";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(MoviePlaybackTest, PicturesAreConvertedToThePixelsTheViewDrawsThemAt) {
    const auto player = start(clipFile().string());
    ASSERT_TRUE(qvtest::runUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(player->naturalSize(), (gfx::Size{640, 360}));
    // Aspect fit in 200 x 90 points at twice the pixels: the picture covers 320 x 180 pixels
    // from x = 40, with black beside it.
    const auto view = player->view();
    view->setFrame({0, 0, 200, 90});
    gfx::DrawingContext context({200, 90}, 2, true);
    view->draw(context, view->bounds());
    player->play();
    ASSERT_TRUE(qvtest::runUntil([&] {
        advance(0.1);
        return picture(*player).pixelWidth() == 320;
    }));
    const gfx::Image shown = picture(*player);
    EXPECT_EQ(shown.pixelHeight(), 180);
    view->draw(context, view->bounds());
    const gfx::Image drawn = context.makeImage();
    EXPECT_EQ(drawn.pixelAt(20, 90), 0xFF000000u);
    EXPECT_EQ(drawn.pixelAt(380, 90), 0xFF000000u);
    for (const auto& [x, y] : {std::pair{0, 0}, {160, 90}, {319, 179}, {77, 150}}) {
        EXPECT_EQ(drawn.pixelAt(40 + x, y), shown.pixelAt(x, y)) << "copied unscaled at " << x << "," << y;
    }
}

TEST_F(MoviePlaybackTest, WhatCannotPlayEndsWithReasonError) {
    qvtest::LoopbackServer server;
    server.route("GET", "/gone/index.m3u8", [](const qvtest::ReceivedRequest&) {
        return qvtest::Reply::text("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nseg0.ts\n#EXTINF:2,\nseg1.ts\n"
                                   "#EXT-X-ENDLIST\n");
    });
    server.route("GET", "/silent.mp4", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply = qvtest::Reply::text("never");
        reply.delaySeconds = 5;
        return reply;
    });
    svc::MovieInput::setFetchTimeout(1);
    const std::string clip = fileBytes(clipFile());
    server.route("GET", "/clip.mp4", [clip](const qvtest::ReceivedRequest&) { return qvtest::Reply::text(clip); });
    // Playlists whose segment leaves the road of the playlist itself.
    const fs::path localSegment = siteVideoHost() / "hls/clip/seg0.ts";
    const auto playlistOf = [](const std::string& segment) {
        return "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + segment + "\n#EXT-X-ENDLIST\n";
    };
    server.route("GET", "/nested/remote.m3u8", [&](const qvtest::ReceivedRequest&) {
        return qvtest::Reply::text(playlistOf("file://" + localSegment.string()));
    });
    server.route("GET", "/seg0.ts", [segment = fileBytes(localSegment)](const qvtest::ReceivedRequest&) {
        return qvtest::Reply::text(segment);
    });
    writeFile(qvtest::appHome() / "nested/http.m3u8", playlistOf(server.url("/seg0.ts")));
    // A movie of the web (a host a connect-to entry places on the test server) whose segment is
    // on this machine.
    server.route("GET", "/web/movie.m3u8", [&](const qvtest::ReceivedRequest&) {
        return qvtest::Reply::text(playlistOf(server.url("/seg0.ts")));
    });
    const std::string port = std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", ("movies.quorvex.test:" + port + ":127.0.0.1:" + port).c_str(), 1);
    writeFile(qvtest::appHome() / "truncated.mp4", clip.substr(0, clip.size() * 2 / 5));
    std::string garbage(20000, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    writeFile(qvtest::appHome() / "garbage.mp4", garbage);
    // A movie whose picture description claims 20,000 x 20,000 pixels (big-endian sizes 24 bytes
    // after the sample entry's "avc1").
    std::string huge = fileBytes(qvtest::fixturePath("video/video-only.mp4"));
    const std::size_t entry = huge.find("avc1", huge.find("stsd"));
    ASSERT_NE(entry, std::string::npos);
    huge.replace(entry + 4 + 24, 4, std::string("\x4E\x20\x4E\x20", 4));
    writeFile(qvtest::appHome() / "huge.mp4", huge);
    struct Case {
        std::string url;
        std::string reason;
    };
    for (const Case& c : {Case{(qvtest::appHome() / "truncated.mp4").string(), "truncated"},
                          Case{(qvtest::appHome() / "garbage.mp4").string(), ""},
                          Case{server.url("/gone/index.m3u8"), "HTTP 404"},
                          Case{server.url("/silent.mp4"), "timed out"},
                          Case{(qvtest::appHome() / "huge.mp4").string(), "20000x20000"},
                          Case{"ftp://127.0.0.1/clip.mp4", "scheme"},
                          Case{(qvtest::appHome() / "missing.mp4").string(), "No such file or directory"},
                          // A segment claiming 16000 x 16000 pixels: the size is refused while probing.
                          Case{qvtest::fixturePath("video/oversized-16000.ts").string(), "no size"},
                          // Addresses that would reach libavformat's own protocols.
                          Case{"file:concat:" + clipFile().string() + "|" + clipFile().string(), "No such file"},
                          Case{"file:" + server.url("/clip.mp4"), "No such file"},
                          Case{server.url("/nested/remote.m3u8"), "only refer to http(s)"},
                          Case{(qvtest::appHome() / "nested/http.m3u8").string(), "only refer to local files"},
                          Case{"http://movies.quorvex.test:" + port + "/web/movie.m3u8", "Could not connect"}}) {
        SCOPED_TRACE(c.url);
        seen.clear();
        const auto player = start(c.url, true);
        ASSERT_TRUE(qvtest::runUntil([&] {
            advance(0.5);
            return !seen.empty() && seen.back().rfind("finished", 0) == 0;
        }));
        EXPECT_EQ(seen.back(), "finished 1");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(player->stateName(), "error");
        EXPECT_EQ(player->playbackState(), svc::MoviePlaybackState::Stopped);
    }
}

TEST_F(MoviePlaybackTest, AStreamThatFallsBehindShowsItsLastPictureAsStalled) {
    const fs::path downloads = qvtest::appHome() / "videos";
    writeDownloadedClip(downloads / "slow");
    qvtest::LoopbackServer server(qvtest::LoopbackServer::Scheme::Http, downloads);
    server.route("GET", "/slow/id2", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply = qvtest::Reply::text("");
        reply.delaySeconds = 60;  // until the server stops
        return reply;
    });
    svc::MovieInput::setFetchTimeout(120);
    const auto player = start(server.url("/slow/movie.m3u8"), true);
    ASSERT_TRUE(qvtest::runUntil([&] { return player->playbackState() == svc::MoviePlaybackState::Playing; }));
    // The clock moves on while the pictures before the held segment come; then none comes. Until
    // the last of them (3.96 s) could show, the manual clock goes no further than 0.3 s past the
    // picture shown, as real time would on a machine that decodes in time: far ahead, a loaded
    // machine's late pictures are passed over, all the way to the held segment. Past 3.5 s it
    // runs on as real time does, so the half second without a picture that makes a stall passes.
    ASSERT_TRUE(qvtest::runUntil([&] {
        const double shown = player->shownFrameTime();
        if (shown > 3.5 || player->currentPlaybackTime() - shown < 0.3) advance(0.1);
        return player->stateName() == "stalled" && player->shownFrameTime() > 3.5;
    })) << player->stateName() << ", picture at " << player->shownFrameTime() << ", clock at "
        << player->currentPlaybackTime();
    EXPECT_TRUE(player->loadState() & svc::kMovieLoadStateStalled);
    EXPECT_GT(player->shownFrameTime(), 3.5);
    EXPECT_FALSE(picture(*player).isNull());
    server.stop();
}

TEST_F(MoviePlaybackTest, TheFullScreenControlsPlayPauseAndEndWithUserExited) {
    const auto player = start(clipFile().string(), true);
    player->setControlStyle(svc::MovieControlStyle::Fullscreen);
    player->view()->setFrame({0, 0, 320, 180});
    ASSERT_TRUE(qvtest::runUntil([&] { return player->playbackState() == svc::MoviePlaybackState::Playing; }));
    std::function<std::shared_ptr<ui::Button>(const std::shared_ptr<ui::View>&, const std::string&)> find =
        [&](const std::shared_ptr<ui::View>& view, const std::string& title) -> std::shared_ptr<ui::Button> {
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == title) {
            return button;
        }
        for (const auto& sub : view->subviews()) {
            if (auto found = find(sub, title)) return found;
        }
        return nullptr;
    };
    const auto pauseButton = find(player->view(), "暂停");
    ASSERT_TRUE(pauseButton);
    pauseButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(player->playbackState(), svc::MoviePlaybackState::Paused);
    EXPECT_EQ(pauseButton->currentTitle(), "播放");
    const auto done = find(player->view(), "完成");
    ASSERT_TRUE(done);
    done->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(seen.back(), "finished 2");
}

}  // namespace
