/*
 * Runs the paged video screen: tables lie side by side in one paging scroll view and are chosen by
 * the segmented control, the button bar, a swipe or a push. A segment and button map to a page,
 * and the page to a list number kept in type, whose text form is also the key of the list's
 * refresh time in pullDateDic. Taps move the pager and swipes update the controls; when the pager
 * rests, scrollEndUpdateTable picks the visible table and setShowDataDefault shows or fetches its
 * list. The two flags below are shared by the whole process, not held per screen.
 */
#include "video/VideolistViewController.h"

#include "ui/ApplicationShell.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "app/KRTBannerItem.h"
#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "core/ViewGeometry.h"
#include "news/NewslistViewController.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "app/QVBannerTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/QVTableViewCell.h"
#include "web/SubWebViewController.h"

#include <algorithm>

namespace {

// The order is the segment number used throughout: 1 is the followed list, which has no buttons,
// while 0 and 2 each have the three kinds below.
const char* const kSegmentTitles[] = {"NBA视频", "关注视频", "足球视频"};
const char* const kButtonTitles[] = {"推荐视频", "最新视频", "录像回放"};
// Page -> list number and the analytics event reported when it shows.
constexpr int kListOfPage[] = {0, 2, 5, 3, 1, 4, 6};
// Indexed by page, like the list numbers, so the two tables must be changed together.
const char* const kEventOfPage[] = {"video_nba_tuijian", "video_nba_zuixin",   "video_nba_luxiang",  "video_focus",
                                    "video_zuqiu_tuijian", "video_zuqiu_zuixin", "video_zuqiu_luxiang"};
// Set by the first appearance of the screen in this process.
bool appearedOnce = false;
// Set when the followed page is chosen, cleared by a swipe to any sport page.
bool fromFollowed = false;

}  // namespace

VideolistViewController::~VideolistViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// The flags outlive any one screen, so a test that needs a first appearance has to clear them.
void VideolistViewController::resetForTesting() {
    appearedOnce = false;
    fromFollowed = false;
}

bool VideolistViewController::fromFollowedFlag() { return fromFollowed; }

// The table frames and the hidden position of the bar are both computed from this, so they stay in
// step on either kind of device.
double VideolistViewController::switchBarHeight() const {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 50 : 36;
}

// ---- Loading ----

