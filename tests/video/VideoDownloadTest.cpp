// Direct files and HLS videos downloaded by the queue from a loopback server, byte for byte,
// and every way such a download can fail.
#include "tests/video/DownloadFixture.h"

#include "app/NetworkState.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/BackgroundDownloadSession.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/services/MovieFiles.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "video/DownItemInfo.h"
#include "video/DownLoadDelegate.h"
#include "video/DownManager.h"
#include "video/M3U8Playlist.h"
#include "video/VideoDownloader.h"
#include "video/SessionDownload.h"
#include "tests/support/net/ReplyGate.h"

#include <fstream>

#include <sys/stat.h>

using namespace downloadtest;

namespace {

// The text is compared byte for byte, so it has no newline after the end tag. Segments carry
// relative names numbered by their place in the playlist, and whole-second durations. The target
// is 30 although the longest segment here lasts 2 seconds; LocalPlaylistTest shows the target once
// a segment is longer than that.
const char* const kLocalPlaylist =
    "#EXTM3U\n#EXT-X-TARGETDURATION:30\n#EXT-X-VERSION:2\n#EXT-X-DISCONTINUITY\n"
    "#EXTINF:2,\nid0\n#EXTINF:2,\nid1\n#EXTINF:1,\nid2\n#EXTINF:2,\nid3\n#EXTINF:1,\nid4\n#EXT-X-ENDLIST";

// Makes the parent folders first, because opening an output stream does not create them. The
// stream is a temporary, so the bytes are flushed and the file closed before the function returns,
// and a download started next finds them. A file already there is replaced.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A media playlist of the site's segments `indexes`, with absolute addresses.
std::string playlistOf(const std::vector<int>& indexes) {
    // The first line with its newline is exactly 8 characters long. Tests that need another tag
    // near the top write that line themselves, add the tag, and append this text from substr(8)
    // on. Changing the first line here breaks those playlists.
    std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:3\n";
    for (const int i : indexes) {
        text += "#EXTINF:2.0,\nhttp://vod.quorvex.test/hls/match/seg" + std::to_string(i) + ".ts\n";
    }
    return text + "#EXT-X-ENDLIST\n";
}

// Whether the file holds the site file's bytes (without printing either).
bool sameBytes(const std::filesystem::path& path, const std::string& siteFile) {
    return fileBytes(path) == siteBytes(siteFile);
}

// Compares the device numbers of the two paths, since a rename works only within one file system.
// The numbers are read after both stat calls have succeeded; a path that cannot be examined makes
// the answer false.
bool sameDisk(const std::filesystem::path& one, const std::filesystem::path& other) {
    struct stat first {}, second {};
    return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev;
}

// Counts exact matches of the path among the requests the server has recorded so far. A result of
// 0 means the segment was not asked for, so call it after the download has ended or has been
// cancelled.
std::size_t requestsFor(const qvtest::LoopbackServer& server, const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request.path == path ? 1 : 0;
    return count;
}

class VideoDownloadTest : public DownloadTest {
protected:
    // The identify is the key by which record(), waitForState() and the listener's lines find this
    // video later, so it must be unique within a test. It also goes into the title. The folder
    // name is not passed in; tests read it from the record's itemFilepath.
    void addHls(const std::string& url, const std::string& identify) {
        queue().m3u8VideoDataDownLoadWithURL(url, "北城 vs 南港 " + identify, identify);
    }
    // The caller picks the file name here, so a test knows beforehand that the body ends up in the
    // videos folder under that name with ".mp4" added.
    void addFile(const std::string& url, const std::string& identify, const std::string& fileName) {
        queue().downVideoWithPath("北城 vs 南港 " + identify, url, identify, fileName, "mp4");
    }
    void routePlaylist(const std::string& path, const std::string& text) {
        // The text is captured by value because the route answers later, when the caller's string,
        // often a temporary, is gone.
        server.route("GET", path, [text](const qvtest::ReceivedRequest&) {
            return qvtest::Reply{200, text, "application/vnd.apple.mpegurl"};
        });
    }
};

}  // namespace

