// The download queue's records, its file, its add paths and its scheduler.
#include "tests/video/DownloadFixture.h"

#include "app/AppDelegate.h"
#include "app/NetworkState.h"
#include "app/RootNAViewController.h"
#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/services/MediaPlayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/DropDownBanner.h"
#include "platform/ui/hud/Toast.h"
#include "video/DirectionMPMoviePlayerViewController.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"

#include <fstream>

using namespace downloadtest;

namespace {

// Checks DownManager's list of records against downInfo.plist, the file it is loaded from and
// saved to. Records get in through the file, through the two add paths that answer with a toast,
// or directly with a chosen state; the tests then compare the list in memory, the states on disk
// and the toast shown. The file has to be in place before the first call of queue(), because the
// load happens when the queue is created. Where a record must keep the state it was given, Wi-Fi
// is turned off first so that no transfer starts.
fnd::Json storedRecord(const std::string& id, const std::string& state, bool m3u8, const std::string& kind,
                       const std::string& url = "http://vod.quorvex.test/media/match.mp4") {
    // The last character of the id ends the file name, so "a1" gets "20261213100001" and the
    // records of one test differ. The id must not be empty: size() - 1 would wrap round and substr
    // would throw.
    fnd::Json dic = {{"downURL", url},      {"downName", "名 " + id}, {"downID", id},
                     {"downState", state},  {"downFileName", "2026121310000" + id.substr(id.size() - 1)},
                     {"downm3u8", m3u8}};
    // Without a kind the key is left out altogether, which makes the loader work the kind out by
    // itself.
    if (!kind.empty()) dic["downVideoType"] = kind;
    return dic;
}

// Keeps the order of the list, so a comparison checks the queue's order as well as its members.
std::vector<std::string> idsOf(const DownManager::DownList& list) {
    std::vector<std::string> ids;
    for (const auto& item : list) ids.push_back(item->itemVideoID);
    return ids;
}

// Gives an empty string when there is no key window or no toast, so a message that never came
// fails the comparison instead of crashing the test.
std::string shownToast() {
    const auto window = ui::Window::keyWindow();
    const auto toast = window ? ui::Toast::currentToast(*window) : nullptr;
    return toast ? toast->text() : std::string();
}

class DownQueueTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        window = ui::Window::create({0, 0, 320, 568});
        // Toasts are looked up on the key window; without this shownToast would find nothing.
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ui::Window> window;
};

}  // namespace

TEST_F(DownQueueTest, TheQueueFileLoadsAsTheTableSaysAndIsRewrittenAtCreation) {
    // Written before queue() is called for the first time, as the records are read at creation.
    Common::plistWriteArrToFile(fnd::Json::array({storedRecord("a1", "down_waiting", false, "mp4"),
                                                  storedRecord("b2", "down_pasue", false, "flv"),
                                                  storedRecord("c3", "down_finish", true, "m3u8"),
                                                  storedRecord("d4", "down_downing", false, "mp4"),
                                                  storedRecord("e5", "odd", true, ""),
                                                  storedRecord("f6", "down_waiting", false, "")}),
                                "downInfo.plist");
    struct Row {
        const char* id;
        std::int64_t state;
        const char* kind;
    };
    // A record stored as running (d4) comes back as waiting, and so does one with an unknown state
    // (e5, "odd"). A missing kind follows the downm3u8 flag: true gives m3u8 for e5, false gives
    // mp4 for f6.
    const std::vector<Row> rows = {{"a1", DownStateWaiting, "mp4"}, {"b2", DownStatePaused, "flv"},
                                   {"c3", DownStateFinished, "m3u8"}, {"d4", DownStateWaiting, "mp4"},
                                   {"e5", DownStateWaiting, "m3u8"},  {"f6", DownStateWaiting, "mp4"}};
    const auto& list = queue().getCurrentDownList();
    ASSERT_EQ(list.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(list[i]->itemVideoID, rows[i].id);
        EXPECT_EQ(list[i]->itemState, rows[i].state);
        EXPECT_EQ(list[i]->itemVideoType, rows[i].kind);
    }
    // The file already holds the corrected states, though nothing but the load has happened.
    // "down_pasue" is the spelling used on disk: changing it on one side only would turn stored
    // pauses into an unknown state.
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"a1=down_waiting", "b2=down_pasue", "c3=down_finish",
                                                        "d4=down_waiting", "e5=down_waiting", "f6=down_waiting"}));
    const auto stored = Common::plistReadArrFormFile("downInfo.plist");
    EXPECT_EQ((*stored)[2]["downm3u8"], true);
    // Entry 4 is e5, stored without a kind; the rewrite has filled it in.
    EXPECT_EQ((*stored)[4]["downVideoType"], "m3u8");
    EXPECT_EQ((*stored)[0]["downName"], "名 a1");
}

