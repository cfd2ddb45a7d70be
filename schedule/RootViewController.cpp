#include "schedule/RootViewController.h"
#include "app/SettingValues.h"

#include "app/AppDelegate.h"
#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/ViewGeometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"

#include <algorithm>

namespace {

std::string homeTitleOfSetting(long setting) {
    switch (setting) {
    case 1: return "新闻";
    case 3: return "重要";
    case 4: return "全部";
    default: return "关注";
    }
}

long homePageSetting() {
    return SettingValues::shared().quorvex;
}

}  // namespace

RootViewController::RootViewController()
    : matchLock(std::make_shared<fnd::Semaphore>(1)),
      mergeQueue_(std::make_shared<fnd::WorkQueue>("schedule.merge", 1)) {}

RootViewController::~RootViewController() { fnd::RunLoop::main().cancelAll(this); }

void RootViewController::createLists() {
    listNews.clear();
    listALl.clear();
    listImportance.clear();
    listFocus.clear();
    listOver.clear();
    pullDateDic.clear();
    dictBannerIsClosed.clear();
    isCanSwitchNoneFocus = true;
}

std::string RootViewController::forumTitle() const {
    const auto& bbs = AppConfig::sharedManager().bbs;
    if (bbs.is_object()) {
        if (const auto it = bbs.find("title"); it != bbs.end() && it->is_string()) return it->get<std::string>();
    }
    return "论坛";
}

void RootViewController::viewDidLoad() {
    kit::Analytics::shared().event("bar_live");
    requestBannerWithShowType(6);
    titleUMeng = "直播";
    shouldShowAd = true;
    createLists();
    const double barHeight = 36;
    const auto bounds = view()->bounds();
    switchBtn = DWBtnSelectView::create(gfx::Rect{0, 0, bounds.size.width, barHeight},
                                        sharedAs<DWBtnTitleDelete>());
    switchBtn->btnNameDataWithArr({forumTitle(), "新闻", "关注", "重要", "全部", "完赛"});
    view()->addSubview(switchBtn);
    switchBtn->btnSelectOrigionAtIndex(indexForBtnTitle(homeTitleOfSetting(homePageSetting())));

    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    scrollContentViews = [weakSelf] {
        std::vector<std::shared_ptr<ui::View>> pages;
        const auto self = weakSelf.lock();
        if (!self) return pages;
        for (const auto& title : self->switchBtn->btnTitleArr) {
            if (title == self->forumTitle()) {
                pages.push_back(ui::View::create());
                continue;
            }
            auto table = PullTableView::create();
            table->setPullDelegate(self->sharedAs<PullTableViewDelegate>());
            pages.push_back(table);
        }
        return pages;
    };
    scrollEndDecelerating = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->scrollEndUpdateTable();
    };
    scrollEndAnimation = scrollEndDecelerating;
    initScrollViewWithFrame(gfx::Rect{0, barHeight, bounds.size.width, bounds.size.height - barHeight});
    if (switchBtn->currentTitle() != forumTitle()) {
        pullTablev = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(switchBtn->selectIndex - 1));
    }
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("菜单0.png"), ui::BarButtonItemStyle::Plain, weak_from_this(),
        [weakSelf](ui::BarButtonItem&) {
            if (const auto self = weakSelf.lock()) self->menuAction();
        }));
    BaeScrollViewController::viewDidLoad();
}

void RootViewController::menuAction() {
    kit::Analytics::shared().event("menu_left");
    const auto delegate = AppDelegate::shareAppDelegate();
    if (delegate && delegate->menuController) delegate->menuController->toggleDrawerSide(ui::DrawerSide::Left, true);
}

long RootViewController::indexForBtnTitle(const std::string& title) const {
    if (!switchBtn) return 0;
    const long index = switchBtn->titleIndexInBtnV(title);
    return index < 0 ? 0 : index + 1;
}

void RootViewController::btnSelectIndexAction(long index) {
    if (!switchBtn) return;
    if (index == switchBtn->countsTitle() + 1) return;  // the editor's add button
    setScrollViewContetnOffsetIndex(index - 1);
    scrollEndUpdateTable();
}

void RootViewController::openAppointViewAtIndex(std::int64_t index) {
    if (!switchBtn) return;
    if (const auto navigation = navigationController()) navigation->popToViewController(sharedAs<ui::ViewController>(), false);
    const auto clamped = static_cast<long>(std::clamp<std::int64_t>(index, 1, std::max<long>(1, switchBtn->countsTitle())));
    switchBtn->btnSelectOrigionAtIndex(clamped);
    btnSelectIndexAction(switchBtn->selectIndex);
    pullDateDic.erase(switchBtn->currentTitle());
    scrollEndUpdateTable();
}

void RootViewController::scrollEndUpdateTable() {
    if (switchBtn && switchBtn->currentTitle() != forumTitle()) {
        if (auto table = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(switchBtn->selectIndex - 1))) {
            pullTablev = std::move(table);
        }
    }
    setShowDataDefault();
}

