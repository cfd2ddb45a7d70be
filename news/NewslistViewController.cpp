/*
 * Runs a screen of three tables side by side and keeps one of them current. The current page is
 * held in the title's segment, in newsType and in pullTableV, which can differ while the pages
 * move. A tap on the title scrolls the pages and a swipe sets the segment; once the pages rest,
 * scrollEndUpdateTable brings newsType and pullTableV into line, switches the slider timers and
 * sees to the banners. The row callbacks serve all three tables from the one list that
 * currentShowArr returns, so a list change needs a reload. A page asked for before the view exists
 * waits in _pageViewNo until the first appearance.
 */
#include "news/NewslistViewController.h"

#include "ui/ScreensByName.h"
#include "ui/ApplicationShell.h"
#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/QVBannerTableViewCell.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "core/StringExtensions.h"
#include "core/StripNulls.h"
#include "core/ViewGeometry.h"
#include "follow/KRTGather.h"
#include "match/QVDetailViewController.h"
#include "net/ServiceKeys.h"
#include "news/KRTSpecialViewController.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "schedule/RootViewController.h"
#include "ui/AppRefreshControl.h"
#include "ui/KRTLazyInfinitePagingView.h"
#include "ui/KRTSelectionLabelBar.h"
#include "ui/QVTableView.h"
#include "ui/SettingBaseViewController.h"
#include "web/Router.h"
#include "web/SubWebViewController.h"

#include <algorithm>

namespace {

// The index is at once the segment, the page and the value of newsType, so the order must match
// the cases in firstPageOfSetting and listBannerSlot. statisticsName also builds its names from
// these texts, so a new wording changes the reported names.
const char* const kSegmentTitles[] = {"NBA新闻", "关注新闻", "足球新闻"};
// Must agree with the titles above and with the pages built in createScrollViewContentVs; code
// that indexes tables first checks that exactly this many exist.
constexpr long kPageCount = 3;
// Set by the first appearance of the screen in this process.
bool appearedOnce = false;

}  // namespace

// viewDidLoad registers its observers under this pointer, so the same pointer removes them.
NewslistViewController::~NewslistViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

// Both values are static and outlive a screen, so a new instance alone would not start afresh.
void NewslistViewController::resetForTesting() {
    appearedOnce = false;
    autoLoadMoreCount = 0;
}

// The setting does not count in page order: 0 opens the followed page (1), 1 opens the NBA page
// (0), and any other value, negative ones included, opens football (2).
int NewslistViewController::firstPageOfSetting(std::int32_t setting) {
    switch (setting) {
    case 0: return 1;
    case 1: return 0;
    default: return 2;
    }
}

// ---- Loading ----

void NewslistViewController::viewDidLoad() {
    BaeScrollViewController::viewDidLoad();
    const auto self = sharedAs<NewslistViewController>();
    // The scroll callbacks set in initScrollViewWithFrame take this waiting sign down when the
    // pages come to rest.
    Common::showWaitingOnViewControl(self);
    kit::Analytics::shared().event("bar_news");
    titleUMeng = "新闻";

    nbaSemaphore = std::make_shared<fnd::Semaphore>(0);
    footballSemaphore = std::make_shared<fnd::Semaphore>(0);
    // Loading starts from today; focusChange sets the same start before it asks again.
    date = fnd::Date::now();

    const double width = realBounds(ui::Screen::mainScreen()).size.width;
    segmentedControl = ui::SegmentedControl::create(
        std::vector<std::string>{kSegmentTitles[0], kSegmentTitles[1], kSegmentTitles[2]});
    segmentedControl->setFrame({0, 7, width - 30, 30});
    segmentedControl->setMomentary(false);
    segmentedControl->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    segmentedControl->setMultipleTouchEnabled(false);
    segmentedControl->setSelectedSegmentIndex(0);
    // The screen owns the control and the control holds the handler, so a strong capture would be
    // a cycle that keeps both alive.
    const std::weak_ptr<NewslistViewController> weak = self;
    segmentedControl->addTarget(
        weak,
        [weak](ui::Control&) {
            if (const auto screen = weak.lock()) screen->page();
        },
        ui::ControlEvent::ValueChanged);
    navigationItem().setTitleView(segmentedControl);
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();

    // The segment has to be set before initScrollViewWithFrame, which reads it to place the pages
    // and pick pullTableV. Setting newsType to the same number keeps viewDidAppear from seeing a
    // page change. A setting of 0, for example, gives 1 in both.
    const int first = firstPageOfSetting(SettingValues::shared().news);
    segmentedControl->setSelectedSegmentIndex(first);
    newsType = first;
    initScrollViewWithFrame(view()->bounds());

    pullRefreshEvent();
    setNavcBarButton();
    changFocusArr();

    // The handlers hold the screen weakly; with a strong hold the notification center would keep
    // it alive and the destructor that removes them would never run.
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ApplicationShell::kEnterBackGroundLongTime, [weak](const auto&) {
        if (const auto screen = weak.lock()) screen->activeFormBackGround();
    });
    center.addObserver(this, ApplicationShell::kShouldRefreshBanner, [weak](const auto&) {
        if (const auto screen = weak.lock()) screen->shouldRefreshBannerAction();
    });
    center.addObserver(this, "ChangeFocusTeamNotifition", [weak](const auto&) {
        if (const auto screen = weak.lock()) screen->focusChange();
    });
}

