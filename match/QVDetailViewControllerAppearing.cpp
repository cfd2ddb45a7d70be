// The inside page appearing, leaving and in the background: what runs while the page shows,
// what stops when it is covered or left, the shell's notifications, the login callbacks and the
// navigation bar button.
#include "match/QVDetailViewController.h"

#include "app/KRTBannerItem.h"
#include "coins/NeiyeGuessView.h"
#include "coins/QVPopRewardView.h"
#include "comments/CommentTool.h"
#include "comments/IFlyMSCManager.h"
#include "comments/InputTextView.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "match/QVBifenHeadV.h"
#include "match/QVHeadNBALiveView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "stats/BifenView.h"
#include "stats/FootballTongjiView.h"
#include "ui/BtnCustom.h"
#include "ui/PopupMenuView.h"
#include "video/ChannelDownItem.h"

#include <algorithm>
#include <iterator>

namespace {

// Answered by activeFormBackGround, which takes the page back to its first tab and refreshes it.
constexpr const char* kLongAbsenceNotification = "EnterBackGroundLongTime";
// Not among the names viewDidDisappear removes, so a covered page still asks for new banners; the
// observation ends with observationGuard_.
constexpr const char* kRefreshBannerNotification = "ShouldRefreshBanner";

// Version 1 is fed by a socket, other versions by polls through commentTool. Appearing, leaving
// and the two background handlers ask here, so that they agree on which of the two to switch.
bool appearingUsesSocket() { return AppConfig::sharedManager().textLiveVersion == 1; }

}  // namespace

void QVDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (barrageMayRun()) startBarrage();
    havingDownLoadBtn = viewCtrlType == kVideo || viewCtrlType == kOther;
    // Tabs count from 1 and the scroll view's pages from 0, hence the minus one: with tab 3
    // selected the offset goes to page 2. activeFormBackGround pairs tab 1 with page 0 in the same
    // way.
    if (switchBtn) setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
}

// Starts again what viewDidDisappear stopped. It also runs on return from a screen the page pushed
// itself, when nothing had been stopped, so whatever is started here must bear a second start
// while it is still running.
void QVDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (scoreHelper) scoreHelper->connection();
    if (viewCtrlType == kLive) {
        if (headBifenView || headNBALiveView) startUpdateTimer();
        if (isNBALiveTextShow() && headNBALiveView && appearingUsesSocket()) {
            // Another page opened over this one may have taken the shared feed: set it up again.
            if (ownsLiveTextFeed()) socketLiveTextSwitch(true);
            else startLiveTextFeed();
        }
    }
    // The selected tab's title decides, so the statistics don't poll behind another tab. A page
    // without a tab bar skips this.
    if (switchBtn && switchBtn->currentTitle() == "数据") startShownStatistics();
    observeAppearanceNotifications();
    if (switchBtn) {
        // Taken away again in viewDidDisappear when the page is covered or left, and so set anew
        // on appearing.
        switchBtn->btnSetDelegate(sharedAs<DWBtnTitleDelete>());
        // Frame and content size are settled before the offset below is set, so that the offset is
        // applied to the final page width.
        placeScrollViewUnderTabBar();
        setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
    }
    if (scoreHelper) scoreHelper->resume();
    becomeFirstResponder();
}

// Comes before isPushing is looked at, so the waiting sign and the reward popup go even when the
// page is merely pushing a screen of its own.
void QVDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (popRewardView) popRewardView->dismiss();
}

// Tells three departures apart. With isPushing set, the page opened something itself and nearly
// everything keeps running. Without it, timers, live text, barrage and most observations stop. If
// the page also has no parent controller any more, releaseOnFinalLeave lets go of what a return
// would have needed.
void QVDetailViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (isPushing) {
        // The page opened a screen of its own: everything keeps running for its return.
        isPushing = false;
        if (webViewNews) webViewNews->setFrame({0, webViewNews->frame().origin.y, view()->bounds().size.width, 10});
        return;
    }
    if (scoreHelper) scoreHelper->destructive();
    // A page covered by another still has its parent; one popped off the navigation stack has
    // none, and that is taken as leaving for good.
    if (!parentViewController()) releaseOnFinalLeave();

    if (appearingUsesSocket()) socketLiveTextSwitch(false);
    else if (commentTool) commentTool->liveTextDisable();
    // Opening a picture from the live text also covers the page, and then the list is not marked
    // for reload. The flag has to be read here, before the next line clears it.
    if (commentTool && !clickedLiveTextImageShow) commentTool->commentLiveTextRefresh = true;
    clickedLiveTextImageShow = false;
    stopStatisticsTimers();
    stopUpdateTimer();
    // Once more a second later, holding the page until then.
    fnd::RunLoop::main().postAfter(1.0, [self = sharedAs<QVDetailViewController>()] { self->stopUpdateTimer(); });
    ui::ProgressHUD::dismiss();
    if (switchBtn) switchBtn->btnSetDelegate({});
    auto& center = fnd::NotificationCenter::defaultCenter();
    // These three are observed again by observeAppearanceNotifications on the next appearance.
    // Until then a covered page neither jumps to its first tab nor restarts timers when the app
    // comes back.
    center.removeObserver(observationOwner(), kLongAbsenceNotification);
    center.removeObserver(observationOwner(), ui::kApplicationDidEnterBackgroundNotification);
    center.removeObserver(observationOwner(), ui::kApplicationWillEnterForegroundNotification);
    if (viewCtrlType == kVideo) havingDownLoadBtn = true;
    if (switchBtn) setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
    ui::MenuController::sharedMenuController().setMenuItems({});
    if (webViewNews) webViewNews->stopLoading();
    stopBarrage();
    if (scoreHelper) scoreHelper->pause();
}

