// The my-videos page on real files in a fresh app folder: its rows and their titles and sizes,
// playing, pausing and resuming, deleting and clearing, the tabs and the queue's messages.
#include "tests/video/DownloadFixture.h"

#include "app/AppDelegate.h"
#include "app/NetworkState.h"
#include "app/RootNAViewController.h"
#include "app/SettingValues.h"
#include "ui/ScreensByName.h"
#include "core/Common.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/HttpFileServer.h"
#include "platform/kits/Analytics.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "video/DirectionMPMoviePlayerViewController.h"
#include "video/DownDetailVController.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"
#include "video/DownViewController.h"
#include "video/LocalVideoAddress.h"

#include <fstream>

using namespace downloadtest;

namespace {

// Runs the my-videos page inside a real window, app delegate and navigation controller, with
// records in the queue and files in the videos folder. The usual path is to store files and
// records, call open(), choose a tab, and then act through the page's own table and button
// methods. The page loads its rows in the background, so reloaded() has to follow whatever makes
// it load again before rows are read. Results are checked on three sides: what the rows show, what
// the queue's file says and what is left on disk. Transfers that must still be running when a test
// acts are held back by delayed replies from the server.
const char* const kKey = "20261213100000";

// The folders are made first because an ofstream does not create them, and its failure to open
// would go unnoticed here.
void writeBytes(const std::filesystem::path& path, std::size_t count) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(count, 'v');
}

// A visible label under the view shows the text.
bool showsText(const ui::View& view, const std::string& text) {
    // A hidden view hides what is under it, so a text in the table of the other tab does not count
    // as shown.
    if (view.isHidden()) return false;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
    const auto& children = view.subviews();
    return std::any_of(children.begin(), children.end(), [&](const auto& child) { return showsText(*child, text); });
}

// Files and records belong in place before open(), which is where the page first reads them. The
// page is empty until then, and a test may also build it in another way, as the last one does.
class DownViewTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        window = ui::Window::create({0, 0, 375, 667});
        app = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(app);
        app->rootNAVC = RootNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(app->rootNAVC);
        window->makeKeyAndVisible();
        // Lets the work queued by showing the window finish before the test begins.
        fnd::RunLoop::main().runUntilIdle();
    }
    void TearDown() override {
        // Loads end while the page, window and delegate still exist; only then are they let go,
        // the page first.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        page.reset();
        window.reset();
        ui::Application::sharedApplication().setDelegate({});
        app.reset();
    }

    // Pushes the page and waits until its rows are in place.
    void open() {
        page = ui::ViewController::create<DownViewController>();
        app->rootNAVC->pushViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        reloaded();
    }
    // The layout comes after the loading has ended, since the table can only lay out cells for
    // rows it already has. The assertion leaves this helper, not the test that called it.
    void reloaded() {
        ASSERT_TRUE(qvtest::runUntil([&] { return !page->isLoading(); }));
        window->layoutIfNeeded();
    }
    void showTab(long tab) {
        page->btnSelectIndexAction(tab);
        window->layoutIfNeeded();
    }
    // The table's own cell of a visible row, else one made for it.
    std::shared_ptr<ui::TableViewCell> cell(long row) const {
        auto& table = *page->currentTableV;
        const auto indexPath = ui::IndexPath::forRow(row, 0);
        if (auto shown = table.cellForRowAtIndexPath(indexPath)) return shown;
        return page->tableViewCellForRowAtIndexPath(table, indexPath);
    }
    // Joins title and detail with " | ", as in "整场 | 视频大小: 3.00M". A row without a detail label,
    // or with an empty one, gives its title alone.
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> texts;
        for (long row = 0; row < static_cast<long>(page->arrShow().size()); ++row) {
            const auto shown = cell(row);
            const auto detailLabel = shown->detailTextLabel();
            const auto detail = detailLabel ? detailLabel->text() : "";
            texts.push_back(shown->textLabel()->text() + (detail.empty() ? "" : " | " + detail));
        }
        return texts;
    }
    // Null when the row's accessory is no button, which is why tapPause checks it before use.
    std::shared_ptr<ui::Button> pauseButtonOf(long row) const {
        return std::dynamic_pointer_cast<ui::Button>(cell(row)->accessoryView());
    }
    void tapPause(long row) {
        const auto button = pauseButtonOf(row);
        ASSERT_TRUE(button);
        page->downVideoAction(*button);
    }
    // The HLS flag follows from the kind, so the two cannot contradict each other in a record made
    // here.
    static void addRecord(const std::string& title, const std::string& identify, const std::string& fileName,
                          std::int64_t state, const std::string& kind, const std::string& url = kMovieURL) {
        queue().saveDownPathInUserDefaultWithPath(title, url, identify, kind == "m3u8", fileName, state, kind);
    }
    // Suffix "01" gives the id "5301-录像-01" and the file name "2026121310000001": the fourteen
    // digits of kKey and two for the part. Parts made here share those fourteen digits.
    void addPart(const std::string& suffix, std::int64_t state) {
        addRecord("北城 vs 南港_片段" + suffix, "5301-录像-" + suffix, kKey + suffix, state, "mp4");
    }
    // A playlist whose first segment arrives at once and whose second one is held back, so that
    // the video stays downloading.
    void routeSlowPlaylist() {
        const std::string segment = siteBytes(std::string(kSegmentFolder) + "seg0.ts");
        // The bytes are captured by copy, because the server answers long after this function has
        // returned.
        server.route("GET", "/fast.ts", [segment](const qvtest::ReceivedRequest&) {
            return qvtest::Reply{200, segment, "video/mp2t"};
        });
        server.route("GET", "/slow.ts", [segment](const qvtest::ReceivedRequest&) {
            qvtest::Reply reply{200, segment, "video/mp2t"};
            // Two seconds in which a test can pause, delete or clear while the second segment is
            // still on its way.
            reply.delaySeconds = 2;
            return reply;
        });
        server.route("GET", "/slow.m3u8", [](const qvtest::ReceivedRequest&) {
            return qvtest::Reply{200,
                                 "#EXTM3U\n#EXTINF:2,\nhttp://vod.quorvex.test/fast.ts\n#EXTINF:2,\n"
                                 "http://vod.quorvex.test/slow.ts\n#EXT-X-ENDLIST\n",
                                 "application/vnd.apple.mpegurl"};
        });
    }
    // Starts the held-back HLS video and waits until its first segment is on disk.
    std::filesystem::path startSlowHls() {
        // The routes must exist before the download asks for the playlist.
        routeSlowPlaylist();
        queue().m3u8VideoDataDownLoadWithURL("http://vod.quorvex.test/slow.m3u8", "慢速回放", "slow");
        EXPECT_TRUE(waitForState("slow", DownStateDowning));
        const auto folder = videos() / record("slow")->itemFilepath;
        // Being in the downloading state does not mean that anything has been written; id0 is the
        // first segment's file. Callers rely on the folder existing when they stop the video.
        EXPECT_TRUE(qvtest::runUntil([&] { return std::filesystem::exists(folder / "id0"); }));
        return folder;
    }
    // Every transfer has ended: nothing of the stopped stage is still on its way.
    static void settle() { ASSERT_TRUE(qvtest::waitForLoadsToEnd()); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<DownViewController> page;
};