void NewslistViewController::initScrollViewWithFrame(const gfx::Rect& frame) {
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    // These callbacks are assigned before the base class sets up the scroll view, so they are in
    // place for anything it calls while doing so. If the screen is gone, the page list is empty.
    scrollContentViews = [weak] {
        const auto self = weak.lock();
        return self ? self->createScrollViewContentVs() : std::vector<std::shared_ptr<ui::View>>{};
    };
    scrollFinish = [weak](std::int64_t index) {
        if (const auto self = weak.lock()) self->scrollPageEventIndex(index);
    };
    // The end of a swipe by finger counts as a page view here, because nothing earlier in a swipe
    // has reported it.
    scrollEndDecelerating = [weak] {
        const auto self = weak.lock();
        if (!self) return;
        Common::hideWaitingOnViewControl(self);
        self->reportPageView();
        self->scrollEndUpdateTable();
    };
    // No page view is reported at the end of an animated move: a tap on the title has already done
    // so in page(), and a second report would count the same visit twice.
    scrollEndAnimation = [weak] {
        const auto self = weak.lock();
        if (!self) return;
        Common::hideWaitingOnViewControl(self);
        self->scrollEndUpdateTable();
    };
    BaeScrollViewController::initScrollViewWithFrame(frame);
    // The tables report their own scrolling to this screen too; the paging view keeps the
    // pager's part as its delegate.
    scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<BaeScrollViewController>(sharedAs<NewslistViewController>())));
    // The pages exist only after the base class call, so the position and the current table are
    // taken from them afterwards.
    setScrollViewContetnOffsetIndex(segmentedControl ? segmentedControl->selectedSegmentIndex() : 0);
    pullTableV = std::dynamic_pointer_cast<ui::TableView>(currentViewInScrollV());
}

