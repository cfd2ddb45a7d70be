/*
 * Drives a home screen made of a title bar (switchBtn) above a horizontal pager, with one page per
 * title. The bar counts from 1 and the pager from 0, so selectIndex - 1 is the page index
 * throughout. Taps, swipes and notifications end in scrollEndUpdateTable, which picks the table in
 * place, and setShowDataDefault, which decides between loading, adding a banner and redrawing.
 * pullDateDic holds load times by title, and erasing an entry is how other methods ask for a
 * reload. The bar must exist before the pages, because the pages are built from its titles.
 */
#include "schedule/RootViewController.h"

#include "account/KRTMessageHelper.h"
#include "ui/ApplicationShell.h"
#include "app/KRTBannerItem.h"
#include "app/SettingValues.h"
#include "app/TeachView.h"
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/ViewGeometry.h"
#include "follow/AttentionTeamManager.h"
#include "follow/SubmitTeamServiceHelper.h"
#include "forum/KRTBBSViewController.h"
#include "forum/LunTangVController.h"
#include "net/QVStatisModel.h"
#include "mall/QVMallViewController.h"
#include "news/SearchViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/services/AudioSession.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "schedule/HomeTableSource.h"
#include "schedule/KRTCustomLabelHelper.h"
#include "schedule/KRTCustomLabelViewController.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/BaseScreenLinks.h"
#include "ui/KRTSelectionLabelBar.h"
#include "ui/TableHeadV.h"
#include "ui/Tosat.h"
#include "web/WebViewController.h"

#include <algorithm>

namespace {

// The dots live in the navigation bar rather than in this page's view, so these tags are the only
// handle for finding and removing them later.
constexpr long kLeftDotTag = 1000;
constexpr long kRightDotTag = 1001;

// Turns the stored start page number into a title. Values other than 1, 3 and 4, including 0, fall
// to the followed teams page, so the result is a usable title for any setting.
std::string homeTitleOfSetting(long setting) {
    switch (setting) {
    case 1: return "新闻";
    case 3: return "重要";
    case 4: return "全部";
    default: return "关注";
    }
}

bool homeIsPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// Gives an empty string when the mall settings are not an object, the key is absent or its value
// is not text. Callers can therefore compare the result directly without testing for presence.
std::string mallText(const char* key) {
    const auto& mall = AppConfig::sharedManager().mall;
    if (!mall.is_object()) return {};
    const auto it = mall.find(key);
    return it != mall.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts the flag as a boolean or as a number, where 1 counts as set and 0 as clear. A value of
// another type, such as the text "1", counts as clear.
bool mallNotifyFlag() {
    const auto& mall = AppConfig::sharedManager().mall;
    if (!mall.is_object()) return false;
    const auto it = mall.find("notify_flag");
    return it != mall.end() && ((it->is_boolean() && it->get<bool>()) || (it->is_number() && it->get<double>() != 0));
}

std::shared_ptr<ui::View> homeRedDot(const gfx::Rect& frame, long tag) {
    auto dot = ui::View::create(frame);
    dot->setBackgroundColor(gfx::Color::rgb255(255, 0, 0));
    // Half of the 7 point side used by both callers, which turns the square into a circle. A dot
    // of another size would need another radius.
    dot->layer()->setCornerRadius(3.5);
    dot->setTag(tag);
    return dot;
}

}  // namespace

RootViewController::RootViewController()
    : matchLock(std::make_shared<fnd::Semaphore>(1)),
      mergeQueue_(std::make_shared<fnd::WorkQueue>("schedule.merge", 1)) {}

// Undoes the registrations made under this object's address: delayed blocks, observers and the
// followed teams callback. A token of 0 is taken to mean that the callback was not registered, as
// when viewDidLoad has not run.
RootViewController::~RootViewController() {
    fnd::RunLoop::main().cancelAll(this);
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    if (followedTeamsToken_ != 0) AttentionTeamManager::sharedManager().clearGetCustomFinishBlcok(followedTeamsToken_);
}

// One flag shared by all instances, since it is a function-local static. It is returned by
// reference so a caller can set it, and viewWillAppear skips its redraw while it is false.
bool& RootViewController::tableUpdateHasRun() {
    static bool hasRun = false;
    return hasRun;
}

void RootViewController::createLists() {
    listNews.clear();
    listALl.clear();
    listImportance.clear();
    listFocus.clear();
    listOver.clear();
    // With no load times left, each page counts as never loaded, so its next showing goes through
    // the loading branch of setShowDataDefault.
    pullDateDic.clear();
    dictBannerIsClosed.clear();
    isCanSwitchNoneFocus = true;
}

// The title doubles as the identity of the forum page: other methods compare the bar's current
// title with this result to tell the forum from the tables. It is read from the configuration at
// each call, with a fixed fallback when no text is configured.
std::string RootViewController::forumTitle() const {
    const auto& bbs = AppConfig::sharedManager().bbs;
    if (bbs.is_object()) {
        if (const auto it = bbs.find("title"); it != bbs.end() && it->is_string()) return it->get<std::string>();
    }
    return "论坛";
}

void RootViewController::showScreenToast(const std::string& text, float duration) {
    const auto navigation = navigationController();
    // The navigation controller's view is preferred as host, and this page's own view serves only
    // when the page is not inside a navigation controller.
    const auto host = navigation ? navigation->view() : view();
    Tosat::showToast(text, std::nullopt, std::nullopt, duration, host, std::nullopt);
}

// ---- Set-up ----

void RootViewController::viewDidLoad() {
    kit::Analytics::shared().event("bar_live");
    requestBannerWithShowType(6);
    titleUMeng = "直播";
    shouldShowAd = true;
    // Must exist before initScrollViewWithFrame runs further down, because the tables built for
    // the pages receive it as data source and delegate.
    tableSource_ = std::make_shared<HomeTableSource>(sharedAs<RootViewController>());

    const auto bounds = view()->bounds();
    auto background = ui::View::create(bounds);
    background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    ui::bindBackgroundColor(background, "BG");
    view()->addSubview(background);

    createLists();
    // The callbacks below capture this weak pointer and lock it when they run, so a pending block
    // or a registered observer does not keep the controller alive.
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    fnd::RunLoop::main().postAfter(
        0.25,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->putTitleButton();
        },
        this);

