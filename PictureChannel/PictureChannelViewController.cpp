/*
 * Runs the screen of three album tables side by side in a pager, with a tab bar above. The bar's
 * selection is the one record of the current category: taps move the pager, the pager's end of
 * scroll moves the selection, and layout and loading read it back. loadData fills the lists from
 * the home request, and loadMore appends one page to one category through the table of member
 * pointers that category returns. Tabs count from 1, while pages and category types count from 0.
 */
#include "PictureChannel/PictureChannelViewController.h"

#include "PictureChannel/LayoutPassView.h"
#include "PictureChannel/PictureChannelDetailViewController.h"
#include "PictureChannel/PictureChannelHttpHelper.h"
#include "PictureChannel/PictureChannelModule.h"
#include "PictureChannel/PictureChannelTableViewCell.h"
#include "core/Common.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/table/TableViewHeaderFooterView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

namespace {

// One page for each tab. The tables' positions in createViews, the cases of category and the
// mapping in currentTypeInPC depend on the same number and order.
constexpr long kPageCount = 3;

}  // namespace

// Holds pointers to members, not to an object, so one loadMore serves all three categories. A copy
// can be kept by a completion that outlives the controller and is applied only after the
// controller has been locked.
struct PictureChannelViewController::Category {
    void (*request)(std::int64_t, PictureChannelHttpHelper::PageBlock);
    std::int64_t PictureChannelViewController::*counter;
    AlbumList PictureChannelViewController::*list;
    std::shared_ptr<QVTableView> PictureChannelViewController::*table;
};

// Type 2 and every value other than 0 and 1 lead to the "other" category, so the result always has
// all four pointers set.
PictureChannelViewController::Category PictureChannelViewController::category(long type) {
    switch (type) {
        case 0:
            return {&PictureChannelHttpHelper::requestGetNBAByPageIndex, &PictureChannelViewController::indexBasketballPage,
                    &PictureChannelViewController::basketballDataList, &PictureChannelViewController::basketballTableView};
        case 1:
            return {&PictureChannelHttpHelper::requestGetFootballByPageIndex,
                    &PictureChannelViewController::indexFootballPage, &PictureChannelViewController::footballDataList,
                    &PictureChannelViewController::footballTableView};
        default:
            return {&PictureChannelHttpHelper::requestGetOthersByPageIndex, &PictureChannelViewController::indexOtherPage,
                    &PictureChannelViewController::otherDataList, &PictureChannelViewController::otherTableView};
    }
}

void PictureChannelViewController::loadView() { LayoutPassView::installAsRootOf(*this, &PictureChannelViewController::viewWillLayoutSubviews); }

void PictureChannelViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    setTitle("图片频道");
    // Set before loadData and before a footer can ask for more, as loadMore passes the counter on
    // as it stands.
    indexBasketballPage = indexFootballPage = indexOtherPage = 1;
    // Must come before loadData, whose completion reloads the three tables without checking that
    // they exist.
    createViews();
    loadData();
    // Matches the tab that createViews selects; later changes of category replace the name in
    // reportPageOfCurrentCategory.
    setStatisName("图片-篮球");
}

