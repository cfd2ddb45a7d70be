/*
 * Builds the pages, keeps the pager and the button bar in step, and loads the page that comes to
 * rest. A tap scrolls the pager and a swipe moves the selected button; the end of deceleration and
 * the end of an animation run the same handler. That handler looks up the page's load time and
 * passes it to the web or the native branch, where a missing time means "load". Web loads write
 * the time when they finish or fail, and activeFormBackGround clears all times so that pages load
 * again.
 */
#include "stats/IntergralRankingVC.h"

#include "ui/ApplicationShell.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/scroll/ScrollView.h"
#include "stats/PullTableVSegment.h"
#include "stats/ZRankingTool.h"
#include "ui/ToastExtensions.h"
#include "web/WebViewController.h"

// ---- Pager ----

void IntergralRankingVC::initScrollViewWithFrame(const gfx::Rect& frame) {
    // The callbacks are stored in this controller itself, so a strong capture would form a cycle
    // and it would never be freed. They are installed before the base class sets up the scroll
    // view, ready for when it needs the pages.
    const std::weak_ptr<IntergralRankingVC> weakSelf = sharedAs<IntergralRankingVC>();
    scrollContentViews = [weakSelf] {
        const auto self = weakSelf.lock();
        return self ? self->createScrollViewContentVs() : std::vector<std::shared_ptr<ui::View>>{};
    };
    scrollFinish = [weakSelf](std::int64_t index) {
        if (const auto self = weakSelf.lock()) self->scrollPageEventIndex(index);
    };
    const auto pageCameToRest = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self || !self->switchBtn) return;
        // A selectIndex of 0 would give -1, which wraps to the largest size_t and fails the range
        // check below.
        const auto page = static_cast<std::size_t>(self->switchBtn->selectIndex - 1);
        // Must run before scrollEndUpdateTable, which clears the flag of a web page on its first
        // load. In the other order a first showing would be counted here and once more when its
        // load finishes.
        if (page < self->firstLoadArray.size() && !self->firstLoadArray[page]) self->reportPageView();
        self->scrollEndUpdateTable();
    };
    scrollEndDecelerating = pageCameToRest;
    scrollEndAnimation = pageCameToRest;

    BaeScrollViewController::initScrollViewWithFrame(frame);
    // Opens the pager on the selected button's page: button 3 is page 2.
    if (switchBtn) setScrollViewContetnOffsetIndex(switchBtn->selectIndex - 1);
    currentView = currentViewInScrollV();
    if (switchBtn) view()->bringSubviewToFront(switchBtn);
}

// Makes one page and one first-load flag per button in the same loop, so index i means the same
// league in both lists. Rebuilding resets every flag to true; without the button bar the result is
// empty.
std::vector<std::shared_ptr<ui::View>> IntergralRankingVC::createScrollViewContentVs() {
    firstLoadArray.clear();
    std::vector<std::shared_ptr<ui::View>> pages;
    // Read once for the whole set, so all pages are of one kind; scrollEndUpdateTable relies on
    // this when it tests only currentView.
    const bool native = AppConfig::sharedManager().intergralvVersion == 2;
    const long count = switchBtn ? switchBtn->countsTitle() : 0;
    const std::weak_ptr<IntergralRankingVC> weakSelf = sharedAs<IntergralRankingVC>();
    for (long i = 0; i < count; ++i) {
        firstLoadArray.push_back(true);
        if (native) {
            auto page = PullTableVSegment::create();
            page->setSwitchBtnSelectBlock([weakSelf](long index) {
                fnd::log(fnd::stringWithFormat("currentIndex == %ld", index));
                if (const auto self = weakSelf.lock()) self->pullSegmentGetSubViewContentAtIndex(index - 1);
            });
            pages.push_back(page);
        } else {
            auto page = PullRefreshWebview::create(gfx::Rect{});
            page->setPullDelegate(sharedAs<PullWebviewDelegate>());
            pages.push_back(page);
        }
    }
    return pages;
}

void IntergralRankingVC::scrollPageEventIndex(std::int64_t index) {
    // Pager pages count from 0 and buttons from 1, so page 2 selects button 3.
    if (!switchBtn) return;
    switchBtn->duration = 0.3f;
    switchBtn->btnSelectOrigionAtIndex(static_cast<long>(index) + 1);
}