TEST_F(VideoDownloadTest, AnHlsVideoArrivesByteForByteWithItsLocalPlaylist) {
    const auto listener = makeListener();
    // Set before the video is added, because the first line checked below, "begin", belongs to the
    // start of the download.
    queue().setDownloadDelegate(listener);
    addHls(kPlaylistURL, "hls");
    ASSERT_TRUE(waitForState("hls", DownStateFinished));
    const auto folder = videos() / record("hls")->itemFilepath;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(sameBytes(folder / ("id" + std::to_string(i)), std::string(kSegmentFolder) + "seg" + std::to_string(i) + ".ts"))
            << i;
        // A segment is collected under its name with "_etc" added and has its plain name once
        // complete. A leftover would mean that the finished segment was copied instead of renamed,
        // or that its partial file was forgotten.
        EXPECT_FALSE(std::filesystem::exists(folder / ("id" + std::to_string(i) + "_etc")));
    }
    EXPECT_EQ(fileBytes(folder / "movie.m3u8"), kLocalPlaylist);
    EXPECT_EQ(storedStates(), std::vector<std::string>{"hls=down_finish"});
    EXPECT_FALSE(queue().currentStateDowning());
    const auto& lines = linesOf(*listener);
    EXPECT_EQ(lines.front(), "begin");
    // Progress is logged with two decimals, so a finished download shows as 1.00. The line is
    // searched for instead of being expected at a fixed place, since the number of progress
    // reports depends on how the bytes arrive.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "progress hls 1.00"), lines.end());
    // A listener that takes the finish message is given the folder's name.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "finish " + record("hls")->itemFilepath), lines.end());
    EXPECT_EQ(lines.back(), "all");
}

TEST_F(VideoDownloadTest, TheLocalPlaylistOpensWithTheSegmentsSummedDuration) {
    addHls(kPlaylistURL, "hls");
    ASSERT_TRUE(waitForState("hls", DownStateFinished));
    // Opens the written playlist with the media reader instead of comparing text. Its relative
    // names resolve against the folder it lies in, so this also shows that playlist and segment
    // files fit together.
    const auto probe = svc::probeMediaFile(videos() / record("hls")->itemFilepath / "movie.m3u8");
    EXPECT_GE(probe.videoStream, 0);
    EXPECT_NEAR(probe.duration, 8.0, 0.5);  // the whole-second durations written: 2+2+1+2+1
}

TEST_F(VideoDownloadTest, AFileArrivesByteForByteAndReplacesOneOfTheSameName) {
    // A record started again over what an earlier attempt left.
    writeFile(videos() / "20261213100000.mp4", "an older file");
    // Saving a waiting record directly, without the add call, lets the test choose the file name
    // and install the listener before beginNextVideoDownload() starts the work.
    queue().saveDownPathInUserDefaultWithPath("北城 vs 南港", kMovieURL, "file", false, "20261213100000",
                                              DownStateWaiting, "mp4");
    const auto listener = makeListener();
    queue().setDownloadDelegate(listener);
    queue().beginNextVideoDownload();
    ASSERT_TRUE(waitForState("file", DownStateFinished));
    EXPECT_TRUE(sameBytes(videos() / "20261213100000.mp4", "vod.quorvex.test/media/match.mp4"));
    EXPECT_EQ(record("file")->itemVideoType, "mp4");
    EXPECT_EQ(storedStates(), std::vector<std::string>{"file=down_finish"});
    const auto& lines = linesOf(*listener);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "finish file"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "progress file 1.00"), lines.end());
    for (const auto& line : lines) {
        // Finding the word at position 0 is a prefix test, which drops the begin and finish lines.
        // What follows the last space is the value: "progress file 0.42" gives 0.42.
        if (line.rfind("progress", 0) != 0) continue;
        const float value = std::stof(line.substr(line.rfind(' ') + 1));
        EXPECT_TRUE(value >= 0 && value <= 1) << line;
    }
}

TEST_F(VideoDownloadTest, OnlyMissingSegmentsAreFetched) {
    routePlaylist("/four.m3u8", playlistOf({0, 1, 2, 3}));
    const auto listener = makeListener();
    queue().setDownloadDelegate(listener);
    // A record started again, two of its segments on disk.
    queue().saveDownPathInUserDefaultWithPath("four", "http://vod.quorvex.test/four.m3u8", "four", true,
                                              "20261213090000", DownStateWaiting, "m3u8");
    const auto folder = videos() / "20261213090000";
    writeFile(folder / "id0", siteBytes(std::string(kSegmentFolder) + "seg0.ts"));
    writeFile(folder / "id2", siteBytes(std::string(kSegmentFolder) + "seg2.ts"));
    queue().beginNextVideoDownload();
    ASSERT_TRUE(waitForState("four", DownStateFinished));
    // Segments 0 and 2 were written by the test, so their addresses must not be asked for at all;
    // 1 and 3 must be asked for once each, without a second attempt.
    EXPECT_EQ(requestsFor(server, "/hls/match/seg0.ts"), 0u);
    EXPECT_EQ(requestsFor(server, "/hls/match/seg2.ts"), 0u);
    EXPECT_EQ(requestsFor(server, "/hls/match/seg1.ts"), 1u);
    EXPECT_EQ(requestsFor(server, "/hls/match/seg3.ts"), 1u);
    // Each segment's own progress repeats the share of segments on disk.
    std::vector<std::string> progress;
    for (const auto& line : linesOf(*listener)) {
        // Keeps progress lines whose value starts with "0.", which leaves out the final 1.00.
        // Neighbouring equal lines are then folded into one, as the number of repeats depends on
        // how the bytes are split.
        if (line.rfind("progress", 0) != 0 || line.find(" 0.") == std::string::npos) continue;
        if (progress.empty() || progress.back() != line) progress.push_back(line);
    }
    // With two of four segments present the share is 2/4 = 0.50. When the third arrives it is 3/4
    // = 0.75, and the fourth gives the 1.00 filtered out above.
    EXPECT_EQ(progress, (std::vector<std::string>{"progress four 0.50", "progress four 0.75"}));
    EXPECT_TRUE(sameBytes(folder / "id3", std::string(kSegmentFolder) + "seg3.ts"));
}