// Called from viewDidDisappear once the page has no parent. What it resets is not built again by
// viewDidAppear, so calling it for a page that is just covered would bring that page back without
// its score view, player and hooks.
void QVDetailViewController::releaseOnFinalLeave() {
    // Only a page left for good lets go of the link rule's semaphore: a covered page keeps it, so
    // that its channel button still works on return and a rule answer arriving meanwhile counts.
    ruleSemaphore.reset();
    if (popRewardView) {
        popRewardView->removeFromSuperview();
        popRewardView.reset();
    }
    auto& config = AppConfig::sharedManager();
    // The banner slots belong to the shared AppConfig and outlive the page. Just their entries are
    // emptied: url and enable stay, so the next page can still ask for banners through bannerUrl.
    // All four are emptied, whichever of them this page used.
    for (auto* slot : {&config.bannerVideoNBANeiye, &config.bannerVideoZuqiuNeiye, &config.bannerNewsNBANeiye,
                       &config.bannerNewsZuqiuNeiye}) {
        if (*slot) (*slot)->content.clear();
    }
    // Only the feed's owner cleans it: a page popped from over another leaves that page's feed.
    if (isNBALiveTextShow() && appearingUsesSocket()) releaseLiveTextFeed();
    if (tongjiFootballView) {
        tongjiFootballView->cleanBifen();
        tongjiFootballView->timerUpdateStop();
    }
    if (bifenV) {
        bifenV->cleanBifen();
        bifenV->timerUpdateStop();
        // The callback is dropped before the view is, so that a late change of state can't reach a
        // page on its way out.
        bifenV->setBifenState(nullptr);
        bifenV->removeFromSuperview();
        bifenV.reset();
    }
    destroyPlayer();
    clearLeavingHooks();
    // Must come before removePageMarks, which resets this pointer; afterwards there would be no
    // item left to free.
    if (channelGetVideoDownPathItem) channelGetVideoDownPathItem->freeWebviewAndTimer();
    removePageMarks();
    // Lets the device dim and lock its screen by itself again.
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
    // The observer is identified by the page's bare address, so it has to be removed while the
    // page is still alive.
    if (webViewNews) webViewNews->removeContentSizeObserver(this);
}

// Cuts the callbacks that other objects hold into the page. With the back button it runs twice,
// first from backEvent and then from releaseOnFinalLeave, so each step must tolerate being
// repeated: the null checks and the reset of guessV see to that for the views.
void QVDetailViewController::clearLeavingHooks() {
    removeJaveScriptBridge();
    IFlyMSCManager::sharedManager()->cleanIFly();
    scrollContentViews = nullptr;
    scrollFinish = nullptr;
    scrollEndDecelerating = nullptr;
    scrollEndAnimation = nullptr;
    if (guessV) {
        // Both callbacks go before the view is removed, so that taking it down can't call back
        // into the page.
        guessV->setGuessBtnEvent(nullptr);
        guessV->setPopBlock(nullptr);
        guessV->removeFromSuperview();
        guessV.reset();
    }
    if (inputBox) inputBox->setEditState(nullptr);
    if (popView) {
        popView->setBtnItemClick(nullptr);
        popView->setMenuState(nullptr);
    }
}

void QVDetailViewController::removePageMarks() {
    clickedLiveTextImageShow = false;
    // Set by a pull to refresh under option 2; cleared so that the wish to scroll doesn't outlast
    // the page.
    KChannelNBAMatchAutoScrollToGuessKey = false;
    commentsMenuDidSelectBlock = nullptr;
    commentsMenuDidReplyComment.reset();
    channelGetVideoDownPathItem.reset();
}

