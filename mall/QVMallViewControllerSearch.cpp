/*
 * Runs the product search on one results table that shows either past keywords or found products.
 * The search key, a tapped keyword, the sort buttons and the pulls lead to searchWithKeyword, and
 * a current answer goes through handleSearchReply to showSearchState. What the table shows follows
 * from two members: products if searchList has any, else the history if isCanDisplaySearchHistory
 * is set, else nothing. setupSearch must run first, because it creates the bar and the search
 * controller through which the table is reached.
 */
#include "mall/QVMallViewController.h"

#include "core/ImageExtensions.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "mall/QVCommodityViewCell.h"
#include "mall/QVMallProductsItem.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/AppRefreshControl.h"
#include "web/Router.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double kHistoryHeaderHeight = 40;
constexpr double kHistoryRowHeight = 44;
constexpr double kHistoryInset = 15;
constexpr double kFieldBackgroundHeight = 30;
// The tag of the price button, which is also its index in kSortTitles; it is the one button with
// an arrow and two directions.
constexpr long kPriceTag = 2;
const char* const kSortTitles[] = {"综合", "销量", "价格"};

gfx::Color activeColor() { return gfx::Color::rgb255(103, 178, 250); }
gfx::Image arrowImage() { return gfx::ImageLibrary::shared().imageNamed("icon_triangular_black"); }

}  // namespace

void QVMallViewController::setupSearch() {
    const double width = view()->bounds().size.width;
    searchBar_ = ui::SearchBar::create({0, 0, width, ui::SearchBar::kHeight});
    searchBar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    searchBar_->setBackgroundColor(gfx::Color::clear());
    searchBar_->setBackgroundImage(imageFromContextWithColor(gfx::Color::white()));
    searchBar_->setSearchFieldBackgroundImage(
        imageFromContextWithColor(gfx::Color::fromHexString("F2F2F2"), {1, kFieldBackgroundHeight}),
        ui::ControlStates::Normal);
    searchBar_->setPlaceholder("搜索");
    const auto self = sharedAs<QVMallViewController>();
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));
    setCustomHeaderView(searchBar_);
    // The bar has to exist before the search controller that is built around it. This object then
    // serves as delegate for both and as data source and delegate of the results table.
    displayController = ui::SearchDisplayController::create(searchBar_, self);
    displayController->setDelegate(std::static_pointer_cast<ui::SearchDisplayDelegate>(self));
    displayController->setSearchResultsDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    displayController->setSearchResultsDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    setupResultsTable(*displayController->searchResultsTableView());
}

void QVMallViewController::setupResultsTable(ui::TableView& table) {
    const auto shared = table.sharedAs<ui::TableView>();
    ui::bindBackgroundColor(shared, "TABLEBG");
    ui::bindSeparatorColor(shared, "SEPERATE");
    table.setTableFooterView(ui::View::create());
    // Both cell kinds are registered on the same table, because it switches between products and
    // keywords.
    table.registerCellClass<QVCommodityViewCell>(kResultCellIdentifier);
    table.registerCellClass<ui::TableViewCell>(kHistoryCellIdentifier);
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    // A pull at the top repeats the last started search from page 1, which also makes answers
    // still under way outdated.
    headerRefreshingWithBlock(table, [weak] {
        if (const auto self = weak.lock()) self->searchWithKeyword(self->searchedKeyword_, 1);
    });
    footerRefreshingWithBlock(table, [weak] {
        // `page` is the last page that arrived: after page 2 this asks for 3, and if that request
        // fails, the next pull asks for 3 again.
        if (const auto self = weak.lock()) self->searchWithKeyword(self->searchedKeyword_, self->page + 1);
    });
    // Neither pull makes sense for the keyword history, so both stay hidden until showSearchState
    // finds products.
    setHeaderRefreshHidden(table, true);
    setFooterRefreshHidden(table, true);
}

// Saved at once: the history outlives an app that ends right after a search.
void QVMallViewController::storeHistory() {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setObject(fnd::Json(historyList), kSearchHistoryKey);
    defaults.synchronize();
}

// Gives an empty text while setupSearch has not yet created the bar.
std::string QVMallViewController::searchText() const { return searchBar_ ? searchBar_->text() : std::string(); }

