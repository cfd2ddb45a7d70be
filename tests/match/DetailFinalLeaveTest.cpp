/*
 * Checks what a live match page releases when it is popped, what it keeps when another screen only
 * covers it, and what its back action clears. Shared helpers push a page onto a navigation stack
 * and hang views and handlers on it; a test then moves the stack and inspects the objects, mostly
 * through references taken beforehand. The speech manager is one shared object whose clean count
 * is compared with fixed totals (0, 1 or 2), so the tests need it to start from zero.
 */
#include "coins/NeiyeGuessView.h"
#include "coins/QVPopRewardView.h"
#include "comments/IFlyMSCManager.h"
#include "comments/InputTextView.h"
#include "comments/NeiyeCommentObj.h"
#include "match/QVBifenHeadV.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/PopupMenuView.h"
#include "video/ChannelDownItem.h"
#include "video/InCellVideoPlayerView.h"

#include <functional>

namespace {

using detailtest::DetailPageTest;

class DetailFinalLeaveTest : public DetailPageTest {
protected:
    // A live football page pushed on a navigation stack, once its tabs are built.
    std::shared_ptr<QVDetailViewController> pushLivePage() {
        fnd::Json item = detailtest::liveItem();
        item["txt_live"] = false;
        // Both answers are registered before the push, so the page's loading finds them. The
        // item's path is the page's own path behind a prefix: "/quorvex/2026/qv-77.htm" is asked
        // for as "/m/ios/json/quorvex/2026/qv-77.htm".
        serveJson("/m/ios/json/quorvex/2026/qv-77.htm", item);
        serveJson("/json/match/77.htm", detailtest::liveMatchFile());
        // The blank root controller gives the stack something to fall back to, so the page above
        // it can be popped.
        nav = ui::NavigationController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        auto page = makePage("/quorvex/2026/qv-77.htm");
        page->headBifenView = QVBifenHeadV::create({0, 0, 320, 60});
        nav->pushViewController(page, false);
        // The tab switch counts as the sign that the tabs are built. An ASSERT cannot be used here
        // because the function returns a value, so after a timeout the test still goes on with the
        // unfinished page.
        EXPECT_TRUE(qvtest::runUntil([&] { return page->switchBtn != nullptr; }));
        return page;
    }

    // Gives the page every object its leaving releases, each with its handlers set.
    void equip(QVDetailViewController& page) {
        page.popRewardView = QVPopRewardView::create({0, 300, 320, 200});
        page.view()->addSubview(page.popRewardView);
        page.popRewardView->show();

        page.guessV = NeiyeGuessView::create({0, 0, 320, 400});
        // The handlers set in this method do nothing when called. The tests look only at whether
        // one is still stored, so an empty body is enough.
        page.guessV->setGuessBtnEvent([](int) {});
        page.guessV->creatViewWithDicData(fnd::Json::object(), [](const auto&, const auto&, const auto&) {});
        page.view()->addSubview(page.guessV);

        page.player = InCellVideoPlayerView::create({0, 0, 160, 90});
        page.view()->addSubview(page.player);
        // No separate play call follows, yet the covering test expects isPlaying(), so handing
        // over the address has to start the player.
        page.player->setVideoURL("http://video.qv.quorvex.test/77.mp4");

        // This handler sits in the shared manager and not in the page, so dropping the page alone
        // would leave it behind.
        IFlyMSCManager::sharedManager()->setResultWord([](const std::string&) {});

        page.popView = PopupMenuView::create(gfx::Rect{0, 0, 320, 480});
        page.popView->setBtnItemClick([](const std::shared_ptr<ui::Button>&) {});
        page.popView->setMenuState([](long) {});

        page.channelGetVideoDownPathItem = std::make_shared<ChannelDownItem>();
        page.channelGetVideoDownPathItem->itemLinkURL = "http://video.qv.quorvex.test/77";
        // Starts the resolver, so that the later check for a stopped one has something to stop.
        page.channelGetVideoDownPathItem->getItemDownURLBackGroundOnView(page.view());

        page.KChannelNBAMatchAutoScrollToGuessKey = true;
        page.commentsMenuDidSelectBlock = [](int) {};
        page.commentsMenuDidReplyComment = BaseObject::create<NeiyeCommentObj>(fnd::Json::object());

        page.webViewNews = ui::WebView::create({0, 40, 320, 10});
        page.view()->addSubview(page.webViewNews);
        // The web view has to be in place first, because the next line expects it to have gained
        // exactly one content-size observer.
        page.addJavascriptBridge();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(page.webViewNews->contentSizeObserverCount(), 1U);
    }

