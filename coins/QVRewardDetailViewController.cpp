/*
 * Loads one tip by its id and shows it in a table of two sections. viewDidLoad starts the request,
 * succeed turns the reply into a record, and setReward keeps the record with the model made from
 * it and reloads the table, whose data source methods read both. The id has to be set before the
 * view loads, because viewDidLoad sends the request with it.
 */
#include "coins/QVRewardDetailViewController.h"

#include "coins/CoinDetailScreen.h"
#include "coins/QVAPIHelperReward.h"
#include "coins/QVRewardDetailViewCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"

void QVRewardDetailViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    logWithName("菜单-打赏列表-打赏详情");
    fetchRewardDetail();
}

ui::TableView& QVRewardDetailViewController::table() {
    // Made on first use and put in place with its data source; later calls return the same table.
    if (tableView_) return *tableView_;
    const auto self = sharedAs<QVRewardDetailViewController>();
    tableView_ = makeCoinDetailTable(*view(), self, self, kPlainCellIdentifier);
    tableView_->registerCellClass<QVRewardDetailViewCell>(QVRewardDetailViewCell::kReuseIdentifier);
    return *tableView_;
}

void QVRewardDetailViewController::fetchRewardDetail() {
    answerCoinDetail(sharedAs<QVRewardDetailViewController>(),
                     QVAPIHelperReward::fetchRewardDetailWithId(QVAPIHelper::sharedInstance(), detailId_));
}

void QVRewardDetailViewController::succeed(const fnd::Json& reply) {
    const auto data = reply.find("data");
    // A reply without "data", or with one that cannot be read as a record, ends as an empty
    // record, so the table is still made and reloaded.
    const auto reward = data != reply.end() ? fnd::modelFromJson<QVReward>(*data) : std::nullopt;
    setReward(reward.value_or(QVReward{}));
}

void QVRewardDetailViewController::failed(const fnd::Error* error) { showCoinDetailFailure(*this, error); }

void QVRewardDetailViewController::setReward(const QVReward& reward) {
    reward_ = reward;
    // Both have to be set before the reload, as the head row reads the model and the other rows
    // read the record.
    detailModel_ = QVRewardDetailModel::modelWithRewardModel(reward);
    table().reloadData();
}

long QVRewardDetailViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

long QVRewardDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // Section 0 is the head row alone; section 1 holds the match in row 0 and the time in row 1.
    return section == 0 ? 1 : 2;
}

std::shared_ptr<ui::TableViewCell> QVRewardDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto head = std::dynamic_pointer_cast<QVRewardDetailViewCell>(
            table.dequeueReusableCellWithIdentifier(QVRewardDetailViewCell::kReuseIdentifier));
        if (head && detailModel_) head->setDetailModel(*detailModel_);
        return head;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kPlainCellIdentifier);
    if (!cell) return cell;
    const QVReward record = reward_.value_or(QVReward{});
    cell->textLabel()->setFont(gfx::Font::systemFont(14));
    cell->textLabel()->setText(indexPath.row == 0 ? fnd::stringWithFormat("%@%@", record.match_info_word, record.match_info)
                                                  : fnd::stringWithFormat("%@%@", record.add_time_word, record.add_time));
    return cell;
}

double QVRewardDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? kHeadRowHeight : kInfoRowHeight;
}

double QVRewardDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? kNoHeight : kInfoSectionGap;
}

double QVRewardDetailViewController::tableViewHeightForFooterInSection(ui::TableView&, long) { return kNoHeight; }