void QVMallViewController::searchBarSearchButtonClicked(ui::SearchBar&) {
    const auto keyword = searchText();
    // The search key does nothing for an empty field; a history tap never carries one.
    if (keyword.empty()) return;
    // Turned off before the request, so a search without hits leaves an empty table instead of the
    // history.
    isCanDisplaySearchHistory = false;
    // A new keyword goes to the front; one already in the history keeps its place and nothing is
    // written.
    if (std::find(historyList.begin(), historyList.end(), keyword) == historyList.end()) {
        historyList.insert(historyList.begin(), keyword);
        storeHistory();
    }
    page = 1;
    searchWithKeyword(keyword, 1);
}

void QVMallViewController::searchWithKeyword(const std::string& keyword, long pageNumber) {
    // A later page belongs to the search already running, so it keeps the generation and the
    // stored keyword.
    if (pageNumber < 2) {
        ++searchGeneration_;
        searchedKeyword_ = keyword;
    }
    // The request remembers its generation. If "a" starts as 1 and "b" as 2 before "a" answers,
    // that answer carries 1, does not match and is dropped.
    const std::uint64_t generation = searchGeneration_;
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    QVAPIHelperMall::searchMallProductsWithPage(QVAPIHelper::sharedInstance(), std::to_string(pageNumber), sort, keyword)
        .then(
            [weak, pageNumber, generation](const fnd::Json& reply) {
                const auto self = weak.lock();
                if (self && generation == self->searchGeneration_) self->handleSearchReply(reply, pageNumber);
            },
            [weak, generation](const fnd::Error&) {
                const auto self = weak.lock();
                // An outdated failure must not stop the refresh display or show a message while a
                // newer search is running.
                if (!self || generation != self->searchGeneration_) return;
                // The products and `page` stay as they were, so what was found before remains
                // usable.
                endRefreshing(*self->displayController->searchResultsTableView());
                QVAPIHelper::sharedInstance().handleApiMsg(fnd::Json("搜素失败"));
            });
}

// A page of results: the first replaces the list, a later one is appended; the page number
// moves on only with a page that arrived.
void QVMallViewController::handleSearchReply(const fnd::Json& reply, long pageNumber) {
    auto& table = *displayController->searchResultsTableView();
    endRefreshing(table);
    // Happens before the payload is checked, so a malformed first page leaves no products, while a
    // malformed later page keeps the rows already loaded.
    if (pageNumber < 2) searchList.clear();
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    const bool hasData = reply.is_object() && data != reply.end() && data->is_object();
    // The reply.end() fallback is only a placeholder: the next test checks hasData first, so it is
    // never compared with an iterator of `data`.
    const auto list = hasData ? data->find("list") : reply.end();
    if (hasData && list != data->end() && list->is_array()) {
        page = pageNumber;
        for (const auto& element : *list) {
            auto item = QVMallProductsItem::modelWithDictionary(element);
            // An element that does not parse is left out and the rest of the page still goes in.
            if (!item) continue;
            // Set before the conversion, so that the item handed to it is already marked as a
            // search hit.
            item->isSearch = true;
            searchList.push_back(QVCommodityModel::modelWithMallProductsItem(*item));
        }
    } else {
        QVAPIHelper::sharedInstance().handleApiMsg(fnd::Json("搜素数据格式错误"));
    }
    // Runs for good and bad payloads alike, since the list may have been emptied above.
    showSearchState();
}

// Brings the sort bar, both pulls and the rows in line with searchList. With no products the bar
// is removed and the pulls are hidden, so changing the list calls for this method or the same
// steps.
void QVMallViewController::showSearchState() {
    auto& table = *displayController->searchResultsTableView();
    const bool results = !searchList.empty();
    table.setTableHeaderView(results ? sortView() : nullptr);
    setHeaderRefreshHidden(table, !results);
    setFooterRefreshHidden(table, !results);
    table.reloadData();
}

void QVMallViewController::searchDisplayControllerDidHideSearchResultsTableView(ui::SearchDisplayController&,
                                                                                ui::TableView& table) {
    // Makes answers still under way outdated; without it a late one would put products back into
    // the list cleared here.
    ++searchGeneration_;
    // Together with the empty list this makes the table show the keyword history when the search
    // is opened again.
    isCanDisplaySearchHistory = true;
    searchList.clear();
    table.setTableHeaderView(nullptr);
    setHeaderRefreshHidden(table, true);
    setFooterRefreshHidden(table, true);
    table.reloadData();
}

