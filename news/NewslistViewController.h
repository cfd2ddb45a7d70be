#pragma once

#include "news/NewsListEntry.h"
#include "platform/foundation/date/Date.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaeScrollViewController.h"
#include "ui/KRTLazyInfinitePagingViewDelegate.h"
#include "ui/KRTSelectionLabelBarDelegate.h"

#include "platform/foundation/Error.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Semaphore;
}
namespace ui {
class ImageView;
class SegmentedControl;
class TableView;
}  // namespace ui
class KRTLazyInfinitePagingView;
class KRTSelectionLabelBar;
class TeamItem;
struct KRTBannerItem;

// The root screen of the news tab: three pages side by side (NBA news, followed-team news,
// football news) switched by a three-segment title. All three are fed from the server's day
// files: today's first, then one day further back at a time. The sport pages open with a top
// slider of headlines and ads and a bar of labels that narrows the page; ads of the page's slot
// sit between the rows.
//
// The file of each part: NewslistViewController.cpp (the screen, its pages and rows),
// NewslistViewControllerLists.cpp (day files and the six lists), ...Labels.cpp (label bars),
// ...Sliders.cpp (top sliders), ...Banners.cpp (banners between the rows).
class NewslistViewController : public BaeScrollViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public KRTSelectionLabelBarDelegate,
                               public KRTLazyInfinitePagingViewDelegate {
public:
    static constexpr const char* kBasketballLabelKey = "com.news-list.basketball.label.selected";
    static constexpr const char* kFootballLabelKey = "com.news-list.football.label.selected";
    static constexpr double kNewsRowHeight = 94;
    static constexpr int kAutoLoadMoreSteps = 7;

    ~NewslistViewController() override;
    std::string className() const override { return "NewslistViewController"; }

    // ---- The screen ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    void initScrollViewWithFrame(const gfx::Rect& frame) override;
    std::vector<std::shared_ptr<ui::View>> createScrollViewContentVs();
    void scrollPageEventIndex(std::int64_t index);
    // The title was tapped: the pages move to the selected segment.
    void page();
    // A page came to rest, or a list changed: makes the selected segment's page current.
    void scrollEndUpdateTable();
    void setNavcBarButton();
    void searchEvent();
    // The address of the site-search page.
    static std::string siteSearchAddress();
    void tapOpenFocusMenu();
    void focusChange();
    // Pops the tab to this screen and opens page `index` (1 NBA, 2 followed, 3 football).
    void openAppointViewAtIndex(std::int64_t index) override;
    void openPushDefauleSetting(std::int64_t index);
    // The page number last asked for by a push.
    std::int64_t appointedIndex() const { return appointedIndex_; }
    // "新闻列表-<segment>" on the followed page, "新闻列表-<segment>-<label>" on the others.
    std::string statisticsName() const;
    void reportPageView();
    // The page kind the default news page setting opens on.
    static int firstPageOfSetting(std::int32_t setting);
    // Resets the once-per-process first appearance (tests).
    static void resetForTesting();

    // ---- Rows ----
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                        const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    // ---- Day files and lists ----
    void requestGatherNews();
    void succeedWithData(const fnd::Json& items);
    void failedWithError(const std::optional<fnd::Error>& error);
    void pullRefreshEvent();
    void pullLoadMoreEvent();
    // The automatic load-more test of one list (counts a step when it answers true).
    bool numberOfEachNewsData(const NewsList& list);
    // The tests in order; the first true starts a load-more step. `success` adds the followed
    // condition of the test after a successful answer.
    void autoLoadMoreChain(bool success);
    void reloadTableVData();
    void showRequestDateOnTableViewFooter();
    std::vector<std::string> showNewsLabelsSelectionBar(const KRTSelectionLabelBar& bar) const;
    std::optional<std::string> labeNBANewsSelected() const;
    std::optional<std::string> labelZuqiunewsSelected() const;
    NewsList* currentShowArr();
    NewsList* currentAllArr();
    void changFocusArr();
    // The request of the day `day`; `replacing` when its answer replaces the lists.
    void requestGatherNewsForDay(fnd::Date day, bool replacing);
    // True while a day-file request that appends is in flight.
    bool isLoadingMore() const { return _loadMore; }

    // ---- Labels ----
    const std::shared_ptr<KRTSelectionLabelBar>& nbaSelectionLabelBar();
    const std::shared_ptr<KRTSelectionLabelBar>& zuqiuSelectionLabelBar();
    long numberOfItemOnSelectionLabelBar(ui::View& asking) override;
    std::shared_ptr<ui::View> selectionLabelBarCellForItemAtIndex(ui::View& asking, long index) override;
    long selectionLabelBarAlignmentForItemAtIndex(ui::View& asking, long index) override;
    void selectionLabelBarDidClickedButtonAtIndex(KRTSelectionLabelBar& bar, long index) override;
    void threadBasketball();
    void threadFootball();

    // ---- Top sliders ----
    void requestTopNewwOfNBA();
    void requestTopNewsOfFootball();
    void requestTopBannerOfNBA();
    void requestTopBannerOfFootbal();
    void dealTableHeaderViewHeight(ui::View& header);
    void shouldRefreshBannerAction();
    void activeFormBackGround();
    long numberOfPageInKRTLazyInfinitePagingView(KRTLazyInfinitePagingView& pagingView) override;
    std::shared_ptr<ui::View> KRTLazyInfinitePagingViewViewInPage(KRTLazyInfinitePagingView& pagingView,
                                                                  long page) override;
    std::string KRTLazyInfinitePagingViewTitleInPage(KRTLazyInfinitePagingView& pagingView, long page) override;
    void KRTLazyInfinitePagingViewDidSelectedPage(KRTLazyInfinitePagingView& pagingView, long page) override;
    bool KRTLazyInfinitePagingViewShouldShowBanner(KRTLazyInfinitePagingView& pagingView, long page) override;
    // The merge of a sport's slider banners into its top list.
    static void mergeTopBanners(TopList& slides, std::vector<std::shared_ptr<ui::ImageView>>& views,
                                const std::vector<KRTBannerContent>& banners);

    // ---- Banners between the rows ----
    std::optional<std::string> bannerUrlWith(int newsKind) const;
    void requestBannerWithType(int newsKind);
    void didGetBanner(const fnd::Json& banners, int newsKind);
    void insertBannerDataToDaily(NewsList& list);
    static void insertBanerList(const std::vector<KRTBannerContent>& banners, NewsList& list);
    // Closes the banner shown by a row: the banner itself leaves the page's list.
    void deleteBannerForCurrentAtIndexPath(const std::shared_ptr<KRTBannerContent>& banner);
    std::shared_ptr<ui::TableViewCell> VideoBannerCellWithBannerItem(const std::shared_ptr<KRTBannerContent>& banner,
                                                                     ui::TableView& table,
                                                                     const ui::IndexPath& indexPath);
    void clickBannerEventWithItem(const std::shared_ptr<KRTBannerContent>& banner, ui::TableView* table,
                                  const std::optional<ui::IndexPath>& indexPath);
    void tableViewDidRefreshAction();
    static std::shared_ptr<KRTBannerItem> listBannerSlot(int newsKind);

    // ---- State ----
    std::shared_ptr<ui::SegmentedControl> segmentedControl;
    std::shared_ptr<ui::TableView> pullTableV;
    std::vector<std::shared_ptr<ui::TableView>> tables;
    int newsType = 0;
    std::optional<std::int64_t> _pageViewNo;

    NewsList allNews;
    NewsList focusNews;
    NewsList basketballNews;
    NewsList footballNews;
    NewsList basketballAlreadNews;
    NewsList footballAlreadNews;
    fnd::Date date;
    bool _loadMore = false;
    std::vector<std::shared_ptr<TeamItem>> focusArr;
    // The automatic load-more steps since the last refresh, shared by the whole process.
    static int autoLoadMoreCount;

    std::optional<TopList> nbaTopList;
    std::optional<TopList> footballTopList;
    std::vector<std::shared_ptr<ui::ImageView>> nbaImageViews;
    std::vector<std::shared_ptr<ui::ImageView>> footballImageViews;
    std::shared_ptr<KRTLazyInfinitePagingView> nbaPagingView;
    std::shared_ptr<KRTLazyInfinitePagingView> zuqiuPagingView;
    std::shared_ptr<ui::View> nbaHeaderView;
    std::shared_ptr<ui::View> zuqiuHeaderView;
    std::shared_ptr<fnd::Semaphore> nbaSemaphore;
    std::shared_ptr<fnd::Semaphore> footballSemaphore;
    bool canShowTopScrollAd = false;

    // "0", "1", "2": the page's banner was closed by the user.
    std::map<std::string, bool> dictBannerIsClosed;
    gfx::Point touchesBeginPoint;

protected:
    NewslistViewController() = default;
    friend class ui::ViewController;

private:
    struct PendingDay;
    void answerGatherNews(const std::shared_ptr<PendingDay>& request, const fnd::Json* items,
                          const std::optional<fnd::Error>& error);
    void endRefreshingLater();
    void showFollowedPageState();
    void showEmptyOverlay(const std::shared_ptr<ui::TableView>& table, const std::string& text, const std::string& subText);
    std::shared_ptr<ui::View> makeSportHeader(const std::shared_ptr<KRTLazyInfinitePagingView>& slider,
                                              const std::shared_ptr<KRTSelectionLabelBar>& bar);
    std::shared_ptr<KRTSelectionLabelBar> makeLabelBar(int page);
    void attachLabelBar(const std::shared_ptr<KRTSelectionLabelBar>& bar, const std::optional<std::string>& selected);
    void refilter(bool basketball);
    void requestTopNews(bool basketball);
    void requestTopBanner(bool basketball);
    void answerTopNews(bool basketball, const fnd::Json& data);
    void mergeTopBannersOf(bool basketball);
    void postPageSettle();
    // The paging view fills the screen's view, one page width per page.
    void fitPagesToView();
    void openNewsItem(const std::shared_ptr<KRTGather>& gather, ui::TableView& table, const ui::IndexPath& indexPath);

    std::int64_t appointedIndex_ = 0;
    std::shared_ptr<KRTSelectionLabelBar> nbaSelectionLabelBar_;
    std::shared_ptr<KRTSelectionLabelBar> zuqiuSelectionLabelBar_;
    // The request that replaces the lists; load-more answers started before it are stale.
    std::uint64_t generation_ = 0;
    std::uint64_t loadMoreGeneration_ = 0;
    // A replacing request is on its way: load more waits for it, as its answer resets the days.
    bool replacingPending_ = false;
    // The day of the newest load-more request; the next step goes one day before it.
    fnd::Date loadedDay_;
};
