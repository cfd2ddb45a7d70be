/*
 * Builds two selection bars over a table, then fills them in two chained requests: the menu gives
 * the bar titles and the address of the first ranking, and that ranking's reply gives the rows.
 * Each row object becomes one DataRankFrame in dataList, which holds both the texts and the
 * measured columns, so the table callbacks only read from it. The request callbacks hold the
 * controller weakly and do nothing once it is gone.
 */
#include "stats/DataRankViewController.h"

#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "stats/DataRankFrame.h"
#include "stats/DataRankHttpHelper.h"
#include "stats/DataRankTransaction.h"
#include "stats/ZDataRankModule.h"
#include "stats/ZRankLeagueInfo.h"
#include "stats/ZRankingElement.h"

namespace {

constexpr const char* kCellIdentifier = "identifier";

// A row's values as texts, in the order of the row object.
std::vector<std::string> rowValues(const fnd::Json& row) {
    // Gives one text per key whatever the value's type, so the number of keys in the row object
    // decides how many columns DataRankFrame lays out.
    std::vector<std::string> values;
    for (const auto& [key, value] : row.items()) values.push_back(stripNullWithString(value));
    return values;
}

}  // namespace

// The order matters: layoutViews must create the bars before viewsSetupDelegate can reach them
// through their weak pointers, and dataList is emptied before the table gets its data source, so
// the table has no rows until a ranking arrives.
void DataRankViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    kit::Analytics::shared().event("bar_data");
    dataList.clear();
    layoutViews();
    viewsSetupDelegate();
    loadRootSelectsData();
}

// The two bars and the table, laid out as the screen's interface file placed them.
void DataRankViewController::layoutViews() {
    const gfx::Size size = view()->bounds().size;
    using namespace ui::Autoresizing;
    auto league = DWBtnSelectView::create({0, 0, size.width, kBarHeight});
    auto ranking = DWBtnSelectView::create({0, kBarHeight, size.width, kBarHeight});
    for (const auto& bar : {league, ranking}) {
        bar->setAutoresizingMask(FlexibleWidth);
        bar->setBackgroundColor(gfx::Color::white());
        view()->addSubview(bar);
    }
    // Both members are weak and keep no bar alive by themselves, which is why each later use locks
    // them first.
    rootSelectView = league;
    rankSelectView = ranking;
    // The table takes what the two bars leave: in a view 600 points high it starts at 72 and is
    // 528 high. The flexible height set next lets it follow later size changes, while the bars
    // only stretch in width.
    tableView = ui::TableView::create({0, 2 * kBarHeight, size.width, size.height - 2 * kBarHeight});
    tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableView);
}

void DataRankViewController::viewsSetupDelegate() {
    const std::weak_ptr<DWBtnTitleDelete> self = sharedAs<DWBtnTitleDelete>();
    if (const auto bar = rootSelectView.lock()) bar->btnSetDelegate(self);
    if (const auto bar = rankSelectView.lock()) bar->btnSetDelegate(self);
}

void DataRankViewController::loadRootSelectsData() {
    // A weak pointer keeps a pending request from prolonging the controller's life; the callback
    // locks it once and holds that shared pointer while it works.
    const std::weak_ptr<DataRankViewController> weakSelf = sharedAs<DataRankViewController>();
    DataRankHttpHelper::fetchDataRankWithResultBlock([weakSelf](std::shared_ptr<ZDataRankModule> menu) {
        const auto self = weakSelf.lock();
        if (!self || !menu) return;
        if (const auto bar = self->rootSelectView.lock()) bar->btnNameDataInScrollVWithArr(menu->itemAllNames);
        // The league names are already in the top bar at this point, so a menu without a first
        // league still shows them; only the ranking bar and the table stay unfilled.
        const auto first = menu->leagueAtIndex(0);
        if (!first) return;
        if (const auto bar = self->rankSelectView.lock()) bar->btnNameDataInScrollVWithArr(first->infoListName);
        // The list may be absent as well as empty, and front() on an empty list is undefined, so
        // both are ruled out first.
        if (first->infoList && !first->infoList->empty()) self->loadRanking(first->infoList->front()->infoUrl);
    });
}

// A failed request or a reply that is not an object changes nothing: the table is neither emptied
// nor reloaded.
void DataRankViewController::loadRanking(const std::string& url) {
    const std::weak_ptr<DataRankViewController> weakSelf = sharedAs<DataRankViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (self && result && result->data && result->data->is_object()) self->showRanking(*result->data);
        },
        url);
}

// Adds a frame for each row object to the end of dataList and reloads the table once after the
// last one. Rows already in dataList stay, since only viewDidLoad clears it.
void DataRankViewController::showRanking(const fnd::Json& reply) {
    const auto transaction = DataRankTransaction::initWithDictionary(reply);
    // Three cases end here: an empty reply object gives no transaction, "list" may be missing, and
    // it may be something other than an array.
    if (!transaction || !transaction->list || !transaction->list->is_array()) return;
    for (const auto& row : *transaction->list) {
        // Skipped entries take no place in dataList, so a table row number is an index into
        // dataList and not into the received list.
        if (!row.is_object()) continue;
        auto frame = std::make_shared<DataRankFrame>();
        frame->findLongestFromNames(rowValues(row));
        dataList.push_back(std::move(frame));
    }
    tableView->reloadData();
}

long DataRankViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataList.size());
}

double DataRankViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // A negative row becomes a huge unsigned number in this cast, so the single upper-bound test
    // on the next line covers both ends.
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < dataList.size() ? dataList[row]->getLongestHeight() : 0;
}

std::shared_ptr<ui::TableViewCell> DataRankViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
        for (std::size_t i = 0; i < kShownColumns; ++i) {
            auto label = ui::Label::create();
            label->setFont(gfx::Font::systemFont(kCellFontSize));
            label->setNumberOfLines(0);
            // The tags 1 to 5 are the only way the loop below finds the labels again in a reused
            // cell, so both places must keep the same i + 1.
            label->setTag(static_cast<long>(i) + 1);
            cell->addSubview(label);
        }
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto frame = row < dataList.size() ? dataList[row] : nullptr;
    for (std::size_t i = 0; i < kShownColumns; ++i) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(static_cast<long>(i) + 1));
        if (!label) continue;
        // A row with fewer values leaves the remaining labels blank.
        const auto value = frame ? frame->sourceInObjectAtIndex(i) : std::nullopt;
        // Text and frame are both set on each pass because a reused cell still holds its former
        // row. With 3 values, labels 4 and 5 get an empty text and a zero rectangle instead of
        // keeping old contents.
        label->setText(value.value_or(""));
        label->setFrame(frame ? frame->frameInSourceAtIndex(i).value_or(gfx::Rect{}) : gfx::Rect{});
    }
    return cell;
}