TEST_F(DownViewTest, PartsOfOneVideoShareARowTitledByTheirCommonTitle) {
    // Keeps the waiting records waiting, so that the rows stay as listed.
    setOnWiFi(false);
    addPart("01", DownStateWaiting);
    addPart("02", DownStatePaused);
    addRecord("单场录像", "single", "20261213110000", DownStateWaiting, "mp4");
    // These two have neither a part mark in the title nor related ids; the shared first fourteen
    // digits of their file names are what puts them on one row.
    addRecord("无片段标记 A", "plain-a", "2026121312000001", DownStateWaiting, "mp4");
    addRecord("无片段标记 B", "plain-b", "2026121312000002", DownStateWaiting, "mp4");
    addPart("03", DownStateFinished);
    open();
    EXPECT_EQ(page->title(), "我的视频");
    // Only part 03 is finished. Even alone it is shown as a group, with the part mark cut from its
    // title and an arrow instead of a pause button.
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"北城 vs 南港"});
    EXPECT_EQ(cell(0)->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    showTab(DownViewController::kUnfinishedTab);
    // The count covers the parts on this tab: 01 and 02 are left, the finished 03 is not included.
    // A group without part marks goes by its first title.
    EXPECT_EQ(rowTexts(),
              (std::vector<std::string>{"北城 vs 南港 进度:还剩2片段", "单场录像", "无片段标记 A 进度:还剩2片段"}));
    EXPECT_TRUE(pauseButtonOf(0)->isSelected()) << "a paused part pauses the group";
    EXPECT_FALSE(pauseButtonOf(1)->isSelected());
    EXPECT_EQ(pauseButtonOf(1)->titleForState(ui::ControlStates::Normal), "等待");
    // The button carries its row number as its tag.
    EXPECT_EQ(pauseButtonOf(2)->tag(), 2);

    struct Case {
        std::vector<std::string> titles;
        std::string base;
    };
    // The text before the first part mark is the title. A title with nothing before the mark is
    // passed over, and so is an unmarked one as long as another has the mark. If none has it, the
    // first title is used whole.
    const std::vector<Case> cases = {
        {{"_片段01", "回放_片段02"}, "回放"},
        {{"回放_片段01_片段", "x"}, "回放"},
        {{"无标记", "回放_片段02"}, "回放"},
        {{"甲", "乙"}, "甲"},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<DownItemInfo>> records;
        for (const auto& title : c.titles) records.push_back(DownItemInfo::create(title, "", "", "", false, 0, ""));
        EXPECT_EQ(downGroupTitle(records), c.base) << c.titles.front();
    }
}

