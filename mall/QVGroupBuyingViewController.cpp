/*
 * Loads coupon offers page by page and shows them in a table under a carousel. Each list request
 * ends in `handleReply`, which stops the refresh and then either passes the data to `takePage` or
 * shows the failure. `takePage` moves the cursor, replaces or extends `groupsArray` and reloads
 * the table, whose callbacks read that array. A tap takes a path of its own: it fetches the
 * offer's detail and, if the page is still in front, opens the coupon address.
 */
#include "mall/QVGroupBuyingViewController.h"

#include "mall/MallListSupport.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "mall/QVCommodityViewCell.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controls/ImageCarousel.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "ui/ScreenInFront.h"
#include "ui/ToastExtensions.h"

namespace {

// Sections count from 0, so this is the second of the two; the first one reports no rows.
constexpr long kOffersSection = 1;
// A header of (almost) no height over the empty first section.
constexpr double kNoHeader = 0.001;

}  // namespace

void QVGroupBuyingViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    groupsArray.clear();
    focusArray.clear();
    fetchGroupBuyWithIsRefresh(true);
}

const std::shared_ptr<QVTableView>& QVGroupBuyingViewController::tableView() {
    if (!tableView_)
        tableView_ = mall::makeListTable(sharedAs<QVGroupBuyingViewController>(),
                                         &QVGroupBuyingViewController::fetchGroupBuyWithIsRefresh);
    return tableView_;
}

// The width is read once, when the carousel is made; after a rotation the existing carousel is
// fitted again by `didRotateFromInterfaceOrientation`.
const std::shared_ptr<ui::ImageCarousel>& QVGroupBuyingViewController::cycleScrollView() {
    if (cycleScrollView_) return cycleScrollView_;
    cycleScrollView_ = mall::makeCarousel(sharedAs<QVGroupBuyingViewController>(), view()->bounds().size.width);
    tableView()->setTableHeaderView(cycleScrollView_);
    return cycleScrollView_;
}

// A refresh sends an empty cursor instead of the stored one. The flag travels on to `takePage`,
// which needs it to know whether to replace the list or add to it.
void QVGroupBuyingViewController::fetchGroupBuyWithIsRefresh(bool isRefresh) {
    mall::whenPageArrives(sharedAs<QVGroupBuyingViewController>(),
                          QVAPIHelperMall::fetchMallGruopBuyingWithNextId(QVAPIHelper::sharedInstance(),
                                                                          isRefresh ? std::string() : nextId),
                          isRefresh, &QVGroupBuyingViewController::handleReply);
}

// `error` is null when the request itself succeeded. A reply without success data then still takes
// the failure path, with `error` null. The refresh is ended first, so the control stops in both
// cases.
void QVGroupBuyingViewController::handleReply(const fnd::Json& reply, const fnd::Error* error, bool isRefresh) {
    endRefreshing(*tableView());
    const auto data = error ? std::nullopt : mall::successData(reply);
    if (data) {
        takePage(*data, isRefresh);
        return;
    }
    // The retry action can be kept after this call returns, so it holds the page weakly and does
    // nothing once the page is gone.
    const std::weak_ptr<QVGroupBuyingViewController> weak = sharedAs<QVGroupBuyingViewController>();
    mall::showListFailure(*this, *tableView(), !mallModel, error, [weak] {
        if (const auto page = weak.lock()) page->fetchGroupBuyWithIsRefresh(true);
    });
}

void QVGroupBuyingViewController::takePage(const fnd::Json& data, bool isRefresh) {
    mall::showListSuccess(*this, *tableView());
    const auto model = QVMallModel::modelWithDictionary(data);
    // Data that does not parse leaves the cursor, the model and the rows as they were.
    if (!model) return;
    nextId = model->next_id;
    // The old rows are dropped only now that a new page is in hand, so a failed refresh keeps
    // them. After a refresh with 20 offers and a next page with 15 there are 35 rows; another
    // refresh starts again from none.
    if (isRefresh) {
        mallModel = *model;
        groupsArray.clear();
    }
    // An empty cursor marks the last page.
    if (model->next_id.empty()) endRefreshingWithNoMoreData(*tableView());
    setupCycleScrolling();
    if (model->tuan) {
        // Each item is copied because its flags are changed. `explicitlyTicket` makes it a coupon
        // row whatever its type, as `isTicket` alone counts only for "tuan".
        for (auto item : model->tuan->list) {
            item.isTicket = true;
            item.explicitlyTicket = true;
            groupsArray.push_back(QVCommodityModel::modelWithMallProductsItem(item));
        }
    }
    tableView()->reloadData();
}

