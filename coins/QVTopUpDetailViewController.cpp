/*
 * Fetches one top-up order and shows it as a two-section table: a head row, then captioned
 * information rows. The request starts in viewDidLoad, so setOrderNo has to come before the view
 * loads. A good reply passes through succeed to setTopUpOrderDetail, which stores the detail and
 * the head model derived from it, then reloads the table; the row callbacks read only those two
 * stored values.
 */
#include "coins/QVTopUpDetailViewController.h"

#include "coins/CoinDetailScreen.h"
#include "coins/QVAPIHelperTopUp.h"
#include "coins/QVTopUpDetailViewCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"

void QVTopUpDetailViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    logWithName("菜单-充值订单列表-充值订单详情");
    fetchTopUpDetail();
}

// Creates the table on first use and returns the same one afterwards, so repeated replies do not
// stack up tables. The controller is passed twice, as data source and as delegate. The head cell
// class is registered here, ahead of the first dequeue.
ui::TableView& QVTopUpDetailViewController::table() {
    if (tableView_) return *tableView_;
    const auto self = sharedAs<QVTopUpDetailViewController>();
    tableView_ = makeCoinDetailTable(*view(), self, self, kPlainCellIdentifier);
    tableView_->registerCellClass<QVTopUpDetailViewCell>(QVTopUpDetailViewCell::kReuseIdentifier);
    return *tableView_;
}

void QVTopUpDetailViewController::fetchTopUpDetail() {
    answerCoinDetail(sharedAs<QVTopUpDetailViewController>(),
                     QVAPIHelperTopUp::fetchTopUpOrderDetailWithOrderNo(QVAPIHelper::sharedInstance(), orderNo_));
}

// A reply without "data", or with data that does not map, becomes a default detail, so the table
// still appears instead of the failure display.
void QVTopUpDetailViewController::succeed(const fnd::Json& reply) {
    const auto data = reply.find("data");
    const auto detail = data != reply.end() ? fnd::modelFromJson<QVTopUpOrderDetail>(*data) : std::nullopt;
    setTopUpOrderDetail(detail.value_or(QVTopUpOrderDetail{}));
}

void QVTopUpDetailViewController::failed(const fnd::Error* error) { showCoinDetailFailure(*this, error); }

void QVTopUpDetailViewController::setTopUpOrderDetail(const QVTopUpOrderDetail& detail) {
    topUpOrderDetail_ = detail;
    detailModel_ = QVTopUpDetailModel::modelWithTopUpOrderDetail(detail);
    // Reload last: the callbacks read both stored values, and table() may be creating the table at
    // this point.
    table().reloadData();
}

long QVTopUpDetailViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

long QVTopUpDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section == 0 ? 1 : kInfoRows;
}

std::string QVTopUpDetailViewController::infoText(long row) const {
    // A named copy, because the pairs below hold references into it; it has to live until the text
    // is formatted.
    const QVTopUpOrderDetail d = topUpOrderDetail_.value_or(QVTopUpOrderDetail{});
    // The order here is the order on screen. The pairs hold references and cannot be default-made,
    // so a count other than kInfoRows does not compile.
    const std::pair<const std::string&, const std::string&> rows[kInfoRows] = {
        {d.order_no_word, d.order_no}, {d.trade_no_word, d.trade_no}, {d.type_word, d.type},
        {d.add_time_word, d.add_time}, {d.transfer_time_word, d.transfer_time}};
    // Rows 0 to 4 are valid; -1 or 5 gives an empty string instead of reading outside the array.
    if (row < 0 || row >= kInfoRows) return {};
    return fnd::stringWithFormat("%@%@", rows[row].first, rows[row].second);
}

std::shared_ptr<ui::TableViewCell> QVTopUpDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The cast gives null if the dequeued cell is missing or of another class, hence the test
        // before filling it.
        auto head = std::dynamic_pointer_cast<QVTopUpDetailViewCell>(
            table.dequeueReusableCellWithIdentifier(QVTopUpDetailViewCell::kReuseIdentifier));
        if (head && detailModel_) head->setTopUpDetailModel(*detailModel_);
        return head;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kPlainCellIdentifier);
    if (!cell) return cell;
    cell->textLabel()->setFont(gfx::Font::systemFont(14));
    cell->textLabel()->setText(infoText(indexPath.row));
    return cell;
}

double QVTopUpDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? kHeadRowHeight : kInfoRowHeight;
}

// With the row heights this adds up to 120 + 15 + 5 * 50 = 385, plus 0.003 from the three
// kNoHeight gaps.
double QVTopUpDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? kNoHeight : kInfoSectionGap;
}

double QVTopUpDetailViewController::tableViewHeightForFooterInSection(ui::TableView&, long) { return kNoHeight; }