TEST_F(DownViewTest, FinishedRowsShowTheirSizeOnDiskOrTheAdvice) {
    // One unit is 1048576 bytes, so this file shows as 3.00M.
    writeBytes(videos() / "20261213110001.mp4", 3 * 1048576);
    writeBytes(videos() / "20261213110002.mp4", 4194);  // 0.004 units
    // An HLS video is a folder of segments named after the record, not a single file.
    writeBytes(videos() / "20261213110004" / "id0", 2 * 1048576);
    writeBytes(videos() / (std::string(kKey) + ".mov"), 1048576);
    addRecord("整场", "whole", "20261213110001", DownStateFinished, "mp4");
    // 4194 bytes are there, yet they print as 0.00M, so the row gives the same advice as the one
    // whose file is missing.
    addRecord("很小", "tiny", "20261213110002", DownStateFinished, "mp4");
    addRecord("丢失", "lost", "20261213110003", DownStateFinished, "");
    addRecord("切片", "hls", "20261213110004", DownStateFinished, "m3u8");
    addRecord("合并", "joined", kKey, DownStateFinished, "mov");
    open();
    // Finished records go to the front of the queue: the latest first.
    auto texts = rowTexts();
    ASSERT_EQ(texts.size(), 5u);
    // The folder's own entries add a little to its file (how much depends on the file system).
    EXPECT_EQ(texts[1].rfind("切片 | 视频大小: 2.0", 0), 0u) << texts[1];
    // Taken out because its exact size varies; the other four rows can then be compared to the
    // letter.
    texts.erase(texts.begin() + 1);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "合并 | 视频大小: 1.00M",
                         "丢失 | 视频大小: 0.00M(建议删除之后重新下载试试)",
                         "很小 | 视频大小: 0.00M(建议删除之后重新下载试试)",
                         "整场 | 视频大小: 3.00M",
                     }));
    // The folder counts with its entries; ".m3u8" is taken out of the path.
    const auto folder = (videos() / "20261213110004").string();
    EXPECT_GT(downFolderSize(folder + ".m3u8"), 2.0);
    EXPECT_LT(downFolderSize(folder + ".m3u8"), 2.1);
    // A folder or file that does not exist counts as 0.
    EXPECT_EQ(downFolderSize(folder + "-none.m3u8"), 0);
    EXPECT_EQ(downFileSize(folder + "-none.mp4"), 0);
}

TEST_F(DownViewTest, ATapPlaysTheFileOrTheLocalAddressAndAGroupOpensItsParts) {
    writeBytes(videos() / "20261213110001.mp4", 1000);
    writeBytes(videos() / (std::string(kKey) + ".mov"), 1000);
    addPart("01", DownStateFinished);
    addRecord("丢失", "lost", "20261213110003", DownStateFinished, "");
    addRecord("整场", "whole", "20261213110001", DownStateFinished, "mp4");
    addRecord("切片", "hls", "20261213110004", DownStateFinished, "m3u8");
    // Has the same fourteen digits as part 01 but no part number after them, so it keeps a row of
    // its own.
    addRecord("合并", "joined", kKey, DownStateFinished, "mov");
    open();
    const auto folder = videos().string() + "/";
    // Latest finished first. The kind becomes the extension, so the record without a kind ends in
    // a bare dot. Neither the lost file nor the HLS folder exists, and the player is still opened
    // with their addresses.
    const std::vector<std::string> expected = {
        folder + kKey + ".mov",
        "http://127.0.0.1:12345/20261213110004/movie.m3u8",
        folder + "20261213110001.mp4",
        folder + "20261213110003.",
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
        page->tableViewDidSelectRowAtIndexPath(*page->currentTableV, ui::IndexPath::forRow(static_cast<long>(row), 0));
        fnd::RunLoop::main().runUntilIdle();
        // A page in a navigation controller presents from it.
        const auto player =
            std::dynamic_pointer_cast<DirectionMPMoviePlayerViewController>(app->rootNAVC->presentedViewController());
        ASSERT_TRUE(player) << row;
        EXPECT_EQ(player->moviePlayer()->contentURL(), expected[row]);
        EXPECT_EQ(player->moviePlayer()->movieSourceType(), svc::MovieSourceType::File);
        // The player is taken down before the next row is tapped, so that each check sees the
        // player of its own row.
        app->rootNAVC->dismissViewControllerAnimated(false);
        fnd::RunLoop::main().runUntilIdle();
    }
    // Row 4 is the group: it pushes the page of its parts instead of presenting a player, even
    // with a single part in it.
    page->tableViewDidSelectRowAtIndexPath(*page->currentTableV, ui::IndexPath::forRow(4, 0));
    fnd::RunLoop::main().runUntilIdle();
    const auto parts = std::dynamic_pointer_cast<DownDetailVController>(app->rootNAVC->topViewController());
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->dataArr.size(), 1u);
    EXPECT_EQ(parts->dataArr.front()->itemVideoID, "5301-录像-01");
}

