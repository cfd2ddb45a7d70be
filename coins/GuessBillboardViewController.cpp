/*
 * Shows two leaderboards as pages of one scroll view and reloads both when another period is
 * picked. The bar and the scroll view drive each other: a button press scrolls to its page, and
 * the end of a swipe selects the button. `period` feeds the request addresses, each answer fills
 * the `rows` entry of its board, and the tables read their cells from there. The Board value is at
 * once the page number and the index into `tables` and `rows`, so these must keep the same order.
 */
#include "coins/GuessBillboardViewController.h"

#include "coins/GuessBankCell.h"
#include "coins/GuessRank.h"
#include "core/ColorExtensions.h"
#include "core/Common.h"
#include "core/ImageExtensions.h"
#include "core/QVAppDomainManager.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/PopoverView.h"
#include "ui/ToastExtensions.h"

#include <cmath>
#include <numbers>

namespace {

// `range` goes into the request address, `title` into the title button and the menu.
struct Period {
    const char* range;
    const char* title;
};

// The position is both the menu row and the value of `period`; the empty range stands for the
// all-time board.
constexpr std::array<Period, GuessBillboardViewController::kPeriodCount> kPeriods{{
    {"day", "日排行"}, {"week", "周排行"}, {"month", "月排行"}, {"", "总排行"}}};

constexpr double kArrowTurnDuration = 0.2;

// The paged scroll view: its boards side by side, each as large as itself, whatever its size.
class BoardPagesView : public ui::ScrollView {
public:
    // The tables are created without a frame and get it here, so a rotation or resize also lands
    // in this method. With a page width of 320, board 1 starts at x 320 and the content is 640
    // wide.
    void layoutSubviews() override {
        ui::ScrollView::layoutSubviews();
        const gfx::Size page = bounds().size;
        const auto boards = subviews();
        for (std::size_t index = 0; index < boards.size(); ++index)
            boards[index]->setFrame({page.width * static_cast<double>(index), 0, page.width, page.height});
        const gfx::Size content{page.width * static_cast<double>(boards.size()), page.height};
        // Written only when it differs, so a layout pass that changes nothing leaves the scroll
        // view's content size alone.
        if (contentSize() != content) setContentSize(content);
    }

protected:
    friend class ui::View;
    BoardPagesView() = default;
};

const char* boardType(GuessBillboardViewController::Board board) {
    return board == GuessBillboardViewController::kGoldBoard ? "gold" : "num";
}

}  // namespace

// An index outside the table gives an empty title instead of reading past the array.
std::string GuessBillboardViewController::periodTitle(int period) {
    return period >= 0 && period < kPeriodCount ? kPeriods[static_cast<std::size_t>(period)].title : "";
}

void GuessBillboardViewController::init() {
    BaseViewController::init();
    buildPeriodButton();
}

void GuessBillboardViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    setStatisName("排行榜");
    const gfx::Size size = view()->bounds().size;
    const bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    const double barHeight = pad ? 50 : 36;
    // The controller owns the bar, so the bar is handed a weak pointer to it.
    const std::weak_ptr<DWBtnTitleDelete> barDelegate =
        std::static_pointer_cast<DWBtnTitleDelete>(sharedAs<GuessBillboardViewController>());
    switchBar = DWBtnSelectView::create({0, 0, size.width, barHeight}, barDelegate);
    switchBar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The titles follow the Board values: the first button belongs to page 0, the count board.
    switchBar->btnNameDataWithArr({"次数排行", "金币排行"});
    view()->addSubview(switchBar);

    pagesView = ui::View::make<BoardPagesView>(gfx::Rect{0, barHeight, size.width, size.height - barHeight});
    pagesView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    pagesView->setPagingEnabled(true);
    ui::bindBackgroundColor(pagesView, "BG");
    const auto self = sharedAs<GuessBillboardViewController>();
    pagesView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // Pages are placed in the order the tables are added, which makes the page number equal to the
    // Board value.
    for (std::size_t board = 0; board < tables.size(); ++board) {
        auto table = ui::TableView::create();
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        table->registerCellClass<GuessBankCell>(GuessBankCell::resuableIndentifier());
        pagesView->addSubview(table);
        tables[board] = std::move(table);
    }
    view()->addSubview(pagesView);
    period = 0;
    // Comes last because the answers reload the tables, which must exist by then.
    loadData();
}