TEST_F(VideoDownloadTest, APartialSegmentResumesWithOrWithoutRanges) {
    struct Case {
        const char* name;
        bool serverIgnoresRanges;
    };
    // Both cases leave the same 1000 bytes on disk and differ only in the server's answer: the
    // rest of the segment, or the whole of it again. The result must be the same file either way.
    for (const Case c : {Case{"ranges", false}, Case{"whole", true}}) {
        SCOPED_TRACE(c.name);
        const std::string segment = siteBytes(std::string(kSegmentFolder) + "seg0.ts");
        const std::string path = std::string("/resume-") + c.name + ".ts";
        // The handler borrows the local segment text by reference, so its route must be used up
        // within the same turn of the loop. The flag is copied in, and each turn has its own path.
        server.route("GET", path, [&, ignore = c.serverIgnoresRanges](const qvtest::ReceivedRequest&) {
            qvtest::Reply reply{200, segment, "video/mp2t"};
            reply.ignoreRange = ignore;
            return reply;
        });
        routePlaylist(std::string("/resume-") + c.name + ".m3u8",
                      "#EXTM3U\n#EXTINF:2.1,\nhttp://vod.quorvex.test" + path + "\n#EXT-X-ENDLIST\n");
        // The last digit gives each case its own folder, so the second does not find the finished
        // segment of the first and skip the fetch.
        const std::string fileName = std::string("2026121309000") + (c.serverIgnoresRanges ? "1" : "0");
        queue().saveDownPathInUserDefaultWithPath(c.name, std::string("http://vod.quorvex.test/resume-") + c.name + ".m3u8",
                                                  c.name, true, fileName, DownStateWaiting, "m3u8");
        const auto folder = videos() / fileName;
        // The partial file holds bytes 0 to 999, so the first missing byte is number 1000 and the
        // request must say "bytes=1000-".
        writeFile(folder / "id0_etc", segment.substr(0, 1000));
        queue().beginNextVideoDownload();
        ASSERT_TRUE(waitForState(c.name, DownStateFinished));
        // In the "whole" case the answer starts at byte 0 again. Appending it to the partial file
        // would give a file 1000 bytes too long with its start doubled, so this comparison shows
        // that the old part was dropped.
        EXPECT_TRUE(fileBytes(folder / "id0") == segment);
        const auto request = server.lastRequest(path);
        ASSERT_TRUE(request);
        // The range is asked for in both cases, since the client learns only from the answer
        // whether the server honours it.
        EXPECT_EQ(request->header("Range"), "bytes=1000-");
    }
}

TEST_F(VideoDownloadTest, EverySegmentOnDiskFinishesAtOnce) {
    queue().saveDownPathInUserDefaultWithPath("done", kPlaylistURL, "done", true, "20261213090000", DownStateWaiting,
                                              "m3u8");
    const auto folder = videos() / "20261213090000";
    for (int i = 0; i < 5; ++i) {
        writeFile(folder / ("id" + std::to_string(i)), siteBytes(std::string(kSegmentFolder) + "seg" + std::to_string(i) + ".ts"));
    }
    queue().beginNextVideoDownload();
    ASSERT_TRUE(waitForState("done", DownStateFinished));
    // The local playlist is written even though no segment had to be fetched; without it the
    // folder could not be played.
    EXPECT_EQ(fileBytes(folder / "movie.m3u8"), kLocalPlaylist);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(requestsFor(server, "/hls/match/seg" + std::to_string(i) + ".ts"), 0u);
}

