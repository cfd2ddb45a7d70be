// The downloads a user already has, as the program lists and plays them: an app folder whose
// queue holds a finished segmented replay (the sample site's segments and the local playlist as
// the downloader leaves them), a finished single file and a paused download; the drawer's
// "我的下载", then "我的视频", lists them on both tabs, and the segmented one plays through the
// program's own video server.

#include "tests/program/DownloadedVideo.h"
#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSegmentedKey = "20261214080001";
constexpr const char* kSingleFileKey = "20261214080002";
constexpr const char* kSegmentedTitle = "北城 vs 南港 全场录像(分段)";
constexpr const char* kSingleFileTitle = "北城 vs 南港 全场录像(单文件)";
constexpr const char* kPausedTitle = "南港 vs 东岸 全场录像";

fnd::Json queueRecord(const std::string& title, const std::string& key, const std::string& address, bool segmented,
                      const std::string& state, const std::string& kind) {
    return fnd::Json{{"downURL", address},     {"downName", title},   {"downID", "/tiyu/luxiang/" + key + ".htm"},
                     {"downState", state},     {"downFileName", key}, {"downm3u8", segmented},
                     {"downVideoType", kind}};
}

// The videos folder and the queue file of the three downloads (finished ones first, as the
// queue keeps them).
void seedDownloads(const fs::path& documents) {
    const auto content = fs::path(QV_SAMPLE_SITE_CONTENT_DIR);
    const auto folder = documents / "videos" / kSegmentedKey;
    fs::create_directories(folder);
    for (int i = 0; i < e2e::kMatchSegmentCount; ++i) {
        fs::copy_file(content / e2e::kMatchSegmentFolder / ("seg" + std::to_string(i) + ".ts"),
                      folder / ("id" + std::to_string(i)));
    }
    std::ofstream(folder / "movie.m3u8", std::ios::binary) << e2e::kMatchLocalPlaylist;
    fs::copy_file(content / "vod.quorvex.test/media/match.mp4",
                  documents / "videos" / (std::string(kSingleFileKey) + ".mp4"));
    const auto queue = fnd::Json::array(
        {queueRecord(kSegmentedTitle, kSegmentedKey, "http://vod.quorvex.test/hls/match/index.m3u8", true,
                     "down_finish", "m3u8"),
         queueRecord(kSingleFileTitle, kSingleFileKey, "http://vod.quorvex.test/media/match.mp4", false, "down_finish",
                     "mp4"),
         queueRecord(kPausedTitle, "20261214080003", "http://vod.quorvex.test/media/match.mp4", false, "down_pasue",
                     "mp4")});
    ASSERT_TRUE(fnd::PropertyList::write(documents / "downInfo.plist", queue));
}

// The movie player's probe of the segmented replay in the program's log: the video server's
// port and the duration.
std::optional<std::pair<int, double>> probeOf(const std::string& log) {
    const std::regex line(std::string("movie player: http://127\\.0\\.0\\.1:([0-9]+)/") + kSegmentedKey +
                          "/movie\\.m3u8 duration ([0-9.]+)");
    std::smatch found;
    if (!std::regex_search(log, found, line)) return std::nullopt;
    return std::make_pair(std::stoi(found[1].str()), std::stod(found[2].str()));
}

}  // namespace

TEST(MyDownloadsEndToEndTest, TheMenuListsBothTabsAndTheSegmentedReplayPlaysThroughTheVideoServer) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("my-downloads-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    seedDownloads(home / "Documents");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto finished = qvtest::appHome() / "my-downloads-finished.txt";
    const auto unfinished = qvtest::appHome() / "my-downloads-unfinished.txt";
    const auto playing = qvtest::appHome() / "my-downloads-playing.txt";
    // The program stays up after the tap on the segmented replay: the test reads the player's probe
    // from its log, then ends it.
    const std::string script =
        e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"我的下载"}) + "tap \"我的下载\"\n" +
        e2e::waitFor({"我的视频"}) + "tap \"我的视频\"\n" +
        e2e::waitFor({"已下载", kSegmentedTitle, kSingleFileTitle}) + "dump " + finished.string() + "\ntap \"未完成\"\n" +
        e2e::waitFor({kPausedTitle, "暂停"}) + "dump " + unfinished.string() + "\ntap \"已下载\"\n" +
        e2e::waitFor({kSegmentedTitle}) + "tap " + e2e::quoted(kSegmentedTitle) + "\n" + e2e::waitForMovie() + "dump " +
        playing.string() + "\nwait 120\n";
    const auto program = e2e::startScript(site, home, "my-downloads-script.txt", script);
    std::optional<std::pair<int, double>> probe;
    for (int tick = 0; tick < 5 * 120 && !probe && !program->wait(0.2); ++tick) probe = probeOf(program->errors());
    const bool played = qvtest::waitForFile(playing, 2 * e2e::kScreenSeconds);
    const auto stopped = program->stop(SIGTERM);
    ASSERT_TRUE(probe) << program->errors();
    EXPECT_EQ(stopped, 1) << "ended by the test\n" << program->errors();
    EXPECT_GT(probe->first, 0);
    EXPECT_NEAR(probe->second, e2e::kMatchLocalDuration, 0.5);
    // The extension-less segments decode: the player plays.
    ASSERT_TRUE(played) << program->errors();
    EXPECT_NE(qvtest::readTextFile(playing).find("Movie \"playing "), std::string::npos) << qvtest::readTextFile(playing);

    const std::string listed = qvtest::readTextFile(finished);
    for (const std::string text : {"我的视频", "已下载", kSegmentedTitle, kSingleFileTitle}) {
        EXPECT_NE(listed.find("\"" + text + "\""), std::string::npos) << text << "\n" << listed;
    }
    EXPECT_NE(listed.find("\"视频大小: "), std::string::npos) << listed;
    EXPECT_EQ(listed.find(kPausedTitle), std::string::npos) << listed;
    const std::string waiting = qvtest::readTextFile(unfinished);
    EXPECT_NE(waiting.find(std::string("\"") + kPausedTitle + "\""), std::string::npos) << waiting;
    EXPECT_NE(waiting.find("\"暂停\""), std::string::npos) << waiting;
    EXPECT_EQ(site.stop(), 0);
}
