/*
 * Loads one mall topic and lists its products in a table under a header picture. viewDidLoad
 * starts the request, and the pull-down refresh and the retry block given to showListFailure start
 * it again. Success and failure both come back through handleReply, which passes good data to
 * takeTopic. That method replaces the stored model, the rows, the title and the header, and
 * reloads the table last. The table and the header picture are created on first use and then kept.
 */
#include "mall/QVMallTopicViewController.h"

#include "core/RemoteImages.h"
#include "mall/MallListSupport.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "mall/QVCommodityViewCell.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"

namespace {

// The header picture's height to width.
constexpr double kHeaderRatio = 9.0 / 22.0;

}  // namespace

void QVMallTopicViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    commodityListArray.clear();
    logWithName("商城-专题");
    fetchMallTopic();
}

// Takes its frame from view(), then follows later size changes through the autoresizing mask. The
// cell class is registered here because tableViewCellForRowAtIndexPath dequeues by the same
// identifier.
const std::shared_ptr<QVTableView>& QVMallTopicViewController::tableView() {
    if (tableView_) return tableView_;
    tableView_ = QVTableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->registerCellClass<QVCommodityViewCell>(mall::kCommodityCellIdentifier);
    const auto self = sharedAs<QVMallTopicViewController>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    // An empty footer: no separators below the last row.
    tableView_->setTableFooterView(ui::View::create({}));
    // The page owns the table and the table keeps this block, so a strong pointer here would form
    // a cycle and neither would be freed.
    const std::weak_ptr<QVMallTopicViewController> weak = self;
    headerRefreshingWithBlock(*tableView_, [weak] {
        if (const auto page = weak.lock()) page->fetchMallTopic();
    });
    view()->addSubview(tableView_);
    return tableView_;
}

const std::shared_ptr<ui::ImageView>& QVMallTopicViewController::headerImageView() {
    if (!headerImageView_) headerImageView_ = ui::ImageView::create();
    return headerImageView_;
}

void QVMallTopicViewController::fetchMallTopic() {
    // A page closed before the answer arrives is not kept alive by the request; the lock then
    // fails and the answer is dropped.
    const std::weak_ptr<QVMallTopicViewController> weak = sharedAs<QVMallTopicViewController>();
    QVAPIHelperMall::fetchMallTopicListWithTopidId(QVAPIHelper::sharedInstance(), topicId_)
        .then(
            [weak](const fnd::Json& reply) {
                if (const auto page = weak.lock()) page->handleReply(reply, nullptr);
            },
            [weak](const fnd::Error& error) {
                if (const auto page = weak.lock()) page->handleReply(fnd::Json(), &error);
            });
}

// `error` is null when the server answered. On a failed request `reply` is an empty value and is
// not looked at.
void QVMallTopicViewController::handleReply(const fnd::Json& reply, const fnd::Error* error) {
    endRefreshing(*tableView());
    const auto data = error ? std::nullopt : mall::successData(reply);
    if (data) {
        takeTopic(*data);
        return;
    }
    const std::weak_ptr<QVMallTopicViewController> weak = sharedAs<QVMallTopicViewController>();
    // The helper is told whether rows are already on screen, because a failed refresh leaves the
    // earlier products in commodityListArray.
    mall::showListFailure(*this, *tableView(), commodityListArray.empty(), error, [weak] {
        if (const auto page = weak.lock()) page->fetchMallTopic();
    });
}

void QVMallTopicViewController::takeTopic(const fnd::Json& data) {
    mall::showListSuccess(*this, *tableView());
    const auto model = QVMallTopicModel::modelWithDictionary(data);
    // Data that does not parse as a topic leaves the previous model, rows and title as they were.
    if (!model) return;
    mallTopicModel = *model;
    commodityListArray.clear();
    // Items are taken by copy, so marking them as tickets does not alter the list kept in
    // mallTopicModel. The mark must be set before the conversion, which reads the item as it is
    // then.
    for (auto item : model->list) {
        item.isTicket = true;
        commodityListArray.push_back(QVCommodityModel::modelWithMallProductsItem(item));
    }
    setTitle(model->topic_title.empty() ? "专题" : model->topic_title);
    const double width = view()->bounds().size.width;
    // The height follows from the page width: 440 wide gives 440 * 9 / 22 = 180.
    headerImageView()->setFrame({0, 0, width, width * kHeaderRatio});
    imageWithUrlStr(headerImageView(), model->topic_image, gfx::ImageLibrary::shared().imageNamed("placehold1"));
    tableView()->setTableHeaderView(headerImageView());
    tableView()->reloadData();
}

long QVMallTopicViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(commodityListArray.size());
}

std::shared_ptr<ui::TableViewCell> QVMallTopicViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVCommodityViewCell>(
        table.dequeueReusableCellWithIdentifier(mall::kCommodityCellIdentifier));
    // at() throws for a row outside the list, so commodityListArray must not change without a
    // reloadData after it.
    if (cell) cell->setCommodityModel(commodityListArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double QVMallTopicViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVCommodityViewCell::cellHeight();
}

void QVMallTopicViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                 const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= commodityListArray.size()) return;
    const auto& product = commodityListArray[row];
    // A type other than "product" counts as a coupon and opens coupon_url; the same test picks the
    // logged page name.
    const bool isProduct = product.type == "product";
    logWithName(isProduct ? "商城-商品购买页" : "商城-优惠券");
    QVALiTradeHelper::openSharePageURLWithString(isProduct ? product.product_url : product.coupon_url,
                                                 product.commonityName, product.coverURL,
                                                 sharedAs<ui::ViewController>());
}