    barHeight = homeIsPad() ? 50 : 36;
    switchBtn = DWBtnSelectView::create(gfx::Rect{0, 0, bounds.size.width, barHeight},
                                        sharedAs<DWBtnTitleDelete>());
    switchBtn->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleLeftMargin |
                                   ui::Autoresizing::FlexibleRightMargin);
    switchBtn->setBackgroundColor(gfx::Color::white());
    switchBtn->btnNameDataWithArr(KRTCustomLabelHelper::sharedInstance().selectedLabelTitles());
    view()->addSubview(switchBtn);
    // A title missing from the user's chosen labels gives index 0 here, which is no valid
    // position. The next line then falls back to the first title.
    switchBtn->btnSelectOrigionAtIndex(indexForBtnTitle(homeTitleOfSetting(SettingValues::shared().quorvex)));
    if (switchBtn->selectIndex < 1 || switchBtn->currentTitle().empty()) switchBtn->btnSelectOrigionAtIndex(1);

    auto& teams = AttentionTeamManager::sharedManager();
    // Registered before teamPushLabelUpdate is called, so the callback is in place for the result
    // of that update. The token is kept because the destructor needs it to unregister.
    followedTeamsToken_ = teams.setGetCustomFinishBlcok([weakSelf] {
        if (const auto self = weakSelf.lock()) self->followedTeamsDidLoad();
    });
    teams.teamPushLabelUpdate();

    scrollFinish = [weakSelf](std::int64_t index) {
        if (const auto self = weakSelf.lock()) self->scrollPageEventIndex(index);
    };
    // Pages start right below the bar: with a bar of 36 and a view 568 high, the pager gets 532
    // points. The bar has to be filled and selected by now, as both its titles and its selection
    // are read.
    initScrollViewWithFrame(gfx::Rect{0, barHeight, bounds.size.width, bounds.size.height - barHeight});
    view()->bringSubviewToFront(switchBtn);

    fnd::RunLoop::main().postAfter(
        0.3,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->delayToInitBackground();
        },
        this);
    BaeScrollViewController::viewDidLoad();

    auto& defaults = fnd::UserDefaults::standard();
    const std::string versionKey = "firstLaunchForGuideOnTheWindow" + appShortVersion();
    // Two flags guard the guide, one general and one carrying the short version string. If either
    // is missing both are written, so the guide comes up again once the version string changes,
    // but not on a second launch of the same version.
    if (!defaults.boolForKey("firstLaunchForGuideOnTheWindow") || !defaults.boolForKey(versionKey)) {
        defaults.setBool(true, "firstLaunchForGuideOnTheWindow");
        defaults.setBool(true, versionKey);
        defaults.synchronize();
        if (const auto window = ui::Application::sharedApplication().keyWindow()) {
            auto guide = TeachView::create(window->bounds());
            window->addSubview(guide);
            window->bringSubviewToFront(guide);
        }
    }

    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, KRTMessageHelper::kMessageActivityNotification, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->createRedDot();
    });
    center.addObserver(this, KRTOnlyCara::kSelectDidChangeNotification, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->actionDidChangeOnlyCaraSelect();
    });
    center.addObserver(this, KRTCustomLabelHelper::kDidChangeNotification, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->customLabelDidChange();
    });
    addScoreActivityNotifications();
    center.addObserver(this, ApplicationShell::kShouldRefreshBanner, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->shouldRefreshBannerAction();
    });
    SubmitTeamServiceHelper::firstTimeSubmitTeamsToService();
    setStatisNameForCurrentPage();
}

// Runs 0.3 seconds after viewDidLoad and holds the set-up that the first drawing can do without.
// It is meant to run once per controller, since it registers observers.
void RootViewController::delayToInitBackground() {
    setNavcBarButton();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ApplicationShell::kEnterBackGroundLongTime, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->activeFormBackGround();
    });
    center.addObserver(this, "ChangeFocusTeamNotifition", [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->focusChange();
    });
    center.addObserver(this, "ChangeToplineCountNotifition", [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->changeTopLineNotifitionEvent();
    });
    svc::AudioSession::sharedInstance().setCategory(svc::AudioSession::Category::Playback);
}

