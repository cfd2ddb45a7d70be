// Multi-part replays: the parts' records and files, and their joining into one movie.
#include "tests/video/DownloadFixture.h"

#include "app/NetworkState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/MediaComposition.h"
#include "platform/services/MovieFiles.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"

#include <fstream>

using namespace downloadtest;

namespace {

// Parts are saved under this key with a suffix added, so key plus "02" gives the file
// 2026121310000002.mp4. A name belongs to the group when it begins with the key.
const char* const kJoinKey = "20261213100000";

// Puts a real, playable movie into the download folder under a name of the test's choice. With
// withSound false the movie has a picture stream but no sound, which is what makes a join fail.
void copyMovie(const std::string& fileName, bool withSound = true) {
    const auto source = withSound ? siteContent() / "vod.quorvex.test/media/match.mp4"
                                  : std::filesystem::path(QV_TEST_FIXTURES_DIR) / "video/video-only.mp4";
    std::filesystem::create_directories(videos());
    // The failing-join test copies to the same names on its second pass. Without the overwrite
    // option copy_file would report an existing target as an error.
    std::filesystem::copy_file(source, videos() / fileName, std::filesystem::copy_options::overwrite_existing);
}

class VideoJoinTest : public DownloadTest {
protected:
    // Saves one part's record without touching the disk; a test that needs the file copies it
    // separately. The title ends in "_片段" plus the suffix and the id in "-录像-" plus the suffix,
    // the marks that a join has to take off again.
    void addPart(const std::string& suffix, std::int64_t state) {
        queue().saveDownPathInUserDefaultWithPath("北城 vs 南港_片段" + suffix, kMovieURL, "5301-录像-" + suffix, false,
                                                  kJoinKey + suffix, state, "mp4");
    }
};

}  // namespace

TEST_F(VideoJoinTest, GroupOperationsFindTheMembersByKey) {
    setOnWiFi(false);
    addPart("02", DownStateFinished);
    addPart("01", DownStateWaiting);
    queue().saveDownPathInUserDefaultWithPath("other", kMovieURL, "other", false, "20261213110000", DownStateWaiting,
                                              "mp4");
    queue().saveDownPathInUserDefaultWithPath("whole", kMovieURL, "whole", false, kJoinKey, DownStateFinished, "flv");
    // Part 01 still waits, and one unfinished member is enough to make the whole group unfinished.
    EXPECT_FALSE(queue().videoDivisionDownStateIsFinish(kJoinKey));
    // A key without members counts as finished, so a true answer does not prove that there is
    // anything to join.
    EXPECT_TRUE(queue().videoDivisionDownStateIsFinish("20991213100000"));
    const auto folder = videos().string();
    // Largest name first; the whole video named by the key counts as a member.
    EXPECT_EQ(queue().downPartVideoFileURLArrWith(kJoinKey),
              (std::vector<std::string>{folder + "/2026121310000002.mp4", folder + "/2026121310000001.mp4",
                                        folder + "/20261213100000.flv"}));
    // The kind of the first member in queue order (the finished whole video went to the front).
    EXPECT_EQ(queue().downPartVideoFileNameWith(kJoinKey), std::string(kJoinKey) + ".flv");
    // With no member there is no kind to take the extension from, so the name is empty and not the
    // bare key.
    EXPECT_EQ(queue().downPartVideoFileNameWith("20991213100000"), "");
    copyMovie("2026121310000002.mp4");
    copyMovie("20261213110000.mp4");
    // One member has a file on disk and the other two have none, so deleting must pass over absent
    // files and still remove their records. The file under 20261213110000 shares the date but not
    // the key and has to stay.
    queue().deleteVideoDivisionByFileName(kJoinKey);
    EXPECT_FALSE(std::filesystem::exists(videos() / "2026121310000002.mp4"));
    EXPECT_TRUE(std::filesystem::exists(videos() / "20261213110000.mp4"));
    EXPECT_EQ(storedStates(), std::vector<std::string>{"other=down_waiting"});
}

TEST_F(VideoJoinTest, PartNamesOfTwentyDigitsJoinByTheirValueWithoutOverflow) {
    setOnWiFi(false);
    // Twenty digits exceed every 64-bit integer; a part counted "2" has fifteen.
    for (const char* suffix : {"2", "000009", "000010", "000000"}) addPart(suffix, DownStateFinished);
    const auto folder = videos().string() + "/" + kJoinKey;
    // Compared as text, "2" would lead, because its fifteenth character is above the "0" of the
    // others. Compared by value, the name with fifteen digits is the smallest and comes last.
    EXPECT_EQ(queue().downPartVideoFileURLArrWith(kJoinKey),
              (std::vector<std::string>{folder + "000010.mp4", folder + "000009.mp4", folder + "000000.mp4",
                                        folder + "2.mp4"}));
}