// Every failed HLS download pauses its record, clears the flag, tells the listener and starts
// the next waiting video.
TEST_F(VideoDownloadTest, FailedHlsDownloadsPauseAndTheQueueGoesOn) {
    routePlaylist("/empty.m3u8", "#EXTM3U\n#EXT-X-ENDLIST\n");
    // The tag has to follow the header line, so the header is written by hand and the usual text
    // joined on without its own first 8 characters. An encrypted playlist is refused;
    // AKeyThatEncryptsNothingDownloads covers the METHOD=NONE counterpart.
    routePlaylist("/key.m3u8", "#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\n" + playlistOf({0}).substr(8));
    // Segment 0 exists on the site and segment 9 does not, so the failure comes after the playlist
    // itself has been accepted.
    routePlaylist("/missing-segment.m3u8", playlistOf({0, 9}));
    routePlaylist("/unwritable.m3u8", playlistOf({0}));
    // The byte-range tag applies to the segment that follows it, so it is inserted between the
    // duration line and the address. Such a playlist must fail, because storing the whole resource
    // would not be the piece it describes.
    routePlaylist("/byterange.m3u8", fnd::replaceAll(playlistOf({0}), "#EXTINF:2.0,\n", "#EXTINF:2.0,\n#EXT-X-BYTERANGE:1000@0\n"));
    routePlaylist("/map.m3u8", "#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n" + playlistOf({0}).substr(8));
    struct Case {
        const char* identify;
        std::string url;
        bool blockLocalPlaylist;
    };
    const std::vector<Case> cases = {
        {"unreadable", "http://vod.quorvex.test/none.m3u8", false},
        {"empty", "http://vod.quorvex.test/empty.m3u8", false},
        {"key", "http://vod.quorvex.test/key.m3u8", false},
        {"byterange", "http://vod.quorvex.test/byterange.m3u8", false},
        {"map", "http://vod.quorvex.test/map.m3u8", false},
        {"segment404", "http://vod.quorvex.test/missing-segment.m3u8", false},
        {"unwritable", "http://vod.quorvex.test/unwritable.m3u8", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identify);
        const auto listener = makeListener();
        queue().setDownloadDelegate(listener);
        addHls(c.url, c.identify);
        // A folder standing where the playlist file belongs makes the write fail, and the entry
        // "x" keeps that folder from being removed as an empty one. The name is known only after
        // the add has created the record, so this step follows it.
        if (c.blockLocalPlaylist) std::filesystem::create_directories(videos() / record(c.identify)->itemFilepath / "movie.m3u8" / "x");
        // A good video is queued behind each failing one. Its finish proves that the failure
        // released the queue, which the paused state alone would not show. The fresh name keeps
        // the cases from writing to the same file.
        queue().downVideoWithPath("next", kMovieURL, std::string("next-") + c.identify, queue().freshTimeIdentify(), "mp4");
        ASSERT_TRUE(waitForState(c.identify, DownStatePaused));
        ASSERT_TRUE(waitForState(std::string("next-") + c.identify, DownStateFinished));
        const auto& lines = linesOf(*listener);
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("fail ") + c.identify), lines.end());
        // Checked after the second video has finished: a flag left set by either download would
        // make the queue look busy and hold back later videos.
        EXPECT_FALSE(queue().currentStateDowning());
        EXPECT_FALSE(queue().downPartVideoDownStateisDowning(""));
    }
}

TEST_F(VideoDownloadTest, AFileFetchedOnAnotherDiskIsCopiedIntoPlace) {
    // The fetched body is normally moved into the videos folder; where the temporary folder lies
    // on another disk (a memory disk here) it cannot be, and is copied.
    const std::filesystem::path memoryDisk = "/dev/shm";
    std::error_code error;
    const auto home = fnd::AppFolders::home();
    // The test needs a memory disk that exists, lies on another file system than the home folder
    // and has at least 64 MB free (64 shifted left by 20 bits is 67,108,864 bytes). Otherwise it
    // is skipped, not failed.
    if (!std::filesystem::is_directory(memoryDisk) || sameDisk(memoryDisk, home) ||
        std::filesystem::space(memoryDisk, error).available < (64u << 20)) {
        GTEST_SKIP() << "no second disk";
    }
    // The home folder's own name is part of the path, so tests running with different homes do not
    // share a folder on the memory disk.
    const auto otherTemporary = memoryDisk / ("quorvex-test-" + home.filename().string());
    std::filesystem::remove_all(otherTemporary, error);
    std::filesystem::create_directories(otherTemporary);
    std::filesystem::remove_all(home / "tmp", error);
    // The link takes the place of the home's "tmp", so bodies fetched into the temporary folder
    // land on the other disk. The old folder has to be removed first, because a link cannot be
    // created over an existing path.
    std::filesystem::create_directory_symlink(otherTemporary, home / "tmp");
    addFile(kMovieURL, "file", "20261213100003");
    // The results are kept in variables and judged at the end. An ASSERT here would return at once
    // and leave the link and the folder on the memory disk behind. Whether the folder is empty
    // must also be read before it is deleted.
    const bool finished = waitForState("file", DownStateFinished);
    const bool arrived = sameBytes(videos() / "20261213100003.mp4", "vod.quorvex.test/media/match.mp4");
    const bool leftNothing = std::filesystem::is_empty(otherTemporary, error);
    std::filesystem::remove(home / "tmp", error);
    std::filesystem::remove_all(otherTemporary, error);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(leftNothing);
    // A copy takes time, unlike a rename, so it is made under a ".part" name. That name must be
    // gone once the file stands in its place.
    EXPECT_FALSE(std::filesystem::exists(videos() / "20261213100003.mp4.part"));
}