std::vector<std::shared_ptr<ui::View>> NewslistViewController::createScrollViewContentVs() {
    const auto self = sharedAs<NewslistViewController>();
    const std::weak_ptr<NewslistViewController> weak = self;
    // A rebuild must start from an empty list, or the count would pass kPageCount and the size
    // checks elsewhere would skip the headers.
    tables.clear();
    std::vector<std::shared_ptr<ui::View>> pages;
    // Tables are appended in page order, so tables[2] is the football page. Page 1 gets no header,
    // as the followed page has neither slider nor label bar.
    for (long page = 0; page < kPageCount; ++page) {
        auto table = QVTableView::create();
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        using namespace ui::Autoresizing;
        table->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        table->setRowHeight(static_cast<double>(AppConfig::sharedManager().rowHeightNormal));
        // The table keeps these two handlers and the screen keeps the table, hence the weak
        // capture again.
        headerRefreshingWithBlock(*table, [weak] {
            if (const auto screen = weak.lock()) screen->tableViewDidRefreshAction();
        });
        footerRefreshingWithBlock(*table, [weak] {
            if (const auto screen = weak.lock()) screen->pullLoadMoreEvent();
        });
        table->registerCellClass(QVInformationCommonTableViewCell::kIdentifier, [](const std::string& identifier) {
            return std::static_pointer_cast<ui::TableViewCell>(QVInformationCommonTableViewCell::create(identifier));
        });
        table->registerCellClass(QVBannerTableViewCell::kReuseIdentifier, [](const std::string& identifier) {
            return std::static_pointer_cast<ui::TableViewCell>(
                QVTableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default, identifier));
        });
        if (page == 0) {
            // The slider survives a rebuild of the pages, while the header around it is made anew
            // each time.
            if (!nbaPagingView) nbaPagingView = KRTLazyInfinitePagingView::create({}, 3);
            nbaHeaderView = makeSportHeader(nbaPagingView, nbaSelectionLabelBar());
            table->setTableHeaderView(nbaHeaderView);
        } else if (page == 2) {
            if (!zuqiuPagingView) zuqiuPagingView = KRTLazyInfinitePagingView::create({}, 3);
            zuqiuHeaderView = makeSportHeader(zuqiuPagingView, zuqiuSelectionLabelBar());
            table->setTableHeaderView(zuqiuHeaderView);
        }
        if (page != 0) table->setTableFooterView(ui::View::create());
        tables.push_back(table);
        pages.push_back(table);
    }
    return pages;
}

// ---- Swipes and the title ----

void NewslistViewController::scrollPageEventIndex(std::int64_t index) {
    // The comparison leaves a matching segment alone, as when the move began with a tap on the
    // title and the segment was already set.
    if (segmentedControl && segmentedControl->selectedSegmentIndex() != index) {
        segmentedControl->setSelectedSegmentIndex(static_cast<long>(index));
    }
}

void NewslistViewController::page() {
    // pullTableV still names the table being left, as it is renewed only later, when the pages
    // rest. Going from page 0 to page 2 therefore sends the NBA table back to its top, while the
    // report below already names the football segment.
    if (pullTableV) pullTableV->setContentOffset({0, 0}, false);
    setScrollViewContetnOffsetIndex(segmentedControl->selectedSegmentIndex());
    reportPageView();
}

void NewslistViewController::postPageSettle() {
    // The work runs in a later turn of the main loop, after the caller has returned, and is
    // dropped if the screen has gone by then.
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    fnd::RunLoop::main().post([weak] {
        if (const auto self = weak.lock()) self->scrollEndUpdateTable();
    });
}

