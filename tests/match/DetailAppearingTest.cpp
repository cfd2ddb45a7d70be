/*
 * Checks what a match detail page starts, keeps and gives up as it appears, is covered, goes to
 * the background and is popped. The cases put a page on a navigation stack or call its appearance
 * methods directly, with JSON answers from a local test server, and then look at timers, observer
 * counts and request paths. Much of the work is delayed, so the cases advance time or wait for
 * loads before they look. Weak pointers show when a page is really gone, which needs the test's
 * own reference dropped first.
 */
#include "comments/CommentTool.h"
#include "match/LiveTextElement.h"
#include "match/QVBifenHeadV.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "stats/FootballTongjiView.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/BtnCustom.h"

#include <chrono>
#include <future>

namespace {

using detailtest::DetailPageTest;

class DetailAppearingTest : public DetailPageTest {
protected:
    // A live football page without text live, pushed on a navigation stack, with its score
    // head and poller, once its tabs are built.
    std::shared_ptr<QVDetailViewController> pushLivePage() {
        // Both files are served before the page is made, so that its first requests already find
        // their answers.
        fnd::Json item = detailtest::liveItem();
        item["txt_live"] = false;
        serveJson("/m/ios/json/quorvex/2026/qv-77.htm", item);
        serveJson("/json/match/77.htm", detailtest::liveMatchFile());
        root = ui::ViewController::create<ui::ViewController>();
        nav = ui::NavigationController::create(root);
        window->setRootViewController(nav);
        auto page = makePage("/quorvex/2026/qv-77.htm");
        page->headBifenView = QVBifenHeadV::create({0, 0, 320, 60});
        page->scoreHelper = PXNMatchScoreHelper::initForMatchId(77, "2026-12-13");
        page->scoreHelper->scoreHostBase = server.origin();
        nav->pushViewController(page, false);
        // The tab bar and the update timer mark the page as ready. The check is an EXPECT because
        // a fatal ASSERT can only be used in a function returning void.
        EXPECT_TRUE(qvtest::runUntil([&] { return page->switchBtn != nullptr && page->updateTimer != nullptr; }));
        return page;
    }
    // A missing timer and an invalidated one both count as not ticking, so a page may drop its
    // timer or just stop it.
    static bool ticking(const QVDetailViewController& page) { return page.updateTimer && page.updateTimer->isValid(); }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(DetailAppearingTest, WhatRunsInEachStateOfThePage) {
    AppConfig::sharedManager().textLiveVersion = 2;
    // Taken before the page exists, so the last check can demand that the page leaves no observer
    // behind.
    const std::size_t observersBefore = fnd::NotificationCenter::defaultCenter().observerCount();
    auto page = pushLivePage();
    const std::weak_ptr<QVDetailViewController> weakPage = page;
    // One entry is enough to make the emptying visible later; an empty list would pass that check
    // without anything having happened.
    page->commentTool->commentLiveTextNBA.push_back(BaseObject::create<LiveTextElement>(fnd::Json::object()));

    // The steps are not independent: each one starts from the state the previous one left, so
    // their order matters. The two flags are the expected state of the page's update timer and of
    // the score helper's poller after the step.
    struct Step {
        const char* state;
        std::function<void()> enter;
        bool timer;
        bool poller;
    } steps[] = {
        {"shown", [] {}, true, true},
        {"covered by its own push",
         [&] {
             // This flag is what separates a page's own push from any other covering. With it set
             // both timers go on; the later push without it expects both to stop.
             page->isPushing = true;
             nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
         },
         true, true},
        {"back", [&] { nav->popViewControllerAnimated(false); }, true, true},
        {"covered by another screen",
         [&] { nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false); }, false, false},
        {"back again", [&] { nav->popViewControllerAnimated(false); }, true, true},
        {"background", [] { fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification); },
         false, true},
        {"foreground", [] { fnd::NotificationCenter::defaultCenter().post(ui::kApplicationWillEnterForegroundNotification); },
         true, true},
    };
    for (const auto& step : steps) {
        step.enter();
        qvtest::advance(0.1);
        // The background stops only the update timer while the poller goes on, which is why the
        // two are checked apart.
        EXPECT_EQ(ticking(*page), step.timer) << step.state;
        EXPECT_EQ(page->scoreHelper->hasTimer(), step.poller) << step.state;
    }
    // The background emptied the text-live list and marked it for a fresh load.
    EXPECT_TRUE(page->commentTool->commentLiveTextNBA.empty());
    EXPECT_TRUE(page->commentTool->commentLiveTextRefresh);

