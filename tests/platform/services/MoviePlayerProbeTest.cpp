// The movie player with probing on: real movies from disk and an HLS folder over loopback HTTP.

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/MediaPlayer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using svc::MoviePlayerController;

// The sample site's HLS segments, as a finished download keeps them: "id<i>" and a local playlist.
fs::path downloadedFolder(const fs::path& root, const std::string& key) {
    // parent_path() drops the last component of QV_RESOURCES_DIR, so the sample site is looked for
    // beside the resources folder, not inside it.
    const fs::path site = fs::path(QV_RESOURCES_DIR).parent_path() / "tools/sample-site/content/vod.quorvex.test/hls/match";
    const fs::path folder = root / key;
    // Needed before the playlist is opened: an ofstream does not create missing folders, it only
    // goes into a failed state.
    fs::create_directories(folder);
    // The lengths sum to 2 + 2 + 1 + 2 + 1 = 8, the duration the loopback case expects, so both
    // must change together.
    const int seconds[] = {2, 2, 1, 2, 1};
    std::ofstream playlist(folder / "movie.m3u8");
    playlist << "#EXTM3U\n#EXT-X-TARGETDURATION:30\n#EXT-X-VERSION:2\n#EXT-X-DISCONTINUITY\n";
    for (int i = 0; i < 5; ++i) {
        // copy_file without options throws when the target exists, so a key can be used once under
        // the same root.
        fs::copy_file(site / ("seg" + std::to_string(i) + ".ts"), folder / ("id" + std::to_string(i)));
        playlist << "#EXTINF:" << seconds[i] << ",\nid" << i << "\n";
    }
    // The end tag marks the list as complete. Without it a player takes the playlist for a live
    // one, which has no total duration.
    playlist << "#EXT-X-ENDLIST";
    return folder;
}

class MoviePlayerProbeTest : public ::testing::Test {
protected:
    void SetUp() override { MoviePlayerController::setProbingEnabled(true); }

    // Plays `url` until it loaded or finished; the finish's error text, when it finished.
    std::optional<std::string> play(const std::shared_ptr<MoviePlayerController>& player, const std::string& url) {
        // Also serves as the finish flag: a finish without an error text stores "", which still
        // counts as a value and ends the wait.
        std::optional<std::string> error;
        int owner = 0;
        // Added before the URL is set, so that an early finish is not missed. The address of
        // `owner` is just a unique key for the removal below.
        fnd::NotificationCenter::defaultCenter().addObserver(
            &owner, svc::kMoviePlayerPlaybackDidFinishNotification,
            [&](const fnd::Notification& n) { error = n.userInfo.value("error", ""); }, player.get());
        player->setContentURL(url);
        EXPECT_TRUE(qvtest::runUntil([&] { return error || player->loadState() != svc::kMovieLoadStateUnknown; }, 30));
        // The observer writes to a local by reference, so it must go before the return. A
        // timed-out wait gets here too, since EXPECT_TRUE records the failure and goes on.
        fnd::NotificationCenter::defaultCenter().removeObserver(&owner);
        return error;
    }
};

TEST_F(MoviePlayerProbeTest, ADownloadedHlsFolderServedOverLoopbackPlaysWithItsSummedDuration) {
    const fs::path root = qvtest::appHome() / "videos";
    downloadedFolder(root, "20261213101010");
    qvtest::LoopbackServer server(qvtest::LoopbackServer::Scheme::Http, root);
    const auto player = MoviePlayerController::create();
    EXPECT_FALSE(play(player, server.url("/20261213101010/movie.m3u8")));
    EXPECT_DOUBLE_EQ(player->duration(), 8);
    EXPECT_EQ(player->playbackState(), svc::MoviePlaybackState::Playing);
    EXPECT_GE(server.requestCount(), 2u) << "the playlist and its segments";
}

TEST_F(MoviePlayerProbeTest, AMovieFileFromDiskPlaysWithItsDuration) {
    const auto player = MoviePlayerController::create();
    EXPECT_FALSE(play(player, qvtest::fixturePath("video/video-only.mp4").string()));
    EXPECT_GT(player->duration(), 0);
    EXPECT_EQ(player->playbackState(), svc::MoviePlaybackState::Playing);
}

TEST_F(MoviePlayerProbeTest, WhatCannotBeOpenedEndsPlaybackWithTheReason) {
    qvtest::LoopbackServer server;
    struct Case {
        std::string url;
        std::string reason;
    };
    for (const Case& c : {Case{server.url("/gone/movie.m3u8"), "HTTP 404"},
                          Case{(qvtest::appHome() / "missing.mp4").string(), "No such file or directory"}}) {
        // A new player for each case, so the stopped state and zero duration cannot be left over
        // from the one before.
        const auto player = MoviePlayerController::create();
        const auto error = play(player, c.url);
        // Stops the test here, as the next line dereferences the error.
        ASSERT_TRUE(error) << c.url;
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        EXPECT_EQ(player->playbackState(), svc::MoviePlaybackState::Stopped);
        EXPECT_EQ(player->duration(), 0);
    }
}

}  // namespace