void RootViewController::setShowDataDefault() {
    const std::string title = switchBtn ? switchBtn->currentTitle() : "";
    const auto loaded = pullDateDic.find(title);
    const bool hasLoadTime = loaded != pullDateDic.end();
    auto& analytics = kit::Analytics::shared();
    if (title == forumTitle()) {
        analytics.event("live_forum");
        currentShow = 0;
        if (!hasLoadTime) pullDateDic[title] = Common::getNowDate();
    } else {
        if (pullTablev) pullTablev->setPullLastRefreshDate(hasLoadTime ? std::optional(loaded->second) : std::nullopt);
        static const std::map<std::string, std::pair<std::int64_t, std::string>> kPages = {
            {"新闻", {1, "live_news"}}, {"关注", {2, "live_focus"}}, {"重要", {3, "live_important"}},
            {"全部", {4, "live_all"}},  {"完赛", {5, "live_over"}},
        };
        const auto page = kPages.find(title);
        if (page == kPages.end()) return;
        analytics.event(page->second.second);
        currentShow = page->second.first;
        auto bannerStep = [this] {
            if (!bannerUrlWith(currentShow)) return;
            auto& config = AppConfig::sharedManager();
            const std::shared_ptr<KRTBannerItem> slots[] = {nullptr, config.bannerHomePageNewsList,
                                                            config.bannerRootFocusHead, config.bannerRootImportantHead,
                                                            config.bannerALl, config.bannerOver};
            const auto& slot = slots[currentShow];
            if (slot && !slot->content.empty()) {
                if (currentShow == 1) insertBannerDataToDaily(listNews);
                else if (currentShow == 5) insertBannerDataToDaily(listOver);
                else if (currentShow == 2) insertBannerDataToDaily(listFocus);
                else if (currentShow == 3) insertBannerDataToDaily(listImportance);
                else insertBannerDataToDaily(listALl);
            } else {
                requestBannerWithShowType(currentShow);
            }
        };
        if (currentShow == 5) {
            if (!hasLoadTime || listOver.empty()) {
                if (listOver.empty()) Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
                refreshAction();
            } else {
                bannerStep();
            }
        } else if (!hasLoadTime && !isRefresh) {
            if (currentShowDataIsEmpty()) Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
            if (currentShow == 2 && !listALl.empty()) {
                filterFocusDataFinishToUpdate(true);
            } else {
                refreshAction();
            }
        } else {
            bannerStep();
        }
        if (!isRefresh) updataTableView();
    }
    auto& poller = KRTScoreActivityHelper::sharedActivity();
    if (currentShow > 1) {
        poller.start();
    } else {
        poller.stop();
    }
}

const LiveDayList* RootViewController::currentShowDataWithShowType(std::int64_t showType) const {
    switch (showType) {
    case 2: return &listFocus;
    case 3: return &listImportance;
    case 4: return &listALl;
    default: return nullptr;
    }
}

bool RootViewController::currentShowDataIsEmpty() const {
    if (currentShow == 1) return listNews.empty();
    if (currentShow == 5) return listOver.empty();
    const auto* list = currentShowDataWithShowType(currentShow);
    return !list || list->empty();
}

std::int64_t RootViewController::numberOfEachNewsDataWithShowType(std::int64_t showType) {
    if (showType == 1) return static_cast<std::int64_t>(listNews.size());
    std::int64_t rows = 0;
    if (showType == 5) {
        for (const auto& day : listOver) {
            for (const auto& element : day->list()) {
                const auto match = overMatchOfElement(element);
                if (match && match->overMatchIsShow) ++rows;
            }
        }
        return rows;
    }
    const auto* days = currentShowDataWithShowType(showType);
    if (!days) return 0;
    for (const auto& day : *days) {
        for (const auto& element : day->liveALlList) {
            const auto match = matchOfElement(element);
            if (match && (showType == 2 || match->infoIsShow)) ++rows;
        }
    }
    return rows;
}

std::int64_t RootViewController::numberOfEachNewsData() { return numberOfEachNewsDataWithShowType(currentShow); }

void RootViewController::updataTableView() {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    fnd::RunLoop::main().post([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        ++self->tableUpdateCount;
        Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
        if (self->pullTablev) {
            self->pullTablev->setPullTableIsRefreshing(false);
            self->pullTablev->setPullTableIsLoadingMore(false);
            self->pullTablev->reloadData();
        }
    });
}

void RootViewController::statusWillChangeAtMatch() {
    shouldShowAd = false;
    if (pullTablev) pullTablev->reloadData();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    fnd::RunLoop::main().postAfter(
        0.25,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->shouldShowAd = true;
        },
        this);
}

double RootViewController::screenShortSide() const {
    const auto bounds = realBounds(ui::Screen::mainScreen());
    return std::min(bounds.size.width, bounds.size.height);
}

double RootViewController::screenLongSide() const {
    const auto bounds = realBounds(ui::Screen::mainScreen());
    return std::max(bounds.size.width, bounds.size.height);
}
