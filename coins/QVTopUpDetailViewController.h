#pragma once

#include "coins/QVTopUpDetailModel.h"
#include "coins/QVTopUpOrders.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace fnd {
struct Error;
}  // namespace fnd
namespace ui {
class TableView;
}  // namespace ui

// One top-up order: its state, coins and paid amount at the head, then the order number, the
// store transaction, how it was paid, when it was made and when its coins arrived, each after
// the service's caption. Loads once when its view loads.
class QVTopUpDetailViewController : public QVViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kPlainCellIdentifier = "cellName";
    static constexpr double kHeadRowHeight = 120;
    static constexpr double kInfoRowHeight = 50;
    static constexpr double kInfoSectionGap = 15;
    static constexpr double kNoHeight = 0.001;
    static constexpr long kInfoRows = 5;

    std::string className() const override { return "QVTopUpDetailViewController"; }
    void viewDidLoad() override;

    void setOrderNo(const std::string& orderNo) { orderNo_ = orderNo; }
    const std::string& orderNo() const { return orderNo_; }
    void fetchTopUpDetail();
    void succeed(const fnd::Json& reply);
    // A failed request (with its error) or a reply that is not a dictionary (without).
    void failed(const fnd::Error* error);
    void setTopUpOrderDetail(const QVTopUpOrderDetail& detail);
    const std::optional<QVTopUpOrderDetail>& topUpOrderDetail() const { return topUpOrderDetail_; }
    const std::optional<QVTopUpDetailModel>& detailModel() const { return detailModel_; }
    // The table, made when the detail arrives (none before).
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;

protected:
    QVTopUpDetailViewController() = default;
    friend class ui::ViewController;

private:
    ui::TableView& table();
    // The caption and value of an information row.
    std::string infoText(long row) const;

    std::string orderNo_;
    std::optional<QVTopUpOrderDetail> topUpOrderDetail_;
    std::optional<QVTopUpDetailModel> detailModel_;
    std::shared_ptr<ui::TableView> tableView_;
};