void QVGroupBuyingViewController::setupCycleScrolling() {
    // Without a model the carousel is not even created, since its accessor would also put it into
    // the table's header.
    if (mallModel) mall::fillCarousel(*cycleScrollView(), *mallModel, focusArray);
}

void QVGroupBuyingViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation) {
    // Tests the member and not the accessor, so a rotation before the first page does not create a
    // carousel.
    if (cycleScrollView_) mall::fitCarousel(*cycleScrollView_, *tableView());
}

void QVGroupBuyingViewController::cycleScrollViewDidSelectItemAtIndex(long index) {
    // The negative case is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<long>(focusArray.size())) return;
    mall::openFocusItem(focusArray[static_cast<std::size_t>(index)], sharedAs<ui::ViewController>());
}

long QVGroupBuyingViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section == kOffersSection ? static_cast<long>(groupsArray.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> QVGroupBuyingViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVCommodityViewCell>(
        table.dequeueReusableCellWithIdentifier(mall::kCommodityCellIdentifier));
    // The row has to exist in `groupsArray`; `at` throws for one past the end. This is why each
    // change to the array is followed by a reload.
    if (cell) cell->setCommodityModel(groupsArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double QVGroupBuyingViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVCommodityViewCell::cellHeight();
}

std::shared_ptr<ui::View> QVGroupBuyingViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    if (section != kOffersSection) return nullptr;
    const double width = view()->bounds().size.width;
    // The titles come from the model of the last refresh. Until there is one, a blank view of the
    // same height takes their place, so the rows do not shift when the titles arrive.
    if (mallModel && mallModel->tuan) return mall::sectionHeader(width, mallModel->tuan->title_h1, mallModel->tuan->title_h2);
    return ui::View::create({0, 0, width, mall::kSectionHeaderHeight});
}

double QVGroupBuyingViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == kOffersSection ? mall::kSectionHeaderHeight : kNoHeader;
}

double QVGroupBuyingViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return mall::kSectionFooterHeight;
}

void QVGroupBuyingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // A negative row becomes a huge number in this cast, so the single size test below rejects it
    // too.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section != kOffersSection || row >= groupsArray.size()) return;
    const std::weak_ptr<QVGroupBuyingViewController> weak = sharedAs<QVGroupBuyingViewController>();
    // The failure handler captures nothing, so an error is still reported through the shared
    // helper after the page has gone.
    QVAPIHelperMall::fetchMallGruopBuyingDetailWithItemId(QVAPIHelper::sharedInstance(), groupsArray[row].itemID)
        .then(
            [weak](const fnd::Json& reply) {
                // The trade page opens only over the list the user tapped, not where they went since.
                const auto page = weak.lock();
                if (page && isOnTopAndVisible(*page)) page->openCouponDetail(reply);
            },
            [](const fnd::Error& error) { QVAPIHelper::sharedInstance().handleApiError(error); });
}

// A detail without a coupon address has nothing to open: it is treated as a malformed reply.
void QVGroupBuyingViewController::openCouponDetail(const fnd::Json& reply) {
    // A reply that is not an object or has no "data" yields no item and ends in the same message
    // as an empty coupon address.
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    const auto item = reply.is_object() && data != reply.end() ? QVMallProductsItem::modelWithDictionary(*data)
                                                               : std::nullopt;
    if (!item || item->coupon_url.empty()) {
        showToast(*this, fnd::Json(kDetailFailure));
        return;
    }
    logWithName("商城-优惠券");
    QVALiTradeHelper::openSharePageURLWithString(item->coupon_url, item->title, item->pict_url,
                                                 sharedAs<ui::ViewController>());
}
