/*
 * Feeds simulated reachability statuses to the app delegate and checks what follows: the onWiFi()
 * and networkLost() flags, the toasts, the shared alert, the reload notification and the state of
 * downloads. Tests mostly go through report(), which sets the status and calls the delegate by
 * hand, while the watcher test lets polling on the advanced clock do that work. Flags, settings
 * and the download manager are reached through free functions and singletons, not through the
 * fixture. What a report causes depends on the one before it, so the order of the reports is part
 * of each test.
 */
#include "app/AppDelegate.h"
#include "app/NetworkState.h"
#include "app/RootNAViewController.h"
#include "app/SettingValues.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/SingleShowAlert.h"
#include "ui/Tosat.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"
#include "video/VideoDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using fnd::NetworkStatus;

class NetworkStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui::Application::sharedApplication().launch());  // active, no delegate yet
        delegate = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(delegate);
        delegate->window = ui::Window::create({0, 0, 375, 667});
        delegate->creatSideMenuAndMainViewController();
        delegate->window->setRootViewController(delegate->rootNAVC);
        delegate->window->makeKeyAndVisible();
        // The handler captures this, so the registration must not outlive the fixture. TearDown
        // removes it under the same key, and reloads then counts the notifications of one test.
        fnd::NotificationCenter::defaultCenter().addObserver(this, AppDelegate::kEnterBackGroundLongTime,
                                                             [this](const fnd::Notification&) { ++reloads; });
    }
    void TearDown() override { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

    // Reports `status` and answers how many toasts it showed.
    std::size_t report(NetworkStatus status) {
        // Toasts are counted as a difference, so those left by earlier reports do not matter. The
        // subtraction is unsigned and relies on the register not shrinking during the call.
        const auto before = Tosat::registeredToasts().size();
        fnd::Reachability::simulateStatus(status);
        delegate->updateNetWorkState();
        return Tosat::registeredToasts().size() - before;
    }

    std::shared_ptr<AppDelegate> delegate;
    int reloads = 0;
};

// A cellular report toasts when the app was on Wi-Fi just before or when it is active. The three
// cellular reports give 1 (from Wi-Fi, inactive), 0 (already cellular, inactive) and 1 (already
// cellular, active).
TEST_F(NetworkStateTest, WiFiAndCellularReportsSetTheFlagsAndToast) {
    EXPECT_EQ(report(NetworkStatus::ReachableViaWiFi), 0u);
    EXPECT_TRUE(onWiFi());
    EXPECT_FALSE(networkLost());
    ui::Application::sharedApplication().resignActive();
    EXPECT_EQ(report(NetworkStatus::ReachableViaWWAN), 1u) << "coming from Wi-Fi toasts even when inactive";
    EXPECT_FALSE(onWiFi());
    EXPECT_EQ(report(NetworkStatus::ReachableViaWWAN), 0u) << "a second report while inactive";
    ui::Application::sharedApplication().becomeActive();
    EXPECT_EQ(report(NetworkStatus::ReachableViaWWAN), 1u) << "while active it toasts again";
    // No loss came before these reports, and only a return from a loss posts the reload
    // notification.
    EXPECT_EQ(reloads, 0);
}