void IntergralRankingVC::btnSelectIndexAction(long index) {
    // A web page scrolls through its inner scroll view, while the native table is a scroll view
    // itself. Both jump to the top without animation before the pager moves.
    if (const auto web = std::dynamic_pointer_cast<ui::WebView>(currentView)) {
        if (web->scrollView()) web->scrollView()->setContentOffset({0, 0}, false);
    } else if (const auto table = std::dynamic_pointer_cast<ui::ScrollView>(currentView)) {
        table->setContentOffset({0, 0}, false);
    }
    setScrollViewContetnOffsetIndex(index - 1);
}

// ---- Showing a page ----

void IntergralRankingVC::scrollEndUpdateTable() {
    if (!rankTool->rankingData) initData();
    if (!switchBtn) return;
    std::optional<fnd::Date> loadTime;
    // Uses find because operator[] would insert a default date, and the page would then pass as
    // loaded.
    if (const auto found = pullDateDic.find(fnd::stringWithFormat("%d", switchBtn->selectIndex));
        found != pullDateDic.end()) {
        loadTime = found->second;
    }
    const auto page = currentViewInScrollV();
    if (std::dynamic_pointer_cast<PullRefreshWebview>(currentView)) showWebPage(page, loadTime);
    else if (std::dynamic_pointer_cast<PullTableVSegment>(currentView)) showNativePage(page, loadTime);
}

void IntergralRankingVC::showWebPage(const std::shared_ptr<ui::View>& page, const std::optional<fnd::Date>& loadTime) {
    const auto web = std::dynamic_pointer_cast<PullRefreshWebview>(page);
    if (!web) return;
    web->setRefreshTime(loadTime);
    if (loadTime) return;
    const auto index = static_cast<std::size_t>(switchBtn->selectIndex - 1);
    // The waiting view appears only for a page's first load; a reload after the times were cleared
    // runs without it.
    if (index < firstLoadArray.size() && firstLoadArray[index]) {
        firstLoadArray[index] = false;
        Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    }
    web->loadPullwebWithURL(getTeamURLWithName(switchBtn->currentTitle()));
}

void IntergralRankingVC::reportPageView() {
    setStatisName(fnd::stringWithFormat("%@-%@", "数据频道", switchBtn ? switchBtn->currentTitle() : ""));
    statisAdd();
}

void IntergralRankingVC::storeLoadTimeOfSelectedPage() {
    if (!switchBtn) return;
    // The key has to be formatted exactly as in scrollEndUpdateTable, or the lookup misses and the
    // page loads at each showing.
    pullDateDic[fnd::stringWithFormat("%d", switchBtn->selectIndex)] = Common::getNowDate();
}

void IntergralRankingVC::activeFormBackGround() {
    pullDateDic.clear();
    const auto shell = ApplicationShell::current();
    const auto tabs = shell ? shell->tabBarController() : nullptr;
    const auto stack = navigationController();
    // Reloads at once only if this tab's stack is selected and the view is showing; otherwise the
    // cleared times take effect when scrollEndUpdateTable next runs.
    if (tabs && stack && tabs->selectedViewController() == stack && viewShow) scrollEndUpdateTable();
}

// ---- Web pages ----

void IntergralRankingVC::pullWebviewState(long state, PullRefreshWebview& /*webview*/) {
    const auto controller = sharedAs<ui::ViewController>();
    if (state == PullRefreshWebview::kFinished) {
        reportPageView();
        Common::hideWaitingOnViewControl(controller);
        storeLoadTimeOfSelectedPage();
    } else if (state == PullRefreshWebview::kFailed) {
        Common::hideWaitingOnViewControl(controller);
        showToast(*this, "加载失败");
        // A failure is stored like a success, so paging back to the page does not start the load
        // again by itself until the times are cleared.
        storeLoadTimeOfSelectedPage();
    }
    if (switchBtn) view()->bringSubviewToFront(switchBtn);
}

// Returns false for each request, so the page stays where it is and the address opens in a pushed
// browser, with its back button flag switched from true to false. An address that does not parse
// as a URL is handed over as plain text.
bool IntergralRankingVC::shouldStartLoadWithRequest(const fnd::UrlRequest& request, ui::WebViewNavigationType) {
    const std::string address =
        fnd::replaceAll(request.url.absoluteString(), "hidenav=true&backbtn=true", "hidenav=true&backbtn=false");
    auto browser = ui::ViewController::create<WebViewController>();
    if (const auto url = fnd::Url::parse(address)) browser->data = *url;
    else browser->data = address;
    browser->setHidesBottomBarWhenPushed(true);
    if (const auto stack = navigationController()) stack->pushViewController(browser, true);
    return false;
}
