/*
 * Loads the order history page by page, shows it in a table and starts the payment of unfinished
 * orders. fetchTopUpList and fetchTopUpDownMore pass their promise to answerPage, which checks the
 * reply and leads either to succeed, setTopUpOrders and a table reload, or to an error message.
 * ordersArray gathers the rows, while topUpOrders keeps just the last page, whose last_id asks for
 * the next one. listGeneration_ ties an answer to the list it was asked for. The callbacks hold
 * the controller weakly, except for the payment completion.
 */
#include "coins/QVTopUpListViewController.h"

#include "coins/QVAPIHelperTopUp.h"
#include "coins/QVPaymentRequest.h"
#include "coins/QVTopUpDetailViewController.h"
#include "coins/QVTopUpListViewCell.h"
#include "coins/RewardStatus.h"
#include "net/QVAPIHelper.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/table/TableView.h"
#include "ui/AppRefreshControl.h"
#include "ui/ToastExtensions.h"

// The observer is registered under this raw pointer, so it must be taken out before the object
// goes.
QVTopUpListViewController::~QVTopUpListViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void QVTopUpListViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    ordersArray.clear();
    logWithName("菜单-充值订单列表");
    fetchTopUpList();
    const std::weak_ptr<QVTopUpListViewController> weakSelf = sharedAs<QVTopUpListViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(this, QVPaymentRequest::kFinishedNotification,
                                                         [weakSelf](const fnd::Notification&) {
                                                             if (const auto self = weakSelf.lock()) self->fetchTopUpList();
                                                         });
}

ui::TableView& QVTopUpListViewController::table() {
    // Built on first use; later calls return the same table, so the cell class and the refresh
    // handlers are registered once.
    if (tableView_) return *tableView_;
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setRowHeight(kRowHeight);
    tableView_->registerCellClass<QVTopUpListViewCell>(QVTopUpListViewCell::kReuseIdentifier);
    const auto self = sharedAs<QVTopUpListViewController>();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The refresh handlers belong to the table this controller owns; a strong pointer in them
    // could keep both alive in a cycle.
    const std::weak_ptr<QVTopUpListViewController> weakSelf = self;
    headerRefreshingWithBlock(*tableView_, [weakSelf] {
        if (const auto me = weakSelf.lock()) me->fetchTopUpList();
    });
    footerRefreshingWithBlock(*tableView_, [weakSelf] {
        if (const auto me = weakSelf.lock()) me->fetchTopUpDownMore();
    });
    view()->addSubview(tableView_);
    return *tableView_;
}

void QVTopUpListViewController::answerPage(const fnd::Promise<fnd::Json>& promise, bool firstPage) {
    // Raised when a first page is requested, not when it arrives. Say a next page is asked for at
    // generation 1 and a pull then raises the count to 2: the late page still carries 1 and is
    // dropped, so its rows do not land in the reloaded list. Of two reloads in a row, the answer
    // to the earlier one is dropped too.
    if (firstPage) ++listGeneration_;
    const std::uint64_t generation = listGeneration_;
    const std::weak_ptr<QVTopUpListViewController> weakSelf = sharedAs<QVTopUpListViewController>();
    promise.then(
        [weakSelf, firstPage, generation](const fnd::Json& reply) {
            const auto self = weakSelf.lock();
            if (!self || generation != self->listGeneration_) return;
            if (!reply.is_object()) return self->failed(nullptr);
            if (!rewardStatusOf(reply)) {
                QVAPIHelper::sharedInstance().handleApiMsg(reply.value("msg", fnd::Json()));
                // The rows stay; the spinner that asked goes.
                endRefreshing(self->table());
                return;
            }
            // Emptied once a good reply is in hand and not at the request, so a failed reload
            // leaves the old rows in place.
            if (firstPage) self->ordersArray.clear();
            self->succeed(reply.value("data", fnd::Json()));
        },
        [weakSelf, generation](const fnd::Error& error) {
            const auto self = weakSelf.lock();
            if (self && generation == self->listGeneration_) self->failed(&error);
        });
}

