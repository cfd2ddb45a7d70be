// The TV channel list and the channel player page, on a window against a loopback channel server.

#include "video/CustomPlayerController.h"
#include "video/KRTTvListViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/video/tv/TvTestSupport.h"
#include "ui/BaseNAViewController.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Row n of the table shows entry n, so opening row 1 must load "v2".
const fnd::Json kChannels = fnd::Json::array({{{"videoId", "v1"}, {"videoName", "东岸体育台"}},
                                              {{"videoId", "v2"}, {"videoName", "青川新闻台"}},
                                              {{"videoId", "v3"}, {"videoName", "星河综合台"}}});

// Holds a navigation controller on a window and a channel server that answers with kChannels
// unless a test routes another answer. Tests call open() for the list page, then openRow() for the
// player, and read the state through the small helpers.
class TvScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppConfig::sharedManager().setUrlDomain(server.origin());
        answerWith(kChannels);
        window = ui::Window::create({0, 0, 375, 667});
        // A plain page is the root, so the list page lies above it and can be popped again.
        nav = BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so alerts are dropped and
        // loads finish while the server and the window still exist.
        ui::AlertView::cancelAllForTesting();
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    }

    void answerWith(const fnd::Json& answer) {
        // The answer is encoded once, when the route is set, and the handler owns the resulting
        // text.
        server.route("POST", "/pindao/api/list.php",
                     [body = tvtest::encodedAnswer(answer)](const qvtest::ReceivedRequest&) {
                         return qvtest::Reply::text(body);
                     });
    }
    // Pushes the list page and waits for the channel server's answer.
    void open() {
        auto page = ui::ViewController::create<KRTTvListViewController>();
        // Kept as a weak pointer, so the fixture does not prolong the page's life and a test can
        // check that the page is gone after a pop.
        list = page;
        nav->pushViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        qvtest::advance(0.5);  // the overlay's fade
    }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> texts;
        const auto page = list.lock();
        // An empty result can mean that the page is gone, that it has no table or that the table
        // has no rows. Tests that need to tell these apart ask hasTableView() first.
        if (!page || !page->hasTableView()) return texts;
        page->tableView()->layoutIfNeeded();
        for (const auto& cell : page->tableView()->visibleCells()) texts.push_back(cell->textLabel()->text());
        return texts;
    }
    // The overlay is looked up on the navigation controller's view, not the page's, so the
    // question can still be asked after the page was popped.
    bool waiting() const { return Common::isWaitingAnimating(nav->view()); }
    // Opens a row's channel; the player page is on screen after this.
    std::shared_ptr<CustomPlayerController> openRow(long row) {
        const auto page = list.lock();
        // Selecting the row and telling the delegate are done one after the other, to stand for a
        // tap. The selection matters too: a test checks that the row stays selected behind the
        // player.
        page->tableView()->selectRowAtIndexPath(ui::IndexPath{0, row}, false, ui::TableViewScrollPosition::None);
        page->tableViewDidSelectRowAtIndexPath(*page->tableView(), ui::IndexPath{0, row});
        qvtest::advance(1);
        // The result is null if nothing is presented or if the presented page is of another type,
        // so callers assert it before use.
        return std::dynamic_pointer_cast<CustomPlayerController>(nav->presentedViewController());
    }
    // Counts the spinners directly under the player's view: 1 while the channel is waiting, 0 once
    // it plays or has failed.
    static long indicatorCount(CustomPlayerController& player) {
        long count = 0;
        for (const auto& subview : player.view()->subviews()) {
            if (std::dynamic_pointer_cast<ui::ActivityIndicatorView>(subview)) ++count;
        }
        return count;
    }
    static std::shared_ptr<ui::Button> control(CustomPlayerController& player, const std::string& title) {
        // Buttons are found by their normal title among the direct subviews. A null result means
        // there is no such button, which the player test uses to check that each one exists.
        for (const auto& subview : player.view()->subviews()) {
            const auto button = std::dynamic_pointer_cast<ui::Button>(subview);
            if (button && button->titleForState(ui::ControlStates::Normal) == title) return button;
        }
        return nullptr;
    }

    qvtest::LoopbackServer server;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseNAViewController> nav;
    std::weak_ptr<KRTTvListViewController> list;
};

TEST_F(TvScreensTest, TheServersChannelsAreListedInOrderUnderTheListTitle) {
    open();
    const auto page = list.lock();
    EXPECT_EQ(page->title(), "直播列表");
    EXPECT_EQ(page->statisName(), "电视直播");
    EXPECT_FALSE(waiting());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"东岸体育台", "青川新闻台", "星河综合台"}));
    ASSERT_TRUE(server.lastRequest("/pindao/api/list.php"));
    // The list page asks for the whole list, so the channel name field must be missing altogether,
    // not merely empty.
    EXPECT_EQ(server.lastRequest("/pindao/api/list.php")->params.count("channel_name"), 0u);
    const auto picture = qvtest::appHome() / "tv-list.png";
    ASSERT_TRUE(ui::renderToPNG(*window, picture));
    // A rough check that a real picture was written; its content is not compared.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

