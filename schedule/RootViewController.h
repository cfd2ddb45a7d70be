#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/graphics/Geometry.h"
#include "schedule/HomeScheduleLists.h"
#include "schedule/LiveAllObj.h"
#include "schedule/LiveOverObj.h"
#include "ui/BaeScrollViewController.h"
#include "ui/DWBtnSelectView.h"
#include "ui/PullTableView.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Semaphore;
class WorkQueue;
struct Error;
}
namespace ui {
class Button;
class TableView;
class TableViewCell;
class View;
struct IndexPath;
}
class HeadElement;
class HomeTableSource;
class HotFocusElement;
class KRTBBSViewController;
class KRTSelectionLabelBar;
class MatchLinkInfo;
class TeamItem;
struct KRTBannerContent;

// The root screen of the first tab: the live schedule in pages chosen by a channel bar (forum,
// news, followed, important, all and finished matches). Page kinds (`currentShow`): 0 forum,
// 1 "新闻", 2 "关注", 3 "重要", 4 "全部", 5 "完赛"; the kind follows the channel title.
class RootViewController : public BaeScrollViewController, public DWBtnTitleDelete, public PullTableViewDelegate {
public:
    ~RootViewController() override;
    std::string className() const override { return "RootViewController"; }

    // ---- Screen ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void delayToInitBackground();
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    // An App Store product page shown over the screen was closed.
    void productViewControllerDidFinish(const std::shared_ptr<ui::ViewController>& productPage);
    // Opens the search page over the live schedule.
    void searchEvent();
    void settingAction();
    void initScrollViewWithFrame(const gfx::Rect& frame) override;
    std::vector<std::shared_ptr<ui::View>> createScrollViewContentVs();
    std::shared_ptr<ui::View> forumPage();
    void scrollPageEventIndex(std::int64_t index);
    void openAppointViewAtIndex(std::int64_t index) override;
    void btnSelectIndexAction(long index) override;
    void menuAction();
    void setShowDataDefault();
    void scrollEndUpdateTable();
    // Redraws the current table on the main queue.
    void updataTableView();
    std::int64_t numberOfEachNewsData();
    std::int64_t numberOfEachNewsDataWithShowType(std::int64_t showType);
    void showAlertTextView();
    void tapToFocusEvent();
    void customLabelAction();
    // The list of a page kind; none for other kinds.
    const LiveDayList* currentShowDataWithShowType(std::int64_t showType) const;
    bool currentShowDataIsEmpty() const;
    std::string forumTitle() const;
    void resetUserFocusArr();
    void setStatisNameForCurrentPage();

    // ---- Navigation bar ----
    void setNavcBarButton();
    void rightBarAction();
    void createRedDot();
    void creatRightRedDot();
    void putTitleButton();

    // ---- Notifications ----
    void addScoreActivityNotifications();
    void removeScoreActivityNotifications();
    void statusWillChangeAtMatch();
    void actionDidChangeOnlyCaraSelect();
    void customLabelDidChange();
    void shouldRefreshBannerAction();
    void activeFormBackGround();
    void focusChange();
    void changeTopLineNotifitionEvent();
    void followedTeamsDidLoad();