void QVTopUpListViewController::fetchTopUpList() {
    answerPage(QVAPIHelperTopUp::fetchTopUpOrderLists(QVAPIHelper::sharedInstance()), true);
}

void QVTopUpListViewController::fetchTopUpDownMore() {
    // Without a cursor there is no next page to ask for.
    if (!topUpOrders || topUpOrders->last_id.empty()) {
        endRefreshing(table());
        return;
    }
    answerPage(QVAPIHelperTopUp::fetchTopUpOrderDownMoresWithLastId(QVAPIHelper::sharedInstance(), topUpOrders->last_id),
               false);
}

void QVTopUpListViewController::succeed(const fnd::Json& data) {
    endRefreshing(table());
    // Data that cannot be read as a page counts as an empty one: it adds no rows, clears the
    // cursor and ends the list.
    setTopUpOrders(fnd::modelFromJson<QVTopUpOrders>(data).value_or(QVTopUpOrders{}));
}

void QVTopUpListViewController::failed(const fnd::Error* error) {
    endRefreshing(table());
    if (error) {
        QVAPIHelper::sharedInstance().handleApiError(*error);
    } else {
        QVAPIHelper::sharedInstance().handleApiMsg("数据格式错误");
    }
}

void QVTopUpListViewController::setTopUpOrders(const QVTopUpOrders& page) {
    auto& list = table();
    topUpOrders = page;
    // 4 orders mark the end, while exactly 5 leave the footer open for another pull even if no
    // order follows.
    if (page.list.size() < kPageSize) endRefreshingWithNoMoreData(list);
    // Rows are appended for both kinds of page; answerPage has already emptied the array for a
    // first page.
    for (const auto& order : page.list) ordersArray.push_back(QVTopUpListModel::modelWithOrderList(order));
    list.reloadData();
}

void QVTopUpListViewController::payForOrder(const QVTopUpListModel& order) {
    // The completion keeps the list until it has told the outcome.
    auto completion = [self = sharedAs<QVTopUpListViewController>()](bool, const std::string& message) {
        if (!message.empty()) showToast(*self, message);
    };
    auto& request = QVPaymentRequest::sharedInstance();
    // Asked first, so that an order with a usable receipt does not start a second purchase.
    if (request.isReceiptValidForOrderNo(order.orderNo)) {
        // Paid earlier: only the service's side is left, with the receipt kept for the order.
        request.requestProductStatusWithOrderNo(order.orderNo, completion);
    } else {
        request.startTransactionWithProductIdentifier(order.productNo, order.orderNo, completion);
    }
}

long QVTopUpListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(ordersArray.size());
}

std::shared_ptr<ui::TableViewCell> QVTopUpListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVTopUpListViewCell>(
        table.dequeueReusableCellWithIdentifier(QVTopUpListViewCell::kReuseIdentifier));
    if (!cell) return cell;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A reload empties the array before the table is told of it, so the table may ask for a row
    // that is not there; the check keeps the read in range.
    if (row < ordersArray.size()) cell->setTopUpListModel(ordersArray[row]);
    const std::weak_ptr<QVTopUpListViewController> weakSelf = sharedAs<QVTopUpListViewController>();
    // Set again on each dequeue. The handler takes the order from the tapped cell and not from a
    // captured row number, which could mean another order after a reload.
    cell->clickPaymentBlock = [weakSelf](QVTopUpListViewCell& tapped, ui::Button&) {
        if (const auto self = weakSelf.lock()) self->payForOrder(tapped.topUpListModel());
    };
    return cell;
}

double QVTopUpListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void QVTopUpListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto navigation = navigationController();
    // A negative row becomes a huge unsigned number and fails the same range test.
    if (!navigation || row >= ordersArray.size()) return;
    auto detail = ui::ViewController::create<QVTopUpDetailViewController>();
    // Given before the push, so the detail page has its order by the time it comes on screen.
    detail->setOrderNo(ordersArray[row].orderNo);
    navigation->pushViewController(detail, true);
}