void PictureChannelViewController::viewWillAppear(bool animated) {
    SettingBaseViewController::viewWillAppear(animated);
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

// The area below the tab bar: with a root view of 320 by 568 and a bar 36 high it is {0, 36, 320,
// 532}. Before the bar exists it is the whole view.
gfx::Rect PictureChannelViewController::frameForPagingScrollView() {
    const double top = dwBtnSelect ? dwBtnSelect->frame().maxY() : 0;
    const auto size = view()->bounds().size;
    return {0, top, size.width, size.height - top};
}

// Three page widths, for example 960 for a pager 320 wide. It reads the pager's present bounds, so
// the pager must exist and already have its new frame.
gfx::Size PictureChannelViewController::contentSizeForPagingScrollView() const {
    const auto size = scrollViewPic->bounds().size;
    return {kPageCount * size.width, size.height};
}

// The index counts from 0: page 2 of a pager 320 wide starts at 640.
gfx::Point PictureChannelViewController::contentOffsetForPageAtIndex(std::int64_t index) const {
    return {static_cast<double>(index) * scrollViewPic->bounds().size.width, 0};
}

// The order matters: content size and offset are both computed from the width that setFrame has
// just given. If the pager grows from 320 to 568 while football is selected, the offset goes from
// 320 to 568; left alone, it would show parts of two pages.
void PictureChannelViewController::viewWillLayoutSubviews() {
    // A layout pass can come before createViews has made the pager.
    if (!scrollViewPic) return;
    scrollViewPic->setFrame(frameForPagingScrollView());
    scrollViewPic->setContentSize(contentSizeForPagingScrollView());
    scrollViewPic->setContentOffset(contentOffsetForPageAtIndex(currentTypeInPC()));
}

void PictureChannelViewController::createViews() {
    using namespace ui::Autoresizing;
    const auto root = view();
    const double width = root->bounds().size.width;
    const double barHeight = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 50 : 36;
    dwBtnSelect = DWBtnSelectView::create({0, 0, width, barHeight}, sharedAs<DWBtnTitleDelete>());
    dwBtnSelect->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin);
    // The order of the titles fixes the meaning of the bar's selectIndex: 1 basketball, 2
    // football, 3 other, as currentTypeInPC reads it.
    dwBtnSelect->btnNameDataWithArr({"篮球", "足球", "其他"});
    dwBtnSelect->btnSelectOrigionAtIndex(1);
    root->addSubview(dwBtnSelect);

    // Made after the bar, because frameForPagingScrollView takes the top edge from the bar's
    // frame.
    scrollViewPic = ui::ScrollView::create(frameForPagingScrollView());
    scrollViewPic->setPagingEnabled(true);
    // The controller is the delegate of the pager as well as of the tables, so
    // scrollViewDidEndDecelerating has to tell them apart by address.
    scrollViewPic->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(sharedAs<PictureChannelViewController>()));
    scrollViewPic->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    scrollViewPic->setContentSize(contentSizeForPagingScrollView());
    root->addSubview(scrollViewPic);

    // Each table is one page large and starts at its type times the page width: 0, 320 and 640 for
    // a pager 320 wide.
    const auto page = scrollViewPic->bounds().size;
    basketballTableView = createTheTableViewWithFrame({0, 0, page.width, page.height});
    footballTableView = createTheTableViewWithFrame({page.width, 0, page.width, page.height});
    otherTableView = createTheTableViewWithFrame({2 * page.width, 0, page.width, page.height});
}

// Adds the new table to the pager, which must therefore exist already.
std::shared_ptr<QVTableView> PictureChannelViewController::createTheTableViewWithFrame(const gfx::Rect& frame) {
    using namespace ui::Autoresizing;
    auto table = QVTableView::create(frame);
    table->setDelegate(sharedAs<ui::TableViewDelegate>());
    table->setDataSource(sharedAs<ui::TableViewDataSource>());
    table->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin);
    table->registerCellClass<PictureChannelTableViewCell>(PictureChannelTableViewCell::kReuseIdentifier);
    scrollViewPic->addSubview(table);
    // The controller owns the table and the table's footer keeps the block; a strong pointer in it
    // would close a cycle and neither would be freed.
    const std::weak_ptr<PictureChannelViewController> weak = sharedAs<PictureChannelViewController>();
    ui::setRefreshFooter(*table, ui::RefreshAutoFooter::footerWithRefreshingBlock([weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->statisAdd();
        self->loadMore(self->currentTypeInPC());
    }));
    return table;
}