// Builds the button in the middle of the navigation bar. Its text is only a placeholder until
// setNavcBtnTitleWithBtn replaces it, which happens before the button is installed as title view.
void RootViewController::putTitleButton() {
    auto button = ui::Button::create(gfx::Rect{10, 7, view()->bounds().size.width - 20, 30});
    button->setTitle(std::string("按钮"), ui::ControlStates::Normal);
    button->setBackgroundColor(gfx::Color::clear());
    button->titleLabel()->setFont(AppConfig::fontBoldCustomWithSize(18));
    button->setAdjustsImageWhenHighlighted(false);
    button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    const bool night = ui::ThemeManager::sharedManager().isNight();
    const std::string theme = ui::ThemeManager::sharedManager().currentTheme();
    auto arrow = gfx::ImageLibrary::shared().imageNamed("live_arrow");
    // The arrow is greyed for any theme other than the normal one, while the title colour below
    // depends on night mode alone. The null test keeps a missing image out of the tinting call.
    if (theme != ui::kThemeNormal && !arrow.isNull()) {
        arrow = BaseScreenLinks::imageWithTintColor(arrow, gfx::Color::fromHex(0x999999));
    }
    button->setImage(arrow, ui::ControlStates::Normal);
    button->setTitleColor(night ? gfx::Color::fromHex(0x999999) : gfx::Color::white(), ui::ControlStates::Normal);
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // The action is stored by the button itself, so capturing the button strongly would form a
    // cycle that keeps it from being released.
    const std::weak_ptr<ui::Button> weakButton = button;
    button->addTarget(weak_from_this(), [weakSelf, weakButton] {
        const auto self = weakSelf.lock();
        if (self) self->btnLiveClassEvent(weakButton.lock());
    }, ui::ControlEvent::TouchUpInside);
    setNavcBtnTitleWithBtn(button);
    navigationItem().setTitleView(button);
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();
}

// ---- Pages ----

void RootViewController::applyChannelTitles(const std::vector<std::string>& titles) {
    const std::size_t count = titles.size();
    const bool scrolling = homeIsPad() ? count > 10 : count >= 6;
    if (scrolling) {
        switchBtn->btnNameDataInScrollVWithArr(titles);
    } else {
        switchBtn->btnNameDataWithArr(titles);
    }
}

// Builds the pager, or rebuilds it when the titles change. The callbacks are assigned before the
// base class method is called so that they are in place while it runs.
void RootViewController::initScrollViewWithFrame(const gfx::Rect& frame) {
    if (scrollView) {
        // The list is copied first, because removing a page from its parent changes the very
        // collection being walked.
        const auto pages = scrollView->subviews();
        for (const auto& page : pages) page->removeFromSuperview();
    }
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    scrollContentViews = [weakSelf] {
        const auto self = weakSelf.lock();
        return self ? self->createScrollViewContentVs() : std::vector<std::shared_ptr<ui::View>>();
    };
    scrollEndDecelerating = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->scrollEndUpdateTable();
    };
    // A swipe and a programmatic scroll end in different events, so both get the same handler.
    // Without this line, a page reached by tapping a title would not load its data when the
    // animation stops.
    scrollEndAnimation = scrollEndDecelerating;
    scrollDraggingToMenu = [weakSelf](std::int64_t bounce) {
        const auto self = weakSelf.lock();
        if (self && self->scrollView) self->scrollView->setBounces(bounce != 0);
    };
    BaeScrollViewController::initScrollViewWithFrame(frame);
    // The forum page is not a PullTableView, so for it neither the offset nor pullTablev is set
    // here. Callers that may land on the forum set the offset themselves, as customLabelDidChange
    // does.
    if (switchBtn && switchBtn->currentTitle() != forumTitle()) {
        setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
        pullTablev = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(switchBtn->selectIndex - 1));
    }
}

