#pragma once

// The download queue against a loopback server that serves the sample site's files for every
// host (the outside video host and the segmented-video host keep their names), on Wi-Fi.

#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DownItemInfo;
class DownLoadDelegate;
class DownManager;

namespace downloadtest {

// The sample site's content folder and one of its files' bytes.
std::filesystem::path siteContent();
std::string siteBytes(const std::string& relative);
// A file's bytes ("" when missing).
std::string fileBytes(const std::filesystem::path& path);
// Documents/videos.
std::filesystem::path videos();

inline const char* const kPlaylistURL = "http://vod.quorvex.test/hls/match/index.m3u8";
inline const char* const kMovieURL = "http://vod.quorvex.test/media/match.mp4";
inline const char* const kSegmentFolder = "vod.quorvex.test/hls/match/";

// A listener that records every message as a line ("finish <id>", "fail <id>", "begin",
// "progress <id> <p>", "all", "merge").
class RecordingListener;
std::shared_ptr<RecordingListener> makeListener();
const std::vector<std::string>& linesOf(const RecordingListener& listener);

class DownloadTest : public ::testing::Test {
protected:
    DownloadTest();
    void SetUp() override;

    static DownManager& queue();
    // The first record with the id (none when there is none).
    static std::shared_ptr<DownItemInfo> record(const std::string& identify);
    // Runs the main loop until the record has the state; false after the time-out.
    static bool waitForState(const std::string& identify, std::int64_t state);
    // Until nothing downloads any more.
    static bool waitUntilIdle();
    // The stored queue file's dictionaries.
    static std::vector<std::string> storedStates();

    qvtest::LoopbackServer server;
};

}  // namespace downloadtest