void VideolistViewController::viewDidLoad() {
    BaeScrollViewController::viewDidLoad();
    const auto self = sharedAs<VideolistViewController>();
    const std::weak_ptr<VideolistViewController> weak = self;
    Common::showWaitingOnViewControl(self);
    kit::Analytics::shared().event("bar_video");
    titleUMeng = "视频";

    const auto bounds = view()->bounds();
    using namespace ui::Autoresizing;
    auto background = ui::View::create(bounds);
    background->setBackgroundColor(gfx::Color::white());
    background->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                                    FlexibleTopMargin | FlexibleBottomMargin);
    view()->addSubview(background);
    view()->setBackgroundColor(gfx::Color::clear());

    _switchBtn = DWBtnSelectView::create({0, 0, bounds.size.width, switchBarHeight()},
                                         std::static_pointer_cast<DWBtnTitleDelete>(self));
    _switchBtn->btnNameDataWithArr({kButtonTitles[0], kButtonTitles[1], kButtonTitles[2]});
    _switchBtn->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin);
    _switchBtn->setBackgroundColor(gfx::Color::white());

    // The lists exist before the pages ask for rows.
    type = 3;
    // Made before the pager, because getScrollViewIndex reads this control and the button bar to
    // find the starting page.
    segmentedControl = ui::SegmentedControl::create(
        std::vector<std::string>{kSegmentTitles[0], kSegmentTitles[1], kSegmentTitles[2]});
    segmentedControl->setFrame({10, 7, bounds.size.width - 20, 30});
    segmentedControl->setAutoresizingMask(FlexibleWidth);
    segmentedControl->setMomentary(false);
    segmentedControl->setMultipleTouchEnabled(false);
    segmentedControl->setSelectedSegmentIndex(0);
    segmentedControl->addTarget(
        weak,
        [weak](ui::Control&) {
            if (const auto screen = weak.lock()) screen->page();
        },
        ui::ControlEvent::ValueChanged);

    // The screen stores these callbacks in itself, so a strong capture would form a cycle and it
    // would never be freed.
    scrollContentViews = [weak] {
        const auto screen = weak.lock();
        return screen ? screen->createScrollViewContentVs() : std::vector<std::shared_ptr<ui::View>>{};
    };
    scrollFinish = [weak](std::int64_t index) {
        if (const auto screen = weak.lock()) screen->scrollPageEventIndex(index);
    };
    const auto settle = [weak] {
        if (const auto screen = weak.lock()) screen->scrollEndUpdateTable();
    };
    // A swipe ends by decelerating and an animated move from a tap ends its animation; both must
    // lead to the same table update.
    scrollEndDecelerating = settle;
    scrollEndAnimation = settle;
    initScrollViewWithFrame(bounds);
    // The screen is a scroll delegate twice over (pager and tables): the pager's part listens to
    // the paging view.
    scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<BaeScrollViewController>(self)));
    scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The pager is placed first, since the current view is then looked up from it.
    setScrollViewContetnOffsetNoAnimationIndex(getScrollViewIndex());
    pullTableV = std::dynamic_pointer_cast<PullTableView>(currentViewInScrollV());
    // Added after the pager so that it lies above the tables, although it was created earlier.
    view()->addSubview(_switchBtn);

    navigationItem().setTitleView(segmentedControl);
    const auto slot = createGuanggaoViewIsLiving(false);
    auto holder = ui::View::create({0, 0, slot->frame().size.width + 8, slot->frame().size.height});
    holder->addSubview(slot);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(holder));
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("搜索0.png"), ui::BarButtonItemStyle::Plain, weak,
        [weak](ui::BarButtonItem&) {
            if (const auto screen = weak.lock()) screen->searchEvent();
        }));
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();

    changFocusArr();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ApplicationShell::kEnterBackGroundLongTime, [weak](const auto&) {
        if (const auto screen = weak.lock()) screen->activeFormBackGround();
    });
    center.addObserver(this, "ChangeFocusTeamNotifition", [weak](const auto&) {
        if (const auto screen = weak.lock()) screen->focusChange();
    });
    center.addObserver(this, ApplicationShell::kShouldRefreshBanner, [weak](const auto&) {
        if (const auto screen = weak.lock()) screen->shouldRefreshBannerAction();
    });
}

std::vector<std::shared_ptr<ui::View>> VideolistViewController::createScrollViewContentVs() {
    const auto self = sharedAs<VideolistViewController>();
    const auto size = view()->bounds().size;
    const double bar = switchBarHeight();
    // Cleared so that a position in tables stays equal to the page number if the pages are built
    // again.
    tables.clear();
    std::vector<std::shared_ptr<ui::View>> pages;
    for (long page = 0; page < kPageCount; ++page) {
        const double x = static_cast<double>(page) * size.width;
        // Page 3, the followed list, uses the full height because the button bar is moved away
        // there. In a 320 by 500 view with a 36-point bar, page 2 is at x 640, y 36, height 464,
        // and page 3 at x 960, y 0, height 500.
        const gfx::Rect frame = page == 3 ? gfx::Rect{x, 0, size.width, size.height}
                                          : gfx::Rect{x, bar, size.width, size.height - bar};
        auto table = PullTableView::create(frame);
        table->setPullDelegate(std::static_pointer_cast<PullTableViewDelegate>(self));
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        using namespace ui::Autoresizing;
        table->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        table->setBackgroundColor(gfx::Color::clear());
        table->setRowHeight(static_cast<double>(AppConfig::sharedManager().rowHeightNormal));
        table->setPullTableBackground();
        table->registerCellClass(QVInformationCommonTableViewCell::kIdentifier, [](const std::string& identifier) {
            return std::static_pointer_cast<ui::TableViewCell>(QVInformationCommonTableViewCell::create(identifier));
        });
        table->registerCellClass(QVBannerTableViewCell::kReuseIdentifier, [](const std::string& identifier) {
            return std::static_pointer_cast<ui::TableViewCell>(
                QVTableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default, identifier));
        });
        tables.push_back(table);
        pages.push_back(table);
    }
    return pages;
}

// ---- Selection ----

long VideolistViewController::pageOfSelection(long segment, long button) {
    // The followed segment has a single page, so the button is ignored.
    if (segment == 1) return 3;
    // Other values, such as -1 for no selected segment, fall back to the first page.
    if (segment != 0 && segment != 2) return 0;
    // Buttons count from 1, and anything other than 1 or 2 is taken as 3. Segment 2 with button 2
    // gives 4 + 2 - 1 = page 5; segment 0 with button 3 gives page 2.
    const long kind = button == 1 || button == 2 ? button : 3;
    return (segment == 0 ? 0 : 4) + kind - 1;
}