void NewslistViewController::scrollEndUpdateTable() {
    // The settled page decides pullTableV, while the segment decides everything below. Without a
    // segmented control the segment is -1: no slider, header or banner is touched, and only the
    // reload runs.
    pullTableV = std::dynamic_pointer_cast<ui::TableView>(currentViewInScrollV());
    const long segment = segmentedControl ? segmentedControl->selectedSegmentIndex() : -1;
    auto& analytics = kit::Analytics::shared();
    if (segment == 0 || segment == 2) {
        const bool basketball = segment == 0;
        analytics.event(basketball ? "news_nba" : "news_zuqiu");
        newsType = static_cast<int>(segment);
        // Only the slider in view keeps its timer. Going to segment 2 starts the football slider
        // and stops the NBA one; either may still be null.
        const auto& running = basketball ? nbaPagingView : zuqiuPagingView;
        const auto& stopped = basketball ? zuqiuPagingView : nbaPagingView;
        if (running) running->startTimer();
        if (stopped) stopped->stopTimer();
        const auto& header = basketball ? nbaHeaderView : zuqiuHeaderView;
        // The conditional makes a temporary pointer, whose life this const reference extends to
        // the end of the block. It is null while the set of tables is incomplete.
        const auto& table = tables.size() == kPageCount ? tables[static_cast<std::size_t>(segment)] : nullptr;
        if (header && table) {
            // The height is worked out on the header alone, without the table, so the table is
            // handed the header again afterwards.
            dealTableHeaderViewHeight(*header);
            table->setTableHeaderView(header);
        }
        // A top list that is missing or empty means the headlines have to be fetched; once there
        // are slides, only the slider's ads are asked for.
        const auto& slides = basketball ? nbaTopList : footballTopList;
        const bool hasSlides = slides && !slides->empty();
        if (hasSlides) {
            requestTopBanner(basketball);
        } else {
            requestTopNews(basketball);
        }
    } else if (segment == 1) {
        analytics.event("news_focus");
        newsType = 1;
        // The followed page has no slider, so both timers rest while it is shown.
        if (nbaPagingView) nbaPagingView->stopTimer();
        if (zuqiuPagingView) zuqiuPagingView->stopTimer();
    }
    // No value here means that the user closed the page's banner or that its slot is absent or
    // off; then nothing is inserted or fetched. Otherwise held banners go straight into the list,
    // and an empty slot starts a request. Its answer comes back here through didGetBanner, now
    // with the slot filled, so the second pass inserts instead of asking again.
    if (segment >= 0 && segment <= 2 && bannerUrlWith(newsType)) {
        const auto slot = listBannerSlot(newsType);
        if (slot && !slot->content.empty()) {
            if (auto* list = currentShowArr()) insertBannerDataToDaily(*list);
        } else {
            requestBannerWithType(newsType);
        }
    }
    // The reload comes last, since the insertion above may have changed the number of rows.
    reloadTableVData();
}

// ---- Rows ----

long NewslistViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // The asking table is not looked at: the count comes from the current page's list, whichever
    // of the three tables asks. No list counts as no rows.
    const auto* list = currentShowArr();
    return list ? static_cast<long>(list->size()) : 0;
}

double NewslistViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto* list = currentShowArr();
    // Table and list can be out of step between a list change and its reload, so a row past the
    // end gets height 0 instead of reading beyond the list.
    if (!list || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list->size()) return 0;
    if (const auto banner = bannerOfEntry((*list)[static_cast<std::size_t>(indexPath.row)])) {
        // The video test comes first, so a banner with a video is 160 high even if it also has a
        // full-width image. A banner that is neither takes the height of a news row.
        if (!banner->videoUrl.empty()) return 160;
        if (banner->isScreenWidthImage()) return QVBannerTableViewCell::heightForBanner(*banner, table);
    }
    return kNewsRowHeight;
}

std::shared_ptr<ui::TableViewCell> NewslistViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto* list = currentShowArr();
    // A row outside the list still gets a cell, only an unfilled one, because the table needs
    // something to show for each row it asks about.
    const bool inside = list && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < list->size();
    if (inside) {
        const auto& entry = (*list)[static_cast<std::size_t>(indexPath.row)];
        if (const auto banner = bannerOfEntry(entry)) return VideoBannerCellWithBannerItem(banner, table, indexPath);
    }
    auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier));
    // Covers a table that hands back no cell, or one of another type, for this identifier.
    if (!cell) cell = QVInformationCommonTableViewCell::create();
    if (inside) cell->setGather(gatherOfEntry((*list)[static_cast<std::size_t>(indexPath.row)]));
    return cell;
}

void NewslistViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto* list = currentShowArr();
    if (!list || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list->size()) return;
    // The entry is copied, not referenced, so it stays valid if the list changes while the tap is
    // handled.
    const auto entry = (*list)[static_cast<std::size_t>(indexPath.row)];
    if (const auto banner = bannerOfEntry(entry)) {
        clickBannerEventWithItem(banner, &table, indexPath);
        return;
    }
    if (const auto gather = gatherOfEntry(entry)) openNewsItem(gather, table, indexPath);
}

