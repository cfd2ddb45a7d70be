/*
 * Runs the team chooser: two paged tables, the catalogue with folding groups and the followed
 * teams, under a segmented control. Both tables have this controller as data source, and the list
 * they get depends on the segment, not on the table that asks. A page change therefore moves the
 * segment in scrollPageEventIndex, and scrollEndUpdateTable then picks the visible table and
 * reloads it. Taps on rows go to AttentionTeamManager, whose items are shared with dataArr_. On a
 * first run the catalogue arrives later through a finish block; otherwise it is taken from the
 * store at once.
 */
#include "follow/FocusViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "follow/FocusTableViewCell.h"
#include "follow/LeftMenuCell.h"
#include "follow/TeamItem.h"
#include "platform/foundation/Json.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BtnCustom.h"
#include "ui/QVTableView.h"

namespace {

constexpr const char* kCatalogueTitle = "选择您关注的球队";
constexpr const char* kFollowedTitle = "已选中的球队";
const gfx::Color& chooserGrey() {
    static const gfx::Color grey = gfx::Color::rgb255(58, 58, 58);
    return grey;
}

}  // namespace

// viewDidLoad installs a block only on a first run; on other openings the token is empty and the
// store is left alone.
FocusViewController::~FocusViewController() {
    // The store keeps one finish block; drop ours unless another screen has replaced it since.
    if (finishBlockToken_) AttentionTeamManager::sharedManager().clearGetCustomFinishBlcok(*finishBlockToken_);
}

// Has to be called before the view loads: viewDidLoad chooses the header, the 跳过 button and the
// loading path by this flag, and setScrollViewFrame leaves room for the header by it.
void FocusViewController::isPresentToRedrawView() { isFirstOpenApp_ = true; }

void FocusViewController::setScreenParameters(const fnd::Json& parameters) {
    if (screenParameterFlag(parameters, "firstRun")) isPresentToRedrawView();
}

double FocusViewController::headerHeight() {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 50 : 36;
}

void FocusViewController::setupView() { view()->setBackgroundColor(gfx::Color::white()); }

void FocusViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    kit::Analytics::shared().event("left_focus");
    setTitle(kCatalogueTitle);
    const auto root = view();
    const double width = root->bounds().size.width;
    const double height = root->bounds().size.height;
    using namespace ui::Autoresizing;

    segment_ = ui::SegmentedControl::create(std::vector<std::string>{"关注球队", "已选球队"});
    segment_->setMomentary(false);
    segment_->setMultipleTouchEnabled(false);
    segment_->setFrame({0, 0, width - 200, 30});
    segment_->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin);
    segment_->setSelectedSegmentIndex(0);
    // Weak, since this screen holds the control; a strong pointer in the control's handler would
    // form a ring and keep the destructor from running.
    const std::weak_ptr<FocusViewController> weak = sharedAs<FocusViewController>();
    segment_->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->barSegemntClickEvent(static_cast<ui::SegmentedControl&>(control));
        },
        ui::ControlEvent::ValueChanged);
    navigationItem().setTitleView(segment_);

    // Set before initScrollViewWithFrame, because the current page is asked for right after that
    // call and the pages come from this block.
    scrollContentViews = [weak] {
        const auto self = weak.lock();
        return self ? self->createScrollViewContentVs() : std::vector<std::shared_ptr<ui::View>>{};
    };
    scrollFinish = [weak](std::int64_t index) {
        if (const auto self = weak.lock()) self->scrollPageEventIndex(index);
    };
    // Shared by both ways a page change can end: a swipe that comes to rest and the animated
    // scroll started from the segment.
    const auto endUpdate = [weak] {
        if (const auto self = weak.lock()) self->scrollEndUpdateTable();
    };
    scrollEndDecelerating = endUpdate;
    scrollEndAnimation = endUpdate;
    initScrollViewWithFrame({0, 0, width, height - kFinishButtonHeight});
    // This screen is also its tables' delegate, so the paging view is given the pager's own
    // delegate part explicitly; and its top stays below the first-run header when the view
    // changes size.
    scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<BaeScrollViewController>(sharedAs<FocusViewController>())));
    scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    currentShowTableV_ = std::dynamic_pointer_cast<QVTableView>(currentViewInScrollV());

    if (isFirstOpenApp_) {
        navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
            "跳过", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
                if (const auto self = weak.lock()) self->actionJumpPressed();
            }));
    }
    addFinishButton();
    setStatisName("我的关注");
    setStatisReferer("菜单");

    if (isFirstOpenApp_) {
        addFirstRunHeader();
        navigationItem().setLeftBarButtonItem(nullptr);
        // The waiting sign put up here is taken down by the finish block, so the block must be
        // installed before teamPushLabelUpdate starts the load.
        Common::showWaitingOnViewControl(sharedAs<FocusViewController>());
        installCatalogueFinishBlock();
        AttentionTeamManager::sharedManager().teamPushLabelUpdate();
    } else {
        takeCatalogueFromStore();
        // infoOpenState sits on items shared with the store and so can outlive this screen;
        // without the reset, groups opened last time would show open again.
        for (const auto& league : dataArr_) {
            if (league) league->infoOpenState = false;
        }
    }
    cancelLeftItemBtn();
}

