#pragma once

#include "coins/QVReward.h"
#include "coins/QVRewardListModel.h"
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
}  // namespace fnd
namespace ui {
class TableView;
}  // namespace ui

// "打赏列表": the signed-in user's tips in pages by the cursor of the page loaded last. A pull
// asks for the first page again, which replaces the rows when it arrives; reaching the end asks
// for the next page; a page of fewer than 5 tips ends the list. A tap opens the tip's detail.
class QVRewardListViewController : public QVViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr std::size_t kPageSize = 5;
    static constexpr double kRowHeight = 60;

    std::string className() const override { return "QVRewardListViewController"; }
    void viewDidLoad() override;

    void fetchRewardList();
    void fetchRewardDownMore();
    void succeed(const fnd::Json& reply);
    // A failed request (with its error) or a reply that is not a dictionary (without).
    void failed(const fnd::Error* error);
    void setRewardList(std::optional<QVRewardList> page);

    // The table, made when the first answer arrives (none before).
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    std::vector<QVRewardListModel> rewardListArray;
    // The page loaded last; none before the first page, after a failed first page and after a
    // reply without "data".
    std::optional<QVRewardList> rewardList;

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVRewardListViewController() = default;
    friend class ui::ViewController;

private:
    ui::TableView& table();

    std::shared_ptr<ui::TableView> tableView_;
    // A first page is on its way: the rows and the held page give way when it arrives.
    bool awaitingFirstPage_ = false;
};