TEST_F(VideoDownloadTest, AFileThatCannotBeStoredOrFetchedPausesItsRecord) {
    queue().saveDownPathInUserDefaultWithPath("blocked", kMovieURL, "blocked", false, "20261213090001",
                                              DownStateWaiting, "mp4");
    // A non-empty folder under the file's final name cannot be replaced by a file, so the body is
    // fetched without trouble and the failure comes at the storing step.
    std::filesystem::create_directories(videos() / "20261213090001.mp4" / "x");
    const auto listener = makeListener();
    queue().setDownloadDelegate(listener);
    queue().beginNextVideoDownload();
    // Queued behind the blocked record, so the second failure also shows that the first let the
    // queue go on. This one fails earlier, as the site has no such file.
    addFile("http://vod.quorvex.test/media/none.mp4", "missing", "20261213100002");
    ASSERT_TRUE(waitForState("blocked", DownStatePaused));
    ASSERT_TRUE(waitForState("missing", DownStatePaused));
    EXPECT_FALSE(queue().currentStateDowning());
    const auto& lines = linesOf(*listener);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fail blocked"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fail missing"), lines.end());
}

// A segment or a file whose answer brings more than it announced (a gzip body of 10 MB announced
// as its 10 KB) fails and is paused: nothing past the announced size reaches the disk.
TEST_F(VideoDownloadTest, AnAnswerLongerThanAnnouncedFailsAndPausesItsRecord) {
    const auto bomb = [](const qvtest::ReceivedRequest&) {
        // Ten million equal bytes shrink to about a thousandth under gzip. The announced length is
        // that of the compressed body, while the client receives the decoded one, so the count
        // passes the announced size almost at once.
        qvtest::Reply reply{200, std::string(10 * 1000 * 1000, '\0'), "video/mp2t"};
        reply.encoding = qvtest::Reply::Encoding::Gzip;
        return reply;
    };
    server.route("GET", "/bomb.ts", bomb);
    server.route("GET", "/bomb.mp4", bomb);
    routePlaylist("/bomb.m3u8", "#EXTM3U\n#EXTINF:2,\nhttp://vod.quorvex.test/bomb.ts\n#EXT-X-ENDLIST\n");
    const auto listener = makeListener();
    queue().setDownloadDelegate(listener);
    addHls("http://vod.quorvex.test/bomb.m3u8", "segment");
    addFile("http://vod.quorvex.test/bomb.mp4", "file", "20261213100004");
    ASSERT_TRUE(waitForState("segment", DownStatePaused));
    ASSERT_TRUE(waitForState("file", DownStatePaused));
    const auto& lines = linesOf(*listener);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fail segment"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fail file"), lines.end());
    EXPECT_FALSE(std::filesystem::exists(videos() / "20261213100004.mp4"));
    // Holds the size of the largest single file, not a sum. The temporary folder is searched too,
    // because a body is collected there before it is moved. The limit of 1,000,000 bytes is a
    // tenth of the decoded body, leaving room for small files such as playlists.
    std::uintmax_t written = 0;
    for (const auto& folder : {videos(), fnd::AppFolders::temporary()}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) written = std::max(written, entry.file_size());
        }
    }
    EXPECT_LT(written, 1000u * 1000u) << "no file holds the decoded body";
}

TEST_F(VideoDownloadTest, ATimedOutFileKeepsItsToastAndIsPaused) {
    server.route("GET", "/stalled.mp4", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply{200, "late", "video/mp4"};
        reply.delaySeconds = 3;
        return reply;
    });
    // Half a second is well below the server's delay of 3 seconds, so the request runs out of time
    // before any answer arrives.
    SessionDownload::sharedManager().requestTimeout = 0.5;
    // The toast is looked up in this window at the end, so the window must be visible before the
    // download fails.
    const auto window = ui::Window::create({0, 0, 320, 568});
    window->makeKeyAndVisible();
    addFile("http://vod.quorvex.test/stalled.mp4", "stalled", "20261213100003");
    ui::Toast::resetForTesting();  // the add's own toast
    ASSERT_TRUE(waitForState("stalled", DownStatePaused));
    const auto toast = ui::Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "请求超时下载失败了...");
    EXPECT_EQ(toast->duration(), 3.0);
    EXPECT_FALSE(queue().currentStateDowning());
    // The stored word is spelled "down_pasue", and the comparison is exact. Changing the spelling
    // would also leave records already saved with it unmatched.
    EXPECT_EQ(storedStates(), std::vector<std::string>{"stalled=down_pasue"});
}