void FocusViewController::installCatalogueFinishBlock() {
    // The block is in place before the load starts, so a load that ends at once still runs it.
    const std::weak_ptr<FocusViewController> weak = sharedAs<FocusViewController>();
    // The returned token lets the destructor remove this block only. The block holds the screen
    // weakly and does nothing if the screen has gone before the load ends.
    finishBlockToken_ = AttentionTeamManager::sharedManager().setGetCustomFinishBlcok([weak] {
        const auto self = weak.lock();
        if (!self) return;
        Common::hideWaitingOnViewControl(self);
        self->takeCatalogueFromStore();
        if (self->currentShowTableV_) self->currentShowTableV_->reloadData();
    });
}

void FocusViewController::takeCatalogueFromStore() {
    const auto& store = AttentionTeamManager::sharedManager();
    // Copies the list but not the items: both lists point to the same TeamItem objects, so a
    // change to an item shows in both.
    dataArr_ = store.teamList;
    // A snapshot of the followed keys at this moment; later changes in the store do not reach it.
    oldTeamSelectKey_.assign(store.teamCustomKey.begin(), store.teamCustomKey.end());
}

void FocusViewController::addFinishButton() {
    const auto root = view();
    const double width = root->bounds().size.width;
    const double height = root->bounds().size.height;
    finishButton_ = ui::Button::create(ui::ButtonType::System);
    finishButton_->setFrame({0, height - kFinishButtonHeight, width, kFinishButtonHeight});
    finishButton_->setTitle("完 成", ui::ControlStates::Normal);
    finishButton_->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    finishButton_->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    using namespace ui::Autoresizing;
    finishButton_->setAutoresizingMask(FlexibleTopMargin | FlexibleWidth);
    const std::weak_ptr<FocusViewController> weak = sharedAs<FocusViewController>();
    finishButton_->addTarget(
        weak,
        [weak] {
            if (const auto self = weak.lock()) self->btnPresentFinishAction();
        },
        ui::ControlEvent::TouchUpInside);
    root->addSubview(finishButton_);
}

void FocusViewController::addFirstRunHeader() {
    const double width = view()->bounds().size.width;
    const double height = headerHeight();
    using namespace ui::Autoresizing;
    headerLabel_ = ui::Label::create(gfx::Rect{0, 0, width, height});
    headerLabel_->setText(kCatalogueTitle);
    headerLabel_->setTextAlignment(gfx::TextAlignment::Center);
    headerLabel_->setTextColor(chooserGrey());
    headerLabel_->setFont(AppConfig::sharedManager().fontNormalSystem());
    headerLabel_->setBackgroundColor(gfx::Color::white());
    headerLabel_->setAutoresizingMask(FlexibleWidth | FlexibleBottomMargin);
    const auto rule = ui::View::create(gfx::Rect{0, height - 0.5, width, 0.5});
    rule->setBackgroundColor(chooserGrey());
    rule->setAutoresizingMask(FlexibleWidth);
    headerLabel_->addSubview(rule);
    view()->addSubview(headerLabel_);
}

void FocusViewController::viewWillAppear(bool animated) {
    SettingBaseViewController::viewWillAppear(animated);
    // By now the view may have another size than in viewDidLoad, and the first-run header needs
    // its room, which the initial frame did not give.
    setScrollViewFrame();
}

void FocusViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    SettingBaseViewController::didRotateFromInterfaceOrientation(from);
    setScrollViewFrame();
    // The offset is in points, so after a width change it no longer falls on a page: page 1 starts
    // at 320 in a view 320 wide and at 568 once the view is 568 wide.
    if (segment_) setScrollViewContetnOffsetNoAnimationIndex(segment_->selectedSegmentIndex());
}