// Runs on each appearance. Removing a name before adding it keeps one observation per name, so a
// notification isn't handled twice after the page has been covered and shown again.
void QVDetailViewController::observeAppearanceNotifications() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    if (!observationGuard_) {
        // However the page goes, its observations go with it.
        const void* owner = observationOwner();
        // The guard holds a null pointer and matters for its deleter alone, which shared_ptr runs
        // even for null. It captures the owner key and not the page. Set the guard before
        // observing anything: replacing an earlier guard runs that one's deleter, which removes
        // all the owner's observations.
        observationGuard_ = std::shared_ptr<void>(nullptr, [owner](void*) {
            fnd::NotificationCenter::defaultCenter().removeObserver(owner);
        });
    }
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const auto observe = [&](const char* name, void (QVDetailViewController::*action)()) {
        center.removeObserver(observationOwner(), name);
        // The center keeps this closure, so it holds the page weakly; a notification that arrives
        // after the page is gone does nothing.
        center.addObserver(observationOwner(), name, [weakSelf, action](const fnd::Notification&) {
            if (const auto self = weakSelf.lock()) ((*self).*action)();
        });
    };
    observe(kLongAbsenceNotification, &QVDetailViewController::activeFormBackGround);
    observe(kRefreshBannerNotification, &QVDetailViewController::shouldRefreshBannerAction);
    // Just the live kind follows the app into the background and back, since the handlers stop and
    // restart timers, live text and barrage.
    if (viewCtrlType == kLive) {
        observe(ui::kApplicationDidEnterBackgroundNotification, &QVDetailViewController::enterBackground);
        observe(ui::kApplicationWillEnterForegroundNotification, &QVDetailViewController::enterForeground);
    }
}

// Gives the scroll view the room below the tab bar and one page width per table. On a 375 × 667
// view with the bar ending at 40 and three tables, the frame is 375 × 627 at y 40 and the content
// 1125 wide. New inside pages start at the top, 0.
void QVDetailViewController::placeScrollViewUnderTabBar() {
    if (!scrollView || !switchBtn) return;
    const gfx::Size size = view()->bounds().size;
    const double top = isNewInsidePages() ? 0 : switchBtn->frame().origin.y + switchBtn->frame().size.height;
    scrollView->setFrame({0, top, size.width, size.height - top});
    scrollView->setContentSize({size.width * static_cast<double>(scrollVArr.size()), size.height - top});
}

void QVDetailViewController::startShownStatistics() {
    // The address tells the sport: basketball fetches its score data, anything else uses the
    // football view, if there is one.
    if (fnd::contains(neiyeUrl, "/nba/")) {
        updateBifenData();
    } else if (tongjiFootballView) {
        // The begin time is handed over before polling starts, so that the first round already has
        // it.
        tongjiFootballView->setMatchBeginTime(neiyeLivingBeginTime);
        tongjiFootballView->timerUpdateBegin();
    }
}

// Stops both views without asking for the sport or the selected tab, so it is right to call
// whichever of them was running.
void QVDetailViewController::stopStatisticsTimers() {
    if (bifenV) bifenV->timerUpdateStop();
    if (tongjiFootballView) tongjiFootballView->timerUpdateStop();
}

void QVDetailViewController::enterBackground() {
    stopUpdateTimer();
    if (commentTool) {
        commentTool->commentLiveTextNBA.clear();
        // Whether or not a picture is open, the list reloads on return.
        commentTool->commentLiveTextRefresh = true;
    }
    clickedLiveTextImageShow = false;
    // The polls still under way end with the socket or the timer: their answers change nothing.
    if (appearingUsesSocket()) socketLiveTextSwitch(false);
    else if (commentTool) commentTool->liveTextDisable();
    stopStatisticsTimers();
    stopBarrage();
}

// Counterpart of enterBackground. The statistics timers restart under option 64 alone, the one
// whose pull to refresh starts them too, and the barrage is reset rather than just started.
void QVDetailViewController::enterForeground() {
    startUpdateTimer();
    if (appearingUsesSocket()) socketLiveTextSwitch(true);
    if (currentOpention == 64) {
        if (bifenV) bifenV->timerUpdateBegin();
        if (tongjiFootballView) tongjiFootballView->timerUpdateBegin();
    }
    if (barrageMayRun()) resetBarrage();
}

void QVDetailViewController::activeFormBackGround() {
    if (!switchBtn || scrollVArr.empty()) return;
    // Choosing the tab and moving the offset are separate steps: the bar counts from 1, the pages
    // from 0, and both must name the first table.
    switchBtn->btnSelectOrigionAtIndex(1);
    setScrollViewContetnOffsetNoAnimationIndex(0);
    // The page option follows the first tab, so that the refresh below is the first tab's own.
    currentDefaultSegmentOpention();
    const auto first = std::dynamic_pointer_cast<PullTableView>(scrollVArr.front());
    // The refresh below acts on the current table, so pullV has to follow the tab. If the first
    // entry is not a pull table, pullV stays and no refresh is sent.
    if (first) pullV = first;
    if (first) {
        // The closure holds both the page and the table for the half second, so the reference
        // passed on stays valid.
        fnd::RunLoop::main().postAfter(0.5, [self = sharedAs<QVDetailViewController>(), first] {
            self->pullTableViewDidTriggerRefresh(*first);
        });
    }
    if (switchBtn->currentTitle() == "数据") startShownStatistics();
}

