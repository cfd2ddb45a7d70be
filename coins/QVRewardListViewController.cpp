/*
 * Shows the tips in pages and keeps the rows gathered so far. Both requests end in succeed or
 * failed; succeed passes the page to setRewardList, which either replaces the rows or adds to
 * them, depending on awaitingFirstPage_. fetchRewardList sets that flag, and either outcome clears
 * it. The page held in rewardList supplies the cursor for the next request, and a tap on a row
 * opens the detail with the row's modelId.
 */
#include "coins/QVRewardListViewController.h"

#include "coins/QVAPIHelperReward.h"
#include "coins/QVRewardDetailViewController.h"
#include "coins/QVRewardListViewCell.h"
#include "net/QVAPIHelper.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/table/TableView.h"
#include "ui/AppRefreshControl.h"
#include "ui/BaseScreenLinks.h"
#include "ui/ToastExtensions.h"

namespace {

// Sends a history request and hands its answer to the screen: a dictionary to succeed, anything
// else and errors to failed.
void answerTo(const std::weak_ptr<QVRewardListViewController>& weakSelf, const fnd::Promise<fnd::Json>& promise) {
    promise.then(
        [weakSelf](const fnd::Json& reply) {
            // The screen may have been closed while the request ran; the answer is then dropped.
            const auto self = weakSelf.lock();
            if (!self) return;
            if (reply.is_object()) {
                self->succeed(reply);
            } else {
                self->failed(nullptr);
            }
        },
        [weakSelf](const fnd::Error& error) {
            if (const auto self = weakSelf.lock()) self->failed(&error);
        });
}

}  // namespace

void QVRewardListViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    rewardListArray.clear();
    fetchRewardList();
    logWithName("菜单-打赏列表");
}

ui::TableView& QVRewardListViewController::table() {
    if (tableView_) return *tableView_;
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setRowHeight(kRowHeight);
    tableView_->registerCellClass<QVRewardListViewCell>(QVRewardListViewCell::kReuseIdentifier);
    const auto self = sharedAs<QVRewardListViewController>();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The table keeps these blocks and this controller keeps the table, so they take a weak
    // reference; a strong one would form a cycle that keeps both alive.
    const std::weak_ptr<QVRewardListViewController> weakSelf = self;
    headerRefreshingWithBlock(*tableView_, [weakSelf] {
        if (const auto me = weakSelf.lock()) me->fetchRewardList();
    });
    footerRefreshingWithBlock(*tableView_, [weakSelf] {
        if (const auto me = weakSelf.lock()) me->fetchRewardDownMore();
    });
    view()->addSubview(tableView_);
    return *tableView_;
}

void QVRewardListViewController::fetchRewardList() {
    // The held page stays until a new first page arrives, so that a failed refresh leaves the
    // next page reachable.
    awaitingFirstPage_ = true;
    answerTo(sharedAs<QVRewardListViewController>(), QVAPIHelperReward::fetchRewardList(QVAPIHelper::sharedInstance()));
}

void QVRewardListViewController::fetchRewardDownMore() {
    // Without a held page there is no cursor to send, and refreshing is ended here because no
    // answer will come to end it.
    if (!rewardList) {
        showToast(*this, "没有更多数据了");
        endRefreshing(table());
        return;
    }
    answerTo(sharedAs<QVRewardListViewController>(),
             QVAPIHelperReward::fetchRewardDownMoreWithLastId(QVAPIHelper::sharedInstance(), rewardList->last_id));
}

void QVRewardListViewController::succeed(const fnd::Json& reply) {
    endRefreshing(table());
    const auto data = reply.find("data");
    setRewardList(data != reply.end() ? fnd::modelFromJson<QVRewardList>(*data) : std::nullopt);
}

void QVRewardListViewController::failed(const fnd::Error* error) {
    // Cleared so that the answer to a later next-page request adds to the rows instead of
    // replacing them.
    awaitingFirstPage_ = false;
    endRefreshing(table());
    if (error) {
        QVAPIHelper::sharedInstance().handleApiError(*error);
    } else {
        showToast(*this, "数据格式无法解析");
    }
}

void QVRewardListViewController::setRewardList(std::optional<QVRewardList> page) {
    auto& list = table();
    // The flag has to be read before it is cleared below: a first page starts the rows afresh, a
    // next page keeps them.
    if (awaitingFirstPage_) rewardListArray.clear();
    awaitingFirstPage_ = false;
    rewardList = std::move(page);
    // A missing page counts as 0 records and so ends the list. With a page size of 5, pages of 5
    // and 3 give 8 rows and end there, while a last page of exactly 5 leaves the list open until a
    // further, empty page ends it.
    const std::size_t records = rewardList ? rewardList->list.size() : 0;
    if (records < kPageSize) endRefreshingWithNoMoreData(list);
    if (rewardList) {
        for (const auto& reward : rewardList->list) rewardListArray.push_back(QVRewardListModel::modelWithQVReward(reward));
    }
    list.reloadData();
}

long QVRewardListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(rewardListArray.size());
}

std::shared_ptr<ui::TableViewCell> QVRewardListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVRewardListViewCell>(
        table.dequeueReusableCellWithIdentifier(QVRewardListViewCell::kReuseIdentifier));
    if (cell) cell->setRewardListModel(rewardListArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double QVRewardListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void QVRewardListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto navigation = navigationController();
    // The root navigation controller stands in when the screen has none of its own; with neither,
    // the tap does nothing.
    if (!navigation) navigation = BaseScreenLinks::rootNAVC();
    if (!navigation) return;
    auto detail = ui::ViewController::create<QVRewardDetailViewController>();
    // The id goes in before the push, since the detail screen sends its request with it as its
    // view loads.
    detail->setDetailId(rewardListArray.at(static_cast<std::size_t>(indexPath.row)).modelId);
    navigation->pushViewController(detail, true);
}