TEST_F(DownViewTest, TheLocalAddressUsesThePortTheVideoServerListensOn) {
    // The address already has a port before the test has started the server: 12345.
    EXPECT_EQ(localVideoPlaylistAddress("k"), "http://127.0.0.1:12345/k/movie.m3u8");
    // Port 0 lets the system choose a free one, so the real number is known only once the server
    // listens.
    setenv("QUORVEX_VIDEO_PORT", "0", 1);
    app->backgroundToInitData();
    // The variable holds for the whole process. It is removed right after the start and before the
    // first assertion, which could leave the test early and pass it on to later ones.
    unsetenv("QUORVEX_VIDEO_PORT");
    ASSERT_TRUE(app->httpServer()->isRunning());
    const int port = app->httpServer()->listeningPort();
    EXPECT_NE(port, 0);
    EXPECT_EQ(localVideoPlaylistAddress("k"), "http://127.0.0.1:" + std::to_string(port) + "/k/movie.m3u8");
}

TEST_F(DownViewTest, ATakenVideoPortLeavesTheServerOnAFreePortThatTheAddressesUse) {
    // Occupies a port for the length of the test; it has to stay in scope until the app's server
    // has tried that port.
    fnd::HttpFileServer other;
    other.setPort(0);
    other.setDocumentRoot(videos());
    // False is the good outcome here: the server is listening, and its port is read on the next
    // line.
    ASSERT_FALSE(other.start());
    const std::string taken = std::to_string(other.listeningPort());
    setenv("QUORVEX_VIDEO_PORT", taken.c_str(), 1);
    app->backgroundToInitData();
    unsetenv("QUORVEX_VIDEO_PORT");
    ASSERT_TRUE(app->httpServer()->isRunning());
    const int port = app->httpServer()->listeningPort();
    // The app's server has moved to another port instead of staying down, and the address below
    // follows it.
    EXPECT_NE(port, other.listeningPort());
    EXPECT_NE(port, 0);
    EXPECT_EQ(localVideoPlaylistAddress("k"), "http://127.0.0.1:" + std::to_string(port) + "/k/movie.m3u8");
}