TEST_F(VideoDownloadTest, CancellingEitherKindClearsTheFlagAndReportsNothing) {
    server.route("GET", "/slow.ts", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply{200, "late", "video/mp2t"};
        reply.delaySeconds = 2;
        return reply;
    });
    routePlaylist("/slow.m3u8", "#EXTM3U\n#EXTINF:2,\nhttp://vod.quorvex.test/slow.ts\n#EXT-X-ENDLIST\n");
    const auto listener = makeListener();
    queue().setDownloadDelegate(listener);
    addHls("http://vod.quorvex.test/slow.m3u8", "slow");
    // Waits until the server has seen the segment request. Cancelling earlier could strike while
    // the playlist is still being read, which is a different case, tested in
    // AVideoStoppedWhileItsPlaylistIsReadStartsNoSegments.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/slow.ts").has_value(); }));
    queue().m3u8CancelDownload();
    EXPECT_FALSE(queue().currentStateDowning());
    // The flag must drop at once, but a failure caused by the cancel could be reported later.
    // Letting the loads end first gives such a line time to appear before the lines are counted.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    const auto& lines = linesOf(*listener);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.rfind("fail", 0) == 0; }), 0);
}

TEST_F(VideoDownloadTest, AKeyThatEncryptsNothingDownloads) {
    routePlaylist("/plain-key.m3u8", "#EXTM3U\n#EXT-X-KEY:METHOD=NONE\n" + playlistOf({0}).substr(8));
    addHls("http://vod.quorvex.test/plain-key.m3u8", "plain");
    ASSERT_TRUE(waitForState("plain", DownStateFinished));
    EXPECT_TRUE(sameBytes(videos() / record("plain")->itemFilepath / "id0", std::string(kSegmentFolder) + "seg0.ts"));
}