TEST_F(TvScreensTest, AnEmptyListShowsAnEmptyTableAndANonListLeavesThePageEmpty) {
    // An empty list is a valid answer and gives a table without rows. An object in place of a
    // list, as in the second half, gives no table at all. The waiting overlay has to go in both
    // cases.
    answerWith(fnd::Json::array());
    open();
    EXPECT_FALSE(waiting());
    ASSERT_TRUE(list.lock()->hasTableView());
    EXPECT_TRUE(rowTexts().empty());
    // Takes the first list page off, so the second open() starts from the root page again and list
    // points to the new page.
    nav->popViewControllerAnimated(false);
    answerWith({{"status", "success"}});
    open();
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(list.lock()->hasTableView());
}

TEST_F(TvScreensTest, LeavingWhileTheKitHasNotAnsweredHidesTheOverlayAndThePageGoes) {
    // With nullopt the kit does not answer. The channel server is asked after the kit, so the
    // overlay stays up and no request is sent.
    kit::TVPlayerKit::shared().setChannelListAnswerForTesting(std::nullopt);
    open();
    EXPECT_TRUE(waiting());
    nav->popViewControllerAnimated(false);
    // Gives the overlay time to fade out before it is looked for.
    qvtest::advance(0.5);
    EXPECT_FALSE(waiting());
    // The unanswered kit request must not keep the page alive.
    EXPECT_TRUE(list.expired());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TvScreensTest, ARowLoadsItsChannelIntoThePlayerThatPlaysOnceTheKitReportsPlaying) {
    open();
    auto player = openRow(1);
    ASSERT_TRUE(player);
    const auto& loads = kit::TVPlayerKit::shared().loadCalls();
    ASSERT_EQ(loads.size(), 1u);
    // Row 1 is the second entry of kChannels, hence "v2".
    EXPECT_EQ(loads[0].videoId, "v2");
    EXPECT_EQ(loads[0].playType, "1");
    EXPECT_EQ(loads[0].page.lock(), player);
    // The list page is still alive under the player and keeps its selection.
    EXPECT_EQ(list.lock()->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
    EXPECT_TRUE(player->prefersStatusBarHidden());
    EXPECT_EQ(player->supportedInterfaceOrientations(), 16u);
    for (const char* title : {"播放", "暂停", "刷新", "返回"}) EXPECT_TRUE(control(*player, title)) << title;
    // The kit reports from its own thread once the page has appeared.
    ASSERT_TRUE(qvtest::runUntil([&] { return player->playCount() == 1; }, 20));
    EXPECT_EQ(indicatorCount(*player), 0);
    // Each button press must reach the kit exactly once.
    control(*player, "暂停")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    control(*player, "刷新")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(player->pauseCount(), 1);
    EXPECT_EQ(player->reloadCount(), 1);
}

TEST_F(TvScreensTest, StatusesFromOtherPagesAreIgnoredAndFailureAlertsEachTime) {
    // Switches off the status the kit would report by itself when the page appears, so the posted
    // ones below are the only ones in play.
    kit::TVPlayerKit::shared().setStatusOnAppearForTesting(std::nullopt);
    open();
    auto player = openRow(0);
    ASSERT_TRUE(player);
    EXPECT_EQ(indicatorCount(*player), 1);
    // Another player page posts the same two statuses that make this player play and raise the
    // alert. The player has to look at the sender, or its spinner would vanish and an alert would
    // appear.
    const auto other = ui::ViewController::create<kit::TVPlayerPage>();
    other->postStatusForTesting(4);
    other->postStatusForTesting(5);
    // Runs whatever the posts have queued on the main loop; otherwise a late status could pass for
    // an ignored one.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(indicatorCount(*player), 1);
    EXPECT_EQ(player->playCount(), 0);
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());

    // Status 3 from the player's own page changes nothing: the spinner stays.
    player->postStatusForTesting(3);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(indicatorCount(*player), 1);
    // Status 5 removes the spinner and raises the alert, the second time as well as the first. The
    // count is 1 in both rounds because the alert is dismissed at the end of each, and dismissing
    // it leaves the player on screen.
    for (int round = 1; round <= 2; ++round) {
        player->postStatusForTesting(5);
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(indicatorCount(*player), 0);
        ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
        const auto alert = ui::AlertView::topAlert();
        EXPECT_EQ(alert->title(), "播放失败");
        EXPECT_EQ(alert->message(), "");
        alert->tapButtonWithTitle("确定");
        EXPECT_EQ(nav->presentedViewController(), player);
    }
    // Status 4 calls play each time it arrives, even after failures, so the count goes to 1 and
    // then to 2.
    for (int round = 1; round <= 2; ++round) {
        player->postStatusForTesting(4);
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(player->playCount(), round);
    }
}

TEST_F(TvScreensTest, ReturnUnloadsTheChannelAndClosesThePlayer) {
    open();
    // A weak pointer from the start, so the presenting controller and not this test keeps the
    // player alive; a strong one would make the final check fail.
    std::weak_ptr<CustomPlayerController> weak = openRow(2);
    ASSERT_FALSE(weak.expired());
    weak.lock()->tapRemoveAdForTesting();
    control(*weak.lock(), "返回")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    qvtest::advance(1);
    fnd::RunLoop::main().runUntilIdle();
    // Closing has to unload the channel once and leave the kit without a loaded page, as well as
    // dismiss the player.
    EXPECT_EQ(kit::TVPlayerKit::shared().unloadCount(), 1);
    EXPECT_FALSE(kit::TVPlayerKit::shared().loadedPage());
    EXPECT_FALSE(nav->presentedViewController());
    // A load still running could hold on to the page, so the loads are waited for before checking
    // that it was destroyed.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_TRUE(weak.expired());
}

}  // namespace