// With no slot in use, or one that is disabled, the address becomes empty, and
// requestBannerWithUrl ignores an empty one.
void QVDetailViewController::shouldRefreshBannerAction() { requestBannerWithUrl(bannerUrl().value_or("")); }

void QVDetailViewController::userNameLoginFinish() {
    // The entry goes first, so that the update below finds nothing recorded for this tab from
    // before the login.
    dateRequestDic.erase("竞猜");
    scrollEndUpdateTable();
}

// The hooks are cut before the pop, so nothing calls into the page while it slides away. The rest
// follows from viewDidDisappear once the page has lost its parent.
void QVDetailViewController::backEvent() {
    clearLeavingHooks();
    IFlyMSCManager::sharedManager()->setResultWord(nullptr);
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Limits the comment menu to the page's own items: "commentItemCopy:" passes, while a system
// action such as "copy:" is refused. A new menu item needs its name in this list.
bool QVDetailViewController::canPerformAction(const std::string& action) const {
    static const char* const kCommentActions[] = {"commentItemTop:",   "commentItemCopy:",  "commentItemShare:",
                                                  "commentItemStamp:", "commentItemSpeed:", "commentItemReply:",
                                                  "commentItemReport:"};
    return std::find(std::begin(kCommentActions), std::end(kCommentActions), action) != std::end(kCommentActions);
}

// Names the optional delegate methods the page answers. Overriding a further one takes an entry
// here as well.
bool QVDetailViewController::responds(ui::GestureRecognizerDelegate::Op op) const {
    return op == ui::GestureRecognizerDelegate::Op::GestureRecognizerShouldBegin ||
           op == ui::GestureRecognizerDelegate::Op::GestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer;
}

bool QVDetailViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& /*recognizer*/) { return true; }

bool QVDetailViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    ui::GestureRecognizer& /*recognizer*/, ui::GestureRecognizer& /*other*/) {
    // Lets the page's gestures and those of the tables it contains run side by side, instead of
    // one cancelling the other.
    return true;
}

bool QVDetailViewController::resignFirstResponder() {
    ui::MenuController::sharedMenuController().setMenuItems({});
    return BaseViewController::resignFirstResponder();
}

// Builds one of two right bar buttons: the menu for older pages and for pages without comments,
// the comment button otherwise. Both hold the page weakly, since the page's own navigation item
// keeps the button.
void QVDetailViewController::createNavBar() {
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const bool night = ui::ThemeManager::sharedManager().isNight();
    auto& images = gfx::ImageLibrary::shared();
    std::shared_ptr<ui::Button> button;
    if (!isNewInsidePages() || disableComment()) {
        auto menu = BtnCustom::create({0, 0, 24, 40});
        menu->setRectImge({0, 8, 24, 24});
        menu->setImage(images.imageNamed("neiyemenuDown"), ui::ControlStates::Normal);
        menu->setImage(images.imageNamed("neiyemenuUp"), ui::ControlStates::Selected);
        if (night) menu->setTintColor(gfx::Color::fromHex(0x999999));
        menu->addTarget(weakSelf, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->rightMenu();
        }, ui::ControlEvent::TouchUpInside);
        button = menu;
    } else {
        auto comment = ui::Button::create(gfx::Rect{0, 0, 80, 30});
        comment->setTitle("评论", ui::ControlStates::Normal);
        comment->titleLabel()->setFont(gfx::Font::systemFont(12));
        comment->setTitleEdgeInsets({0, 0, 2, 0});
        comment->setBackgroundImage(images.imageNamed("btn_comment_right").stretchable(40, 14), ui::ControlStates::Normal);
        comment->setTitleColor(gfx::Color::fromHex(night ? 0x999999 : 0xffffff), ui::ControlStates::Normal);
        comment->addTarget(weakSelf, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->rightCommentBtnClick();
        }, ui::ControlEvent::TouchUpInside);
        // Starts out hidden and is kept in rightCommentBtn, so that it can be shown later.
        comment->setHidden(true);
        rightCommentBtn = comment;
        button = comment;
    }
    // Without this setting the button is built but not placed in the bar; rightCommentBtn is set
    // in either case.
    if (AppConfig::sharedManager().haveBarVideo) {
        navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
        // The page is on screen already: its bar shows the new item only when told.
        if (const auto navigation = navigationController(); navigation && navigation->topViewController().get() == this)
            navigation->navigationBar()->reloadItems();
    }
}