void FocusViewController::setScrollViewFrame() {
    if (!scrollView) return;
    const auto bounds = view()->bounds();
    const double top = isFirstOpenApp_ ? headerHeight() : 0;
    const double pageHeight = bounds.size.height - kFinishButtonHeight - top;
    scrollView->setFrame({0, top, bounds.size.width, pageHeight});
    // The pages were placed for the view's size when it loaded; they follow its present width.
    for (std::size_t index = 0; index < scrollVArr.size(); ++index) {
        // The position follows the index, so an empty slot leaves a gap and does not shift the
        // pages after it. At width 320 the two pages sit at 0 and 320, and the content is 640
        // wide.
        if (const auto& page = scrollVArr[index]) {
            page->setFrame({bounds.size.width * static_cast<double>(index), 0, bounds.size.width, pageHeight});
        }
    }
    scrollView->setContentSize({bounds.size.width * static_cast<double>(scrollVPageCount()), pageHeight});
}

std::vector<std::shared_ptr<ui::View>> FocusViewController::createScrollViewContentVs() {
    std::vector<std::shared_ptr<ui::View>> pages;
    using namespace ui::Autoresizing;
    // The order matters: page 0 belongs to segment 0, the catalogue, and page 1 to segment 1, the
    // followed teams. The tables themselves are set up alike.
    for (int page = 0; page < 2; ++page) {
        const auto table = QVTableView::create();
        table->setDataSource(sharedAs<ui::TableViewDataSource>());
        table->setDelegate(sharedAs<ui::TableViewDelegate>());
        table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        pages.push_back(table);
    }
    return pages;
}

void FocusViewController::scrollPageEventIndex(std::int64_t index) {
    if (index != 0 && index != 1) return;
    if (segment_) segment_->setSelectedSegmentIndex(static_cast<long>(index));
    setTitle(index == 0 ? kCatalogueTitle : kFollowedTitle);
}

void FocusViewController::scrollEndUpdateTable() {
    // Takes the empty-list notice off before the table is changed or filled again; otherwise it
    // would remain behind the rows once teams are followed.
    if (currentShowTableV_) currentShowTableV_->setBackgroundView(nullptr);
    currentShowTableV_ = std::dynamic_pointer_cast<QVTableView>(currentViewInScrollV());
    if (!currentShowTableV_) return;
    if (segment_ && segment_->selectedSegmentIndex() == 1) {
        // The followed rows are a copy made each time scrolling ends on this page. A tap reloads
        // the table from that same copy, so a row does not vanish at once when its team is
        // unticked.
        dataFocusedArr_ = AttentionTeamManager::sharedManager().teamCustomItem;
        if (getFocusTeamNumber() == 0) {
            currentShowTableV_->setSeparatorColor(gfx::Color::clear());
            currentShowTableV_->setBackgroundView(Common::showAlertTextUsingBackgroundOnViewFrame(
                currentShowTableV_, 0, std::string("您无关注球队"), std::string("可滑动去选择关注球队"), true, nullptr,
                {}));
        }
    }
    currentShowTableV_->reloadData();
    statisAdd();
}

void FocusViewController::barSegemntClickEvent(ui::SegmentedControl& sender) {
    // Only starts the scroll. The table is switched and reloaded through scrollEndAnimation once
    // the page has arrived.
    setScrollViewContetnOffsetIndex(sender.selectedSegmentIndex());
}

// Counts single teams: the whole-group entry is left out, and a group's own select state is not
// looked at. With the whole-group entry and three teams of one group selected, the result is 3.
long long FocusViewController::getFocusTeamNumber() const {
    long long count = 0;
    for (const auto& league : dataArr_) {
        if (!league) continue;
        for (const auto& entry : league->infoList) {
            if (!entry || entry->infoName == AttentionTeamManager::kWholeGroupName) continue;
            if (entry->infoSelectState) ++count;
        }
    }
    return count;
}

// ---- Tables (the page is the one the segment shows) ----

bool FocusViewController::showsCatalogue() const { return !segment_ || segment_->selectedSegmentIndex() == 0; }

std::shared_ptr<TeamItem> FocusViewController::itemAtIndexPath(const ui::IndexPath& indexPath) const {
    const auto inside = [](const auto& list, long index) {
        // The sign is tested before the cast, because a negative index turned into size_t would
        // become a huge number. An index outside the list gives null.
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                           : nullptr;
    };
    if (!showsCatalogue()) return inside(dataFocusedArr_, indexPath.row);
    const auto league = inside(dataArr_, indexPath.section);
    return league ? inside(league->infoList, indexPath.row) : nullptr;
}