// List numbers do not follow the page order: page 2 shows list 5 and page 4 shows list 1. A page
// out of range reads as list 0 instead of reaching past the array.
int VideolistViewController::listOfPage(long page) { return page >= 0 && page < kPageCount ? kListOfPage[page] : 0; }

long VideolistViewController::getScrollViewIndex() const {
    // Before the controls exist, segment 0 and button 1 stand in, which is page 0.
    return pageOfSelection(segmentedControl ? segmentedControl->selectedSegmentIndex() : 0,
                           _switchBtn ? _switchBtn->selectIndex : 1);
}

void VideolistViewController::moveToSelectedPage(bool animated) {
    // pullTableV is still the table being left; it goes back to its top so that it starts there
    // when it is shown again.
    if (pullTableV) {
        Common::hideAlertTextOnView(pullTableV);
        pullTableV->setContentOffset({0, 0}, false);
    }
    if (const auto parent = parentViewController()) Common::showNoThingView(parent->view(), sharedAs<VideolistViewController>());
    if (animated) {
        // No data is touched here: the list of the new page is shown or fetched once the animation
        // ends, in scrollEndUpdateTable.
        setScrollViewContetnOffsetIndex(getScrollViewIndex());
    } else {
        setScrollViewContetnOffsetNoAnimationIndex(getScrollViewIndex());
    }
}

void VideolistViewController::page() {
    // A tap on another segment leaves the flag as it is; scrollPageEventIndex clears it.
    if (segmentedControl && segmentedControl->selectedSegmentIndex() == 1) fromFollowed = true;
    moveToSelectedPage(true);
}

// The passed index is unused. The page comes from the bar's selectIndex, which therefore has to be
// up to date before this call.
void VideolistViewController::btnSelectIndexAction(long) {
    moveToSelectedPage(true);
    setStatisName(statisticsName());
    statisAdd();
}

void VideolistViewController::scrollPageEventIndex(std::int64_t index) {
    if (_switchBtn) _switchBtn->duration = 0.3f;
    applySwipe(index);
    // Cleared only after applySwipe, whose case for page 2 still needs the old value. The
    // statistics name follows, as it is built from the new selection.
    if (index != 3) fromFollowed = false;
    setStatisName(statisticsName());
    statisAdd();
}

void VideolistViewController::applySwipe(std::int64_t index) {
    const auto select = [this](long segment, long button) {
        if (segmentedControl) segmentedControl->setSelectedSegmentIndex(segment);
        // Button 0 means that the bar keeps its button, as for the followed page, which has none.
        if (_switchBtn && button > 0) _switchBtn->btnSelectOrigionAtIndex(button);
        resetTableVandSwitchVFrameThanFocus(segment == 1);
    };
    switch (index) {
    case 0: select(0, 1); break;
    case 1: select(0, 2); break;
    case 2:
        // Swiping back from the followed page lands on page 2, but is sent on to page 0 with the
        // first button selected: 3, then 2, then 0. With the flag clear, page 2 is an ordinary
        // stop.
        if (fromFollowed) {
            select(0, 1);
            setScrollViewContetnOffsetIndex(0);
        } else {
            select(0, 3);
        }
        break;
    case 3:
        select(1, 0);
        fromFollowed = true;
        break;
    case 4:
    case 5:
    // The reverse of pageOfSelection: page 5 gives segment 2, button 2.
    case 6: select(2, static_cast<long>(index) - 3); break;
    default: break;
    }
}

void VideolistViewController::scrollEndUpdateTable() {
    Common::hideWaitingOnViewControl(sharedAs<VideolistViewController>());
    // Has to precede setShowDataDefault, which works on the table held in pullTableV.
    pullTableV = std::dynamic_pointer_cast<PullTableView>(currentViewInScrollV());
    setShowDataDefault();
}

void VideolistViewController::resetTableVandSwitchVFrameThanFocus(bool focus) {
    if (!_switchBtn) return;
    auto frame = _switchBtn->frame();
    // Moves the bar fully above the view: a 36-point bar goes to y -46, so its lower edge is at
    // -10.
    frame.origin.y = focus ? -switchBarHeight() - 10 : 0;
    _switchBtn->setFrame(frame);
}

