/*
 * Shows team names, coaches and substitutes of both sides in one table and grows to the height of
 * its content. updateWithHostCastList filters the full lists on a background queue;
 * showSubstitutes then takes the result on the main thread, reloads, sets the height and calls
 * updateFrameBlock. The data source methods read the two lists by row, with row 0 kept for the
 * coaches. A tapped name comes back through the cell's block to benchTapped and leaves through
 * clickPlayer.
 */
#include "stats/QVCastListView.h"

#include "core/AppConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "stats/QVCastCells.h"
#include "ui/QVTableView.h"

#include <algorithm>

namespace {

constexpr double kMargin = 8;
constexpr double kHeaderHeight = 30;

// A player without a status_cn compares unequal and is left out. The order of the file is kept, so
// it is also the order of the rows.
std::vector<QVCastItem> substitutesOf(const std::vector<QVCastItem>& players) {
    std::vector<QVCastItem> substitutes;
    for (const auto& player : players) {
        if (player.status_cn == "替补") substitutes.push_back(player);
    }
    return substitutes;
}

// Gives null past the end, which is how the shorter side gets blank rows: with 7 home and 5
// visiting substitutes, index 5 finds a home player and no visitor. The pointer leads into the
// list and holds only until that list is replaced.
const QVCastItem* playerAt(const std::vector<QVCastItem>& list, long index) {
    return index >= 0 && index < static_cast<long>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void QVCastListView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    ui::bindBackgroundColor(sharedAs<ui::View>(), "BG");
    tableView = QVTableView::create();
    fitTable();
    tableView->setRowHeight(40);
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setBounces(false);
    tableView->setScrollsToTop(false);
    tableView->registerCellClass(QVCoachViewCell::kReuseIdentifier, [](const std::string& identifier) {
        return QVTableViewCell::create<QVCoachViewCell>(ui::TableViewCellStyle::Default, identifier);
    });
    tableView->registerCellClass(QVBenchViewCell::kReuseIdentifier, [](const std::string& identifier) {
        return QVTableViewCell::create<QVBenchViewCell>(ui::TableViewCellStyle::Default, identifier);
    });
    tableView->setDataSource(sharedAs<QVCastListView>());
    addSubview(tableView);
}

void QVCastListView::makeHeader() {
    // Whichever team name comes first builds the header; later calls end here and keep the labels.
    if (tableViewHeader) return;
    const double width = tableView->frame().size.width;
    tableViewHeader = ui::View::create({0, 0, width, kHeaderHeight});
    tableViewHeader->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    tableView->setBackgroundColor(gfx::Color::clear());
    const auto nameLabel = [this] {
        auto label = ui::Label::create();
        label->setFont(AppConfig::fontCustomWithSize(17));
        label->setTextColor(gfx::Color::darkGray());
        label->setTextAlignment(gfx::TextAlignment::Center);
        tableViewHeader->addSubview(label);
        return label;
    };
    hostTeamNameLabel = nameLabel();
    guestTeamNameLabel = nameLabel();
    placeTeamNames();
    tableView->setTableHeaderView(tableViewHeader);
}

void QVCastListView::placeTeamNames() {
    if (!tableViewHeader) return;
    const double width = tableViewHeader->frame().size.width;
    // Centred at a quarter and at three quarters of the header.
    for (const auto& [label, centre] : {std::pair{hostTeamNameLabel, width / 2 * 0.5}, std::pair{guestTeamNameLabel, width / 2 * 1.5}}) {
        // The frame gives the size and the centre then moves it: in a header 300 wide, both labels
        // are 150 wide, with centres at 75 and 225.
        label->setFrame({0, 0, width / 2, kHeaderHeight});
        label->setCenter({centre, kHeaderHeight / 2});
    }
}

void QVCastListView::layoutSubviews() {
    ui::View::layoutSubviews();
    // fitTable goes first because it sets the header's width, from which placeTeamNames works out
    // the labels.
    fitTable();
    placeTeamNames();
}

void QVCastListView::fitTable() {
    const gfx::Size size = bounds().size;
    // A view with no size yet would give 0 - 16 = -16, hence the lower bound of 0.
    tableView->setFrame({kMargin, kMargin, std::max(0.0, size.width - 2 * kMargin), std::max(0.0, size.height - 2 * kMargin)});
    if (tableViewHeader) tableViewHeader->setFrame({0, 0, tableView->frame().size.width, kHeaderHeight});
}

void QVCastListView::updateHostName(const std::string& name) {
    makeHeader();
    hostTeamNameLabel->setText(name);
}

void QVCastListView::updateGuestName(const std::string& name) {
    makeHeader();
    guestTeamNameLabel->setText(name);
}

void QVCastListView::updateWithHostCastList(const std::vector<QVCastItem>& hostList,
                                            const std::vector<QVCastItem>& guestList) {
    // The lists are filtered off the main thread; the table only ever reads them there.
    const std::weak_ptr<QVCastListView> weakSelf = sharedAs<QVCastListView>();
    // The block holds its own copies of both lists, so the caller's may change or go away
    // meanwhile. The weak pointer lets the view be freed before the work is done.
    fnd::WorkQueue::global().async([weakSelf, hostList, guestList] {
        auto host = substitutesOf(hostList);
        auto guest = substitutesOf(guestList);
        fnd::RunLoop::main().post([weakSelf, host = std::move(host), guest = std::move(guest)]() mutable {
            if (const auto self = weakSelf.lock()) self->showSubstitutes(std::move(host), std::move(guest));
        });
    });
}

void QVCastListView::showSubstitutes(std::vector<QVCastItem> host, std::vector<QVCastItem> guest) {
    hostCastList = std::move(host);
    guestCastList = std::move(guest);
    fitTable();
    tableView->reloadData();
    // The layout is forced here so that contentSize below already counts the new rows.
    tableView->layoutIfNeeded();
    gfx::Rect frame = this->frame();
    // The 20 covers the margins of 8 above and below and leaves 4 over. With five substitutes on
    // the longer side, the header and six rows make 30 + 6 * 40 = 270, so the view becomes 290
    // high and the table 274.
    frame.size.height = tableView->contentSize().height + 20;
    setFrame(frame);
    fitTable();
    // Called last, so that the listener reads the new height from the frame.
    if (updateFrameBlock) updateFrameBlock();
}

long QVCastListView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // The longer side decides, plus one row for the coaches: 7 and 5 substitutes give 8 rows, and
    // two empty lists still give 1.
    return static_cast<long>(std::max(hostCastList.size(), guestCastList.size())) + 1;
}