TEST_F(VideoJoinTest, TheLastPartToFinishJoinsThemInOrderIntoOneRecord) {
    const auto listener = makeListener();
    // The listener has to be in place before the download starts, since the wait below ends on the
    // "merge" line it records.
    queue().setDownloadDelegate(listener);
    // Part 02 finished earlier; part 01 downloads last.
    copyMovie("2026121310000002.mp4");
    // This part has both its file and its finished record, so the end of part 01's download
    // completes the group and sets off the join.
    addPart("02", DownStateFinished);
    addPart("01", DownStateWaiting);
    queue().beginNextVideoDownload();
    ASSERT_TRUE(qvtest::runUntil([&] {
        const auto& lines = linesOf(*listener);
        return std::find(lines.begin(), lines.end(), "merge") != lines.end();
    }));
    const auto joined = videos() / (std::string(kJoinKey) + ".mp4");
    const auto probe = svc::probeMediaFile(joined);
    // Stream numbers start at 0, so a value of 0 or more means that the stream was found.
    EXPECT_GE(probe.videoStream, 0);
    EXPECT_GE(probe.audioStream, 0);
    // The length shows that both parts went in; the 0.2 leaves room for rounding at the seams.
    EXPECT_NEAR(probe.duration, 8.0, 0.2);
    EXPECT_FALSE(std::filesystem::exists(videos() / "2026121310000001.mp4"));
    EXPECT_FALSE(std::filesystem::exists(videos() / "2026121310000002.mp4"));
    const auto requests = svc::MediaExportSession::requestsForTesting();
    ASSERT_EQ(requests.size(), 1u);
    // The list of part files runs from the largest name down, so the join has to turn it round for
    // part 01 to play first.
    EXPECT_EQ(requests[0].videoSources.front().filename(), "2026121310000001.mp4");
    ASSERT_EQ(queue().getCurrentDownList().size(), 1u);
    const auto& whole = *queue().getCurrentDownList().front();
    // The one remaining record describes the whole match. The title is cut before "_片段", the id
    // "5301-录像-NN" becomes "5301录像", and the path is the key without a suffix.
    EXPECT_EQ(whole.itemTitle, "北城 vs 南港");
    EXPECT_EQ(whole.itemVideoID, "5301录像");
    EXPECT_EQ(whole.itemFilepath, kJoinKey);
    EXPECT_EQ(whole.itemVideoType, "mp4");
    EXPECT_EQ(whole.itemState, DownStateFinished);
    EXPECT_FALSE(whole.itemM3U8Type);
}

TEST_F(VideoJoinTest, AFailedJoinKeepsEveryPartAndRecord) {
    struct Case {
        const char* name;
        bool silentPart;
        bool exportFails;
    };
    for (const Case c : {Case{"a part without sound", true, false}, Case{"the export fails", false, true}}) {
        SCOPED_TRACE(c.name);
        // Records outlast a pass of the loop. Those of the first case would otherwise stand beside
        // the second case's and spoil the list compared at the end.
        queue().cleanPlistFile();
        copyMovie("2026121310000001.mp4", !c.silentPart);
        copyMovie("2026121310000002.mp4");
        addPart("01", DownStateFinished);
        addPart("02", DownStateFinished);
        // The scripted error is meant for the next export, so it is set after the files and
        // records are ready and just before the join that shall meet it.
        if (c.exportFails)
            svc::MediaExportSession::failNextExportForTesting(fnd::Error{"test", 1, "scripted", nullptr});
        // Both parts are saved as finished and nothing downloads here, so the test starts the join
        // itself, with the id and title of part 02 as the last to finish.
        queue().conbainVideosWithURLArr(queue().downPartVideoFileURLArrWith(kJoinKey),
                                        queue().downPartVideoFileNameWith(kJoinKey), kJoinKey, "5301-录像-02",
                                        "北城 vs 南港_片段02", kMovieURL);
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        // The checks below expect that nothing changed. Work still queued on the main loop has to
        // run first, or they could pass before the join has ended.
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_TRUE(std::filesystem::exists(videos() / "2026121310000001.mp4"));
        EXPECT_TRUE(std::filesystem::exists(videos() / "2026121310000002.mp4"));
        EXPECT_FALSE(std::filesystem::exists(videos() / (std::string(kJoinKey) + ".mp4")));
        // The record saved later stands first, hence 02 before 01.
        EXPECT_EQ(storedStates(), (std::vector<std::string>{"5301-录像-02=down_finish", "5301-录像-01=down_finish"}));
    }
}

TEST_F(VideoJoinTest, IdsAndTitlesWithoutTheirMarksStayWhole) {
    copyMovie("2026121310000001.mp4");
    queue().saveDownPathInUserDefaultWithPath("整场", kMovieURL, "5301", false, "2026121310000001", DownStateFinished,
                                              "mp4");
    // Neither the id nor the title carries a part mark. The id still gains "录像", so a record under
    // "5301录像" can come from the join alone, while the title has nothing to cut and stays as it
    // was.
    queue().conbainVideosWithURLArr(queue().downPartVideoFileURLArrWith(kJoinKey),
                                    queue().downPartVideoFileNameWith(kJoinKey), kJoinKey, "5301", "整场", kMovieURL);
    ASSERT_TRUE(qvtest::runUntil([&] { return record("5301录像") != nullptr; }));
    EXPECT_EQ(record("5301录像")->itemTitle, "整场");
}