TEST_F(DownViewTest, PausingAndResumingASingleRowStartsTheSchedulerOnlyWhenAllowedAndIdle) {
    server.route("GET", "/slow.mp4", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply{200, "late", "video/mp4"};
        // Long enough for the record to be still downloading when the page opens and its row is
        // paused.
        reply.delaySeconds = 2;
        return reply;
    });
    addRecord("慢速", "slow", "20261213110001", DownStateWaiting, "mp4", "http://vod.quorvex.test/slow.mp4");
    addRecord("下一场", "next", "20261213110002", DownStateWaiting, "mp4");
    // Two records wait; the one with the older file name, "slow", is started and "next" stays
    // behind it.
    queue().beginNextVideoDownload();
    ASSERT_TRUE(waitForState("slow", DownStateDowning));
    open();
    showTab(DownViewController::kUnfinishedTab);
    EXPECT_EQ(pauseButtonOf(0)->titleForState(ui::ControlStates::Normal), "下载中");
    ASSERT_TRUE(page->progressV);
    // The progress bar sits in the cell of the running video, not beside the table.
    EXPECT_EQ(page->progressV->superview(), cell(0));
    // Called as the queue would call it; the identity names the running record, so its bar and the
    // page's stored progress both move.
    page->downloadProgressAndIdentity(0.5f, "slow");
    EXPECT_EQ(page->progressV->progress(), 0.5);
    EXPECT_EQ(page->downProgress, 0.5f);
    tapPause(0);
    EXPECT_EQ(record("slow")->itemState, DownStatePaused);
    EXPECT_TRUE(pauseButtonOf(0)->isSelected());
    EXPECT_EQ(pauseButtonOf(0)->titleForState(ui::ControlStates::Selected), "暂停");
    // The next waiting record starts at once.
    ASSERT_TRUE(waitForState("next", DownStateFinished));
    // Once everything is idle the paused record is still paused: the end of its own transfer and
    // of the other one have not changed it.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"next=down_finish", "slow=down_pasue"}));

    // Not allowed now: resuming only marks it waiting.
    setOnWiFi(false);
    // Off Wi-Fi this setting decides: 0 forbids downloading, 1 allows it.
    SettingValues::shared().downVideo = 0;
    reloaded();
    // Fetched after the reload, as the rows have been built anew. It is kept in a variable because
    // the checks below look at this very button after each tap.
    const auto button = pauseButtonOf(0);
    page->downVideoAction(*button);
    EXPECT_EQ(record("slow")->itemState, DownStateWaiting);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "等待");
    EXPECT_FALSE(queue().currentStateDowning());
    // Pausing and resuming again while allowed (the setting): it starts.
    page->downVideoAction(*button);
    EXPECT_EQ(record("slow")->itemState, DownStatePaused);
    SettingValues::shared().downVideo = 1;
    page->downVideoAction(*button);
    EXPECT_TRUE(queue().currentStateDowning());
    // "next" is finished and nothing is running, so this record is the one the scheduler takes.
    EXPECT_EQ(record("slow")->itemState, DownStateDowning);
}

TEST_F(DownViewTest, AGroupRowPausesAndResumesEveryPart) {
    setOnWiFi(false);
    addPart("01", DownStateWaiting);
    addPart("02", DownStateWaiting);
    open();
    showTab(DownViewController::kUnfinishedTab);
    const auto button = pauseButtonOf(0);
    // One tap on the group writes the pause to both parts, and the button shows the new state at
    // once.
    page->downVideoAction(*button);
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"5301-录像-01=down_pasue", "5301-录像-02=down_pasue"}));
    EXPECT_TRUE(button->isSelected());
    // A tap on the row acts as its button.
    page->tableViewDidSelectRowAtIndexPath(*page->currentTableV, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(storedStates(), (std::vector<std::string>{"5301-录像-01=down_waiting", "5301-录像-02=down_waiting"}));
    EXPECT_FALSE(queue().currentStateDowning()) << "not on Wi-Fi";
    setOnWiFi(true);
    // The first tap pauses both parts; the second makes them wait again and, now that Wi-Fi is on,
    // starts the scheduler.
    page->downVideoAction(*button);
    page->downVideoAction(*button);
    EXPECT_TRUE(queue().currentStateDowning());
    // Lets both parts finish, so no download goes on behind the end of the test.
    ASSERT_TRUE(waitUntilIdle());
}

TEST_F(DownViewTest, AfterADeletedRowTheButtonsBelowActOnTheirOwnRows) {
    setOnWiFi(false);
    addRecord("第一场", "first", "20261213110001", DownStateWaiting, "mp4");
    addRecord("第二场", "second", "20261213110002", DownStateWaiting, "mp4");
    open();
    showTab(DownViewController::kUnfinishedTab);
    // The second record moves from row 1 to row 0. A button still acting on its old row number
    // would miss it.
    page->tableViewCommitEditingStyleForRowAtIndexPath(*page->currentTableV, ui::TableViewCellEditingStyle::Delete,
                                                       ui::IndexPath::forRow(0, 0));
    window->layoutIfNeeded();
    EXPECT_EQ(cell(0)->textLabel()->text(), "第二场");
    tapPause(0);
    EXPECT_EQ(storedStates(), std::vector<std::string>{"second=down_pasue"});
}

TEST_F(DownViewTest, PausingARunningHlsVideoStopsItsSegments) {
    const auto folder = startSlowHls();
    open();
    showTab(DownViewController::kUnfinishedTab);
    EXPECT_EQ(pauseButtonOf(0)->titleForState(ui::ControlStates::Normal), "下载中");
    tapPause(0);
    // The downloader stops with the tap, before the held-back reply has come in.
    EXPECT_FALSE(queue().m3u8Downloader()->bDownloading);
    // Without this wait the check for id1 would prove nothing: the segment would be missing simply
    // because its reply was still under way.
    settle();
    EXPECT_EQ(record("slow")->itemState, DownStatePaused);
    EXPECT_FALSE(std::filesystem::exists(folder / "id1"));
    EXPECT_FALSE(queue().currentStateDowning());
}

