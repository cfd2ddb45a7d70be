#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/date/Date.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaeScrollViewController.h"
#include "ui/DWBtnSelectView.h"
#include "ui/PullTableView.h"
#include "video/VideoDay.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class SegmentedControl;
class View;
}  // namespace ui
class TeamItem;
class RequestResultObj;
struct KRTBannerItem;

// The root screen of the video tab: a segment bar in the navigation bar chooses the sport
// (basketball, followed teams, football), a button bar under it the kind (recommended, newest,
// replays), and seven paged tables show the seven lists day by day, growing towards the past.
//
// The file of each part: VideolistViewController.cpp (the screen, its selectors and pages),
// ...Display.cpp (rows, taps, empty and error states), ...Lists.cpp (day files and lists),
// ...Focus.cpp (the followed-team list), ...Banners.cpp (banners between the rows).
class VideolistViewController : public BaeScrollViewController,
                                public DWBtnTitleDelete,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public PullTableViewDelegate {
public:
    static constexpr double kVideoRowHeight = 94;
    static constexpr double kVideoBannerHeight = 160;
    static constexpr long kPageCount = 7;

    ~VideolistViewController() override;
    std::string className() const override { return "VideolistViewController"; }

    // ---- The screen ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    std::vector<std::shared_ptr<ui::View>> createScrollViewContentVs();
    double switchBarHeight() const;

    // ---- Selection ----
    // The page of a (segment, 1-based button) pair.
    static long pageOfSelection(long segment, long button);
    // The list number a page shows.
    static int listOfPage(long page);
    long getScrollViewIndex() const;
    void page();
    void btnSelectIndexAction(long index) override;
    void scrollPageEventIndex(std::int64_t index);
    void setShowDataDefault();
    void scrollEndUpdateTable();
    void resetTableVandSwitchVFrameThanFocus(bool focus);
    // "视频列表-<segment>" on the followed page, "视频列表-<segment>-<button>" on the others.
    std::string statisticsName() const;

    // ---- Display ----
    void updateTableView();
    void reloadTableVData();
    void requestFailWithError(const std::optional<fnd::Error>& error);
    long numberOfSectionsInTableView(ui::TableView& table) override;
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
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;
    // The thumbnail address of an item: "/v/thumb" + its "url" ("-" -> "/", "htm" -> "jpg").
    static std::string thumbnailAddress(const fnd::Json& item);
    // The row at an index path of the current list, or none.
    const VideoRow* rowAt(const ui::IndexPath& indexPath);

    // ---- Actions ----
    void searchEvent();
    void tapOpenFocusMenu();
    void loadMoreLuxiangClick();
    void openAppointViewAtIndex(std::int64_t index) override;
    void openPushDefauleSetting(std::int64_t index);
    void activeFormBackGround();

    // ---- Day files and lists ----
    // What a day request serves: the list it was sent for and whether its answer replaces
    // (refresh) or extends (load more) the lists.
    struct DayRequest {
        int list = 0;
        bool refresh = false;
    };
    VideoList* currentShowDataArr();
    VideoList* listOfType(int list);
    void pullRefreshEvent();
    void pullLoadMoreEvent();
    void requestNewestOrTuijianDailyDataWithURL(const std::string& day, bool basketball, DayRequest request);
    void requestLuxiangDailyDataWithURL(const std::string& day, bool basketball, DayRequest request);
    static VideoDay dealRequestData(const std::optional<fnd::Json>& data, const std::string& url);
    void threadToDealNewestWithData(const VideoDay& day, bool basketball, bool requestFinish, bool refresh);
    void getRecommendShowDateFiteFormDic(const VideoDay& day, bool basketball);
    void threadToDealLuxiangWithData(const VideoDay& day, bool basketball, bool refresh);
    void isEnoughTuijianNumCurrentArr(VideoList& list);
    void isEnoughZuiXingNumCurrentArr(VideoList& list);
    void isEnoughLuXiangNumCurrentArr(VideoList& list);
    // Fewer than 7 days and fewer than 10 rows (20 on an iPad).
    static bool isThin(const VideoList& list, bool pad);
    static std::string newestDayAddress(const std::string& day, bool basketball);
    static std::string replayDayAddress(const std::string& day, bool basketball);
    // Today in the device's zone, "yyyy-MM-dd".
    static std::string today();
    // The day before a "yyyy-MM-dd" day; none when the text is no day.
    static std::optional<std::string> dayBefore(const std::string& day);
    void setRefreshTime(int list);

    // ---- Followed teams ----
    void changFocusArr();
    std::vector<std::string> getFocusURLsArrWithDataStr(const std::string& day) const;
    void requestFocusDailyDataWithURL(const std::string& day, bool refresh);
    void filterFocusDataByFocusType();
    void focusFilter(const VideoList& source);
    bool isFocusNewsMeeage(const std::string& label, const std::string& type) const;
    static bool matchLabelContainInUserAttentionTeamLabels(const std::string& label, int sport, const TeamItem& team);
    // The day the followed list's load more asks for.
    std::optional<std::string> focusLoadMoreDay() const;
    long numberOFfocusTeamNews() const { return numberOfShowArr(focusList); }
    void focusChange();
    void focusAutoLoadMore();

    // ---- Banners ----
    static std::shared_ptr<KRTBannerItem> bannerSlotOfList(int list);
    std::optional<std::string> bannerUrl() const;
    // The request remembers the list it serves; its answer fills that list's slot.
    void requestBannerWithUrl(const std::optional<std::string>& url);
    void didGetBanner(const fnd::Json& banners, int list);
    void insertBannerDataToDaily(VideoList& list);
    static void insertBanerList(const std::vector<KRTBannerContent>& banners, VideoList& list);
    void deleteBannerForCurrentAtIndexPath(const ui::IndexPath& indexPath);
    void shouldRefreshBannerAction();
    std::shared_ptr<ui::TableViewCell> VideoBannerCellWithBannerItem(const std::shared_ptr<KRTBannerContent>& banner,
                                                                     ui::TableView& table,
                                                                     const ui::IndexPath& indexPath);
    void clickBannerEventWithItem(const std::shared_ptr<KRTBannerContent>& banner, ui::TableView& table,
                                  const ui::IndexPath& indexPath);

    // Resets the two process-wide flags (tests).
    static void resetForTesting();
    static bool fromFollowedFlag();

    // ---- State ----
    std::shared_ptr<ui::SegmentedControl> segmentedControl;
    std::shared_ptr<DWBtnSelectView> _switchBtn;
    std::shared_ptr<PullTableView> pullTableV;
    std::vector<std::shared_ptr<PullTableView>> tables;
    std::optional<std::int64_t> _pageViewNo;
    int type = 3;

    VideoList arrTuiJianNBA;
    VideoList arrTuiJianZuQiu;
    VideoList arrNewsNBA;
    VideoList focusList;
    VideoList arrNewZuQiu;
    VideoList arrLuXiangNBA;
    VideoList arrLuXiangZuQiu;
    // List number as text -> time of its last successful load.
    std::map<std::string, fnd::Date> pullDateDic;
    std::vector<std::shared_ptr<TeamItem>> _focusArr;
    std::map<std::string, bool> dictBannerIsClosed;
    gfx::Point touchesBeginPoint;
    std::int64_t appointedIndex() const { return appointedIndex_; }

protected:
    VideolistViewController() = default;
    friend class ui::ViewController;

private:
    // Sends one day file's request; `key` names the day file for the one-at-a-time rule.
    void requestDayFile(const std::string& address, const std::string& key, bool basketball, bool replay,
                        DayRequest request);
    void answerDayRequest(DayRequest request, bool basketball, bool replay, const RequestResultObj& result);
    void answerFocusRequest(bool refresh, const RequestResultObj& result);
    void setRefreshTimesOfSport(bool basketball);
    void showLastRefreshDate();
    void moveToSelectedPage(bool animated);
    void fitPagesToView();
    void applySwipe(std::int64_t index);
    void openVideoItem(const fnd::Json& item, ui::TableView& table, const ui::IndexPath& indexPath);
    void showBackgroundText(const std::string& text, const std::string& subText, std::function<void()> tap);
    // Marks a day-file request as sent; false when the same load more is still on its way, as
    // when several continuation checks of one answer ask for the same earlier day.
    bool beginLoadMore(const std::string& key, bool refresh);
    void endLoadMore(const std::string& key);
    std::int64_t appointedIndex_ = 0;
    std::set<std::string> loadMoresInFlight_;
};
