#pragma once

#include "coins/QVReward.h"
#include "coins/QVRewardDetailModel.h"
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

// One tip of the history: the coins spent as a large negative figure with whom they went to,
// then the match and the time, each after the service's caption. Loads once when its view loads.
class QVRewardDetailViewController : public QVViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr const char* kPlainCellIdentifier = "cellName";
    static constexpr double kHeadRowHeight = 120;
    static constexpr double kInfoRowHeight = 50;
    static constexpr double kInfoSectionGap = 15;
    static constexpr double kNoHeight = 0.001;

    std::string className() const override { return "QVRewardDetailViewController"; }
    void viewDidLoad() override;

    void setDetailId(const std::string& detailId) { detailId_ = detailId; }
    const std::string& detailId() const { return detailId_; }
    void fetchRewardDetail();
    void succeed(const fnd::Json& reply);
    // A failed request (with its error) or a reply that is not a dictionary (without).
    void failed(const fnd::Error* error);
    void setReward(const QVReward& reward);
    const std::optional<QVReward>& reward() const { return reward_; }
    const std::optional<QVRewardDetailModel>& detailModel() const { return detailModel_; }
    // The table, made when the record arrives (none before).
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;

protected:
    QVRewardDetailViewController() = default;
    friend class ui::ViewController;

private:
    ui::TableView& table();

    std::string detailId_;
    std::optional<QVReward> reward_;
    std::optional<QVRewardDetailModel> detailModel_;
    std::shared_ptr<ui::TableView> tableView_;
};