TEST_F(DownViewTest, DeletingRowsRemovesFilesAndRecordsAndStopsTheRunningVideo) {
    writeBytes(videos() / "20261213110001.mp4", 1000);
    writeBytes(videos() / "2026121310000001.mp4", 1000);
    writeBytes(videos() / "2026121310000002.mp4", 1000);
    addRecord("整场", "whole", "20261213110001", DownStateFinished, "mp4");
    addPart("01", DownStateFinished);
    addPart("02", DownStateFinished);
    // Started before the page opens, so that its row is on the unfinished tab while finished rows
    // are being deleted.
    const auto folder = startSlowHls();
    open();
    // Finished: the group, then the single file.
    EXPECT_EQ(page->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*page->currentTableV,
                                                                               ui::IndexPath::forRow(0, 0)),
              "删除");
    const auto remove = [&](long row) {
        // Reads currentTableV at each call, so the same helper works on whichever tab is shown.
        page->tableViewCommitEditingStyleForRowAtIndexPath(*page->currentTableV, ui::TableViewCellEditingStyle::Delete,
                                                           ui::IndexPath::forRow(row, 0));
    };
    ASSERT_EQ(page->arrVideo.size(), 2u);
    // The parts were added last and lead the finished rows. Deleting their one row removes both
    // files, after which the single video is row 0.
    remove(0);
    EXPECT_TRUE(queue().currentStateDowning()) << "another video's download goes on";
    EXPECT_FALSE(std::filesystem::exists(videos() / "2026121310000001.mp4"));
    EXPECT_FALSE(std::filesystem::exists(videos() / "2026121310000002.mp4"));
    remove(0);
    EXPECT_FALSE(std::filesystem::exists(videos() / "20261213110001.mp4"));
    EXPECT_TRUE(page->arrVideo.empty());
    // The running HLS video: its segments stop and its folder stays gone.
    showTab(DownViewController::kUnfinishedTab);
    remove(0);
    EXPECT_FALSE(queue().m3u8Downloader()->bDownloading);
    EXPECT_FALSE(queue().currentStateDowning());
    // A segment arriving late could create the folder again, so its absence is checked only after
    // the transfers have ended.
    settle();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(queue().getCurrentDownList().empty());
    EXPECT_TRUE(storedStates().empty());
}

TEST_F(DownViewTest, ARecordWithoutAPlainFileNameRemovesOnlyItself) {
    // Neighbours that must survive: the file of the one good record and a folder that no record
    // names.
    writeBytes(videos() / "20261213110001.mp4", 1000);
    writeBytes(videos() / "20261213110002" / "id0", 10);
    // An HLS record whose file name is no text, one whose name climbs out of the folder, and a
    // direct file without a name or kind, beside a finished MP4.
    const auto hls = [](const char* id, fnd::Json name) {
        // Leaves out the file name when none is given; otherwise it is stored with the type it
        // has, text or number.
        fnd::Json dic = {{"downURL", kPlaylistURL}, {"downName", id}, {"downID", id}, {"downState", "down_finish"},
                         {"downm3u8", true}, {"downVideoType", "m3u8"}};
        if (!name.is_null()) dic["downFileName"] = std::move(name);
        return dic;
    };
    // Goes straight to the file, since addRecord takes its file name as text and could not store a
    // missing or numeric one.
    Common::plistWriteArrToFile(
        fnd::Json::array({hls("nameless", fnd::Json()), hls("numbered", 20261213), hls("climbing", "../videos"),
                          {{"downURL", kMovieURL}, {"downName", "空"}, {"downID", "empty"}, {"downState", "down_finish"},
                           {"downFileName", ""}, {"downm3u8", false}, {"downVideoType", ""}},
                          {{"downURL", kMovieURL}, {"downName", "整场"}, {"downID", "whole"},
                           {"downState", "down_finish"}, {"downFileName", "20261213110001"}, {"downm3u8", false},
                           {"downVideoType", "mp4"}}}),
        "downInfo.plist");
    // The queue may already exist with other records; after the reset the next call of queue()
    // reads this file.
    DownManager::resetSharedForTesting();
    open();
    ASSERT_EQ(page->arrVideo.size(), 5u);
    // Each deletion changes the rows, so the next one to go is searched afresh by its id instead
    // of by a remembered position.
    while (page->arrVideo.size() > 1) {
        const auto& rows = page->arrVideo;
        const auto other = std::find_if(rows.begin(), rows.end(),
                                        [](const auto& row) { return row.records.front()->itemVideoID != "whole"; });
        ASSERT_NE(other, rows.end());
        page->tableViewCommitEditingStyleForRowAtIndexPath(*page->currentTableV, ui::TableViewCellEditingStyle::Delete,
                                                           ui::IndexPath::forRow(other - rows.begin(), 0));
    }
    // Checked byte for byte: the file must be untouched, not merely present.
    EXPECT_EQ(fileBytes(videos() / "20261213110001.mp4"), std::string(1000, 'v'));
    EXPECT_TRUE(std::filesystem::exists(videos() / "20261213110002" / "id0"));
    EXPECT_EQ(storedStates(), std::vector<std::string>{"whole=down_finish"});
}