TEST_F(VideoDownloadTest, ACancelledFileLeavesNoPartialBodyBehind) {
    server.route("GET", "/stalling.mp4", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply{200, std::string(200000, 'm'), "video/mp4"};
        // The server sends 50,000 of the 200,000 bytes and then stalls for 5 seconds, so there is
        // a stretch of time in which a partial body certainly lies on disk.
        reply.truncateAfter = 50000;
        reply.stallSeconds = 5;
        return reply;
    });
    const auto temporary = fnd::AppFolders::temporary();
    const auto partials = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
            if (entry.path().filename().string().rfind("download-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    };
    addFile("http://vod.quorvex.test/stalling.mp4", "stalling", "20261213120001");
    ASSERT_TRUE(qvtest::runUntil([&] {
        const auto found = partials();
        // A file can exist before its first bytes are written, so the size is checked as well. The
        // emptiness test comes first because front() on an empty list is undefined.
        return !found.empty() && std::filesystem::file_size(found.front()) > 0;
    }));
    queue().mp4CancelDownload();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    // Delegate work can still be running when the loads have ended, so the queues are drained
    // before the folder is examined.
    fnd::BackgroundDownloadSession::waitForDelegateQueuesForTesting();
    EXPECT_TRUE(partials().empty());
}

TEST_F(VideoDownloadTest, AClosedNetworkGateLeavesNothingDownloading) {
    // The gate is closed before anything is added; otherwise the first video would start straight
    // away.
    setOnWiFi(false);
    addHls(kPlaylistURL, "gated-hls");
    addFile(kMovieURL, "gated-file", "20261213100004");
    EXPECT_FALSE(queue().currentStateDowning());
    EXPECT_FALSE(queue().downPartVideoDownStateisDowning(""));
    // The records stay waiting instead of becoming paused: a closed gate is not a failure, and a
    // later start can still pick them up. Starting the queue by hand, as below, must not get past
    // the gate either.
    EXPECT_EQ(record("gated-hls")->itemState, DownStateWaiting);
    EXPECT_EQ(record("gated-file")->itemState, DownStateWaiting);
    queue().beginNextVideoDownload();
    EXPECT_FALSE(queue().currentStateDowning());
    EXPECT_FALSE(queue().downPartVideoDownStateisDowning(""));
}

TEST(LocalPlaylistTest, TheTargetDurationCoversTheLongestSegment) {
    auto playlist = M3U8Playlist::initWithSegments({{9, 9.97, "a"}, {31, 31.2, "b"}});
    // The longest segment lasts 31.2 seconds, which is rounded up to 32, since a target below a
    // real duration would break the playlist's own rule. The duration lines keep the whole-second
    // values 9 and 31 instead.
    EXPECT_EQ(localPlaylistText(*playlist),
              "#EXTM3U\n#EXT-X-TARGETDURATION:32\n#EXT-X-VERSION:2\n#EXT-X-DISCONTINUITY\n"
              "#EXTINF:9,\nid0\n#EXTINF:31,\nid1\n#EXT-X-ENDLIST");
}

TEST_F(VideoDownloadTest, OnlyWhatAUrlCannotHoldIsEscapedInASegmentAddress) {
    const std::string segment = siteBytes(std::string(kSegmentFolder) + "seg1.ts");
    // The route is the decoded path. The space in the playlist's address must be escaped to be
    // sent, while "%41" must go out untouched and decodes to "A". Escaping its percent sign again
    // would ask for "a b%41.ts", which is not served.
    server.route("GET", "/esc/a bA.ts", [segment](const qvtest::ReceivedRequest&) {
        return qvtest::Reply{200, segment, "video/mp2t"};
    });
    routePlaylist("/esc.m3u8", "#EXTM3U\n#EXTINF:2,\nhttp://vod.quorvex.test/esc/a b%41.ts\n#EXT-X-ENDLIST\n");
    addHls("http://vod.quorvex.test/esc.m3u8", "escaped");
    ASSERT_TRUE(waitForState("escaped", DownStateFinished));
    EXPECT_TRUE(fileBytes(videos() / record("escaped")->itemFilepath / "id0") == segment);
}

// Ten segments whose requests the server holds until the gate opens.
TEST_F(VideoDownloadTest, FourSegmentRequestsRunAtOnceInPlaylistOrder) {
    struct Case {
        const char* identify;
        bool cancelWhileHeld;
    };
    for (const Case c : {Case{"held", false}, Case{"held-cancelled", true}}) {
        SCOPED_TRACE(c.identify);
        // The handlers share ownership of the gate, because their routes stay on the server after
        // this turn of the loop has ended.
        const auto gate = std::make_shared<qvtest::ReplyGate>();
        const std::string folder = std::string("/") + c.identify + "/";
        std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:3\n";
        for (int i = 0; i < 10; ++i) {
            const std::string path = folder + "seg" + std::to_string(i) + ".ts";
            server.route("GET", path, [gate, i](const qvtest::ReceivedRequest&) {
                // Each segment has its own text, so a body stored under another segment's number
                // would show in the comparison at the end.
                return gate->pass(qvtest::Reply{200, "segment " + std::to_string(i), "video/mp2t"});
            });
            playlist += "#EXTINF:2.0,\nhttp://vod.quorvex.test" + path + "\n";
        }
        routePlaylist(folder + "index.m3u8", playlist + "#EXT-X-ENDLIST\n");
        const auto listener = makeListener();
        queue().setDownloadDelegate(listener);
        addHls("http://vod.quorvex.test" + folder + "index.m3u8", c.identify);
        // With ten segments available and no reply let through, the count settles at the number of
        // requests allowed at once.
        ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 4; }));
        std::vector<std::string> first;
        for (const auto& request : server.requests()) {
            if (request.path.rfind(folder + "seg", 0) == 0) first.push_back(request.path);
        }
        // Requests running side by side may reach the server in any order, so the paths are sorted
        // before comparing. What matters is that they are the first four of the playlist.
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{folder + "seg0.ts", folder + "seg1.ts", folder + "seg2.ts",
                                                   folder + "seg3.ts"}));
        // The cancel comes before the gate opens, so the four held replies reach a download that
        // has already been given up. Segment 4 would be the next one started, and asking for it
        // would show that the cancel did not stop the chain.
        if (c.cancelWhileHeld) queue().m3u8CancelDownload();
        gate->open();
        if (c.cancelWhileHeld) {
            ASSERT_TRUE(qvtest::waitForLoadsToEnd());
            EXPECT_EQ(requestsFor(server, folder + "seg4.ts"), 0u);
            const auto& lines = linesOf(*listener);
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.rfind("fail", 0) == 0; }), 0);
            continue;
        }
        ASSERT_TRUE(waitForState(c.identify, DownStateFinished));
        // The highest count over the whole run, not just at the start: a finished segment may be
        // followed by one new request, but there must be no fifth at the same time.
        EXPECT_EQ(gate->mostHeld(), 4);
        const auto stored = videos() / record(c.identify)->itemFilepath;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(fileBytes(stored / ("id" + std::to_string(i))), "segment " + std::to_string(i));
    }
}