void QVMallViewController::clearHistory() {
    historyList.clear();
    // Saves the empty list too, otherwise the old keywords would return at the next load of the
    // screen.
    storeHistory();
    if (displayController) displayController->searchResultsTableView()->reloadData();
}

// Built once and reused, so the chosen button and the arrow's direction survive while the bar is
// taken off the table and put back.
const std::shared_ptr<ui::View>& QVMallViewController::sortView() {
    if (sortView_) return sortView_;
    const double width = view()->bounds().size.width;
    sortView_ = ui::View::create({0, 0, width, kSortBarHeight});
    sortView_->setBackgroundColor(gfx::Color::white());
    sortView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // Three equal parts: a width of 360 gives buttons 120 wide at 0, 120 and 240.
    const double buttonWidth = width / 3;
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    for (long tag = 0; tag < 3; ++tag) {
        auto button = ui::Button::create({buttonWidth * static_cast<double>(tag), 0, buttonWidth, kSortBarHeight});
        button->setTag(tag);
        button->setTitle(kSortTitles[tag], ui::ControlStates::Normal);
        // The first button starts as the active one, matching the initial sort "default".
        button->setTitleColor(tag == 0 ? activeColor() : gfx::Color::black(), ui::ControlStates::Normal);
        button->titleLabel()->setFont(gfx::Font::systemFont(14));
        button->layer()->setBorderWidth(0.5);
        button->layer()->setBorderColor(gfx::Color::fromHexString("D9D9D9"));
        button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleLeftMargin |
                                    ui::Autoresizing::FlexibleRightMargin);
        if (tag == kPriceTag) {
            button->setImage(arrowImage(), ui::ControlStates::Normal);
            // The left inset pushes the arrow to the right and the right inset below pulls the
            // title to the left, so the arrow stands after the text.
            button->setImageEdgeInsets({0, 65, 0, 0});
            button->setTitleEdgeInsets({0, 0, 0, 35});
            button->setSelected(false);
        }
        // A weak pointer, because the controller owns the bar, the bar its buttons, and the button
        // this block.
        button->addTarget(weak, std::function<void(ui::Control&)>([weak](ui::Control& sender) {
                              const auto self = weak.lock();
                              if (auto* pressed = dynamic_cast<ui::Button*>(&sender); self && pressed)
                                  self->sortButtonAction(*pressed);
                          }),
                          ui::ControlEvent::TouchUpInside);
        sortView_->addSubview(button);
    }
    return sortView_;
}

// Recolours the buttons, sets `sort` and starts the search from page 1. For the price button, the
// selected state means that the next tap sorts ascending.
void QVMallViewController::sortButtonAction(ui::Button& button) {
    for (const auto& child : sortView()->subviews()) {
        const auto other = std::dynamic_pointer_cast<ui::Button>(child);
        if (!other) continue;
        const bool tapped = other.get() == &button;
        other->setTitleColor(tapped ? activeColor() : gfx::Color::black(), ui::ControlStates::Normal);
        if (other->tag() != kPriceTag) continue;
        if (tapped) {
            // The tint is painted into a fresh arrow picture, so the plain one has to be set again
            // when another button is tapped.
            other->setImage(imageWithTintColor(arrowImage(), activeColor()), ui::ControlStates::Normal);
        } else {
            other->setImage(arrowImage(), ui::ControlStates::Normal);
            other->imageView()->setTransform(gfx::AffineTransform::identity());
            // Leaving the price order forgets its direction, so the next tap on price starts with
            // descending again.
            other->setSelected(false);
        }
    }
    page = 1;
    if (button.tag() != kPriceTag) {
        // Tag 0 is the default order and tag 1 the sales volume; `sort` must be set before the
        // call, which sends its current value.
        sort = button.tag() == 0 ? "default" : "volume";
        searchWithKeyword(searchText(), 1);
        return;
    }
    // The first tap finds the button unselected: "price_desc", arrow unturned, then selected. The
    // second gives "price_asc" with the arrow turned by half a circle and clears the state, so the
    // third is descending again.
    if (!button.isSelected()) {
        button.imageView()->setTransform(gfx::AffineTransform::identity());
        sort = "price_desc";
    } else {
        button.imageView()->setTransform(gfx::AffineTransform::rotation(std::numbers::pi));
        sort = "price_asc";
    }
    // Takes the keyword from the bar, not from searchedKeyword_, so text edited since the last
    // search is what gets searched and remembered.
    searchWithKeyword(searchText(), 1);
    button.setSelected(!button.isSelected());
}

