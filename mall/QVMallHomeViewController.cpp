/*
 * Loads the mall home page by page and shows it as a two-section table under a carousel. A fetch
 * ends in finishWithValue, which sends the reply to succeed or failed; succeed fills
 * promotionArray and productsArray, from which the table callbacks build their rows, while the
 * titles come from mallModel. nextId carries the position from one reply to the next request. Rows
 * and table have to change together, so succeed finishes with reloadData. A tapped row is routed
 * by its model's fields to a pushed page, the trade kit, the Router or the group-buying page.
 */
#include "mall/QVMallHomeViewController.h"

#include "mall/MallListSupport.h"
#include "mall/MallPictures.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "mall/QVActivityDetailWebViewController.h"
#include "mall/QVCommodityViewCell.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "mall/QVMallActivityViewCell.h"
#include "mall/QVMallTopicViewController.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controls/ImageCarousel.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"
#include "web/Router.h"

namespace {

constexpr double kPictureInset = 8;
constexpr long kPromotionSection = 0;

// The picture view (tag) of an "ad" or "topic" row, made once per row.
std::shared_ptr<ui::ImageView> rowPicture(ui::TableViewCell& cell, long tag) {
    // A reused cell keeps its subviews, so the tag is looked up first; otherwise each reuse would
    // stack another picture on the old one.
    if (auto found = std::dynamic_pointer_cast<ui::ImageView>(cell.contentView()->viewWithTag(tag))) return found;
    auto picture = ui::ImageView::create();
    picture->setTag(tag);
    cell.contentView()->addSubview(picture);
    return picture;
}

}  // namespace

void QVMallHomeViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    focusArray.clear();
    promotionArray.clear();
    productsArray.clear();
    // The first load is a refresh, so it starts from an empty id and also fills the carousel and
    // the titles.
    fetchMallHomePageWithIsRefresh(true);
}

const std::shared_ptr<QVTableView>& QVMallHomeViewController::tableView() {
    if (tableView_) return tableView_;
    // The fetch method goes along as a member pointer, so that pulling the table can call it with
    // isRefresh true or false.
    tableView_ = mall::makeListTable(sharedAs<QVMallHomeViewController>(),
                                     &QVMallHomeViewController::fetchMallHomePageWithIsRefresh);
    tableView_->registerCellClass<QVMallActivityViewCell>(kActivityCellIdentifier);
    tableView_->registerCellClass<QVTableViewCell>(kAdCellIdentifier);
    tableView_->registerCellClass<QVTableViewCell>(kTopicCellIdentifier);
    return tableView_;
}

const std::shared_ptr<ui::ImageCarousel>& QVMallHomeViewController::cycleScrollView() {
    if (cycleScrollView_) return cycleScrollView_;
    // The width is the view's at first use; didRotateFromInterfaceOrientation refits the carousel
    // later.
    cycleScrollView_ = mall::makeCarousel(sharedAs<QVMallHomeViewController>(), view()->bounds().size.width);
    tableView()->setTableHeaderView(cycleScrollView_);
    return cycleScrollView_;
}

void QVMallHomeViewController::fetchMallHomePageWithIsRefresh(bool isRefresh) {
    // A refresh sends an empty id, which asks for the first page; a pull-up sends the next_id of
    // the last mapped reply.
    mall::whenPageArrives(sharedAs<QVMallHomeViewController>(),
                          QVAPIHelperMall::fetchMallHomePageWithNextId(QVAPIHelper::sharedInstance(),
                                                                       isRefresh ? std::string() : nextId),
                          isRefresh, &QVMallHomeViewController::finishWithValue);
}

void QVMallHomeViewController::finishWithValue(const fnd::Json& value, const fnd::Error* error, bool isRefresh) {
    // Done before the outcome is examined, so the refresh indicator ends on success and failure
    // alike.
    endRefreshing(*tableView());
    if (!error && value.is_object()) {
        // An object that successData turns down counts as a failure without an error, so failed
        // gets null here. A transport error, or a reply that is not an object, goes to the call at
        // the end.
        if (const auto data = mall::successData(value)) {
            succeed(*data, isRefresh);
        } else {
            failed(nullptr);
        }
        return;
    }
    failed(error);
}