void PictureChannelViewController::loadData() {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Held weakly, so a pending request does not keep a closed screen alive; its answer is then
    // dropped.
    const std::weak_ptr<PictureChannelViewController> weak = sharedAs<PictureChannelViewController>();
    PictureChannelHttpHelper::requestGetByBlock([weak](std::optional<AlbumList> basketballFocus,
                                                       std::optional<AlbumList> footballFocus,
                                                       std::optional<AlbumList> basketball,
                                                       std::optional<AlbumList> football,
                                                       std::optional<AlbumList> other, std::int64_t flag) {
        const auto self = weak.lock();
        if (!self) return;
        Common::hideWaitingOnViewControl(self);
        if (flag == 2) return showToast(*self, "请求失败");
        if (flag == 0) return showToast(*self, "没有数据");
        if (flag != 1) return;
        // Adds behind what is already there, and an absent list changes nothing. Running loadData
        // a second time would therefore repeat the rows instead of replacing them.
        const auto append = [](AlbumList& list, const std::optional<AlbumList>& more) {
            if (more) list.insert(list.end(), more->begin(), more->end());
        };
        append(self->basketballAttentionList, basketballFocus);
        append(self->basketballDataList, basketball);
        append(self->footballAttentionList, footballFocus);
        append(self->footballDataList, football);
        append(self->otherDataList, other);
        // One answer feeds all the categories, so the tables on the hidden pages are reloaded too.
        for (const auto& table : {self->basketballTableView, self->footballTableView, self->otherTableView}) {
            table->reloadData();
        }
    });
}

void PictureChannelViewController::basketballDataLoadMore() { loadMore(0); }
void PictureChannelViewController::footballDataLoadMore() { loadMore(1); }
void PictureChannelViewController::otherDataLoadMore() { loadMore(2); }

// Loads the page the category's counter names. The counter moves only after flag 1: from 1 a
// failed request leaves it at 1 and the next pull asks for the same page, while a delivered page,
// even an empty one, makes it 2.
void PictureChannelViewController::loadMore(long type) {
    const auto chosen = category(type);
    const std::weak_ptr<PictureChannelViewController> weak = sharedAs<PictureChannelViewController>();
    chosen.request(this->*chosen.counter, [weak, chosen](std::optional<AlbumList> list, std::int64_t flag) {
        const auto self = weak.lock();
        if (!self) return;
        const auto& table = (*self).*chosen.table;
        // Done before the flag is looked at, so the footer also stops after a failure.
        if (const auto footer = ui::refreshFooter(*table); footer && footer->isRefreshing()) footer->endRefreshing();
        if (flag == 2) return showToast(*self, "请求出错");
        if (flag == 0) return showToast(*self, "没有数据");
        if (flag != 1) return;
        (*self).*chosen.counter += 1;
        auto& shown = (*self).*chosen.list;
        if (list) shown.insert(shown.end(), list->begin(), list->end());
        table->reloadData();
    });
}

// Turns the selection, counted from 1, into a type counted from 0: 1 gives 0, 2 gives 1, anything
// else 2. With no bar yet it gives 0, basketball.
long PictureChannelViewController::currentTypeInPC() const {
    const long selected = dwBtnSelect ? dwBtnSelect->selectIndex : 1;
    return selected == 1 ? 0 : selected == 2 ? 1 : 2;
}

void PictureChannelViewController::cancelDidPress() {
    // Cleared before the base class handles the press, so that the flag is already false there.
    barToHiddenCustom = false;
    SettingBaseViewController::cancelDidPress();
}

// Of the tab bar's optional calls just the selection is answered; a new handler here also needs
// its Op added to this test.
bool PictureChannelViewController::responds(DWBtnTitleDelete::Op op) const {
    return op == DWBtnTitleDelete::Op::BtnSelectIndexActionBtnsV;
}

// Names the page after the selected tab, for example "图片-足球", and then counts it. The name stays
// set and later becomes part of the referer of an opened album.
void PictureChannelViewController::reportPageOfCurrentCategory() {
    setStatisName(fnd::stringWithFormat("图片-%@", dwBtnSelect->currentTitle()));
    statisAdd();
}

// Tab 2 scrolls a pager 320 wide to 320, with animation. The visit is reported at once, not when
// the scroll ends.
void PictureChannelViewController::btnSelectIndexActionBtnsV(long index, DWBtnSelectView&) {
    scrollViewPic->setContentOffset({static_cast<double>(index - 1) * scrollViewPic->bounds().size.width, 0}, true);
    reportPageOfCurrentCategory();
}

