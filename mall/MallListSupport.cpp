/*
 * Gives the mall's product lists their common parts: the table with its refresh controls, the
 * picture carousel above it, section headers, and what happens on a reply or a tap. The table's
 * two refresh blocks lead to one fetch function told apart by a flag. A reply goes through
 * successData, after which the caller reports with showListSuccess or showListFailure; these two
 * hide and restore the same refresh controls and overlay, so a success must follow to undo an
 * empty list's failure. Tapped carousel items are opened by their type.
 */
#include "mall/MallListSupport.h"

#include "mall/QVALiTradeHelper.h"
#include "mall/QVCommodityViewCell.h"
#include "mall/QVMallModel.h"
#include "mall/QVMallTopicViewController.h"
#include "net/QVAPIHelper.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/controls/ImageCarousel.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/table/TableView.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "web/Router.h"

namespace mall {

namespace {
constexpr double kCarouselRatio = 9.0 / 22.0;
constexpr double kHeaderInset = 8;
}  // namespace

std::shared_ptr<ui::ImageCarousel> makeCarousel(double width, std::function<void(long)> onSelect) {
    // The height follows the width at 9 to 22: a carousel 440 wide is 180 high.
    auto carousel = ui::ImageCarousel::create({0, 0, width, width * kCarouselRatio});
    carousel->setCurrentPageDotColor(gfx::Color::rgb255(103, 178, 250));
    carousel->setPageDotColor(gfx::Color::fromHexString("CFE9EB"));
    carousel->setOnSelectItem(std::move(onSelect));
    return carousel;
}

void fitCarousel(ui::ImageCarousel& carousel, ui::TableView& table) {
    const double width = table.bounds().size.width;
    // The frame is set before the carousel becomes the header, so that the table receives it at
    // its new height.
    carousel.setFrame({0, 0, width, width * kCarouselRatio});
    table.setTableHeaderView(carousel.sharedAs<ui::View>());
}

bool fillCarousel(ui::ImageCarousel& carousel, const QVMallModel& model, std::vector<QVMallFocusItem>& focusArray) {
    // Without a focus list the carousel and `focusArray` keep what they had. A list that is
    // present but empty counts as filled and empties both.
    if (!model.focus || !model.focus->list) return false;
    focusArray = *model.focus->list;
    carousel.setAutoScrollTimeInterval(static_cast<double>(model.focus->second));
    std::vector<std::string> pictures;
    pictures.reserve(focusArray.size());
    // Pictures are added in the order of `focusArray`, one for each item, even when its image text
    // is empty; skipping one would shift the later positions against the items.
    for (const auto& item : focusArray) pictures.push_back(item.image);
    carousel.setImageURLStringsGroup(std::move(pictures));
    return true;
}

std::shared_ptr<ui::View> sectionHeader(double width, const std::string& h1, const std::string& h2) {
    auto band = ui::View::create({0, 0, width, kSectionHeaderHeight});
    band->setBackgroundColor(gfx::Color::white());
    // The inset is taken off on both sides: a band 320 wide has a label 304 wide, starting at 8.
    auto label = ui::Label::create({kHeaderInset, 0, width - 2 * kHeaderInset, kSectionHeaderHeight});
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setTextColor(gfx::Color::darkGray());
    gfx::TextAttributes main;
    main.font = gfx::Font::systemFont(15);
    gfx::TextAttributes sub;
    sub.font = gfx::Font::systemFont(12);
    gfx::AttributedString text(h1, main);
    text.append(" " + h2, sub);
    label->setAttributedText(text);
    band->addSubview(label);
    return band;
}

std::optional<fnd::Json> successData(const fnd::Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto status = reply.find("status");
    // The checks run from left to right, so the text is read only from a status that exists and is
    // a string.
    if (status == reply.end() || !status->is_string() || status->get<std::string>() != "success") return std::nullopt;
    const auto data = reply.find("data");
    // Success without a "data" member gives a null Json, not nullopt: {"status":"success"} still
    // counts as a success, and the caller must be ready for the null value.
    return data == reply.end() ? fnd::Json() : *data;
}

void showListFailure(ui::ViewController& page, ui::TableView& table, bool nothingShown, const fnd::Error* error,
                     std::function<void()> retry) {
    // Only an empty list gets the overlay and loses its refresh controls, leaving a tap as the way
    // to retry. A list with rows keeps them and both controls, and `retry` is dropped.
    if (nothingShown) {
        setHeaderRefreshHidden(table, true);
        setFooterRefreshHidden(table, true);
        addErrorDataSetWithTapBlock(*page.view(), std::move(retry));
    }
    // A null `error` means that a reply came but could not be used; it gets the fixed text instead
    // of the API's error handling.
    if (error) {
        QVAPIHelper::sharedInstance().handleApiError(*error);
    } else {
        ui::Toast::show(page.view(), kMalformedReply, QVAPIHelper::kToastDuration);
    }
}

void showListSuccess(ui::ViewController& page, ui::TableView& table) {
    // Restores what an earlier failure on an empty list hid; without this the list could not be
    // pulled again.
    setHeaderRefreshHidden(table, false);
    setFooterRefreshHidden(table, false);
    clearEmptyDataSet(*page.view());
}

void installRefresh(ui::TableView& table, std::function<void()> refresh, std::function<void()> more) {
    // Both controls are installed before the end-of-list title is set on the table.
    headerRefreshingWithBlock(table, std::move(refresh));
    footerRefreshingWithBlock(table, std::move(more));
    setTitle(table, kNoMoreProducts, ui::RefreshState::NoMoreData);
}

std::shared_ptr<QVTableView> makeListTable(ui::View& host, std::weak_ptr<ui::TableViewDataSource> dataSource,
                                           std::weak_ptr<ui::TableViewDelegate> delegate,
                                           std::function<void(bool isRefresh)> fetch) {
    auto table = QVTableView::create(host.bounds(), ui::TableViewStyle::Grouped);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table->registerCellClass<QVCommodityViewCell>(kCommodityCellIdentifier);
    table->setDataSource(std::move(dataSource));
    table->setDelegate(std::move(delegate));
    // Each block keeps its own copy of `fetch`, so whatever `fetch` captures lives as long as the
    // blocks do; a strong capture of the table's owner could keep both alive.
    installRefresh(
        *table, [fetch] { fetch(true); }, [fetch] { fetch(false); });
    host.addSubview(table);
    return table;
}

void push(const std::shared_ptr<ui::ViewController>& page, const std::shared_ptr<ui::ViewController>& next) {
    // A null page or one outside a navigation controller is accepted: nothing is pushed.
    if (const auto navigation = page ? page->navigationController() : nullptr) navigation->pushViewController(next, true);
}

void openFocusItem(const QVMallFocusItem& item, const std::shared_ptr<ui::ViewController>& page) {
    // Only "topic" uses the topic id; the other types open `url`, and a type not named here, an
    // empty one included, goes to the router.
    if (item.type == "topic") {
        auto topic = ui::ViewController::create<QVMallTopicViewController>();
        topic->setTopicId(item.topic_id);
        push(page, topic);
    } else if (item.type == "baichuan") {
        QVALiTradeHelper::openPageURLWithString(item.url, page, "活动");
    } else {
        Router::displayWebViewOrNativeFromViewController(page, item.url);
    }
}

}  // namespace mall