// The forum's page: the forum web site when the configuration chooses it, else the board list,
// made once.
std::shared_ptr<ui::View> RootViewController::forumPage() {
    const auto& bbs = AppConfig::sharedManager().bbs;
    // Reads a text setting, giving an empty string for a missing or non-text value. The object
    // test is repeated before the iterator is used, so nothing is looked up or dereferenced when
    // the configuration is not an object.
    const auto text = [&bbs](const char* key) {
        const auto found = bbs.is_object() ? bbs.find(key) : bbs.end();
        return bbs.is_object() && found != bbs.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    if (text("type") == "web") {
        auto web = ui::ViewController::create<LunTangVController>();
        web->showBackButton = true;
        web->url = text("web_url");
        // Only the view is returned to the pager, so the controller behind it is attached to this
        // one as a child first.
        addChildViewController(web);
        const gfx::Rect screen = realBounds(ui::Screen::mainScreen());
        web->view()->setFrame({0, 0, screen.size.width, screen.size.height - barHeight});
        return web->view();
    }
    if (!forumVC) {
        auto layout = ui::CollectionViewFlowLayout::create();
        layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
        forumVC = KRTBBSViewController::initWithCollectionViewLayout(layout);
        // The flag, the record and the child relation are set only at creation. Later calls return
        // the view of the same controller, so rebuilding the pages keeps the native board.
        forumVC->setIsHomePage(true);
        auto record = std::make_shared<QVStatisModel>();
        record->name = "首页界面-论坛";
        forumVC->setStatisModel(record);
        addChildViewController(forumVC);
    }
    return forumVC->view();
}

// Makes one page per title, in the bar's order. That order is a rule the rest relies on: the page
// at index n must belong to the bar's position n + 1. Without a bar the result is empty.
std::vector<std::shared_ptr<ui::View>> RootViewController::createScrollViewContentVs() {
    std::vector<std::shared_ptr<ui::View>> pages;
    if (!switchBtn) return pages;
    const std::string forum = forumTitle();
    for (const auto& title : switchBtn->btnTitleArr) {
        if (title == forum) {
            pages.push_back(forumPage());
            continue;
        }
        auto table = PullTableView::create();
        table->setPullDelegate(sharedAs<PullTableViewDelegate>());
        // Every table shares this one source object, so a reload on any of them goes through the
        // same code.
        table->setDataSource(tableSource_);
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(tableSource_));
        table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                                   ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // Only the news page carries the label bar. Its selected label also becomes part of the
        // page name in setStatisNameForCurrentPage.
        if (title == "新闻") table->setTableHeaderView(selectionLabelBar());
        table->registerHeaderFooterViewClass("MyHeader", [](const std::string& identifier) {
            return std::static_pointer_cast<ui::TableViewHeaderFooterView>(
                ui::TableViewHeaderFooterView::create<TableHeadV>(identifier));
        });
        pages.push_back(table);
    }
    return pages;
}

// Called with the page the pager has reached, counted from 0. The bar is moved only when it
// disagrees: page 2 expects position 3, so a scroll that began with a tap on the third title
// leaves the bar alone.
void RootViewController::scrollPageEventIndex(std::int64_t index) {
    if (!switchBtn) return;
    if (switchBtn->selectIndex != index + 1) {
        switchBtn->duration = 0.3f;
        switchBtn->btnSelectOrigionAtIndex(static_cast<long>(index + 1));
    }
    setStatisNameForCurrentPage();
}

// Composes the page name for the statistics and records it at once. The name has to be set before
// statisAdd. The news page adds its selected label as a third part, so its labels can be told
// apart.
void RootViewController::setStatisNameForCurrentPage() {
    const std::string title = switchBtn ? switchBtn->currentTitle() : "";
    if (title == "新闻") {
        setStatisName("首页界面-" + title + "-" + labelNewsSelectedString());
    } else {
        setStatisName("首页界面-" + title);
    }
    statisAdd();
}

void RootViewController::menuAction() {
    kit::Analytics::shared().event("menu_left");
    const auto shell = ApplicationShell::current();
    // Does nothing when there is no shell or it has no drawer; the analytics event above is sent
    // either way.
    if (const auto drawer = shell ? shell->drawerController() : nullptr) drawer->toggleDrawerSide(ui::DrawerSide::Left, true);
}

// Converts a title to the bar's position, counted from 1. A lookup result of 2 gives 3, while a
// negative result gives 0, meaning the title is not on the bar. Callers must check for 0 when the
// title may have been removed.
long RootViewController::indexForBtnTitle(const std::string& title) const {
    if (!switchBtn) return 0;
    const long index = switchBtn->titleIndexInBtnV(title);
    return index < 0 ? 0 : index + 1;
}

void RootViewController::btnSelectIndexAction(long index) {
    if (!switchBtn) return;
    // The position after the last title is not a page but the entry to the label editor. With five
    // titles, 1 to 5 scroll to a page and 6 opens the editor.
    if (index == switchBtn->countsTitle() + 1) {
        customLabelAction();
    } else {
        // pullTablev is still the table being left at this point, as it is replaced only when
        // scrolling ends. It is returned to its top without animation, so it starts there when the
        // user comes back.
        if (pullTablev) pullTablev->setContentOffset({0, 0}, false);
        setScrollViewContetnOffsetIndex(index - 1);
        // A page already in place brings no end of animation: show its data now.
        if (scrollView && std::abs(scrollView->contentOffset().x - scrollView->bounds().size.width * (index - 1)) < 1) {
            scrollEndUpdateTable();
        }
    }
    setStatisNameForCurrentPage();
}