void VideolistViewController::showLastRefreshDate() {
    if (!pullTableV) return;
    // Looks up by type, so callers set type first. A list with no entry passes no date to the
    // table.
    const auto time = pullDateDic.find(std::to_string(type));
    pullTableV->setPullLastRefreshDate(time == pullDateDic.end() ? std::nullopt : std::optional(time->second));
}

void VideolistViewController::setShowDataDefault() {
    // Without a control the value is -1, which leads to the last branch: a redraw with no fetch.
    const long segment = segmentedControl ? segmentedControl->selectedSegmentIndex() : -1;
    const auto self = sharedAs<VideolistViewController>();
    if (segment == 0 || segment == 2) {
        resetTableVandSwitchVFrameThanFocus(false);
        const long page = pageOfSelection(segment, _switchBtn ? _switchBtn->selectIndex : 1);
        kit::Analytics::shared().event(kEventOfPage[page]);
        type = listOfPage(page);
        showLastRefreshDate();
        // A reference, so that banner rows go into the list itself and not into a copy.
        auto& list = *currentShowDataArr();
        // A list counts as current when it has days and a recorded refresh time. Erasing its entry
        // in pullDateDic is how other methods here force a fetch.
        if (!list.empty() && pullDateDic.count(std::to_string(type))) {
            if (bannerUrl()) {
                const auto slot = bannerSlotOfList(type);
                if (slot && !slot->content.empty()) {
                    insertBannerDataToDaily(list);
                } else {
                    // The table is updated below without waiting for the banner's answer.
                    requestBannerWithUrl(bannerUrl());
                }
            }
            updateTableView();
        } else {
            // The waiting sign is for an empty list; an outdated one stays on view while it is
            // refreshed.
            if (list.empty()) Common::showWaitingOnViewControl(self);
            pullRefreshEvent();
        }
    } else if (segment == 1) {
        kit::Analytics::shared().event("video_focus");
        type = 3;
        resetTableVandSwitchVFrameThanFocus(true);
        showLastRefreshDate();
        // In this case reloadTableVData takes over entirely, and the banner and refresh-time
        // checks below are skipped.
        if (focusType == 3 || _focusArr.empty()) {
            if (focusList.empty()) Common::showWaitingOnViewControl(self);
            reloadTableVData();
            return;
        }
        if (bannerUrl()) {
            const auto slot = bannerSlotOfList(3);
            if (slot && !slot->content.empty()) {
                insertBannerDataToDaily(focusList);
            } else {
                requestBannerWithUrl(bannerUrl());
            }
        }
        // "3" is the followed list's type as a key, the same one showLastRefreshDate has just
        // looked up.
        if (!focusList.empty() && pullDateDic.count("3")) {
            updateTableView();
        } else {
            pullRefreshEvent();
        }
    } else {
        updateTableView();
    }
}

std::string VideolistViewController::statisticsName() const {
    const long segment = segmentedControl ? segmentedControl->selectedSegmentIndex() : 0;
    const std::string title = segment >= 0 && segment < 3 ? kSegmentTitles[segment] : "";
    // The followed list has no button part in its name; the others end with the bar's title, as in
    // "视频列表-足球视频-最新视频".
    if (segment == 1) return "视频列表-" + title;
    return "视频列表-" + title + "-" + (_switchBtn ? _switchBtn->currentTitle() : std::string());
}

// ---- Appearance ----

void VideolistViewController::viewWillAppear(bool animated) {
    // The settings choose the starting page once per process; later appearances keep the current
    // selection and check whether its list needs a refresh.
    if (!appearedOnce) {
        const auto& settings = SettingValues::shared();
        // The setting numbers the first two segments the other way round: 0 selects segment 1, 1
        // selects segment 0, and other values pass unchanged.
        const long segment = settings.news == 0 ? 1 : settings.news == 1 ? 0 : settings.news;
        segmentedControl->setSelectedSegmentIndex(segment);
        // The setting counts from 0 and the buttons from 1, so 2 selects button 3. The followed
        // segment has no button to select.
        if (segmentedControl->selectedSegmentIndex() != 1) _switchBtn->btnSelectOrigionAtIndex(settings.audio + 1);
        // A page requested before the view was loaded wins over the settings, and is cleared so
        // that it is used once.
        if (_pageViewNo) {
            openPushDefauleSetting(*_pageViewNo);
            _pageViewNo.reset();
        } else {
            pullTableV = std::dynamic_pointer_cast<PullTableView>(currentViewInScrollV());
            setShowDataDefault();
        }
        // A start on the followed page by setting or push must leave the same flag as a tap on its
        // segment, or the swipe back would stop at page 2.
        if (segmentedControl->selectedSegmentIndex() == 1) fromFollowed = true;
        appearedOnce = true;
    } else {
        Common::beginRotateOnLoadingVOnViewcontrol(sharedAs<VideolistViewController>());
        setShowDataDefault();
    }
    setStatisName(statisticsName());
    BaeScrollViewController::viewWillAppear(animated);
}

