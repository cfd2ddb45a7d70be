#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/net/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
struct Error;
}
namespace ui {
class ImageCarousel;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
class ViewController;
}  // namespace ui
class QVTableView;
struct QVMallFocusItem;
struct QVMallModel;
template <class Item>
struct QVMallSection;

// What the mall's paged lists (home, group buying) share: the carousel header, the section
// titles, the reply check, the failure path and the carousel's taps.
namespace mall {

// The carousel at the head of a list: the list's width and 9/22 of it high, dots at the right
// in the mall's two colours; `onSelect` gets the index of the tapped picture.
std::shared_ptr<ui::ImageCarousel> makeCarousel(double width, std::function<void(long)> onSelect);
// Sets the carousel's frame from the table's width again and makes it the table's header.
void fitCarousel(ui::ImageCarousel& carousel, ui::TableView& table);
// Fills the carousel from the page's focus list, when it has one: the interval and the pictures.
// Answers whether it did (`focusArray` is then replaced).
bool fillCarousel(ui::ImageCarousel& carousel, const QVMallModel& model, std::vector<QVMallFocusItem>& focusArray);

// The 30-point white section header: `title_h1` in 15 points, a space, `title_h2` in 12.
std::shared_ptr<ui::View> sectionHeader(double width, const std::string& h1, const std::string& h2);
inline constexpr double kSectionHeaderHeight = 30;
inline constexpr double kSectionFooterHeight = 8;

// The reply's "data" when the reply is a dictionary whose "status" is "success".
std::optional<fnd::Json> successData(const fnd::Json& reply);

// A failed page: with nothing shown yet the refresh controls hide and the error overlay (whose
// tap runs `retry`) covers the page; then the error as a toast, or without one "数据格式不正确，
// 请重试！" at the bottom of the page for 1.5 seconds.
void showListFailure(ui::ViewController& page, ui::TableView& table, bool nothingShown, const fnd::Error* error,
                     std::function<void()> retry);
// A page that arrived: the refresh controls show and the overlay goes.
void showListSuccess(ui::ViewController& page, ui::TableView& table);
// The pull-down (refresh) and pull-up (next page) actions and the no-more-data text.
void installRefresh(ui::TableView& table, std::function<void()> refresh, std::function<void()> more);

// The grouped list filling `host`, fed by `dataSource` and `delegate`; a pull-down runs
// fetch(true), a pull-up fetch(false).
std::shared_ptr<QVTableView> makeListTable(ui::View& host, std::weak_ptr<ui::TableViewDataSource> dataSource,
                                           std::weak_ptr<ui::TableViewDelegate> delegate,
                                           std::function<void(bool isRefresh)> fetch);
template <class Page>
std::shared_ptr<QVTableView> makeListTable(const std::shared_ptr<Page>& page, void (Page::*fetch)(bool)) {
    const std::weak_ptr<Page> weak = page;
    return makeListTable(*page->view(), page, page, [weak, fetch](bool isRefresh) {
        if (const auto self = weak.lock()) ((*self).*fetch)(isRefresh);
    });
}

// The page's carousel; a tap goes to its cycleScrollViewDidSelectItemAtIndex.
template <class Page>
std::shared_ptr<ui::ImageCarousel> makeCarousel(const std::shared_ptr<Page>& page, double width) {
    const std::weak_ptr<Page> weak = page;
    return makeCarousel(width, [weak](long index) {
        if (const auto self = weak.lock()) self->cycleScrollViewDidSelectItemAtIndex(index);
    });
}

// Hands the reply (or the error) of a page request to `handle` with the refresh flag, while the
// page still exists.
template <class Page>
void whenPageArrives(const std::shared_ptr<Page>& page, const fnd::Promise<fnd::Json>& request, bool isRefresh,
                     void (Page::*handle)(const fnd::Json&, const fnd::Error*, bool)) {
    const std::weak_ptr<Page> weak = page;
    request.then(
        [weak, handle, isRefresh](const fnd::Json& reply) {
            if (const auto self = weak.lock()) ((*self).*handle)(reply, nullptr, isRefresh);
        },
        [weak, handle, isRefresh](const fnd::Error& error) {
            if (const auto self = weak.lock()) ((*self).*handle)(fnd::Json(), &error, isRefresh);
        });
}

// A carousel picture's tap: a mall topic, a trade-kit page titled "活动" or a link.
void openFocusItem(const QVMallFocusItem& item, const std::shared_ptr<ui::ViewController>& page);
// Pushes `next` on the page's navigation stack, animated.
void push(const std::shared_ptr<ui::ViewController>& page, const std::shared_ptr<ui::ViewController>& next);

inline constexpr const char* kNoMoreProducts = "没有更多商品了";
inline constexpr const char* kMalformedReply = "数据格式不正确，请重试！";
inline constexpr const char* kCommodityCellIdentifier = "CommodityCellIdentifier";

}  // namespace mall