// Nothing is passed back from the editor directly. A changed selection arrives through the
// KRTCustomLabelHelper notification and is handled in customLabelDidChange.
void RootViewController::customLabelAction() {
    auto editor = ui::ViewController::create<KRTCustomLabelViewController>();
    editor->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

// Opens a given position on behalf of other screens: it first returns to this page, then selects
// the title at once and scrolls to it on a later turn of the main loop.
void RootViewController::openAppointViewAtIndex(std::int64_t index) {
    if (!switchBtn) return;
    if (const auto navigation = navigationController()) navigation->popToViewController(sharedAs<ui::ViewController>(), false);
    // With five titles, 9 becomes 5 and 0 becomes 1. The inner max keeps the upper bound at 1 or
    // more, because std::clamp is undefined when the upper bound is below the lower one.
    const auto clamped = static_cast<long>(std::clamp<std::int64_t>(index, 1, std::max<long>(1, switchBtn->countsTitle())));
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    fnd::RunLoop::main().post([weakSelf, clamped] {
        const auto self = weakSelf.lock();
        if (!self || !self->switchBtn) return;
        self->switchBtn->btnSelectOrigionAtIndex(clamped);
        self->btnSelectIndexAction(self->switchBtn->selectIndex);
    });
    switchBtn->btnSelectOrigionAtIndex(clamped);
    // The order matters here. The selection above decides which title is current and so which load
    // time is dropped, and the missing time is what makes the call below load the page afresh.
    pullDateDic.erase(switchBtn->currentTitle());
    scrollEndUpdateTable();
}

// Points pullTablev at the table now in place and then shows its data. On the forum, or when the
// page is not a PullTableView, pullTablev keeps its former table.
void RootViewController::scrollEndUpdateTable() {
    if (switchBtn && switchBtn->currentTitle() != forumTitle()) {
        if (auto table = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(switchBtn->selectIndex - 1))) {
            pullTablev = std::move(table);
        }
    }
    setShowDataDefault();
}

// Decides what the current page does when it comes into view. A missing load time normally leads
// to a refresh; otherwise the present data stays and only the banner is dealt with. It ends by
// starting or stopping the score polling to suit the page.
void RootViewController::setShowDataDefault() {
    const std::string title = switchBtn ? switchBtn->currentTitle() : "";
    const auto loaded = pullDateDic.find(title);
    const bool hasLoadTime = loaded != pullDateDic.end();
    auto& analytics = kit::Analytics::shared();
    if (title == forumTitle()) {
        analytics.event("live_forum");
        // The value 0 stands outside the table pages, so the test at the end of this method stops
        // the score polling on the forum.
        currentShow = 0;
        if (!hasLoadTime) {
            // The time is recorded when the refresh is started, not when it ends, so coming back
            // to the forum does not refresh it again until the entry is erased.
            pullDateDic[title] = Common::getNowDate();
            if (forumVC) forumVC->beginRefreshing();
        }
    } else {
        if (pullTablev) pullTablev->setPullLastRefreshDate(hasLoadTime ? std::optional(loaded->second) : std::nullopt);
        // Ties each title to its show type and analytics event. A title not listed here leaves
        // currentShow unchanged and loads nothing.
        static const std::map<std::string, std::pair<std::int64_t, std::string>> kPages = {
            {"新闻", {1, "live_news"}}, {"关注", {2, "live_focus"}}, {"重要", {3, "live_important"}},
            {"全部", {4, "live_all"}},  {"完赛", {5, "live_over"}},
        };
        const auto page = kPages.find(title);
        if (page != kPages.end()) {
            analytics.event(page->second.second);
            currentShow = page->second.first;
            // Handles the banner for a page whose data stays as it is. A slot that already has
            // content is inserted into the page's list, and an empty or absent one is requested.
            // Pages without a banner address are skipped.
            auto bannerStep = [this] {
                if (!bannerUrlWith(currentShow)) return;
                auto& config = AppConfig::sharedManager();
                // Indexed by show type, so the order must match the table above, with an empty
                // entry at 0 because types start at 1. For example, type 2 finds the banner of the
                // followed teams page.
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
            // The finished matches page reloads for an empty list even when it has a load time,
            // and it does not look at isRefresh. The other pages need both a missing load time and
            // no running refresh.
            if (currentShow == 5) {
                if (!hasLoadTime || listOver.empty()) {
                    if (listOver.empty()) Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
                    refreshAction();
                } else {
                    bannerStep();
                }
            } else if (!hasLoadTime && !isRefresh) {
                if (currentShowDataIsEmpty()) Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
                // The followed teams page can be filled from the full list when that is already
                // there, so it takes the filtering path. Only with an empty full list does it go
                // through refreshAction.
                if (currentShow == 2 && !listALl.empty()) {
                    filterFocusDataFinishToUpdate(true);
                } else {
                    refreshAction();
                }
            } else {
                bannerStep();
            }
            // Redraws with the data at hand. While a refresh is running the table is left alone
            // here.
            if (!isRefresh) updataTableView();
        }
    }
    auto& poller = KRTScoreActivityHelper::sharedActivity();
    // Types 2 to 5 are the match pages and need live scores. News (1) and the forum (0) stop the
    // polling.
    if (currentShow > 1) {
        poller.start();
    } else {
        poller.stop();
    }
}

// Covers only the three lists that share the LiveDayList type. News and finished matches give
// null, so a caller must handle those two separately, as currentShowDataIsEmpty does.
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
    // No list at all counts as empty, which is the answer for the forum, where currentShow is 0.
    return !list || list->empty();
}