void NewslistViewController::openNewsItem(const std::shared_ptr<KRTGather>& gather, ui::TableView& table,
                                          const ui::IndexPath& indexPath) {
    // The title is the key of the read mark, so items with equal titles share it. The mark is set
    // before any page opens and stays even if there is no navigation controller to open one.
    RootViewController::markNewsItemRead(gather->title);
    if (const auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
            table.cellForRowAtIndexPath(indexPath))) {
        // Called for its effect on the cell; the result is not used. A row without a visible news
        // cell is skipped.
        cell->isRead();
    }
    const auto navigation = navigationController();
    // The model text picks the target: web goes through the router and needs no navigation
    // controller, topic opens the special page, and any other text, including none, opens the
    // detail page.
    if (gather->model == "web") {
        Router::displayWebViewOrNativeFromURLString(gather->url);
    } else if (gather->model == "topic") {
        auto topic = ui::ViewController::create<KRTSpecialViewController>();
        topic->setUrl(stripNullWithString(fnd::Json(gather->url)));
        topic->barExit = true;
        topic->setHidesBottomBarWhenPushed(true);
        if (navigation) navigation->pushViewController(topic, true);
    } else {
        auto detail = ui::ViewController::create<QVDetailViewController>();
        detail->setNeiyeLabels(gather->label);
        detail->setHidesBottomBarWhenPushed(true);
        detail->setNeiyeLinkURL(gather->url, 2);
        if (navigation) navigation->pushViewController(detail, true);
    }
}

// ---- Navigation bar and search ----

void NewslistViewController::setNavcBarButton() {
    const auto slot = createGuanggaoViewIsLiving(false);
    const auto size = slot->frame().size;
    // The holder is 8 wider than the ad slot, so a slot 40 wide gets a holder of 48 and keeps some
    // distance from the title.
    auto holder = ui::View::create({0, 0, size.width + 8, size.height});
    holder->addSubview(slot);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(holder));
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("搜索0.png"), ui::BarButtonItemStyle::Plain, weak,
        [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->searchEvent();
        }));
}

std::string NewslistViewController::siteSearchAddress() {
    // The engine id becomes part of a query, so it is encoded first; a raw & or = in it would
    // split the parameter.
    const std::string engine = stringByURLEncode(ServiceKeys::value("siteSearchEngineId"));
    return HostTable::shared().host("siteSearch") + "/cse/search?entry=1&s=" + engine + "&nsid=";
}

void NewslistViewController::searchEvent() {
    kit::Analytics::shared().event("news_search");
    const auto url = fnd::Url::parse(siteSearchAddress());
    const auto navigation = navigationController();
    // The tap is counted above even when the address does not parse or there is nothing to push
    // onto.
    if (!url || !navigation) return;
    auto web = ui::ViewController::create<SubWebViewController>();
    web->setIsComeFromSearchFunc(true);
    web->setWebViewUrl(*url);
    navigation->pushViewController(web, true);
}

// ---- Followed teams and pushes ----

void NewslistViewController::tapOpenFocusMenu() {
    const auto chooser = screenNamed("FocusViewController");
    const auto navigation = navigationController();
    if (!chooser || !navigation) return;
    // Only screens derived from SettingBaseViewController have this flag; another kind of chooser
    // is pushed without it.
    if (const auto setting = std::dynamic_pointer_cast<SettingBaseViewController>(chooser)) setting->barExit = true;
    chooser->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chooser, true);
}

void NewslistViewController::focusChange() {
    // The followed teams are read again before the news is requested, and the old rows go at once
    // because they belong to the former choice. Only the title is switched here; the pages follow
    // in viewDidAppear.
    changFocusArr();
    focusNews.clear();
    if (segmentedControl) segmentedControl->setSelectedSegmentIndex(1);
    date = fnd::Date::now();
    requestGatherNews();
    requestBannerWithType(newsType);
}

void NewslistViewController::openAppointViewAtIndex(std::int64_t index) {
    appointedIndex_ = index;
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
    // Before the view is loaded there is no title or table to switch, so the number is parked for
    // viewWillAppear.
    if (isViewLoaded()) {
        openPushDefauleSetting(index);
    } else {
        _pageViewNo = index;
    }
}

