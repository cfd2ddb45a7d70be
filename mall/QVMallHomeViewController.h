#pragma once

#include "mall/QVCommodityModel.h"
#include "mall/QVMallActivityModel.h"
#include "mall/QVMallModel.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <functional>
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

// The mall's first page "商城": a carousel over a section of promotions and a section of
// products that grows page by page. A pull-down loads the first page again (carousel, titles
// and rows), a pull-up appends the next page's promotions and products. A failure before
// anything was shown covers the page with the error overlay (a tap retries).
class QVMallHomeViewController : public QVViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr const char* kActivityCellIdentifier = "ActivityCellIdentifier";
    static constexpr const char* kAdCellIdentifier = "adId";
    static constexpr const char* kTopicCellIdentifier = "topicCell";
    static constexpr long kAdImageTag = 100;
    static constexpr long kTopicImageTag = 200;
    static constexpr double kAdRowHeight = 70;

    std::string className() const override { return "QVMallHomeViewController"; }
    void viewDidLoad() override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    void fetchMallHomePageWithIsRefresh(bool isRefresh);
    void finishWithValue(const fnd::Json& value, const fnd::Error* error, bool isRefresh);
    void succeed(const fnd::Json& data, bool isRefresh);
    void failed(const fnd::Error* error);
    void setupCycleScrolling();
    void cycleScrollViewDidSelectItemAtIndex(long index);

    // Made on first use.
    const std::shared_ptr<QVTableView>& tableView();
    const std::shared_ptr<ui::ImageCarousel>& cycleScrollView();

    std::optional<QVMallModel> mallModel;
    std::string nextId;
    std::vector<QVMallFocusItem> focusArray;
    std::vector<QVMallActivityModel> promotionArray;
    std::vector<QVCommodityModel> productsArray;
    // Set by the container: shows the group-buying page.
    std::function<void()> switchToGroup;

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
    QVMallHomeViewController() = default;
    friend class ui::ViewController;

private:
    void selectProduct(const QVCommodityModel& product);
    void pushFromRow(const std::shared_ptr<ui::ViewController>& next);
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<ui::ImageCarousel> cycleScrollView_;
};