TEST_F(VideoDownloadTest, AVideoStoppedWhileItsPlaylistIsReadStartsNoSegments) {
    const auto gate = std::make_shared<qvtest::ReplyGate>();
    server.route("GET", "/held/index.m3u8", [gate](const qvtest::ReceivedRequest&) {
        return gate->pass(qvtest::Reply{200, playlistOf({0, 1, 2}), "application/vnd.apple.mpegurl"});
    });
    const auto listener = makeListener();
    queue().setDownloadDelegate(listener);
    addHls("http://vod.quorvex.test/held/index.m3u8", "stopped");
    // The playlist request is now held by the server, so the stop below falls between asking for
    // the playlist and knowing its segments.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 1; }));
    // As the my-videos page pauses a running HLS video.
    record("stopped")->itemState = DownStatePaused;
    // The paused state is set and saved before the cancel, so the record already says what the
    // user wants when the download is torn down. The late playlist must not change it.
    queue().saveAllDownListToLocalPlist();
    queue().m3u8CancelDownload();
    gate->open();
    // First the held reply has to leave the gate, then the loads have to end. Only then would a
    // wrongly started segment have shown up among the requests.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 0; }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(requestsFor(server, "/hls/match/seg0.ts"), 0u);
    EXPECT_EQ(record("stopped")->itemState, DownStatePaused);
    EXPECT_FALSE(queue().currentStateDowning());
    const auto& lines = linesOf(*listener);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.rfind("fail", 0) == 0; }), 0);
}

// A queue record's name is made into a path when its download starts: names that are not plain
// file names fail the record and write nothing, inside the videos folder or outside it.
TEST_F(VideoDownloadTest, RecordsWhoseNamesAreNoPlainFileNamesFailAndWriteNothing) {
    struct Case {
        const char* identify;
        std::string fileName;
        bool m3u8;
        std::string kind;
    };
    // If names were joined blindly, an empty file name would give ".mp4", an empty folder name the
    // videos folder itself, and "../escaped" a place beside it. In "kind-file" the name is plain
    // but the kind climbs out: one ".." undoes the file name, the next leaves the videos folder.
    const std::vector<Case> cases = {
        {"empty-file", "", false, "mp4"},
        {"dots-file", "..", false, "mp4"},
        {"up-file", "../escaped", false, "mp4"},
        {"kind-file", "20261213090009", false, "mp4/../../escaped"},
        {"empty-hls", "", true, "m3u8"},
        {"dots-hls", "..", true, "m3u8"},
        {"up-hls", "../escaped", true, "m3u8"},
        {"deep-hls", "a/b", true, "m3u8"},
    };
    const auto documents = fnd::AppFolders::documents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identify);
        const auto listener = makeListener();
        queue().setDownloadDelegate(listener);
        queue().saveDownPathInUserDefaultWithPath(c.identify, c.m3u8 ? kPlaylistURL : kMovieURL, c.identify, c.m3u8,
                                                  c.fileName, DownStateWaiting, c.kind);
        queue().beginNextVideoDownload();
        ASSERT_TRUE(waitForState(c.identify, DownStatePaused));
        // The paused state can be seen before the rest of the work has settled, so the disk is
        // examined once the queue is idle.
        ASSERT_TRUE(waitUntilIdle());
        const auto& lines = linesOf(*listener);
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("fail ") + c.identify), lines.end());
        EXPECT_FALSE(std::filesystem::exists(documents / "escaped.mp4"));
        EXPECT_FALSE(std::filesystem::exists(documents / "escaped"));
        // With an empty folder name the segments and the local playlist would land directly in the
        // videos folder, which this and the next check rule out.
        EXPECT_FALSE(std::filesystem::exists(videos() / "id0"));
        EXPECT_FALSE(std::filesystem::exists(videos() / "movie.m3u8"));
        EXPECT_FALSE(std::filesystem::exists(videos() / ".mp4"));
    }
    // The session download keeps to plain names whoever calls it.
    std::optional<fnd::Error> failure;
    bool finished = false;
    SessionDownload::sharedManager().startDownloadWithVideoURL(
        kMovieURL, nullptr,
        [&](bool success, const std::optional<fnd::Error>& error) {
            // Becomes true on failure alone. Should the download succeed, the wait below runs out
            // and the test fails there instead of passing on a mere callback.
            finished = !success;
            failure = error;
        },
        "../escaped.mp4");
    ASSERT_TRUE(qvtest::runUntil([&] { return finished; }));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, fnd::kUrlErrorCannotWriteToFile);
    EXPECT_FALSE(std::filesystem::exists(documents / "escaped.mp4"));
}
