#pragma once

#include "coins/QVTopUpListModel.h"
#include "coins/QVTopUpOrders.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
struct Error;
template <typename T>
class Promise;
}  // namespace fnd
namespace ui {
class TableView;
}  // namespace ui
class QVTopUpListViewCell;

// "充值列表": the user's top-up orders in pages by the cursor of the page loaded last. A pull
// loads the first page again (it replaces the rows when it arrives), reaching the end loads the
// next page; a page of fewer than 5 orders ends the list. A row opens its order's detail; the
// pay button of an order not done finishes it (with the receipt stored for it, or a new
// purchase). The end of every top-up, from here or elsewhere, reloads the first page.
class QVTopUpListViewController : public QVViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr std::size_t kPageSize = 5;
    static constexpr double kRowHeight = 70;

    ~QVTopUpListViewController() override;
    std::string className() const override { return "QVTopUpListViewController"; }
    void viewDidLoad() override;

    void fetchTopUpList();
    void fetchTopUpDownMore();
    void succeed(const fnd::Json& data);
    // A failed request (with its error) or a reply that is not a dictionary (without).
    void failed(const fnd::Error* error);
    void setTopUpOrders(const QVTopUpOrders& page);
    // The pay button of the row: resumes its order.
    void payForOrder(const QVTopUpListModel& order);

    // The table, made when the first answer arrives (none before).
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The page loaded last (none before the first).
    std::optional<QVTopUpOrders> topUpOrders;
    std::vector<QVTopUpListModel> ordersArray;

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVTopUpListViewController() = default;
    friend class ui::ViewController;

private:
    ui::TableView& table();
    // Hands a page request's answer on: a true status to `succeed` (a first page empties the
    // rows first), a false one to a toast of its message, anything else and errors to `failed`.
    // An answer to a request made before the last first-page request is dropped.
    void answerPage(const fnd::Promise<fnd::Json>& promise, bool firstPage);

    std::shared_ptr<ui::TableView> tableView_;
    // Counts the first-page requests: a page asked for before the latest belongs to a list
    // that has been reloaded since.
    std::uint64_t listGeneration_ = 0;
};