// The pager's end of scroll selects the tab of the page reached: offset 640 at width 320 gives
// page 2, hence tab 3. The selection has to change before the report, which reads the title from
// the bar. A table that comes to rest reports the current category again.
void PictureChannelViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const bool isPager = &scrollView == scrollViewPic.get();
    if (isPager) {
        const double width = scrollView.bounds().size.width;
        // The test for a positive width avoids a division by zero.
        if (width > 0) dwBtnSelect->btnSelectOrigionAtIndex(static_cast<long>(scrollView.contentOffset().x / width) + 1);
    }
    const bool isTable = &scrollView == basketballTableView.get() || &scrollView == footballTableView.get() ||
                         &scrollView == otherTableView.get();
    if (isPager || isTable) reportPageOfCurrentCategory();
}

// The one place that maps table and section to a list; row counts, cells and taps all go through
// it and so agree. Tables are recognised by address, and callers must handle the null of an
// unknown table or section.
const PictureChannelViewController::AlbumList* PictureChannelViewController::listForSection(const ui::TableView& table,
                                                                                            long section) const {
    if (&table == basketballTableView.get()) {
        return section == 0 ? &basketballAttentionList : section == 1 ? &basketballDataList : nullptr;
    }
    if (&table == footballTableView.get()) {
        return section == 0 ? &footballAttentionList : section == 1 ? &footballDataList : nullptr;
    }
    if (&table == otherTableView.get()) return section == 0 ? &otherDataList : nullptr;
    return nullptr;
}

// Has to agree with listForSection: "other" has no focus list and so one section.
long PictureChannelViewController::numberOfSectionsInTableView(ui::TableView& table) {
    return &table == otherTableView.get() ? 1 : 2;
}

long PictureChannelViewController::tableViewNumberOfRowsInSection(ui::TableView& table, long section) {
    const auto* list = listForSection(table, section);
    return list ? static_cast<long>(list->size()) : 0;
}

std::optional<std::string> PictureChannelViewController::tableViewTitleForHeaderInSection(ui::TableView& table,
                                                                                          long section) {
    if (&table == otherTableView.get()) return section == 0 ? std::optional<std::string>("其他") : std::nullopt;
    if (section == 0) return "焦点";
    if (section == 1) return &table == basketballTableView.get() ? "篮球" : "足球";
    return std::nullopt;
}

std::shared_ptr<ui::TableViewCell> PictureChannelViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<PictureChannelTableViewCell>(
        table.dequeueReusableCellWithIdentifier(PictureChannelTableViewCell::kReuseIdentifier, indexPath));
    // A table must be given a cell, so a plain one stands in when the dequeued cell is absent or
    // of another class.
    if (!cell) return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    ui::bindBackgroundColor(std::static_pointer_cast<ui::View>(cell), "BG");
    const auto* list = listForSection(table, indexPath.section);
    // Both ends are tested because the row is signed and the vector's index operator checks
    // nothing.
    if (list && indexPath.row >= 0 && indexPath.row < static_cast<long>(list->size())) {
        cell->setModule((*list)[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

double PictureChannelViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return PictureChannelTableViewCell::kRowHeight;
}

void PictureChannelViewController::tableViewWillDisplayHeaderViewForSection(ui::TableView&, ui::View& header, long) {
    const auto headerView = header.sharedAs<ui::TableViewHeaderFooterView>();
    // Only the standard header view has the content view and text label that are coloured here.
    if (!headerView) return;
    ui::bindBackgroundColor(headerView->contentView(), "REPORT_TABLEBG");
    ui::bindTextColor(headerView->textLabel(), "TEXT");
}

// Opens the album of the row. The detail screen's id, file name and referer are set before the
// push, so they are in place when it comes on screen.
void PictureChannelViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto* list = listForSection(table, indexPath.section);
    if (!list || indexPath.row < 0 || indexPath.row >= static_cast<long>(list->size())) return;
    const auto& album = (*list)[static_cast<std::size_t>(indexPath.row)];
    auto detail = ui::ViewController::create<PictureChannelDetailViewController>();
    detail->channelDetailID = album->pic_id;
    // For id 123 created on "2014-05-06" the name is "album_20140506_123"; just the hyphens are
    // removed from the time.
    detail->filename = fnd::stringWithFormat("album_%@_%@", fnd::replaceAll(album->pic_createtime, "-", ""),
                                             std::to_string(album->pic_id));
    detail->setStatisReferer(fnd::stringWithFormat("%@%@", statisReferer(), statisName().value_or("")));
    if (const auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