TEST_F(DownQueueTest, AddingTellsWhatHappenedAndKeepsIdsUnique) {
    setOnWiFi(false);  // nothing starts: the records stay as added
    queue().downVideoWithPath("视频", kMovieURL, "id-1", "20261213100000", "mp4");
    EXPECT_EQ(shownToast(), "视频已加入下载");
    // Takes the last toast away, so that the next check cannot pass on an old message.
    ui::Toast::resetForTesting();
    queue().downVideoWithPath("视频", kMovieURL, "id-1", "20261213100005", "mp4");
    EXPECT_EQ(shownToast(), "该视频已在下载列表中");
    ui::Toast::resetForTesting();
    queue().m3u8VideoDataDownLoadWithURL(kPlaylistURL, "高清", "id-2");
    EXPECT_EQ(shownToast(), "已加入下载队列");
    ui::Toast::resetForTesting();
    // The same id again adds nothing, but this path words its answer differently from
    // downVideoWithPath.
    queue().m3u8VideoDataDownLoadWithURL(kPlaylistURL, "高清", "id-2");
    EXPECT_EQ(shownToast(), "该视频正在下载中");
    EXPECT_EQ(idsOf(queue().getCurrentDownList()), (std::vector<std::string>{"id-1", "id-2"}));
    // The second add of one second takes the next free key.
    EXPECT_EQ(queue().getCurrentDownList()[1]->itemFilepath, "20261213100001");
    // Once the record is finished, the same call answers that the video was downloaded already;
    // the direct path below does the same for id-1.
    queue().setDownPathFinishWithVideoIdentify("id-2");
    ui::Toast::resetForTesting();
    queue().m3u8VideoDataDownLoadWithURL(kPlaylistURL, "高清", "id-2");
    EXPECT_EQ(shownToast(), "该已下载过了\n可以去我的视频下载列表中观看");
    queue().setDownPathFinishWithVideoIdentify("id-1");
    ui::Toast::resetForTesting();
    queue().downVideoWithPath("视频", kMovieURL, "id-1", "20261213100009", "mp4");
    EXPECT_EQ(shownToast(), "该已下载过了\n可以去我的视频下载列表中观看");
    EXPECT_EQ(queue().getCurrentDownList().size(), 2u);
}

TEST_F(DownQueueTest, APartOfAFinishedReplayIsNotAddedAgain) {
    setOnWiFi(false);
    struct Case {
        const char* groupId;
        const char* partId;
    };
    // The group's id is built from the part's: what stands before the first hyphen, followed by
    // 录像. So "5301-录像-2" belongs to "5301录像", and "plain", which has no hyphen, to "plain录像".
    for (const Case c : {Case{"5301录像", "5301-录像-2"}, Case{"plain录像", "plain"}}) {
        SCOPED_TRACE(c.partId);
        // Puts the finished group record into the queue without going through an add path.
        queue().saveDownPathInUserDefaultWithPath("录像", kMovieURL, c.groupId, false, "20261213080000",
                                                  DownStateFinished, "mp4");
        ui::Toast::resetForTesting();
        queue().downVideoWithPath("录像_片段2", kMovieURL, c.partId, "2026121310000002", "mp4");
        EXPECT_EQ(shownToast(), "该已下载过了\n可以去我的视频下载列表中观看");
        EXPECT_FALSE(queue().downListHaveDownloadThisVideoWithID(c.partId));
        // Removes the group again, so the next case starts from a queue without it.
        queue().deleteVideoByIdentify(c.groupId);
    }
}