void VideolistViewController::fitPagesToView() {
    if (!scrollView) return;
    const auto size = view()->bounds().size;
    // Page offsets are multiples of the width, so after a rotation the frame and content size are
    // renewed before the pager is placed again.
    scrollView->setFrame({0, 0, size.width, size.height});
    scrollView->setContentSize({size.width * kPageCount, scrollView->bounds().size.height});
    // The page of the selection; a page chosen while the view was away (the settings of the
    // first appearance, a push) comes to rest here as a programmatic move would end.
    const long target = getScrollViewIndex();
    // Compared before scrollIndex is overwritten below. A rotation on the same page gives false
    // and so does not reload the list.
    const bool moved = scrollIndex != target;
    setScrollViewContetnOffsetNoAnimationIndex(target);
    scrollIndex = target;
    oldIndex = target;
    if (moved) scrollEndUpdateTable();
}

void VideolistViewController::viewDidAppear(bool animated) {
    BaeScrollViewController::viewDidAppear(animated);
    fitPagesToView();
}

void VideolistViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaeScrollViewController::didRotateFromInterfaceOrientation(from);
    fitPagesToView();
}

// ---- Actions ----

void VideolistViewController::searchEvent() {
    kit::Analytics::shared().event("video_search");
    const auto url = fnd::Url::parse(NewslistViewController::siteSearchAddress());
    const auto navigation = navigationController();
    // With an address that does not parse, or outside a navigation controller, no page opens,
    // though the search event is already reported.
    if (!url || !navigation) return;
    auto web = ui::ViewController::create<SubWebViewController>();
    web->setIsComeFromSearchFunc(true);
    web->setHidesBottomBarWhenPushed(true);
    web->setWebViewUrl(*url);
    navigation->pushViewController(web, true);
}

void VideolistViewController::openAppointViewAtIndex(std::int64_t index) {
    appointedIndex_ = index;
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
    // The controls that openPushDefauleSetting changes are made in viewDidLoad; until then the
    // number waits for viewWillAppear.
    if (isViewLoaded()) {
        openPushDefauleSetting(index);
    } else {
        _pageViewNo = index;
    }
}

void VideolistViewController::openPushDefauleSetting(std::int64_t index) {
    // Pushed numbers count pages from 1: 6 means page 5, which is list 4, segment 2, button 2. A
    // number out of range keeps the selection and goes straight to showing the current list.
    if (index >= 1 && index <= kPageCount) {
        const long page = static_cast<long>(index) - 1;
        // Without its refresh time the list no longer counts as current, so a push does not settle
        // for old rows.
        pullDateDic.erase(std::to_string(listOfPage(page)));
        const long segment = page < 3 ? 0 : page == 3 ? 1 : 2;
        segmentedControl->setSelectedSegmentIndex(segment);
        if (segment != 1) _switchBtn->btnSelectOrigionAtIndex(page < 3 ? page + 1 : page - 3);
        if (segment == 1) fromFollowed = true;
        setScrollViewContetnOffsetNoAnimationIndex(page);
    }
    pullTableV = std::dynamic_pointer_cast<PullTableView>(currentViewInScrollV());
    setShowDataDefault();
}

void VideolistViewController::activeFormBackGround() {
    // Each list loses its refresh time, so the ones not on screen are treated as outdated when
    // they are next shown.
    pullDateDic.clear();
    const auto shell = ApplicationShell::current();
    const auto tabs = shell ? shell->tabBarController() : nullptr;
    const auto selected = tabs ? tabs->selectedViewController() : nullptr;
    // Testing selected first keeps two null pointers from passing as a match. The immediate update
    // is limited to the screen being shown in the selected tab.
    if (selected && selected == navigationController() && viewShow) setShowDataDefault();
}
