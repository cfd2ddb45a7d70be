/*
 * Tests the TV player kit with scripted answers and, in the last case, with real decoding from a
 * local server. A page is loaded for a channel, and when it appears its status is posted as a
 * notification with the page as sender. Status may come from another thread but reaches observers
 * on the main run loop, so the cases drain that loop before comparing. Observers use the address
 * of a local `owner` as their key.
 */
#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/core/View.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

using kit::TVPlayerKit;

TEST(TVPlayerKitTest, RegistrationAndChannelListAnswerAsScripted) {
    auto& tv = TVPlayerKit::shared();
    std::vector<bool> registered;
    tv.registerApp("QUJDREVGR0hJSktM", [&](bool ok) { registered.push_back(ok); });
    // Set after the first registration, whose answer is still true: the scripted result applies to
    // calls made from here on.
    tv.setRegisterResultForTesting(false);
    tv.registerApp("QUJDREVGR0hJSktM", [&](bool ok) { registered.push_back(ok); });
    int answers = 0;
    fnd::Json list;
    tv.setChannelListAnswerForTesting(
        TVPlayerKit::ChannelListAnswer{fnd::Json::array({{{"name", "A&B"}}}), std::nullopt});
    tv.channelList([&](const std::optional<fnd::Json>& l, const std::optional<fnd::Error>&) {
        ++answers;
        list = l.value_or(nullptr);
    });
    // With no answer scripted, the request is counted but its callback never runs. The minute of
    // clock time below gives a late answer its chance, and `answers` still has to be 1.
    tv.setChannelListAnswerForTesting(std::nullopt);
    tv.channelList([&](const std::optional<fnd::Json>&, const std::optional<fnd::Error>&) { ++answers; });
    qvtest::advance(60);
    EXPECT_EQ(registered, (std::vector<bool>{true, false}));
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(list[0]["name"], "A&B");
    EXPECT_EQ(tv.channelListRequests(), 2);
}

TEST(TVPlayerKitTest, PageStatusIsPostedWithThePageAsSender) {
    const auto page = ui::ViewController::create<kit::TVPlayerPage>();
    const auto other = ui::ViewController::create<kit::TVPlayerPage>();
    std::vector<std::string> statuses;
    int owner = 0;
    // The page passed last limits the observer to that sender, which is why the status 5 of
    // `other` is missing from the expected list.
    fnd::NotificationCenter::defaultCenter().addObserver(
        &owner, kit::kTVPlayerStatusChangedNotification,
        [&](const fnd::Notification& n) { statuses.push_back(n.userInfo["status"].get<std::string>()); }, page.get());
    auto& tv = TVPlayerKit::shared();
    tv.load("cctv5", page, "1");
    EXPECT_EQ(tv.loadedPage(), page);
    std::thread worker([&] { page->postStatusForTesting(4); });  // reaches the main loop later
    worker.join();
    // The worker has finished, yet nothing has arrived: a status posted on another thread is
    // queued for the main loop, not delivered on the worker.
    EXPECT_TRUE(statuses.empty());
    fnd::RunLoop::main().runUntilIdle();
    other->postStatusForTesting(5);
    page->postStatusForTesting(5);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(statuses, (std::vector<std::string>{"4", "5"}));
    page->play();
    page->pause();
    EXPECT_EQ(page->state(), kit::TVPlayerPage::State::Paused);
    tv.unload();
    EXPECT_EQ(tv.loadedPage(), nullptr);
    // The record of load calls outlives unload(), which clears only the loaded page.
    EXPECT_EQ(tv.loadCalls().at(0).playType, "1");
}

TEST(TVPlayerKitTest, ALoadedPageThatAppearsGetsTheScriptedStatusFromTheKitsThread) {
    auto& tv = TVPlayerKit::shared();
    const auto loaded = ui::ViewController::create<kit::TVPlayerPage>();
    const auto notLoaded = ui::ViewController::create<kit::TVPlayerPage>();
    std::vector<std::pair<const void*, std::string>> statuses;
    int owner = 0;
    // No sender is given here, so a report from the page that is not loaded would be caught too,
    // and the stored sender would show it.
    fnd::NotificationCenter::defaultCenter().addObserver(
        &owner, kit::kTVPlayerStatusChangedNotification,
        [&](const fnd::Notification& n) { statuses.emplace_back(n.sender, n.userInfo["status"].get<std::string>()); });
    tv.load("ch-1", loaded, "1");
    // Statuses 4 and 5 are reported and an empty one means no report. Three rounds with two pages
    // appearing in each must give two notifications, both from the loaded page.
    for (const std::optional<int> status : {std::optional<int>(4), std::optional<int>(5), std::optional<int>()}) {
        tv.setStatusOnAppearForTesting(status);
        notLoaded->viewDidAppear(false);
        loaded->viewDidAppear(false);
    }
    ASSERT_TRUE(qvtest::runUntil([&] { return statuses.size() >= 2; }, 20));
    // The wait above ends at two reports; draining the loop once more lets a surplus one that is
    // already queued reach the list and fail the comparison.
    fnd::RunLoop::main().runUntilIdle();
    // The kit's reports may arrive in any order.
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<std::pair<const void*, std::string>>{{loaded.get(), "4"}, {loaded.get(), "5"}}));
    EXPECT_TRUE(loaded->videoView());
}

TEST(TVPlayerKitTest, WithDecodingALoadedChannelPlaysItsStreamAndReportsPlayingOrFailed) {
    svc::MoviePlayerController::setDecodingEnabled(true);
    // The site's files lie beside the resources directory, hence the step up to its parent.
    const std::filesystem::path site =
        std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "tools/sample-site/content/vod.quorvex.test/hls";
    qvtest::LoopbackServer server(qvtest::LoopbackServer::Scheme::Http, site);
    auto& tv = TVPlayerKit::shared();
    // The channel name takes the place of %s, so "clip" is fetched from /clip/index.m3u8.
    tv.setStreamAddressFormat(server.url("/%s/index.m3u8"));
    // "clip" plays and reports 4; "gone" cannot be played and reports 5.
    for (const auto& [channel, status] : {std::pair<std::string, std::string>{"clip", "4"}, {"gone", "5"}}) {
        SCOPED_TRACE(channel);
        const auto page = ui::ViewController::create<kit::TVPlayerPage>();
        std::vector<std::string> statuses;
        int owner = 0;
        fnd::NotificationCenter::defaultCenter().addObserver(
            &owner, kit::kTVPlayerStatusChangedNotification,
            [&](const fnd::Notification& n) { statuses.push_back(n.userInfo["status"].get<std::string>()); },
            page.get());
        tv.load(channel, page, "1");
        page->videoView()->setFrame({0, 0, 320, 180});
        page->viewDidAppear(false);
        ASSERT_TRUE(qvtest::runUntil([&] { return !statuses.empty(); }));
        EXPECT_EQ(statuses, std::vector<std::string>{status});
        // A frame time below zero means that no picture has been shown, which must hold for the
        // failed channel and must not for the playing one.
        EXPECT_EQ(page->moviePlayer()->shownFrameTime() >= 0, status == "4") << "a picture shows";
        EXPECT_EQ(page->moviePlayer()->contentURL(), server.url("/" + channel + "/index.m3u8"));
        // The observer refers to `statuses` and is keyed by `owner`, both local to this round, so
        // it has to go before they do.
        fnd::NotificationCenter::defaultCenter().removeObserver(&owner);
        tv.unload();
    }
}