void GuessBillboardViewController::buildPeriodButton() {
    periodButton = ui::Button::create(gfx::Rect{0, 0, 100, 30});
    periodButton->setTitle(periodTitle(0), ui::ControlStates::Normal);
    const gfx::Image arrow = gfx::ImageLibrary::shared().imageNamed("live_arrow");
    const bool night = ui::ThemeManager::sharedManager().isNight();
    const gfx::Color grey = colorWithHexColorString("999999");
    periodButton->setImage(night ? imageWithTintColor(arrow, grey) : arrow, ui::ControlStates::Normal);
    periodButton->setTitleColor(night ? grey : colorWithHexColorString("ffffff"), ui::ControlStates::Normal);
    // The insets move the title to the left and the arrow to the right of it, within the button's
    // width of 100.
    periodButton->setTitleEdgeInsets({0, -30, 0, 0});
    periodButton->setImageEdgeInsets({0, 75, 0, 0});
    // The tag keeps the row of the chosen period, which billboardTouch hands to the menu.
    periodButton->setTag(0);
    const std::weak_ptr<GuessBillboardViewController> weakSelf = sharedAs<GuessBillboardViewController>();
    // The button is owned by the controller, so a strong pointer in its handler would keep both
    // alive for good.
    periodButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->billboardTouch();
    }, ui::ControlEvent::TouchUpInside);
    navigationItem().setTitleView(periodButton);
}

// With period 1 the gold board's address ends in "type=gold&range=week"; with period 3 the range
// is empty. `period` is used as an index unchecked here, so whoever sets it must keep it from 0 to
// 3, as periodChosen does.
std::string GuessBillboardViewController::rankURL(Board board) const {
    return fnd::stringWithFormat("%@/guess/rank.php?format=json&type=%@&range=%@", QVAppDomainManager::domainGuess(),
                                 boardType(board), kPeriods[static_cast<std::size_t>(period)].range);
}

void GuessBillboardViewController::loadData() {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Raised before the requests go out, since each handler compares its own copy with the
    // counter. If a second load starts while the first is pending, the counter is 2 and answers
    // carrying 1 no longer match.
    const std::uint64_t generation = ++loadGeneration_;
    oneArrived_ = false;
    const std::weak_ptr<GuessBillboardViewController> weakSelf = sharedAs<GuessBillboardViewController>();
    for (const Board board : {kGoldBoard, kCountBoard}) {
        RequsetManager::requestFeedBackBlock(
            [weakSelf, generation, board](const RequestResultPtr& result) {
                const auto self = weakSelf.lock();
                // The answer of an earlier period's pair would put its rows under this title.
                if (!self || generation != self->loadGeneration_) return;
                self->boardAnswered(board, result && result->data ? *result->data : fnd::Json());
            },
            rankURL(board));
    }
}

// Called once for each answer of the current pair, in whichever order they arrive. The first one
// sets the flag, the second finds it set and takes the overlay away. This happens before the data
// is checked, so a failed answer counts too and cannot leave the overlay up.
void GuessBillboardViewController::boardAnswered(Board board, const fnd::Json& data) {
    if (oneArrived_) {
        Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    } else {
        oneArrived_ = true;
    }
    if (!data.is_array()) {
        showToast("金币排行请求失败");
        return;
    }
    // The rows must be replaced before the reload, because the table asks for its count and cells
    // from them.
    rows[board] = GuessRankUnit::getGuessListInfoWithArr(data);
    tables[board]->reloadData();
}