void RootViewController::resetUserFocusArr() {
    focusArr = AttentionTeamManager::sharedManager().teamCustomItem;
    // Until putTitleButton has run the title view may not be a button; the cast then passes null
    // on.
    setNavcBtnTitleWithBtn(std::dynamic_pointer_cast<ui::Button>(navigationItem().titleView()));
}

// ---- Appearing ----

void RootViewController::viewWillAppear(bool animated) {
    BaeScrollViewController::viewWillAppear(animated);
    if (tableUpdateHasRun()) updataTableView();
    creatRightRedDot();
}

// The first moment when the view's real size is known, so the pager's frame, content width and
// offset are set again from it. Five pages on a view 320 wide give a content width of 1600.
void RootViewController::viewDidAppear(bool animated) {
    BaeScrollViewController::viewDidAppear(animated);
    Common::beginRotateOnLoadingVOnViewcontrol(sharedAs<ui::ViewController>());
    if (currentShow > 1) KRTScoreActivityHelper::sharedActivity().start();
    if (scrollView && switchBtn) {
        const auto bounds = view()->bounds();
        scrollView->setFrame({0, barHeight, bounds.size.width, bounds.size.height - barHeight});
        scrollView->setContentSize({bounds.size.width * static_cast<double>(scrollVPageCount()),
                                    bounds.size.height - barHeight});
        // Keeps the horizontal pager out of the tap that scrolls to the top, leaving that gesture
        // to the lists inside the pages.
        scrollView->setScrollsToTop(false);
        // The bar was built before the view had its size: its highlight follows the laid-out buttons.
        switchBtn->btnSelectOrigionAtIndex(switchBtn->selectIndex);
        setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
        // The page in place shows its data: loaded when it never was, else only redrawn.
        scrollEndUpdateTable();
    }
    const auto navigation = navigationController();
    // viewWillDisappear takes the dot away, so it has to be restored on each return while unread
    // messages remain.
    if (KRTMessageHelper::sharedInstacetype().countOfIsNeedRead() && navigation &&
        !navigation->navigationBar()->viewWithTag(kLeftDotTag)) {
        createRedDot();
    }
}

// The navigation bar is shared with the pages pushed on top, so dots left in it would show there
// as well. The left one comes back in viewDidAppear and the right one in viewWillAppear.
void RootViewController::viewWillDisappear(bool animated) {
    BaeScrollViewController::viewWillDisappear(animated);
    if (const auto navigation = navigationController()) {
        for (const long tag : {kLeftDotTag, kRightDotTag}) {
            if (const auto dot = navigation->navigationBar()->viewWithTag(tag)) dot->removeFromSuperview();
        }
    }
}

void RootViewController::viewDidDisappear(bool animated) {
    BaeScrollViewController::viewDidDisappear(animated);
    KRTScoreActivityHelper::sharedActivity().stop();
    if (const auto navigation = navigationController()) {
        // The message notification can add the left dot again while the page is already on its way
        // out, so it is removed a second time here.
        if (const auto dot = navigation->navigationBar()->viewWithTag(kLeftDotTag)) dot->removeFromSuperview();
    }
}

// ---- Navigation bar ----

void RootViewController::setNavcBarButton() {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("菜单0.png"), ui::BarButtonItemStyle::Plain, weak_from_this(),
        [weakSelf](ui::BarButtonItem&) {
            if (const auto self = weakSelf.lock()) self->menuAction();
        }));
    // The default right item, which is replaced a few lines below when the mall is enabled.
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(createGuanggaoViewIsLiving(false)));
    if (mallText("enable") == "enable") {
        navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
            gfx::ImageLibrary::shared().imageNamed("icon_mall_rightbtn"), ui::BarButtonItemStyle::Plain,
            weak_from_this(), [weakSelf](ui::BarButtonItem&) {
                if (const auto self = weakSelf.lock()) self->rightBarAction();
            }));
    }
    // The search, left of the right item.
    auto rightItems = navigationItem().rightBarButtonItems();
    // The list obtained above is a local copy, so this addition takes effect only through
    // setRightBarButtonItems afterwards.
    rightItems.push_back(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("搜索0.png"), ui::BarButtonItemStyle::Plain, weak_from_this(),
        [weakSelf](ui::BarButtonItem&) {
            if (const auto self = weakSelf.lock()) self->searchEvent();
        }));
    navigationItem().setRightBarButtonItems(rightItems);
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();
}

void RootViewController::rightBarAction() {
    auto& defaults = fnd::UserDefaults::standard();
    // Stored as seconds since 1970, the same unit creatRightRedDot compares with. Writing it
    // before the mall opens means the dot is no longer due for notices up to this moment.
    defaults.setObject(fnd::Date::now().secondsSince1970(), "kQVMallLastOpenTime");
    defaults.synchronize();
    std::shared_ptr<ui::ViewController> mall;
    if (mallText("type") == "native") {
        mall = ui::ViewController::create<QVMallViewController>();
    } else {
        auto web = ui::ViewController::create<WebViewController>();
        // An address that cannot be parsed leaves data unset, and the web page is still pushed.
        if (const auto url = fnd::Url::parse(mallText("web_url"))) web->data = *url;
        mall = web;
    }
    mall->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(mall, true);
}