    // Kept by the fixture so that the stack outlives pushLivePage and the tests can push and pop
    // on it.
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(DetailFinalLeaveTest, PoppingThePageReleasesWhatItHeld) {
    auto page = pushLivePage();
    equip(*page);
    // Held weakly because the check is expired(): it holds only if the page and the view tree have
    // both let the panel go. A strong copy here would keep the panel alive and fail it.
    const std::weak_ptr<QVPopRewardView> reward = page->popRewardView;
    // The strong copies from here on keep the objects readable after the page drops them. For the
    // guess view and the reply target a use count of 1 then means that this local copy is the last
    // one.
    const auto guess = page->guessV;
    const auto player = page->player;
    const auto menu = page->popView;
    const auto resolver = page->channelGetVideoDownPathItem;
    const auto comment = page->commentsMenuDidReplyComment;
    const auto web = page->webViewNews;
    const std::weak_ptr<QVDetailViewController> weakPage = page;

    // Popped without animation, so the checks can follow at once without moving the clock.
    nav->popViewControllerAnimated(false);

    const auto& speech = *IFlyMSCManager::sharedManager();
    // Every row is evaluated while the table is built, right after the pop, so the order of the
    // rows does not matter.
    const struct {
        const char* what;
        bool done;
    } cleaned[] = {
        {"tipping panel removed and released", reward.expired()},
        {"guess view without its button handler", !guess->guessBtnEvent()},
        {"guess view without its item handler", !guess->popBlock()},
        {"guess view removed and released", guess->superview() == nullptr && guess.use_count() == 1},
        {"player destroyed", player->isDestroyed() && !player->isPlaying() && player->superview() == nullptr},
        {"player dropped", page->player == nullptr},
        {"speech kit cleaned", speech.cleanCount() == 1},
        {"menu without its item handler", !menu->btnItemClick()},
        {"menu without its state handler", !menu->menuState()},
        {"resolver freed", resolver->freeCount() == 1 && !resolver->isResolving()},
        {"resolver mark removed", page->channelGetVideoDownPathItem == nullptr},
        {"guess switch mark removed", !page->KChannelNBAMatchAutoScrollToGuessKey},
        {"comment menu handler removed", !page->commentsMenuDidSelectBlock},
        {"reply target removed", page->commentsMenuDidReplyComment == nullptr && comment.use_count() == 1},
        {"picture mark removed", !page->clickedLiveTextImageShow},
        {"content-size observation removed", web->contentSizeObserverCount() == 0},
    };
    // EXPECT lets the loop run on, so one run names every step that was missed.
    for (const auto& step : cleaned) EXPECT_TRUE(step.done) << step.what;
    // Cleaning the speech object drops the recognised-text handler too.
    EXPECT_FALSE(speech.resultWord());

    // Drops the test's own reference, then gives delayed work 1.1 seconds to finish. If the page
    // is still alive after that, something such as a handler that captured it is keeping it.
    page.reset();
    qvtest::advance(1.1);
    EXPECT_TRUE(weakPage.expired());
}

// The counterpart of the pop: the page goes out of sight here too, but it stays on the stack and
// will be shown again, so nothing may be torn down.
TEST_F(DetailFinalLeaveTest, CoveringThePageKeepsItsObjects) {
    auto page = pushLivePage();
    equip(*page);
    nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
    EXPECT_TRUE(page->guessV && page->guessV->guessBtnEvent());
    EXPECT_TRUE(page->player && page->player->isPlaying());
    EXPECT_TRUE(page->channelGetVideoDownPathItem);
    EXPECT_EQ(IFlyMSCManager::sharedManager()->cleanCount(), 0);
    EXPECT_EQ(page->webViewNews->contentSizeObserverCount(), 1U);
    // Removes only the cover; the page is on top again when the test ends.
    nav->popViewControllerAnimated(false);
}

TEST_F(DetailFinalLeaveTest, CoveringThePageDismissesTheTippingPanel) {
    auto page = pushLivePage();
    struct {
        const char* cover;
        bool ownPush;
        bool panel;
    } const cases[] = {
        {"its own screen", true, true},
        {"another screen", false, true},
        {"another screen without a panel", false, false},
    };
    for (const auto& c : cases) {
        // Each case starts without the previous panel. A new one begins with its own dismiss
        // count, and the last case needs the pointer to be null.
        page->popRewardView.reset();
        if (c.panel) {
            page->popRewardView = QVPopRewardView::create({0, 300, 320, 200});
            page->view()->addSubview(page->popRewardView);
            page->popRewardView->show();
        }
        // Set by hand to play both situations, a push the page started itself and one it knows
        // nothing of. The panel has to be dismissed in both.
        page->isPushing = c.ownPush;
        nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
        if (c.panel) {
            ASSERT_TRUE(page->popRewardView) << c.cover;
            EXPECT_FALSE(page->popRewardView->isShown()) << c.cover;
            // Exactly one dismissal is expected, so a page that dismissed on two paths for one
            // cover would fail.
            EXPECT_EQ(page->popRewardView->dismissCount(), 1) << c.cover;
            EXPECT_TRUE(page->popRewardView->superview()) << c.cover;  // kept for the return
        } else {
            EXPECT_FALSE(page->popRewardView) << c.cover;
        }
        // Brings the page back to the top, so the next case covers it from the same position.
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(DetailFinalLeaveTest, TheBackActionClearsTheHooksAndPops) {
    auto page = pushLivePage();
    equip(*page);
    // Created only when the page has not built one. The bar is 44 points high and starts at 480 -
    // 44 = 436, the bottom edge of the 480-point screen.
    if (!page->inputBox) page->inputBox = InputTextView::create({0, 480 - 44, 320, 44});
    page->inputBox->setEditState([](bool) {});
    const auto guess = page->guessV;
    const auto menu = page->popView;

    page->backEvent();
    qvtest::advance(1.0);  // the animated pop ends

    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());
    // The local pointer keeps the page alive after the pop, so its fields can still be read.
    EXPECT_EQ(page->guessV, nullptr);
    EXPECT_FALSE(guess->guessBtnEvent());
    EXPECT_FALSE(guess->popBlock());
    EXPECT_EQ(guess->superview(), nullptr);
    const auto& speech = *IFlyMSCManager::sharedManager();
    EXPECT_EQ(speech.cleanCount(), 2);  // the back action, then the final leave of the pop
    EXPECT_FALSE(speech.resultWord());
    EXPECT_FALSE(menu->btnItemClick());
    EXPECT_FALSE(menu->menuState());
    EXPECT_FALSE(page->inputBox->editState());
    EXPECT_EQ(page->bridge, nullptr);
}

TEST_F(DetailFinalLeaveTest, TheBackActionIsSafeWithoutItsObjects) {
    auto page = pushLivePage();
    // equip is not called, and anything the page may have built itself is dropped too, so
    // backEvent and the leave that follows meet null pointers.
    page->guessV.reset();
    page->popView.reset();
    page->player.reset();
    page->popRewardView.reset();
    page->channelGetVideoDownPathItem.reset();
    page->backEvent();
    qvtest::advance(1.0);
    // Only the blank root is left, so the pop went through despite the missing objects.
    EXPECT_EQ(nav->viewControllers().size(), 1U);
    EXPECT_EQ(IFlyMSCManager::sharedManager()->cleanCount(), 2);  // the back action and the final leave
}

}  // namespace