std::shared_ptr<ui::TableViewCell> QVCastListView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto coach = std::dynamic_pointer_cast<QVCoachViewCell>(
            table.dequeueReusableCellWithIdentifier(QVCoachViewCell::kReuseIdentifier));
        coach->hostCoachNameLabel->setText(hostCoachName);
        coach->guestCoachNameLabel->setText(guestCoachName);
        return coach;
    }
    auto bench = std::dynamic_pointer_cast<QVBenchViewCell>(
        table.dequeueReusableCellWithIdentifier(QVBenchViewCell::kReuseIdentifier));
    // Row 0 belongs to the coaches, so row 1 shows index 0 of both lists.
    const long index = indexPath.row - 1;
    const auto fill = [](const QVCastItem* player, ui::Label& name, ui::Label& number) {
        // Blank text is written for a missing player too, or a reused cell would keep the name of
        // its former row.
        name.setText(player ? player->player_name_cn.value_or("") : "");
        number.setText(player ? player->shirt_number.value_or("") : "");
    };
    fill(playerAt(hostCastList, index), *bench->hostBenchNameLabel, *bench->hostBenchNumberLabel);
    fill(playerAt(guestCastList, index), *bench->guestBenchNameLabel, *bench->guestBenchNumberLabel);
    const std::weak_ptr<QVCastListView> weakSelf = sharedAs<QVCastListView>();
    bench->benchClickBlock = [weakSelf, index](int side) {
        if (const auto self = weakSelf.lock()) self->benchTapped(side, index);
    };
    return bench;
}

void QVCastListView::benchTapped(int side, long index) {
    const QVCastItem* player = playerAt(side == 0 ? hostCastList : guestCastList, index);
    // A tap on the blank half of a row finds no player and ends here.
    if (!player || !clickPlayer) return;
    const auto& teamLabel = side == 0 ? hostTeamNameLabel : guestTeamNameLabel;
    // The team labels exist only once a team name has been set; until then the team goes out as an
    // empty text.
    clickPlayer(teamLabel ? teamLabel->text() : std::string(), player->player_name_cn.value_or(""));
}