    // The timer is held weakly so that the test does not keep it alive, the statistics view
    // strongly so that it can still be asked after the page has gone.
    const std::weak_ptr<fnd::Timer> timer = page->updateTimer;
    const auto statistics = page->tongjiFootballView;
    ASSERT_TRUE(statistics);
    // From here on the navigation stack is the last known holder, so the pop below can really end
    // the page's life.
    page.reset();
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(statistics->cleans(), 1);  // popped for good: the statistics are cleared
    EXPECT_FALSE(statistics->isUpdating());
    EXPECT_FALSE(weakPage.expired());  // the second stop a second later holds the page
    // Runs just past the one second after which the delayed stop lets go of the page.
    qvtest::advance(1.1);
    EXPECT_TRUE(weakPage.expired());
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(), observersBefore);
}

TEST_F(DetailAppearingTest, ACoveredPageKeepsItsLinkRuleAndTheChannelButton) {
    // The rule is answered only once the test lets it go, after the page was covered.
    std::promise<void> release;
    // A shared future can be copied into the handler and waited on by more than one request.
    const std::shared_future<void> released = release.get_future().share();
    server.route("POST", "/pindao/getRuleIOS.php", [released](const auto&) {
        // The wait has a limit, so a test that fails before releasing the answer does not block
        // the handler for good.
        released.wait_for(std::chrono::seconds(20));
        return qvtest::Reply::json(R"({"kaiguan":"only","onlyshow":{"names":["比分"]}})");
    });
    auto page = pushLivePage();
    ASSERT_TRUE(page->ruleSemaphore);
    // Once the server has seen the request, a missing ruleInfo means that the answer is held back,
    // not that nobody asked.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/pindao/getRuleIOS.php").has_value(); }));
    EXPECT_FALSE(page->ruleInfo);

    // A tab switch or another screen covers the page; the rule arrives meanwhile.
    nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
    release.set_value();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    ASSERT_TRUE(page->ruleInfo);
    nav->popViewControllerAnimated(false);

    ui::ActionSheet::resetForTesting();
    page->liveChannelAction(true);
    ASSERT_TRUE(qvtest::runUntil([] { return ui::ActionSheet::topSheet() != nullptr; }));
    const auto sheet = ui::ActionSheet::topSheet();
    std::vector<std::string> titles;
    for (long i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
    // The rule allows only the name 比分, so a single channel, 比分直播, stands before the refresh and
    // cancel entries.
    EXPECT_EQ(titles, (std::vector<std::string>{"比分直播", "刷新", "取消"}));
    // Closing the sheet through its cancel button leaves no sheet on top, so the last check can
    // only find a new one.
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);

    // Popped for good: the semaphore goes, and the channel button does nothing any more.
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(page->ruleSemaphore);
    page->liveChannelAction(true);
    // Gives a sheet that might come late six seconds to show up before its absence is checked.
    qvtest::advance(6);
    EXPECT_FALSE(ui::ActionSheet::topSheet());
}