void NewslistViewController::openPushDefauleSetting(std::int64_t index) {
    // The number counts from 1 and the segments from 0, so 3 selects segment 2. Numbers out of
    // range go to the nearest end: 0 gives segment 0 and 9 gives segment 2.
    if (segmentedControl) segmentedControl->setSelectedSegmentIndex(static_cast<long>(std::clamp<std::int64_t>(index - 1, 0, 2)));
    pullTableV = std::dynamic_pointer_cast<ui::TableView>(currentViewInScrollV());
    pullRefreshEvent();
}

// ---- Statistics ----

std::string NewslistViewController::statisticsName() const {
    const long segment = segmentedControl ? segmentedControl->selectedSegmentIndex() : 0;
    const std::string title = segment >= 0 && segment < kPageCount ? kSegmentTitles[segment] : "";
    // The followed page has no label bar, so its name ends with the title.
    if (segment == 1) return "新闻列表-" + title;
    const auto label = segment == 0 ? labeNBANewsSelected() : labelZuqiunewsSelected();
    // With no label chosen the last dash stays, as in 新闻列表-NBA新闻-.
    return "新闻列表-" + title + "-" + label.value_or("");
}

void NewslistViewController::reportPageView() {
    // The name is built anew for each report, because segment and label may have changed since the
    // last one.
    setStatisName(statisticsName());
    statisAdd();
}

// ---- Appearance ----

void NewslistViewController::viewWillAppear(bool animated) {
    BaeScrollViewController::viewWillAppear(animated);
    // The flag belongs to the process, not the screen: later appearances, even of a new instance,
    // neither report here nor take up a parked page.
    if (appearedOnce) return;
    appearedOnce = true;
    // A parked page is opened before the report, so the report names that page and not the default
    // one.
    if (_pageViewNo) {
        openPushDefauleSetting(*_pageViewNo);
        _pageViewNo.reset();
    }
    reportPageView();
}

void NewslistViewController::fitPagesToView() {
    const auto size = view()->bounds().size;
    if (!scrollView) return;
    scrollView->setFrame({0, 0, size.width, size.height});
    // On a view 390 wide the content is 1170 wide, one width for each page.
    scrollView->setContentSize({size.width * kPageCount, size.height});
}

void NewslistViewController::viewDidAppear(bool animated) {
    BaeScrollViewController::viewDidAppear(animated);
    fitPagesToView();
    if (nbaPagingView) nbaPagingView->reloadData();
    if (zuqiuPagingView) zuqiuPagingView->reloadData();
    const long selected = segmentedControl ? segmentedControl->selectedSegmentIndex() : 0;
    // The sizes had to be fitted first, since a page's offset is its number times the width: page
    // 2 of 390 starts at 780.
    setScrollViewContetnOffsetNoAnimationIndex(selected);
    // A page chosen while the screen was away (a push, a change of followed teams) has come to
    // rest by this jump: it becomes the current page as a swipe would make it.
    if (selected != newsType) scrollEndUpdateTable();
}

void NewslistViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaeScrollViewController::didRotateFromInterfaceOrientation(from);
    fitPagesToView();
    if (nbaPagingView) nbaPagingView->setNeedsLayout();
    if (zuqiuPagingView) zuqiuPagingView->setNeedsLayout();
    if (tables.size() == kPageCount) {
        if (nbaHeaderView) {
            // The new width can change the header's height, so it is worked out again and the
            // header handed back to its table.
            dealTableHeaderViewHeight(*nbaHeaderView);
            tables[0]->setTableHeaderView(nbaHeaderView);
        }
        if (zuqiuHeaderView) {
            dealTableHeaderViewHeight(*zuqiuHeaderView);
            tables[2]->setTableHeaderView(zuqiuHeaderView);
        }
    }
    // The old offset no longer meets a page edge: page 1 starts at 390 on a view 390 wide but at
    // 844 on one 844 wide. The selected page is therefore placed again after the resize.
    setScrollViewContetnOffsetIndex(segmentedControl ? segmentedControl->selectedSegmentIndex() : 0);
}
