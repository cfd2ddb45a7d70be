#pragma once

#include "net/RequestResultObj.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controls/SearchBarDelegate.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "schedule/LiveAllObj.h"
#include "ui/BaseViewController.h"
#include "ui/PullTableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DDList;
namespace ui {
class SearchBar;
class TapGestureRecognizer;
}  // namespace ui

// The on-device search: the day files of one channel (basketball and football), loaded a day at
// a time back from today, filtered by the typed keyword; results grouped by day, newest first.
// While the user types, a drop-down offers matching labels of the server's label catalogue.
class SearchViewController : public BaseViewController,
                             public PullTableViewDelegate,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::SearchBarDelegate {
public:
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr const char* kHeaderIdentifier = "MyHeader";
    static constexpr double kSearchBarHeight = 44;
    static constexpr double kHeaderHeight = 25;
    // Days loaded by one search on its own while it has too few results.
    static constexpr std::size_t kAutoLoadDays = 7;
    // Work limit of one keyword match.
    static constexpr int kRegexTimeLimitMs = 50;

    ~SearchViewController() override;
    std::string className() const override { return "SearchViewController"; }

    // 0 video channel, 1 news channel, 2 live channel search (news day files).
    std::int64_t viewType() const { return viewType_; }
    void setViewType(std::int64_t viewType) { viewType_ = viewType; }
    const LiveDayList& liveData() const { return liveData_; }
    void setLiveData(LiveDayList liveData) { liveData_ = std::move(liveData); }
    // Day entries handed over by an opener (used when both hold more than 2).
    fnd::Json nbaData = fnd::Json::array();
    fnd::Json zuqiuData = fnd::Json::array();

    void setupView() override;
    void setupData() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    void setConfig();
    void setSearchListV();
    void getAllLabels();
    // The catalogue labels holding the text (ignoring case and diacritics), in catalogue order.
    std::vector<std::string> filtAllLabelsWithKeyWord(const std::string& keyWord) const;
    void filtAllDataWithSelectLabel();
    static std::string getRequestTime(bool isRefresh, long dayCount);
    void pullRequestTaleDataWithTime(const std::string& day, bool isRefresh);
    // The day file's dictionary, else an entry holding only the day named by the request.
    static fnd::Json dealRequestData(const std::optional<fnd::Json>& data, const std::string& requestURL);
    void updateTableview();
    long numberInfoInTableview() const;
    void delayToSetPullState();
    void setDDListHidden(bool hidden);
    void tapEvent();
    // The keyword's matcher: the keyword anywhere in the text, ignoring case; a keyword that
    // is no valid pattern is matched as typed. A match that runs out of time is no match.
    static std::function<bool(const std::string&)> keywordMatcher(const std::string& keyword);

    // Search bar.
    bool responds(ui::SearchBarDelegate::Op) const override { return true; }
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& searchText) override;
    bool searchBarShouldBeginEditing(ui::SearchBar& bar) override;
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
    void searchBarTextDidEndEditing(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;

    // Pull table.
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;

    // Table.
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<PullTableView> pullTableV;
    std::vector<std::string> allLabels;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<DDList> ddList;
    fnd::Json listNBA = fnd::Json::array();
    fnd::Json listZuqiu = fnd::Json::array();
    fnd::Json dataShowArr = fnd::Json::array();
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture;
    // A day pair is loading: pulls are ignored until it has finished, so the lists stay paired.
    bool isLoadingDays = false;

protected:
    SearchViewController() = default;
    friend class ui::ViewController;

private:
    std::string dayFileBase(const char* sport) const;
    void takeDayResult(const RequestResultPtr& result, bool isRefresh);
    gfx::Rect ddListFrame(double height);
    const fnd::Json* itemAt(const ui::IndexPath& indexPath) const;

    std::int64_t viewType_ = 0;
    LiveDayList liveData_;
    bool ddListShown_ = false;
};