TEST_F(DownQueueTest, FinishedRecordsLeadAndTheSchedulerPicksTheOldestWaiting) {
    setOnWiFi(false);
    auto& q = queue();
    // B is saved after C although its key is older, so the order of saving and the order of the
    // keys differ.
    q.saveDownPathInUserDefaultWithPath("A", kMovieURL, "A", false, "20261213080001", DownStateWaiting, "mp4");
    q.saveDownPathInUserDefaultWithPath("C", kMovieURL, "C", false, "20261213080003", DownStateWaiting, "mp4");
    q.saveDownPathInUserDefaultWithPath("B", kMovieURL, "B", false, "20261213080002", DownStateWaiting, "mp4");
    q.saveDownPathInUserDefaultWithPath("D", kMovieURL, "D", false, "20261213080004", DownStateWaiting, "mp4");
    q.setDownPathFinishWithVideoIdentify("A");
    q.setDownPathFinishWithVideoIdentify("B");
    // Finishing moves a record to the front: A C B D becomes A C B D with A first, then B A C D.
    // The waiting ones keep their order behind.
    EXPECT_EQ(idsOf(q.getCurrentDownList()), (std::vector<std::string>{"B", "A", "C", "D"}));
    setOnWiFi(true);
    // Both C and D wait; C has the older key and is the only one started.
    q.beginNextVideoDownload();
    EXPECT_EQ(record("C")->itemState, DownStateDowning);
    EXPECT_EQ(record("D")->itemState, DownStateWaiting);
    EXPECT_TRUE(q.currentStateDowning());
    // Added while one runs: waits.
    q.downVideoWithPath("E", kMovieURL, "E", "20261213080005", "mp4");
    EXPECT_EQ(record("E")->itemState, DownStateWaiting);
    ASSERT_TRUE(waitForState("E", DownStateFinished));
    // E finishing means C and D finished before it. Each went to the front in turn: C B A D E,
    // then D C B A E, then E D C B A.
    EXPECT_EQ(idsOf(q.getCurrentDownList()), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
}

TEST_F(DownQueueTest, DeletingRemovesOnlyThatIdAndStillSaves) {
    setOnWiFi(false);
    queue().saveDownPathInUserDefaultWithPath("A", kMovieURL, "A", false, "20261213080001", DownStateWaiting, "mp4");
    // An empty id is a record like the others: deleting "none" or "A" must not take it along.
    queue().saveDownPathInUserDefaultWithPath("", kMovieURL, "", false, "20261213080002", DownStateWaiting, "mp4");
    // With the file gone, its return after the next call proves that deleting saves even when no
    // id matched.
    Common::plistDeletaFileDataWithFileName("downInfo.plist");
    queue().deleteVideoByIdentify("none");
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"A=down_waiting", "=down_waiting"}));
    queue().deleteVideoByIdentify("A");
    EXPECT_EQ(storedStates(), std::vector<std::string>{"=down_waiting"});
    // Clears the list and removes the file; the save after it writes an empty array, not a missing
    // file.
    queue().cleanPlistFile();
    EXPECT_TRUE(queue().getCurrentDownList().empty());
    EXPECT_FALSE(Common::plistFileExitAtPath("downInfo.plist"));
    queue().saveAllDownListToLocalPlist();
    EXPECT_EQ(Common::plistReadArrFormFile("downInfo.plist"), fnd::Json::array());
}

TEST_F(DownQueueTest, FileOnlyChangesLeaveTheQueueAlone) {
    setOnWiFi(false);
    queue().saveDownPathInUserDefaultWithPath("A", kMovieURL, "A", false, "20261213080001", DownStateWaiting, "mp4");
    // B is finished and therefore leads, which makes it entry 0 in the file although it was added
    // second.
    queue().saveDownPathInUserDefaultWithPath("B", kPlaylistURL, "B", true, "20261213080002", DownStateFinished, "m3u8");
    queue().setVideoDownStateIsDowningWithVideoID("A");
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"B=down_finish", "A=down_downing"}));
    // True stops: the running state in the file becomes a pause, while the finished record is left
    // as it is.
    queue().allVideoStopDownOrBeginDown(true);
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"B=down_finish", "A=down_pasue"}));
    // Finds the record by its old address and replaces the address on disk only.
    queue().updateInfoNameWithDownVideoURL(kPlaylistURL, "http://hls.quorvex.test/x.m3u8");
    EXPECT_EQ((*Common::plistReadArrFormFile("downInfo.plist"))[0]["downURL"], "http://hls.quorvex.test/x.m3u8");
    // The list in memory still has A waiting and B with its old address, so code reading the list
    // does not see these changes.
    EXPECT_EQ(record("A")->itemState, DownStateWaiting);
    EXPECT_EQ(record("B")->itemDownURL, kPlaylistURL);
    EXPECT_EQ(queue().getInfoNameWithDownFileName("20261213080002"), "B");
    EXPECT_EQ(queue().getInfoNameWithDownFileName("none"), "");
    EXPECT_TRUE(queue().containVideoDownURL("A"));
    // Called with "A" and "B", not with addresses; it answers true for the finished record and
    // false for the waiting one.
    EXPECT_FALSE(queue().videoDownStateWithURL("A"));
    EXPECT_TRUE(queue().videoDownStateWithURL("B"));
}