// Brings the left dot in line with the unread state, adding it only when absent and removing it
// when nothing is unread. It can therefore be called at any time without stacking dots.
void RootViewController::createRedDot() {
    const auto navigation = navigationController();
    if (!navigation) return;
    const auto& bar = navigation->navigationBar();
    if (KRTMessageHelper::sharedInstacetype().countOfIsNeedRead()) {
        if (!bar->viewWithTag(kLeftDotTag)) bar->addSubview(homeRedDot({17, 8, 7, 7}, kLeftDotTag));
    } else if (const auto dot = bar->viewWithTag(kLeftDotTag)) {
        dot->removeFromSuperview();
    }
}

// Shows the right dot when the mall's notice is newer than the user's last visit. With the mall or
// its notice flag turned off it returns early and touches nothing.
void RootViewController::creatRightRedDot() {
    const auto navigation = navigationController();
    if (!navigation || mallText("enable") != "enable" || !mallNotifyFlag()) return;
    const auto& bar = navigation->navigationBar();
    // The configured time comes without seconds, so they are appended before parsing: an ending of
    // 10:30 becomes 10:30:00. A text that fails to parse leaves the value empty, which the
    // comparison below checks.
    const auto notifyTime = Common::getDateFromString(mallText("notify_time") + ":00");
    const auto opened = fnd::UserDefaults::standard().objectForKey("kQVMallLastOpenTime");
    const bool neverOpened = !opened.is_number();
    // A visit at second 1000 and a notice at second 2000 give a dot; a visit at 3000 gives none. A
    // user with no stored visit gets the dot whatever the notice time is.
    const bool openedBefore = opened.is_number() && notifyTime && opened.get<double>() < notifyTime->secondsSince1970();
    if (neverOpened || openedBefore) {
        if (!bar->viewWithTag(kRightDotTag)) {
            // On a view 320 wide the dot starts at 303 and ends at 310, 10 points from the edge.
            // The flexible left margin keeps that gap when the width changes.
            auto dot = homeRedDot({view()->bounds().size.width - 17, 8, 7, 7}, kRightDotTag);
            dot->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
            bar->addSubview(dot);
        }
    } else if (const auto dot = bar->viewWithTag(kRightDotTag)) {
        dot->removeFromSuperview();
    }
}

// ---- Notifications ----

void RootViewController::addScoreActivityNotifications() {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, KRTScoreActivityHelper::kScoreActivityOfMatchFromArrayNotification, [weakSelf](const auto&) {
            if (const auto self = weakSelf.lock()) self->statusWillChangeAtMatch();
        });
}

// Removes this one notification by name, so the controller's other observers stay registered.
void RootViewController::removeScoreActivityNotifications() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this, KRTScoreActivityHelper::kScoreActivityOfMatchFromArrayNotification);
}

// Reloads the visible table for a score change with shouldShowAd switched off, then turns the flag
// on again after 0.25 seconds. The reload must come after the flag is cleared.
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

// The filter changes what both finished and live matches show, so both sets are filtered again
// before the single redraw at the end.
void RootViewController::actionDidChangeOnlyCaraSelect() {
    setNavcBtnTitleWithBtn(std::dynamic_pointer_cast<ui::Button>(navigationItem().titleView()));
    filterNavcTypeInOvermatchData();
    filterNavcTypeInLivematchData();
    updataTableView();
}

void RootViewController::customLabelDidChange() {
    if (!switchBtn) return;
    // The title is kept rather than the position, because the edit may reorder the bar: a page at
    // position 3 may now sit at 2. The new titles must be applied before the position is looked
    // up.
    const std::string remembered = switchBtn->currentTitle();
    applyChannelTitles(KRTCustomLabelHelper::sharedInstance().selectedLabelTitles());
    // The editor may have taken the current page away: the first page is shown then.
    const long index = indexForBtnTitle(remembered);
    switchBtn->btnSelectOrigionAtIndex(index > 0 ? index : 1);
    const auto bounds = view()->bounds();
    initScrollViewWithFrame(gfx::Rect{0, barHeight, bounds.size.width, bounds.size.height - barHeight});
    view()->bringSubviewToFront(switchBtn);
    // Needed for the forum above all, as initScrollViewWithFrame sets no offset when the forum is
    // the current title.
    setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
    scrollEndUpdateTable();
}

void RootViewController::shouldRefreshBannerAction() {
    auto& config = AppConfig::sharedManager();
    // The loop copies shared pointers, so clearing content reaches the items held by the
    // configuration. Pages not on screen find their slot empty when next shown and request a new
    // banner then.
    for (const auto& slot : {config.bannerOver, config.bannerALl, config.bannerRootImportantHead,
                             config.bannerRootFocusHead, config.bannerHomePageNewsList, config.bannerPopHomePage}) {
        if (slot) slot->content.clear();
    }
    requestBannerWithShowType(currentShow);
    requestBannerWithShowType(6);
}

