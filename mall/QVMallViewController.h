#pragma once

#include "mall/QVCommodityModel.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/controller/SearchDisplayController.h"
#include "platform/ui/controls/SearchBarDelegate.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVPagesViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class SegmentedControl;
class View;
}  // namespace ui
struct KRTBannerContent;
class QVGroupBuyingViewController;
class QVMallHomeViewController;

// The shopping guide: the pages "商城" (0) and "团购" (1) switched by a segmented title, a
// product search above them (the keyword history before a search, the results with a sort bar
// after it, paged by pulls), the mall's pop-up banner, a feedback button in the bar and the
// floating order and cart buttons.
class QVMallViewController : public QVPagesViewController,
                             public ui::SearchBarDelegate,
                             public ui::SearchDisplayDelegate,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr const char* kSearchHistoryKey = "com.quorvex.searchHistoryList";
    static constexpr const char* kVisitKey = "com.quorvex.mall.isVisit";
    static constexpr const char* kPopBannerCountKey = "mallPopBannerShowTime";
    static constexpr const char* kResultCellIdentifier = "kSearachResultTableViewCellIdentifier";
    static constexpr const char* kHistoryCellIdentifier = "identifier";
    static constexpr double kSortBarHeight = 44;
    static constexpr double kKeyboardHiddenInset = 300;

    ~QVMallViewController() override;
    std::string className() const override { return "QVMallViewController"; }

    long showIndex() const { return showIndex_; }
    // The page shown first; set before the screen loads.
    void setShowIndex(long index) { showIndex_ = index; }

    void viewDidLoad() override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    void scrollToIndex(long index, const std::shared_ptr<ui::ViewController>& controller) override;
    void didSelectIndex(long index) override;

    const std::shared_ptr<QVMallHomeViewController>& mallVc();
    const std::shared_ptr<QVGroupBuyingViewController>& groupBuyingVc();
    const std::shared_ptr<ui::View>& sortView();
    const std::shared_ptr<ui::View>& suspensionView();
    std::shared_ptr<ui::SegmentedControl> segmentControl;
    std::shared_ptr<ui::SearchDisplayController> displayController;

    std::vector<QVCommodityModel> searchList;
    std::vector<std::string> historyList;
    long page = 1;
    std::string sort = "default";
    bool isCanDisplaySearchHistory = true;

    // The search of `keyword` at `pageNumber` with the current sort; the page number becomes
    // `pageNumber` only when its page arrives. A first page starts a new search: answers of the
    // searches before it (another keyword or sort, or one cancelled since) are dropped.
    void searchWithKeyword(const std::string& keyword, long pageNumber);
    void handleSearchReply(const fnd::Json& reply, long pageNumber);
    void sortButtonAction(ui::Button& button);
    void clearHistory();
    void requestPopBanner();
    void openBanner(const KRTBannerContent& banner);

    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchDisplayControllerDidHideSearchResultsTableView(ui::SearchDisplayController&, ui::TableView&) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVMallViewController() = default;
    friend class ui::ViewController;

private:
    void setupSearch();
    void setupResultsTable(ui::TableView& table);
    void setupTitleAndButtons();
    void pageShown(long index);
    void showSearchState();
    void showPopBanners(const fnd::Json& list);
    bool showsHistory() const { return searchList.empty() && isCanDisplaySearchHistory; }
    std::string searchText() const;
    void storeHistory();
    void openResult(const QVCommodityModel& result);

    long showIndex_ = 0;
    std::shared_ptr<QVMallHomeViewController> mallVc_;
    std::shared_ptr<QVGroupBuyingViewController> groupBuyingVc_;
    std::shared_ptr<ui::View> sortView_;
    std::shared_ptr<ui::View> suspensionView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    // Counts the searches begun or ended (a first page, a cancel); an answer of an older one is
    // not applied.
    std::uint64_t searchGeneration_ = 0;
    // The keyword of the search last started: the results' pull and load-more search it again,
    // whatever the bar holds since.
    std::string searchedKeyword_;
};