void QVMallHomeViewController::succeed(const fnd::Json& data, bool isRefresh) {
    mall::showListSuccess(*this, *tableView());
    const auto model = QVMallModel::modelWithDictionary(data);
    // A reply that cannot be mapped leaves nextId, the titles and the rows as they were.
    if (!model) return;
    nextId = model->next_id;
    // Only a refresh replaces mallModel, so the carousel and section titles stay those of the
    // first page while later pages add rows. The old rows are dropped after the new reply has been
    // mapped, so a failed refresh keeps them.
    if (isRefresh) {
        mallModel = *model;
        promotionArray.clear();
        productsArray.clear();
        setupCycleScrolling();
    }
    // An empty next_id marks the last page. Sent in a request it would ask for the first page
    // again, hence the table is told that there is no more data.
    if (model->next_id.empty()) endRefreshingWithNoMoreData(*tableView());
    // A page may lack either section; the rows already collected for it then stay unchanged.
    if (model->promotion) {
        for (const auto& item : model->promotion->list)
            promotionArray.push_back(QVMallActivityModel::modelWithMallPromotionItem(item));
    }
    if (model->products) {
        for (const auto& item : model->products->list)
            productsArray.push_back(QVCommodityModel::modelWithMallProductsItem(item));
    }
    tableView()->reloadData();
}

void QVMallHomeViewController::failed(const fnd::Error* error) {
    const std::weak_ptr<QVMallHomeViewController> weak = sharedAs<QVMallHomeViewController>();
    // !mallModel holds until a first page has been stored, which tells a failure on an empty page
    // from one with content behind it. The retry holds the page weakly, so a tap after the page is
    // gone does nothing.
    mall::showListFailure(*this, *tableView(), !mallModel, error, [weak] {
        if (const auto page = weak.lock()) page->fetchMallHomePageWithIsRefresh(true);
    });
}

void QVMallHomeViewController::setupCycleScrolling() {
    // Reads mallModel, so succeed has to store the new page before calling this. focusArray goes
    // along because a tap's index is looked up in it later.
    if (mallModel) mall::fillCarousel(*cycleScrollView(), *mallModel, focusArray);
}

void QVMallHomeViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation) {
    // Tests the member instead of calling cycleScrollView(), which would create a carousel just
    // because the device turned.
    if (cycleScrollView_) mall::fitCarousel(*cycleScrollView_, *tableView());
}

void QVMallHomeViewController::cycleScrollViewDidSelectItemAtIndex(long index) {
    // Guards the lookup below; while focusArray is empty, every index is ignored.
    if (index < 0 || index >= static_cast<long>(focusArray.size())) return;
    mall::openFocusItem(focusArray[static_cast<std::size_t>(index)], sharedAs<ui::ViewController>());
}

long QVMallHomeViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(section == kPromotionSection ? promotionArray.size() : productsArray.size());
}

std::shared_ptr<ui::TableViewCell> QVMallHomeViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kPromotionSection) {
        auto cell = std::dynamic_pointer_cast<QVMallActivityViewCell>(
            table.dequeueReusableCellWithIdentifier(kActivityCellIdentifier));
        // at() throws on a row beyond the array, so the arrays must not shrink without a reload of
        // the table.
        if (cell) cell->setMallActivityModel(promotionArray.at(row));
        return cell;
    }
    const auto& product = productsArray.at(row);
    const double width = table.bounds().size.width;
    // mode is tested before type, so an "ad" row stays a banner even when its type is "topic". The
    // row height and selectProduct use the same order, and the three have to agree or a row gets
    // the wrong size or action.
    if (product.mode == "ad") {
        auto cell = table.dequeueReusableCellWithIdentifier(kAdCellIdentifier);
        const auto picture = rowPicture(*cell, kAdImageTag);
        // In a table 320 wide the banner is 320 - 16 = 304 wide and 70 - 16 = 54 high.
        picture->setFrame({kPictureInset, kPictureInset, width - 2 * kPictureInset, kAdRowHeight - 2 * kPictureInset});
        mallImageWithUrl(picture, product.coverURL);
        return cell;
    }
    if (product.type == "topic") {
        auto cell = table.dequeueReusableCellWithIdentifier(kTopicCellIdentifier);
        const auto picture = rowPicture(*cell, kTopicImageTag);
        // Fills the 3:1 frame without distorting the picture; the clipping below cuts off what
        // spills over its edges.
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        const double pictureWidth = width - 2 * kPictureInset;
        picture->setFrame({kPictureInset, kPictureInset, pictureWidth, pictureWidth / 3});
        mallImageWithUrl(picture, product.coverURL);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QVCommodityViewCell>(
        table.dequeueReusableCellWithIdentifier(mall::kCommodityCellIdentifier));
    if (cell) cell->setCommodityModel(product);
    return cell;
}

double QVMallHomeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == kPromotionSection) return QVMallActivityViewCell::mallActivityHeight();
    const auto& product = productsArray.at(static_cast<std::size_t>(indexPath.row));
    if (product.mode == "ad") return kAdRowHeight;
    // The topic picture's height plus an inset above and below: at a width of 320 that is 304 / 3
    // + 16, about 117.3. It has to follow the frame set in the cell method.
    if (product.type == "topic") return (view()->bounds().size.width - 2 * kPictureInset) / 3 + 2 * kPictureInset;
    return QVCommodityViewCell::cellHeight();
}

std::shared_ptr<ui::View> QVMallHomeViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    // No header view before a first page is stored; after that a missing section still gets a
    // header, with empty titles.
    if (!mallModel) return nullptr;
    const double width = view()->bounds().size.width;
    if (section == kPromotionSection) {
        // value_or returns a copy, and binding it to a const reference keeps that copy alive until
        // the block ends.
        const auto& titles = mallModel->promotion.value_or(QVMallPromotionModel{});
        return mall::sectionHeader(width, titles.title_h1, titles.title_h2);
    }
    const auto& titles = mallModel->products.value_or(QVMallProductsModel{});
    return mall::sectionHeader(width, titles.title_h1, titles.title_h2);
}

double QVMallHomeViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return mall::kSectionHeaderHeight;
}

double QVMallHomeViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return mall::kSectionFooterHeight;
}

void QVMallHomeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section != kPromotionSection) {
        if (row < productsArray.size()) selectProduct(productsArray[row]);
        return;
    }
    if (row >= promotionArray.size()) return;
    // A copy, so the values below stay valid even if promotionArray changes while a page opens.
    const auto promotion = promotionArray[row];
    logWithName("商城-活动");
    const auto self = sharedAs<ui::ViewController>();
    // has_detail is decided first: such a row opens by its activityID, and its url and
    // promotion_type play no part.
    if (promotion.has_detail) {
        auto detail = ui::ViewController::create<QVActivityDetailWebViewController>();
        detail->setActivityID(promotion.activityID);
        pushFromRow(detail);
    } else if (promotion.promotion_type == "baichuan") {
        QVALiTradeHelper::openPageURLWithString(promotion.url, self, promotion.title);
    } else {
        Router::displayWebViewOrNativeFromViewController(self, promotion.url, promotion.title);
    }
}

void QVMallHomeViewController::selectProduct(const QVCommodityModel& product) {
    const auto self = sharedAs<ui::ViewController>();
    // The first match wins. An "ad" with an ab_url still leads to group buying, a topic ignores
    // its ab_url, and a product matching none of the cases opens its own detail page by itemID.
    if (product.mode == "ad") {
        // Does nothing when the container has set no callback.
        if (switchToGroup) switchToGroup();
    } else if (product.type == "topic") {
        auto topic = ui::ViewController::create<QVMallTopicViewController>();
        topic->setTopicId(product.topic_id);
        pushFromRow(topic);
    } else if (!product.ab_url.empty()) {
        // open_type counts only once ab_url is filled: "baichuan" hands the link to the trade
        // helper with name and cover, any other value leaves it to the Router.
        if (product.open_type == "baichuan") {
            QVALiTradeHelper::openSharePageURLWithString(product.ab_url, product.commonityName, product.coverURL, self);
        } else {
            Router::displayWebViewOrNativeFromViewController(self, product.ab_url);
        }
    } else {
        auto detail = ui::ViewController::create<QVGoodesDetailWebViewController>();
        detail->setItemId(product.itemID);
        pushFromRow(detail);
    }
}

void QVMallHomeViewController::pushFromRow(const std::shared_ptr<ui::ViewController>& next) {
    // Set before the push, because the flag takes effect at the moment of pushing.
    next->setHidesBottomBarWhenPushed(true);
    mall::push(sharedAs<ui::ViewController>(), next);
}