    // ---- Table (data source and delegate of the page tables) ----
    long numberOfSectionsInTableView(ui::TableView& table);
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section);
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section);
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section);
    void tableViewWillDisplayHeaderViewForSection(ui::TableView& table, ui::View& header, long section);
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath);
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath);
    void tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                        const ui::IndexPath& indexPath);
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    void tableViewWillBeginDragging(ui::TableView& table);
    void tableViewDidEndDragging(ui::TableView& table, bool decelerate);
    std::shared_ptr<ui::TableViewCell> VideoBannerCellWithBannerItem(const std::shared_ptr<KRTBannerContent>& banner,
                                                                     ui::TableView& table,
                                                                     const ui::IndexPath& indexPath);
    void deleteBannerForCurrentAtIndexPath(const ui::IndexPath& indexPath);
    void clickBannerEventWithItem(const std::shared_ptr<KRTBannerContent>& banner, ui::TableView& table,
                                  const ui::IndexPath& indexPath);
    // The alarm action of a button placed in a row of the current table.
    void btnClicked(const std::shared_ptr<ui::Button>& button);
    static std::shared_ptr<ui::View> superviewWithClass(const std::string& className,
                                                        const std::shared_ptr<ui::View>& child);
    // The read mark of a news item, kept under a prefixed key.
    static bool newsItemIsRead(const std::string& title);
    static void markNewsItemRead(const std::string& title);

    // ---- Loading and merging ----
    void refreshAction();
    void loadMoreAction();
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;
    void requestFocusHeadLinesData();
    void requestMatchALlWithURLStr(const std::string& url);
    void requestNewsFocusDailyDataWithNowDate(const std::string& day);
    void threadToDealFocusWithData(const fnd::Json& data, bool requestFinish);
    bool isFocusNewsMeeageWithLabel(const std::string& label, const std::string& type) const;
    void updateRefreshTime();
    void requestFailWithError(const std::optional<fnd::Error>& error);
    long indexForBtnTitle(const std::string& title) const;
    // Merges one schedule reply (an array of days) into lists built aside; `append` keeps the
    // base lists' days (loading more). Runs on the merge queue.
    static HomeScheduleLists filterAllData(const fnd::Json& reply, HomeScheduleLists base, bool append,
                                           const HomeListInputs& inputs);

    // ---- Finished matches ----
    void requestMatchOverWithURLArr(const std::vector<std::string>& urls);
    void filterOvermatchData(const std::shared_ptr<LiveOverObj>& day);
    std::shared_ptr<LiveOverObj> theDataInOverMatchWithDate(const std::string& date) const;
    static bool listOverContainsObject(const std::vector<OverElement>& matches, const LiveOverMatchObj& match);
    void filterNavcTypeInOvermatchData();

    // ---- Sport filter, followed list and headline block ----
    void btnLiveClassEvent(const std::shared_ptr<ui::Button>& button);
    void chooseLiveNavType(long long type);
    void setNavcBtnTitleWithBtn(const std::shared_ptr<ui::Button>& button);
    void filterNavcTypeInLivematchData();
    void fileToplineElement();
    void filterFocusDataFinishToUpdate(bool update);
    void filterFocusHotData();
    static bool matchLabelContainInUserAttentionTeamLabels(const std::string& label, long long matchType,
                                                          const TeamItem& team);
    // The values the list builders read, taken on the main thread.
    HomeListInputs currentListInputs() const;

    // ---- Banners ----
    std::optional<std::string> bannerUrlWith(std::int64_t showType) const;
    void requestBannerWithShowType(std::int64_t showType);
    void didGetBanner(const fnd::Json& banners, std::int64_t showType);
    void insertBannerDataToDaily(LiveDayList& list);
    void insertBannerDataToDaily(std::vector<std::shared_ptr<LiveOverObj>>& list);
    void insertBannerDataToDaily(std::vector<NewsElement>& list);
    void insertBanerList(const std::vector<KRTBannerContent>& banners);
    void showPopBanner();

    // ---- News labels ----
    std::vector<std::string> showNewsLabelsByAll(bool all) const;
    std::string labelNewsSelectedString() const;
    const std::shared_ptr<KRTSelectionLabelBar>& selectionLabelBar();
    long numberOfItemOnSelectionLabelBar(ui::View& asking);
    std::shared_ptr<ui::View> selectionLabelBarCellForItemAtIndex(ui::View& asking, long index);
    long selectionLabelBarAlignmentForItemAtIndex(ui::View& asking, long index);
    void selectionLabelBarDidClickedButtonAtIndex(ui::View& asking, long index);

    // ---- State ----
    std::int64_t currentShow = 0;
    std::map<std::string, fnd::Date> pullDateDic;
    std::shared_ptr<DWBtnSelectView> switchBtn;
    std::vector<std::shared_ptr<TeamItem>> focusArr;
    bool isRefresh = false;
    bool canLoadMore = false;
    bool isCanSwitchNoneFocus = true;
    // A headline element that could stand at the head of the important list; no load fills it.
    std::shared_ptr<HeadElement> headFirstDayElement;
    std::shared_ptr<HotFocusElement> hotFocusElement;
    bool isLoadMore = false;
    bool shouldShowAd = true;
    std::vector<NewsElement> listNews;
    LiveDayList listALl;
    LiveDayList listImportance;
    LiveDayList listFocus;
    std::vector<std::shared_ptr<LiveOverObj>> listOver;
    std::shared_ptr<KRTBBSViewController> forumVC;
    std::shared_ptr<PullTableView> pullTablev;
    fnd::Date date;
    std::shared_ptr<fnd::Semaphore> matchLock;
    std::map<std::string, bool> dictBannerIsClosed;
    gfx::Point touchesBeginPoint;

    // The bar height: 50 on a tablet, 36 otherwise.
    double barHeight = 36;
    // A table update has run (process-wide: the screen updates its table on every appearance
    // once it is set).
    static bool& tableUpdateHasRun();

    // Counts of table updates and automatic news loads (the screen's own bookkeeping).
    std::int64_t tableUpdateCount = 0;
    std::int64_t automaticNewsLoads = 0;
    // The finished page's load-more is under way.
    bool isLoadingMoreOver = false;

