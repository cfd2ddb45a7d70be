/*
 * Declares a list screen that acts as its own table's data source and delegate. `viewDidLoad`
 * starts the first load, the private reply methods update the public state, and the table
 * overrides answer from it. Code that changes the rows therefore has to reload the table as well.
 */
#pragma once

#include "mall/QVCommodityModel.h"
#include "mall/QVMallModel.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
struct Error;
}
namespace ui {
class ImageCarousel;
}
class QVTableView;

// The mall's second page "团购": coupon offers under a carousel, paged by the server's cursor.
// A tap on an offer fetches its detail and opens its coupon page through the trade kit.
class QVGroupBuyingViewController : public QVViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr const char* kDetailFailure = "数据异常，请重试！";

    std::string className() const override { return "QVGroupBuyingViewController"; }
    void viewDidLoad() override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    // True starts from the first page and replaces the rows; false continues from `nextId` and
    // appends.
    void fetchGroupBuyWithIsRefresh(bool isRefresh);
    void setupCycleScrolling();
    void cycleScrollViewDidSelectItemAtIndex(long index);

    const std::shared_ptr<QVTableView>& tableView();
    const std::shared_ptr<ui::ImageCarousel>& cycleScrollView();

    // Unset until a page has been taken. Only a refresh replaces it, so the carousel and the
    // section titles stay those of the first page while more offers are added.
    std::optional<QVMallModel> mallModel;
    // One entry per table row, in the order the pages came; the row number is the index.
    std::vector<QVCommodityModel> groupsArray;
    std::vector<QVMallFocusItem> focusArray;
    // The cursor for the next page, empty before the first load and after the last page.
    std::string nextId;

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVGroupBuyingViewController() = default;
    friend class ui::ViewController;

private:
    // `error` is null unless the request failed, and `reply` is read only when it is null.
    void handleReply(const fnd::Json& reply, const fnd::Error* error, bool isRefresh);
    void takePage(const fnd::Json& data, bool isRefresh);
    void openCouponDetail(const fnd::Json& reply);
    std::shared_ptr<QVTableView> tableView_;
    // Null until `cycleScrollView()` is first called.
    std::shared_ptr<ui::ImageCarousel> cycleScrollView_;
};