TEST_F(NetworkStateTest, ALossShowsTheAlertAndTheReturnPostsOnce) {
    report(NetworkStatus::NotReachable);
    EXPECT_TRUE(networkLost());
    EXPECT_FALSE(onWiFi());
    // Serves as a getter here: the empty texts passed in do not replace those of the alert already
    // up, as the title and message checks show.
    const auto alert = SingleShowAlert::sharedWithTitle("", "", {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->title(), "提醒");
    EXPECT_EQ(alert->message(), "您的网络不给力");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");

    // The first report after a loss clears the lost flag and posts, so the next one finds nothing
    // to return from. A return over cellular takes reloads from 0 to 1, and one over Wi-Fi from 1
    // to 2.
    EXPECT_EQ(report(NetworkStatus::ReachableViaWWAN), 1u);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(networkLost());
    report(NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(reloads, 1);
    report(NetworkStatus::NotReachable);
    report(NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(reloads, 2);
    report(NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(reloads, 2);
}

TEST_F(NetworkStateTest, CellularStopsDownloadsUnlessTheSettingAllowsThem) {
    auto& downloads = DownManager::sharedDownloadManager();
    downloads.saveDownPathInUserDefaultWithPath("title", "http://vod.quorvex.test/a.mp4", "id", false,
                                                "20261214100000", DownStateDowning, "mp4");
    // Refers to the manager's own record, so a state change made by a report is visible through it
    // without fetching the list again.
    const auto& record = *downloads.getCurrentDownList().front();
    SettingValues::shared().downVideo = 1;
    report(NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(record.itemState, DownStateDowning);
    // The status reported next is the same as before and just the setting differs. The stop
    // therefore does not need a change from Wi-Fi to cellular: it is decided at each report.
    SettingValues::shared().downVideo = 0;
    report(NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(record.itemState, DownStateWaiting);
    EXPECT_FALSE(downloads.currentStateDowning());
}

TEST_F(NetworkStateTest, CellularStopsARunningHlsVideoToo) {
    qvtest::LoopbackServer server;
    qvtest::ReplyGate gate;
    // With no host named, the entry sends port 80 connections to the local server's port, so the
    // vod.quorvex.test addresses below are answered here. It has to be set before the download
    // starts.
    const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
    std::string playlist = "#EXTM3U\n";
    for (int i = 0; i < 6; ++i) playlist += "#EXTINF:2,\nhttp://vod.quorvex.test/slow/" + std::to_string(i) + ".ts\n";
    server.route("GET", "/slow.m3u8", [playlist](const qvtest::ReceivedRequest&) {
        return qvtest::Reply{200, playlist + "#EXT-X-ENDLIST\n", "application/vnd.apple.mpegurl"};
    });
    for (int i = 0; i < 6; ++i) {
        // The handler runs after the loop has moved on, so i is captured by value. The gate is
        // captured by reference and must stay alive while the server answers.
        server.route("GET", "/slow/" + std::to_string(i) + ".ts", [&gate, i](const qvtest::ReceivedRequest&) {
            const qvtest::Reply reply{200, "segment", "video/mp2t"};
            return i == 0 ? reply : gate.pass(reply);
        });
    }
    // Makes the cellular report further down a change away from Wi-Fi.
    setOnWiFi(true);
    SettingValues::shared().downVideo = 0;
    auto& downloads = DownManager::sharedDownloadManager();
    downloads.m3u8VideoDataDownLoadWithURL("http://vod.quorvex.test/slow.m3u8", "慢速回放", "slow");
    // Four segments run at once: the first is answered, so the next four are held at the server
    // before the turn; whatever is counted after it was asked for after it.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate.held() >= 4; }));

    // Only segment requests count: the app asks other hosts of its own after a network change.
    const auto segmentRequests = [&server] {
        const auto all = server.requests();
        return std::count_if(all.begin(), all.end(), [](const auto& r) { return r.path.rfind("/slow/", 0) == 0; });
    };
    report(NetworkStatus::ReachableViaWWAN);
    // Counted after the report and before the gate opens. With segment 0 answered and 1 to 4 held,
    // segment 5 is the one a download still running would ask for as soon as a held reply came
    // through.
    const auto asked = segmentRequests();
    gate.open();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(segmentRequests(), asked) << "no segment is asked for after the turn to mobile data";
    EXPECT_EQ(downloads.getCurrentDownList().front()->itemState, DownStateWaiting);
    EXPECT_FALSE(downloads.currentStateDowning());
    EXPECT_FALSE(downloads.m3u8Downloader()->bDownloading);
}

TEST_F(NetworkStateTest, TheWatcherReportsChangesAndStopsInTheBackground) {
    fnd::Reachability::simulateStatus(NetworkStatus::ReachableViaWiFi);
    delegate->checkNetworkChange();
    // One poll on Wi-Fi comes first, so that the loss reaches the watcher as a change.
    qvtest::advance(fnd::Reachability::kPollInterval);
    fnd::Reachability::simulateStatus(NetworkStatus::NotReachable);
    qvtest::advance(fnd::Reachability::kPollInterval);
    EXPECT_TRUE(networkLost());
    delegate->applicationDidEnterBackground(ui::Application::sharedApplication());
    fnd::Reachability::simulateStatus(NetworkStatus::ReachableViaWiFi);
    qvtest::advance(fnd::Reachability::kPollInterval);
    EXPECT_TRUE(networkLost()) << "no watcher in the background: the flags keep their values";
    // Had the return to Wi-Fi been noticed in the background, it would have followed a loss and
    // posted once.
    EXPECT_EQ(reloads, 0);
}

}  // namespace