TEST_F(DetailAppearingTest, APictureOpenWhenLeavingKeepsTheTextLiveList) {
    auto page = pushLivePage();
    for (const bool pictureOpen : {true, false}) {
        // Cleared on each pass, so that the value read after the push comes from this leaving and
        // not from the one before.
        page->commentTool->commentLiveTextRefresh = false;
        page->clickedLiveTextImageShow = pictureOpen;
        nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
        EXPECT_EQ(page->commentTool->commentLiveTextRefresh, !pictureOpen);
        // The picture flag counts for one leaving only: it is down again afterwards, so the next
        // leaving asks for a fresh load as usual.
        EXPECT_FALSE(page->clickedLiveTextImageShow);
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(DetailAppearingTest, OnlyLivePagesFollowTheBackground) {
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (const auto kind : {QVDetailViewController::kLive, QVDetailViewController::kNews}) {
        // Two baselines are needed: this one from before the page existed, for the check after its
        // end, and the next from after loading, for what appearing adds.
        const std::size_t initial = center.observerCount();
        auto page = loadedPage(kind, "/zuqiu/2026-12-13/n1.htm");
        const std::size_t before = center.observerCount();
        page->viewDidAppear(false);
        // A live page adds four observers on appearing, a news page two; the two extra ones fit
        // the background and foreground notices that a live page follows.
        EXPECT_EQ(center.observerCount() - before, kind == QVDetailViewController::kLive ? 4u : 2u);
        page->viewDidAppear(false);  // appearing again observes nothing twice
        EXPECT_EQ(center.observerCount() - before, kind == QVDetailViewController::kLive ? 4u : 2u);
        page->viewDidDisappear(false);
        EXPECT_EQ(center.observerCount() - before, 1u);  // "ShouldRefreshBanner" stays
        // The weak pointer is taken before the reset, as it is the only way left to see whether
        // the page has ended.
        const std::weak_ptr<QVDetailViewController> gone = page;
        page.reset();
        qvtest::advance(1.1);  // the last delayed stop lets the page go
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(center.observerCount(), initial);
    }
}

TEST_F(DetailAppearingTest, ALongAbsenceReturnsToTheFirstTabAndRefreshesIt) {
    auto page = pushLivePage();
    // The page asks the server's clock on a work queue and may then move to the guessing tab
    // before the match: let that settle before the case selects a tab of its own.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    const long statistics = page->switchBtn->titleIndexInBtnV("数据");
    ASSERT_GT(statistics, 0);
    // The button bar counts its tabs from 1 while titleIndexInBtnV and the scroll view count from
    // 0, hence the added one here and not in the next line.
    page->switchBtn->btnSelectOrigionAtIndex(statistics + 1);
    page->setScrollViewContetnOffsetNoAnimationIndex(statistics);
    // Moving the offset without animation is followed by the end-of-scroll step by hand; after it
    // the statistics tab must be updating.
    page->scrollEndUpdateTable();
    ASSERT_TRUE(page->tongjiFootballView->isUpdating());
    // Stopped by hand, so that the check after the notification shows the statistics were not
    // started again.
    page->tongjiFootballView->timerUpdateStop();

    // Counts the requests for the item file alone, since other loads of the page may fall into the
    // same span.
    const auto itemLoads = [&] {
        const auto asked = paths();
        return std::count(asked.begin(), asked.end(), "/m/ios/json/quorvex/2026/qv-77.htm");
    };
    const auto loadsBefore = itemLoads();
    fnd::NotificationCenter::defaultCenter().post("EnterBackGroundLongTime");
    EXPECT_EQ(page->switchBtn->selectIndex, 1);
    EXPECT_EQ(page->pullV, page->scrollVArr.front());
    EXPECT_FALSE(page->tongjiFootballView->isUpdating());  // the first tab is not the statistics tab
    // Half a second later the first tab pulls its content again.
    qvtest::advance(0.4);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(itemLoads(), loadsBefore);
    qvtest::advance(0.1);
    ASSERT_TRUE(qvtest::runUntil([&] { return itemLoads() == loadsBefore + 1; }));
}

TEST_F(DetailAppearingTest, TheNavigationButtonFollowsThePageAndTheVideoSwitch) {
    struct Case {
        std::int32_t kind;
        const char* matchId;
        bool video;
        const char* expected;  // "menu", "comment" or "" for no button
    } cases[] = {
        {QVDetailViewController::kLive, "77", true, "menu"},
        {QVDetailViewController::kNews, "", true, "comment"},
        {QVDetailViewController::kNews, "", false, ""},
    };
    for (const auto& c : cases) {
        // The video switch belongs to the shared configuration, so it has to be set before the
        // page and its bar are made.
        AppConfig::sharedManager().haveBarVideo = c.video;
        auto page = loadedPage(c.kind, "/zuqiu/2026-12-13/n1.htm");
        // The match id is put in after loading and createNavBar is called again, so the button
        // reflects the id of this case.
        page->matchID = c.matchId;
        page->createNavBar();
        const auto item = page->navigationItem().rightBarButtonItem();
        const std::string expected = c.expected;
        // Compares the presence of a button with a non-empty expectation. Being fatal, it also
        // protects the uses of item below from a null pointer.
        ASSERT_EQ(item != nullptr, !expected.empty()) << c.expected;
        if (expected == "menu") {
            EXPECT_TRUE(std::dynamic_pointer_cast<BtnCustom>(item->customView()));
        } else if (expected == "comment") {
            ASSERT_EQ(item->customView(), page->rightCommentBtn);
            EXPECT_EQ(page->rightCommentBtn->titleForState(ui::ControlStates::Normal).value_or(""), "评论");
            // The comment button is put in place but starts out hidden.
            EXPECT_TRUE(page->rightCommentBtn->isHidden());
        }
    }
}

}  // namespace