protected:
    RootViewController();
    friend class ui::ViewController;

private:
    // The three ways the screen loads: the schedule files (pages 2 to 4), the news days (page 1)
    // and the finished days (page 5).
    enum class HomeLoadPath { Schedule, News, Finished };
    // What a request was sent as: its path, refresh or load-more, the day it asks for (news and
    // finished days) and the round of refreshes it belongs to. Its answer is handled as what it
    // was sent as; a later refresh on the same path starts a new round, and the answers of older
    // rounds change nothing.
    struct HomeLoadTicket {
        HomeLoadPath path = HomeLoadPath::Schedule;
        bool isRefresh = false;
        fnd::Date day;
        std::uint64_t round = 0;
    };
    struct HomeLoadBook {
        std::uint64_t round = 0;
        bool loadMoreInFlight = false;
    };
    HomeLoadTicket sendLoad(HomeLoadPath path, bool isRefresh, fnd::Date day = {});
    // A ticket for a request started from outside the screen's own steps: its kind is read
    // from the flags now.
    HomeLoadTicket currentLoad(HomeLoadPath path, fnd::Date day = {}) const;
    // False for a request of an older round.
    bool isCurrentLoad(const HomeLoadTicket& ticket) const;
    // The request's load-more (if it was one) no longer holds its path.
    void endLoad(const HomeLoadTicket& ticket);
    // False for the answer of an older round; otherwise ends its load.
    bool takeAnswer(const HomeLoadTicket& ticket);
    void requestFocusHeadLinesData(const HomeLoadTicket& ticket);
    void requestMatchALlWithURLStr(const std::string& url, const HomeLoadTicket& ticket);
    void requestNewsDay(const std::string& dayText, const HomeLoadTicket& ticket);
    void requestFinishedDays(const std::vector<std::string>& urls, const HomeLoadTicket& ticket);
    void takeNewsDay(const fnd::Json& data, bool replacesList);
    void takeFinishedDay(const std::shared_ptr<LiveOverObj>& day, bool replacesList);

    void createLists();
    void mergeScheduleReply(fnd::Json reply, bool isRefreshReply);
    void applyMergedLists(HomeScheduleLists lists, bool isRefreshReply, long long filterUsed);
    void showEmptyOverlay(const std::string& text, const std::string& subText, bool underBar);
    double screenShortSide() const;
    double screenLongSide() const;

    void showScreenToast(const std::string& text, float duration);
    void applyChannelTitles(const std::vector<std::string>& titles);
    void toggleAlarmOfEntry(const std::shared_ptr<MatchLinkInfo>& entry, const std::shared_ptr<LiveAllObj>& day,
                            bool showConfirmation);

    HomeLoadBook& loadBook(HomeLoadPath path) { return loadBooks_[static_cast<std::size_t>(path)]; }
    const HomeLoadBook& loadBook(HomeLoadPath path) const { return loadBooks_[static_cast<std::size_t>(path)]; }

    std::array<HomeLoadBook, 3> loadBooks_{};
    std::shared_ptr<fnd::WorkQueue> mergeQueue_;
    std::shared_ptr<HomeTableSource> tableSource_;
    std::shared_ptr<KRTSelectionLabelBar> selectionLabelBar_;
    std::uint64_t followedTeamsToken_ = 0;
};