TEST_F(DownViewTest, ASupersededRowLoadLeavesTheNewerRows) {
    // A load of many finished videos takes longer than one of a single video: started first, it
    // tends to answer last, after the newer load has shown its rows.
    for (int video = 0; video < 100; ++video) {
        // 120000 + video keeps the name at fourteen digits and different for each, so the hundred
        // records make a hundred rows and no group.
        const std::string name = "20261213" + std::to_string(120000 + video);
        writeBytes(videos() / (name + ".mp4"), 10);
        addRecord("回放" + std::to_string(video), "replay" + std::to_string(video), name, DownStateFinished, "mp4");
    }
    open();
    ASSERT_EQ(page->arrVideo.size(), 100u);
    // A reference to the queue's own list: the page loads from what is changed here, while the
    // copy restores it for each round.
    auto& records = queue().getCurrentDownList();
    const auto all = records;
    // Which of the two loads ends first is not certain in a single round, so the race is run ten
    // times.
    for (int round = 0; round < 10; ++round) {
        records = all;
        page->initTableData();
        records.resize(1);
        // Starts while the load of a hundred may still be running; from here on only its single
        // row may be shown.
        page->initTableData();
        reloaded();
        // The older load has to end and then hand its answer to the main loop. Counting rows
        // before both have happened would miss an old answer that arrives late.
        fnd::WorkQueue::global().waitUntilIdle();
        fnd::RunLoop::main().runUntilIdle();
        ASSERT_EQ(page->arrVideo.size(), 1u) << "round " << round;
        EXPECT_FALSE(page->isLoading());
    }
}

TEST_F(DownViewTest, ClearingAllEmptiesTheQueueAndTheFolderAndShowsBothNotices) {
    writeBytes(videos() / "20261213110001.mp4", 1000);
    addRecord("整场", "whole", "20261213110001", DownStateFinished, "mp4");
    // A running HLS video, so that clearing also has to stop a download and not only delete
    // finished files.
    const auto folder = startSlowHls();
    open();
    const auto edit = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(edit);
    // Turns editing on: the button's title changes, the visible table goes into editing and the
    // clear button is added to the page.
    page->editAction();
    EXPECT_EQ(edit->title(), "完成");
    EXPECT_TRUE(page->tableVFinish->isEditing());
    ASSERT_TRUE(page->cleanBtn);
    EXPECT_EQ(page->cleanBtn->superview(), page->view());
    EXPECT_EQ(page->cleanBtn->titleForState(ui::ControlStates::Normal), "清 除");

    page->cleanAllEvent();
    ASSERT_TRUE(ui::AlertView::topAlert());
    EXPECT_EQ(ui::AlertView::topAlert()->title(), "确定要全部清空吗\n包括已下载的视频");
    // Cancelling leaves both records, the finished and the running one; the second round confirms.
    ui::AlertView::topAlert()->tapButtonWithTitle("取消");
    EXPECT_EQ(queue().getCurrentDownList().size(), 2u);
    page->cleanAllEvent();
    ui::AlertView::topAlert()->tapButtonWithTitle("确定");
    EXPECT_FALSE(queue().m3u8Downloader()->bDownloading);
    EXPECT_TRUE(queue().getCurrentDownList().empty());
    // The file is removed, not rewritten as an empty list.
    EXPECT_FALSE(Common::plistFileExitAtPath("downInfo.plist"));
    const auto toast = ui::Toast::currentToast(*page->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "全部清除成功");
    EXPECT_EQ(toast->duration(), 3.0);
    // Each tab has its own notice for an empty table, and both must be there after one clearing.
    EXPECT_TRUE(showsText(*page->currentTableV, "本地无缓存视频"));
    showTab(DownViewController::kUnfinishedTab);
    EXPECT_TRUE(showsText(*page->currentTableV, "本地可下载视频"));
    // Lets the held-back segment run out first, as it must not bring the folder back.
    settle();
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The videos folder itself stays, empty, so later downloads still have a place to be written
    // to.
    EXPECT_TRUE(std::filesystem::is_directory(videos()));
    EXPECT_TRUE(std::filesystem::is_empty(videos()));
    // The same action ends editing. The clear button leaves the view but is still held by the
    // page, so it can be asked for its parent.
    page->editAction();
    EXPECT_EQ(edit->title(), "编辑");
    EXPECT_FALSE(page->cleanBtn->superview());
    EXPECT_FALSE(page->tableVTemp->isEditing());
}