// Turns the arrow by half a circle while the menu is open and back to the identity when it closes.
void GuessBillboardViewController::turnArrow(bool down) {
    const auto arrow = periodButton->imageView();
    if (!arrow) return;
    ui::View::animate(kArrowTurnDuration, [arrow, down] {
        arrow->setTransform(down ? gfx::AffineTransform::rotation(std::numbers::pi) : gfx::AffineTransform{});
    });
}

void GuessBillboardViewController::billboardTouch() {
    const auto navigation = navigationController();
    // The menu is shown in the navigation view, so without a navigation controller nothing opens
    // and the button stays unselected.
    if (!navigation) return;
    periodButton->setSelected(true);
    turnArrow(true);
    const gfx::Rect frame = periodButton->frame();
    // The menu points at the middle of the button, 20 below its bottom edge: a frame of 100 by 30
    // at the origin gives (50, 50).
    const gfx::Point point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height + 20};
    std::vector<std::string> titles;
    for (const auto& entry : kPeriods) titles.emplace_back(entry.title);
    auto menu = PopoverView::create(point, titles, {}, periodButton->tag(), navigation->view());
    const std::weak_ptr<GuessBillboardViewController> weakSelf = sharedAs<GuessBillboardViewController>();
    menu->setSelectRowAtIndex([weakSelf](std::int64_t row) {
        if (const auto self = weakSelf.lock()) self->periodChosen(row);
    });
    menu->show();
}

void GuessBillboardViewController::periodChosen(std::int64_t row) {
    // The button and arrow are reset before the row is checked, because the menu has closed even
    // if the choice changes nothing.
    periodButton->setSelected(false);
    turnArrow(false);
    if (row < 0 || row >= kPeriodCount || row == period) return;
    // Must be set before loadData, which builds the addresses from it.
    period = static_cast<int>(row);
    loadData();
    periodButton->setTag(static_cast<long>(row));
    periodButton->setTitle(periodTitle(period), ui::ControlStates::Normal);
}

// The bar counts its buttons from 1: button 2 on pages 320 wide scrolls to x 320, the gold board.
void GuessBillboardViewController::btnSelectIndexActionBtnsV(long index, DWBtnSelectView&) {
    const double page = pagesView->bounds().size.width;
    pagesView->setContentOffset({page * static_cast<double>(index - 1), 0}, true);
}

void GuessBillboardViewController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    ui::ScrollView& scrollView, gfx::Point, gfx::Point& targetContentOffset) {
    // The tables have this controller as their delegate too, and their vertical drags must not
    // move the bar.
    if (&scrollView != pagesView.get()) return;
    const double page = pagesView->bounds().size.width;
    if (page <= 0) return;
    // Uses the offset where the scroll will come to rest, so the bar changes as the finger lifts.
    // A target of 320 with pages 320 wide is page 1, hence button 2.
    switchBar->btnSelectOrigionAtIndex(static_cast<long>(targetContentOffset.x / page) + 1);
}

GuessBillboardViewController::Board GuessBillboardViewController::boardOf(const ui::TableView& table) const {
    return &table == tables[kGoldBoard].get() ? kGoldBoard : kCountBoard;
}

long GuessBillboardViewController::tableViewNumberOfRowsInSection(ui::TableView& table, long) {
    return static_cast<long>(rows[boardOf(table)].size());
}

std::shared_ptr<ui::TableViewCell> GuessBillboardViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<GuessBankCell>(
        table.dequeueReusableCellWithIdentifier(GuessBankCell::resuableIndentifier()));
    const auto& boardRows = rows[boardOf(table)];
    // A row outside the current data leaves the cell unfilled instead of reading past the end.
    if (cell && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < boardRows.size()) {
        const auto& row = boardRows[static_cast<std::size_t>(indexPath.row)];
        cell->creatCellContentWithTitle(row->itemUsername, indexPath.row, row->itemValue);
    }
    return cell;
}