long FocusViewController::numberOfSectionsInTableView(ui::TableView&) {
    return showsCatalogue() ? static_cast<long>(dataArr_.size()) : 1;
}

long FocusViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (!showsCatalogue()) return static_cast<long>(dataFocusedArr_.size());
    if (section < 0 || static_cast<std::size_t>(section) >= dataArr_.size()) return 0;
    const auto& league = dataArr_[static_cast<std::size_t>(section)];
    // A closed group has no rows but keeps its header, which is what the user taps to open it.
    return league && league->infoOpenState ? static_cast<long>(league->infoList.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FocusViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    const bool catalogue = showsCatalogue();
    // Separate identifiers keep the two kinds apart in the reuse pool: the selection style is set
    // only when a catalogue cell is created, so a shared pool would mix the styles.
    const char* identifier = catalogue ? kCatalogueCellIdentifier : kFollowedCellIdentifier;
    auto cell = std::dynamic_pointer_cast<FocusTableViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = FocusTableViewCell::create(ui::TableViewCellStyle::Subtitle, identifier);
        if (catalogue) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const auto item = itemAtIndexPath(indexPath);
    // Title and tick are set on each pass, also for a missing item, as a reused cell still holds
    // those of another row.
    cell->cellName->setTitle(item ? item->infoName : std::string(), ui::ControlStates::Normal);
    cell->cellFocus->setSelected(item && item->infoSelectState);
    return cell;
}

double FocusViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return showsCatalogue() ? kRowHeight : 0;
}

std::shared_ptr<ui::View> FocusViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    if (!showsCatalogue()) return nullptr;
    if (section < 0 || static_cast<std::size_t>(section) >= dataArr_.size()) return nullptr;
    const auto& league = dataArr_[static_cast<std::size_t>(section)];
    // A new header is built on each request, so its arrow is set from infoOpenState and not
    // remembered by the view.
    const auto header = LeftMenuCell::create(gfx::Rect{0, 0, table.bounds().size.width, kRowHeight});
    using namespace ui::Autoresizing;
    header->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                                FlexibleTopMargin | FlexibleBottomMargin);
    ui::bindTitleColor(
        header->cellName, [](const std::string& theme) -> std::optional<gfx::Color> {
            return focus_cells::focusNameColorForTheme(theme);
        },
        ui::ControlStates::Normal);
    header->cellName->titleLabel()->setFont(gfx::Font::systemFont(15));
    ui::bindBackgroundColor(header->cellSeqline, "SEPERATE");
    ui::bindBackgroundColor(header->cellName, "BG");
    const gfx::Rect bounds = header->bounds();
    header->cellName->setRectTitle({40, 5, bounds.size.width - 40, bounds.size.height - 10});
    // The tag carries the section to teamSelectToOpenState, which gets nothing but the button to
    // tell the groups apart.
    header->cellBgBtn->setTag(section);
    const std::weak_ptr<FocusViewController> weak = sharedAs<FocusViewController>();
    header->cellBgBtn->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->teamSelectToOpenState(static_cast<ui::Button&>(control));
        },
        ui::ControlEvent::TouchUpInside);
    header->setArrowImageWithLevelCell(0);
    header->cellArrow->setSelected(league && league->infoOpenState);
    header->cellName->setTitle(league ? league->infoName : std::string(), ui::ControlStates::Normal);
    if (league) header->setIconImageShowInBtnWithImageName(league->logo);
    return header;
}

void FocusViewController::teamSelectToOpenState(ui::Button& sender) {
    const long section = sender.tag();
    if (section < 0 || static_cast<std::size_t>(section) >= dataArr_.size()) return;
    const auto& league = dataArr_[static_cast<std::size_t>(section)];
    if (!league) return;
    // Flipped before the reload, because the section's row count is worked out from this state.
    league->infoOpenState = !league->infoOpenState;
    if (currentShowTableV_) currentShowTableV_->reloadSections({section}, ui::TableViewRowAnimation::Fade);
}

void FocusViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    isChange_ = true;
    if (const auto item = itemAtIndexPath(indexPath)) {
        AttentionTeamManager::sharedManager().setFocusElememtStateWithTeamInfo(item);
    }
    // The whole table is redrawn, so ticks that the store may have changed on other rows along
    // with this one show too.
    table.reloadData();
}