TEST_F(DownViewTest, TabsSwitchTablesAndTheQueueMessagesReachTheVisibleOne) {
    writeBytes(videos() / "20261213110001.mp4", 1000);
    addRecord("整场", "whole", "20261213110001", DownStateFinished, "mp4");
    open();
    // Opening the page makes it the queue's delegate; the messages called directly below are the
    // ones the queue sends there.
    EXPECT_EQ(queue().downloadDelegate(), std::static_pointer_cast<DownLoadDelegate>(page));
    // The name used for statistics depends on the tab and changes when the tab does.
    EXPECT_EQ(page->statisName(), "我的视频-已下载");
    EXPECT_EQ(page->titleUMeng, "下载的视频");
    const auto events = kit::Analytics::shared().events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) { return e.eventId == "left_down"; }));
    // With the downloaded tab visible the end of all downloads changes nothing.
    page->downloadAllVideoFinish();
    EXPECT_FALSE(showsText(*page->currentTableV, "已无可下载视频"));
    showTab(DownViewController::kUnfinishedTab);
    EXPECT_EQ(page->statisName(), "我的视频-未完成");
    EXPECT_TRUE(page->tableVFinish->isHidden());
    EXPECT_FALSE(page->tableVTemp->isHidden());
    EXPECT_EQ(page->currentTableV, page->tableVTemp);
    // The same message as before now shows its text, because the unfinished tab is the visible
    // one.
    page->downloadAllVideoFinish();
    EXPECT_TRUE(showsText(*page->currentTableV, "已无可下载视频"));
    // The toast does not depend on the id: no record is called "x".
    page->downloadOneVideoFailWithID("x");
    const auto toast = ui::Toast::currentToast(*page->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "下载地址失效");
    EXPECT_EQ(toast->duration(), 2.0);
    showTab(DownViewController::kFinishedTab);
    // Back on the finished tab there is no progress bar any more, as no row there is downloading.
    EXPECT_FALSE(page->progressV);
    EXPECT_EQ(rowTexts().size(), 1u);
    // A finished download reloads the rows.
    addRecord("又一场", "more", "20261213110002", DownStateFinished, "mp4");
    page->downloadOneVideoFinishWithID("more");
    // The message only starts a load in the background; the second row is there once it has ended.
    reloaded();
    EXPECT_EQ(rowTexts().size(), 2u);

    page->backAction();
    fnd::RunLoop::main().runUntilIdle();
    // Leaving the page gives up the delegate's place, so the queue no longer reports to a page
    // that is gone.
    EXPECT_FALSE(queue().downloadDelegate());
}

TEST_F(DownViewTest, ThePageIsOpenedByItsClassNameAndDrawsBothTabs) {
    writeBytes(videos() / "20261213110001.mp4", 3 * 1048576);
    addRecord("北城 vs 南港 全场回放", "whole", "20261213110001", DownStateFinished, "mp4");
    addPart("01", DownStateFinished);
    addPart("02", DownStateWaiting);
    addPart("03", DownStatePaused);
    addRecord("东岸 vs 青川", "single", "20261213110002", DownStateWaiting, "mp4");
    setOnWiFi(false);
    // The screen is made from its class name and comes back under a general type, hence the cast.
    // open() is not used, as it would create a page of its own.
    const auto screen = screenNamed("DownViewController");
    page = std::dynamic_pointer_cast<DownViewController>(screen);
    ASSERT_TRUE(page);
    app->rootNAVC->pushViewController(page, false);
    fnd::RunLoop::main().runUntilIdle();
    reloaded();
    // The loading overlay fades out.
    qvtest::advance(0.5);
    window->layoutIfNeeded();
    ASSERT_TRUE(ui::renderToPNG(*window, qvtest::appHome() / "my-videos-downloaded.png"));
    showTab(DownViewController::kUnfinishedTab);
    ASSERT_TRUE(ui::renderToPNG(*window, qvtest::appHome() / "my-videos-unfinished.png"));
    // Only the size is checked, not the picture: more than 1000 bytes must have been written.
    EXPECT_GT(std::filesystem::file_size(qvtest::appHome() / "my-videos-unfinished.png"), 1000u);
}

}  // namespace