// All pages count as not loaded after a long time in the background. Only if this tab is selected
// and the page is showing does it reload now; otherwise viewDidAppear triggers the loading on
// return.
void RootViewController::activeFormBackGround() {
    pullDateDic.clear();
    const auto tabs = BaseScreenLinks::tabBarCtrl();
    const auto navigation = navigationController();
    if (tabs && navigation && tabs->selectedViewController() == navigation && viewShow) {
        const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
        fnd::RunLoop::main().postAfter(
            0.25,
            [weakSelf] {
                if (const auto self = weakSelf.lock()) self->setShowDataDefault();
            },
            this);
    }
}

void RootViewController::focusChange() {
    if (!switchBtn) return;
    const std::string remembered = switchBtn->currentTitle();
    isCanSwitchNoneFocus = true;
    pullDateDic.erase("关注");
    // Has to run before the posted block below, which decides by focusArr whether the user still
    // follows any team.
    resetUserFocusArr();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    fnd::RunLoop::main().post([weakSelf, remembered] {
        const auto self = weakSelf.lock();
        if (!self || !self->switchBtn) return;
        // With teams present the page the user was on is selected again. With none left, the
        // followed teams page would have nothing to show, so the user is moved from it to the
        // important matches.
        if (!self->focusArr.empty()) {
            self->switchBtn->btnSelectOrigionAtIndex(self->indexForBtnTitle(remembered));
        } else if (self->switchBtn->currentTitle() == "关注") {
            self->switchBtn->btnSelectOrigionAtIndex(self->indexForBtnTitle("重要"));
        }
        self->btnSelectIndexAction(self->switchBtn->selectIndex);
    });
    // Reloads at once when the followed teams page is the one on display; its load time was erased
    // above, so the data counts as missing.
    if (switchBtn->currentTitle() == remembered && remembered == "关注") scrollEndUpdateTable();
    KRTMessageHelper::sharedInstacetype().signRequestWithForced(true);
    SubmitTeamServiceHelper::submitTeamsToService();
}

void RootViewController::changeTopLineNotifitionEvent() {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    fileToplineElement();
    filterFocusHotData();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // Hiding the waiting sign and redrawing are posted to the main loop, so they run after both
    // filtering calls above have returned.
    fnd::RunLoop::main().post([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
        self->updataTableView();
    });
}

void RootViewController::followedTeamsDidLoad() {
    KRTMessageHelper::sharedInstacetype().signRequestWithForced(false);
    resetUserFocusArr();
    pullDateDic.erase("关注");
    // Moves to the important matches only for a user who follows no team and whose start page is
    // the followed teams. A user who chose another start page stays where they are.
    if (focusArr.empty() && homeTitleOfSetting(SettingValues::shared().quorvex) == "关注") {
        const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
        fnd::RunLoop::main().post([weakSelf] {
            const auto self = weakSelf.lock();
            if (!self || !self->switchBtn) return;
            self->switchBtn->btnSelectOrigionAtIndex(self->indexForBtnTitle("重要"));
            self->btnSelectIndexAction(self->switchBtn->selectIndex);
        });
    }
}

// Page offsets are measured in points, so a new width invalidates them: the third page lies at 640
// on a width of 320 but at 1136 on 568. Frame and content size are updated first, and the offset
// is then set from the unchanged selection.
void RootViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaeScrollViewController::didRotateFromInterfaceOrientation(from);
    if (!scrollView || !switchBtn) return;
    const auto bounds = view()->bounds();
    scrollView->setFrame({0, barHeight, bounds.size.width, bounds.size.height - barHeight});
    switchBtn->didRototeToChangeScrollvContentSize();
    scrollView->setContentSize(
        {bounds.size.width * static_cast<double>(scrollVPageCount()), scrollView->bounds().size.height});
    switchBtn->btnSelectOrigionAtIndex(switchBtn->selectIndex);
    setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
}

void RootViewController::productViewControllerDidFinish(const std::shared_ptr<ui::ViewController>& productPage) {
    BaseScreenLinks::bringDimmingViewToFront();
    // A null page only skips the dismissal; the dimming view is brought forward in either case.
    if (productPage) productPage->dismissViewControllerAnimated(true);
}

void RootViewController::searchEvent() {
    auto search = ui::ViewController::create<SearchViewController>();
    // The full list is handed over, not the one on display, so the search is not limited to the
    // current page.
    search->setLiveData(listALl);
    search->setViewType(2);
    search->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(search, true);
}

void RootViewController::settingAction() {
    kit::Analytics::shared().event("menu_right");
    // The settings page is created by its registered name, which may yield nothing, so it is
    // tested before use. It is pushed on the root navigation controller rather than on this page's
    // own.
    auto settings = ui::ControllerRegistry::shared().create("SettingViewController");
    const auto navigation = BaseScreenLinks::rootNAVC();
    if (!settings || !navigation) return;
    settings->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(settings, true);
}

// Independent of orientation: 320 by 568 and 568 by 320 both give 320 here and 568 from
// screenLongSide.
double RootViewController::screenShortSide() const {
    const auto bounds = realBounds(ui::Screen::mainScreen());
    return std::min(bounds.size.width, bounds.size.height);
}

double RootViewController::screenLongSide() const {
    const auto bounds = realBounds(ui::Screen::mainScreen());
    return std::max(bounds.size.width, bounds.size.height);
}