TEST_F(DownQueueTest, TheCompletionNoticeShowsAToastAndABannerThatPlaysTheVideo) {
    // The notice gets its title from this record, found by the file name that is passed below.
    queue().saveDownPathInUserDefaultWithPath("北城 vs 南港", kPlaylistURL, "hls", true, "20261213080002",
                                              DownStateFinished, "m3u8");
    const auto app = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(app);
    const auto top = ui::ViewController::create<ui::ViewController>();
    // The player is later looked for on this controller, so it has to be the window's root before
    // the banner is tapped.
    app->rootNAVC = RootNAViewController::create(top);
    window->setRootViewController(app->rootNAVC);
    fnd::RunLoop::main().runUntilIdle();
    // For an HLS video the path argument plays no part: the local address is built from the file
    // name.
    queue().videoDownSuccessFinishWithFilename("20261213080002", "unused", true, "m3u8");
    EXPECT_EQ(shownToast(), "北城 vs 南港\n下载成功");
    const auto banner = ui::DropDownBanner::current();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text(), "北城 vs 南港\n下载成功");
    EXPECT_EQ(banner->style(), 1);
    EXPECT_EQ(banner->duration(), 4.0);
    banner->tap();
    fnd::RunLoop::main().runUntilIdle();
    const auto page = std::dynamic_pointer_cast<DirectionMPMoviePlayerViewController>(app->rootNAVC->presentedViewController());
    ASSERT_TRUE(page);
    const auto player = page->moviePlayer();
    EXPECT_EQ(player->contentURL(), "http://127.0.0.1:12345/20261213080002/movie.m3u8");
    EXPECT_EQ(player->movieSourceType(), svc::MovieSourceType::File);
    EXPECT_EQ(player->controlStyle(), svc::MovieControlStyle::Fullscreen);
    EXPECT_EQ(player->scalingMode(), svc::MovieScalingMode::AspectFill);
    // The user leaving must stop the player just as reaching the end does.
    player->finishPlaybackForTesting(svc::MovieFinishReason::UserExited);
    EXPECT_EQ(player->playbackState(), svc::MoviePlaybackState::Stopped);
    // A direct file plays from its path.
    app->rootNAVC->dismissViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();
    // With the HLS flag false the given path is used as it stands, even though the record found by
    // this file name is an HLS one.
    queue().videoDownSuccessFinishWithFilename("20261213080002", "/videos/20261213080002.mp4", false, "mp4");
    ui::DropDownBanner::current()->tap();
    fnd::RunLoop::main().runUntilIdle();
    const auto filePage = std::dynamic_pointer_cast<DirectionMPMoviePlayerViewController>(app->rootNAVC->presentedViewController());
    ASSERT_TRUE(filePage);
    EXPECT_EQ(filePage->moviePlayer()->contentURL(), "/videos/20261213080002.mp4");
}

TEST_F(DownQueueTest, AnUnreadableQueueFileIsKeptAsideAndFileOnlyChangesLeaveADamagedOne) {
    const auto documents = fnd::AppFolders::documents();
    // A list cut off in the middle of a key, so it cannot be parsed.
    const std::string garbage = "<?xml version=\"1.0\"?><plist><array><dict><key>downID";
    std::filesystem::create_directories(documents);
    std::ofstream(documents / "downInfo.plist", std::ios::binary) << garbage;
    // This first call loads the queue: the damaged bytes go to the ".unreadable" file and an empty
    // array takes their place.
    EXPECT_TRUE(queue().getCurrentDownList().empty());
    EXPECT_EQ(fileBytes(documents / "downInfo.plist.unreadable"), garbage);
    EXPECT_EQ(Common::plistReadArrFormFile("downInfo.plist"), fnd::Json::array());

    // The file damaged while the queue is loaded: the operations on the file alone keep its bytes.
    std::ofstream(documents / "downInfo.plist", std::ios::binary | std::ios::trunc) << garbage;
    queue().setVideoDownStateIsDowningWithVideoID("A");
    queue().allVideoStopDownOrBeginDown(true);
    queue().updateInfoNameWithDownVideoURL(kPlaylistURL, "http://hls.quorvex.test/x.m3u8");
    EXPECT_EQ(fileBytes(documents / "downInfo.plist"), garbage);
}

// A queue file that cannot be opened now (here a link whose file is gone) may be readable at the
// next start: neither the load nor a new download writes over it.
TEST_F(DownQueueTest, AQueueFileThatCannotBeOpenedNowIsNotWrittenOver) {
    const auto documents = fnd::AppFolders::documents();
    std::filesystem::create_directories(documents);
    // The link's target does not exist, so opening the file fails although the name is there.
    std::filesystem::create_symlink(documents / "elsewhere.plist", documents / "downInfo.plist");
    setOnWiFi(false);  // the record is added and kept; no transfer starts to outlive the test
    EXPECT_TRUE(queue().getCurrentDownList().empty());
    queue().downVideoWithPath("视频", kMovieURL, "id-1", "20261213100000", "mp4");
    // Three ways of losing the file are ruled out: replacing the link, writing through it, which
    // would create its target, and setting it aside as unreadable.
    EXPECT_TRUE(std::filesystem::is_symlink(documents / "downInfo.plist"));
    EXPECT_FALSE(std::filesystem::exists(documents / "elsewhere.plist"));
    EXPECT_FALSE(std::filesystem::exists(documents / "downInfo.plist.unreadable"));
}