// Products come first, then the history. After a search without hits both conditions fail and the
// table has no rows.
long QVMallViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    if (!searchList.empty()) return static_cast<long>(searchList.size());
    return isCanDisplaySearchHistory ? static_cast<long>(historyList.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> QVMallViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Must choose between products and keywords by the same test as the row count, or at() below
    // would throw for a row of the other list.
    if (!searchList.empty()) {
        auto cell = std::dynamic_pointer_cast<QVCommodityViewCell>(
            table.dequeueReusableCellWithIdentifier(kResultCellIdentifier));
        if (cell) cell->setCommodityModel(searchList.at(row));
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kHistoryCellIdentifier);
    cell->textLabel()->setFont(gfx::Font::systemFont(15));
    cell->textLabel()->setText(historyList.at(row));
    return cell;
}

double QVMallViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // An empty product list means the rows, if there are any, are keywords.
    return searchList.empty() ? kHistoryRowHeight : QVCommodityViewCell::cellHeight();
}

std::shared_ptr<ui::View> QVMallViewController::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    // Uses the same condition as the header height, so the header view and its space appear and
    // vanish together.
    if (!showsHistory()) return nullptr;
    const double width = table.bounds().size.width;
    auto header = ui::View::create({0, 0, width, kHistoryHeaderHeight});
    header->setBackgroundColor(gfx::Color::white());
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(14));
    label->setText("搜索记录");
    const auto labelSize = label->sizeThatFits({width, kHistoryHeaderHeight});
    // Centred vertically: a label 18 high starts at (40 - 18) / 2 = 11.
    label->setFrame({kHistoryInset, (kHistoryHeaderHeight - labelSize.height) / 2, labelSize.width, labelSize.height});
    header->addSubview(label);
    auto clear = ui::Button::create();
    const auto picture = gfx::ImageLibrary::shared().imageNamed("btn_clear");
    clear->setImage(picture, ui::ControlStates::Normal);
    // Without the picture the button would have no size to tap, so 40 by 24 is used. In a table
    // 375 wide it then starts at 375 - 15 - 40 = 320.
    const gfx::Size size = picture.isNull() ? gfx::Size{40, 24} : picture.size();
    clear->setFrame({width - kHistoryInset - size.width, (kHistoryHeaderHeight - size.height) / 2, size.width, size.height});
    clear->layer()->setCornerRadius(4);
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    clear->addTarget(weak, std::function<void()>([weak] {
                         if (const auto self = weak.lock()) self->clearHistory();
                     }),
                     ui::ControlEvent::TouchUpInside);
    header->addSubview(clear);
    return header;
}

double QVMallViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return showsHistory() ? kHistoryHeaderHeight : 0;
}

void QVMallViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Decides what was tapped: with products in the list the row is a product, otherwise a
    // keyword.
    if (!searchList.empty()) {
        if (row < searchList.size()) openResult(searchList[row]);
        return;
    }
    if (!isCanDisplaySearchHistory || row >= historyList.size()) return;
    // The text has to be in the bar first, because the search handler reads its keyword from
    // there. The keyword is already in the history, so it is not added twice.
    searchBar_->setText(historyList[row]);
    searchBarSearchButtonClicked(*searchBar_);
}

// Tries the item id first, then the trade kit page for "baichuan" products, then the router for a
// plain address. A product with none of these opens nothing.
void QVMallViewController::openResult(const QVCommodityModel& result) {
    const auto self = sharedAs<ui::ViewController>();
    if (!result.open_iid.empty()) {
        QVALiTradeHelper::openPageWithItemID(result.open_iid, self);
    } else if (result.mall_type == "baichuan") {
        QVALiTradeHelper::openSharePageURLWithString(result.product_url, result.commonityName, result.coverURL, self);
    } else if (!result.product_url.empty()) {
        Router::displayWebViewOrNativeFromViewController(self, result.product_url);
    }
}
