/*
 * Shows the line-ups of a match: a picture of the pitch with a grid of players over it, and the
 * list of coaches and substitutes below. viewDidLoad builds the views and asks for the match;
 * matchDataArrived stores it and then asks for the line-up, because castArrived needs the match's
 * team ids to pick each side's players, formation and coach. The grid's cells are filled through
 * playerAt, which reads both stored replies. layoutPage derives the frames from the page width and
 * runs at each layout of the root view and whenever the list reports a new height.
 */
#include "stats/QVCastViewController.h"

#include "core/AppConfig.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "stats/QVCastCells.h"
#include "stats/QVCastListView.h"
#include "stats/RequsetManagerCast.h"

#include <algorithm>

namespace {

// The page's own view lays the page out whenever it is laid out.
class CastPageView : public ui::View {
public:
    // Weak, because the controller holds this view and a strong pointer back would keep both
    // alive.
    std::weak_ptr<QVCastViewController> page;
    void layoutSubviews() override {
        ui::View::layoutSubviews();
        if (const auto owner = page.lock()) owner->layoutPage();
    }

protected:
    friend class ui::View;
    CastPageView() = default;
};

std::shared_ptr<ui::Label> whiteLabel() {
    auto label = ui::Label::create();
    label->setTextColor(gfx::Color::white(1));
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(AppConfig::fontCustomWithSize(11));
    return label;
}

// Gives the list getters something lasting to refer to when a team has no players; a local list
// would be gone on return.
const std::vector<QVCastItem>& noPlayers() {
    static const std::vector<QVCastItem> none;
    return none;
}

// Sections 0 to 6 are the home bands from goal to attack, and from 7 on come the visitors' bands
// from attack to goal. The value has to match the seven depth codes that sectionG and sectionA
// count through.
constexpr long kHalf = 7;

}  // namespace

void QVCastViewController::loadView() {
    auto root = ui::View::make<CastPageView>(gfx::Rect{});
    // Set before the view is installed, so that its layouts can find the controller.
    root->page = sharedAs<QVCastViewController>();
    setView(root);
}

void QVCastViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The views come before the request, because the reply handlers write to the labels and the
    // list without testing that they exist.
    buildViews();
    const std::weak_ptr<QVCastViewController> weakSelf = sharedAs<QVCastViewController>();
    RequsetManagerCast::fetchMatchDataWithDateString(dateString, matchId, [weakSelf](const RequestResultPtr& result) {
        if (const auto self = weakSelf.lock()) self->matchDataArrived(result->data);
    });
}

void QVCastViewController::buildViews() {
    const auto root = view();
    contentView = ui::ScrollView::create();
    contentView->setScrollsToTop(false);
    root->addSubview(contentView);
    imageView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("football_field_bg"));
    contentView->addSubview(imageView);
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView = ui::CollectionView::create({}, layout);
    collectionView->setBackgroundColor(gfx::Color::clear());
    collectionView->registerCellClass<QVCastViewCell>(QVCastViewCell::kReuseIdentifier);
    collectionView->setDataSource(sharedAs<QVCastViewController>());
    collectionView->setDelegate(sharedAs<QVCastViewController>());
    // Added after the picture and given a clear background, so the pitch shows between the shirts.
    contentView->addSubview(collectionView);
    hostTeamNameLabel = whiteLabel();
    guestTeamNameLabel = whiteLabel();
    hostFormationLabel = whiteLabel();
    guestFormationLabel = whiteLabel();
    // The names stand above the grid; the formations lie on the pitch.
    for (const auto& label : {hostFormationLabel, guestFormationLabel, hostTeamNameLabel, guestTeamNameLabel}) {
        contentView->addSubview(label);
    }
    castListView = QVCastListView::create();
    const std::weak_ptr<QVCastViewController> weakSelf = sharedAs<QVCastViewController>();
    // Runs when the list has taken its new height. The page is laid out first, so that
    // updateTableHeader finds it at its full size.
    castListView->updateFrameBlock = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->layoutPage();
        if (self->updateTableHeader) self->updateTableHeader();
    };
    // Taps in the list leave through the same clickedPlayer as taps on the pitch.
    castListView->clickPlayer = [weakSelf](const std::string& team, const std::string& player) {
        const auto self = weakSelf.lock();
        if (self && self->clickedPlayer) self->clickedPlayer(team, player);
    };
    contentView->addSubview(castListView);
}

double QVCastViewController::margin() const {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 36 : 12;
}

void QVCastViewController::layoutPage() {
    // loadView installs the root before buildViews has made anything, so a layout may come too
    // early.
    if (!contentView) return;
    const auto root = view();
    const auto parent = root->superview();
    // The parent's width is preferred because the root's own frame is an outcome of this method.
    const double width = parent ? parent->bounds().size.width : root->bounds().size.width;
    // The pitch takes the full width and keeps the picture's proportions: a picture of 750 by 1000
    // on a page 375 wide gives 1000 / (750 / 375) = 500.
    const gfx::Size picture = imageView->image().size();
    // Without a picture the pitch has no height (rather than a height divided by zero).
    const double pitch = picture.width > 0 ? picture.height / (picture.width / width) : 0;
    // The list works out its own height in showSubstitutes; here it is only read and kept while
    // the list is moved below the pitch.
    const double listHeight = castListView->frame().size.height;
    castListView->setFrame({0, pitch, width, listHeight});
    contentView->setFrame({0, 0, width, pitch + listHeight});
    // The content is as large as the frame, so this view has nothing to scroll; the page stands at
    // its full height.
    contentView->setContentSize({width, pitch + listHeight});
    root->setFrame({0, 0, width, pitch + listHeight});
    imageView->setFrame({0, 0, width, pitch});
    collectionView->setFrame({0, 0, width, pitch});
    const double u = margin();
    // The formation labels keep the size that sizeToFit gave them in castArrived, and only their
    // place is worked out. With a width of 375 and a margin of 12, a label 30 wide starts at x =
    // 333.
    const gfx::Size host = hostFormationLabel->frame().size;
    const gfx::Size guest = guestFormationLabel->frame().size;
    hostFormationLabel->setFrame({width - host.width - u, u, host.width, host.height});
    guestFormationLabel->setFrame({width - guest.width - u, pitch - u - guest.height, guest.width, guest.height});
    hostTeamNameLabel->setFrame({u, u, 100, 15});
    guestTeamNameLabel->setFrame({u, pitch - u - 15, 100, 15});
    // The cell sizes derive from the grid's frame, so the layout has to ask for them again after
    // the frame was set.
    collectionView->collectionViewLayout()->invalidateLayout();
}

void QVCastViewController::reloadData() {
    if (collectionView) collectionView->reloadData();
}

// Takes a pointer to the member so that one place deals with every gap: no match, no data in it or
// no value all give an empty text.
std::string QVCastViewController::teamField(std::optional<std::string> QVMatchData::*field) const {
    if (!matchBase || !matchBase->data) return "";
    return ((*matchBase->data).*field).value_or("");
}

void QVCastViewController::matchDataArrived(const std::optional<fnd::Json>& reply) {
    if (!reply || !reply->is_object()) return;
    // Stored before the line-up is requested, since castArrived and the list getters look up the
    // team ids in it.
    matchBase = fnd::modelFromJson<QVMatchBase>(*reply);
    hostTeamNameLabel->setText(fnd::stringWithFormat("%@（主）", teamField(&QVMatchData::Team1)));
    guestTeamNameLabel->setText(fnd::stringWithFormat("%@（客）", teamField(&QVMatchData::Team2)));
    const std::weak_ptr<QVCastViewController> weakSelf = sharedAs<QVCastViewController>();
    RequsetManagerCast::fetchCastWithDateString(dateString, matchId, [weakSelf](const RequestResultPtr& result) {
        if (const auto self = weakSelf.lock()) self->castArrived(result->data);
    });
    castListView->updateHostName(teamField(&QVMatchData::Team1));
    castListView->updateGuestName(teamField(&QVMatchData::Team2));
}

void QVCastViewController::castArrived(const std::optional<fnd::Json>& reply) {
    // Without a usable reply the page stays as it is, with the team names but no new players.
    if (!reply || !reply->is_object()) return;
    cast = fnd::modelFromJson<QVCast>(*reply);
    if (!cast) return;
    const std::string hostId = teamField(&QVMatchData::Team1Id);
    const std::string guestId = teamField(&QVMatchData::Team2Id);
    hostFormationLabel->setText(cast->formationOfTeam(hostId));
    guestFormationLabel->setText(cast->formationOfTeam(guestId));
    // The labels can be measured only once their text is set; layoutPage later relies on these
    // sizes.
    hostFormationLabel->sizeToFit();
    guestFormationLabel->sizeToFit();
    const double width = view()->bounds().size.width;
    const double gridHeight = collectionView->frame().size.height;
    const gfx::Size host = hostFormationLabel->frame().size;
    const gfx::Size guest = guestFormationLabel->frame().size;
    // This place holds until the next layoutPage, which puts both labels at margin() from the
    // edges. The list update below leads there through updateFrameBlock.
    hostFormationLabel->setFrame({width - host.width - 12, 12, host.width, host.height});
    guestFormationLabel->setFrame({width - guest.width - 12, gridHeight - 12 - guest.height, guest.width, guest.height});
    const auto coachOf = [this](const std::string& id) {
        const auto found = cast->coach.find(id);
        return found == cast->coach.end() ? std::string() : found->second;
    };
    // The coaches' names go in before the lists, because setting them doesn't reload the table,
    // while updateWithHostCastList does.
    castListView->updateHostCoachName(coachOf(hostId));
    castListView->updateGuestCoachName(coachOf(guestId));
    castListView->updateWithHostCastList(castHomeTeamList(), castGuestTeamList());
    collectionView->reloadData();
}

// Gives an empty list until a line-up has arrived, and also when the line-up has no entry under
// the home team's id. The reference may lead into cast, so it must not be kept beyond the next
// castArrived.
const std::vector<QVCastItem>& QVCastViewController::castHomeTeamList() const {
    if (!cast) return noPlayers();
    const auto found = cast->data().find(teamField(&QVMatchData::Team1Id));
    return found == cast->data().end() ? noPlayers() : found->second;
}

const std::vector<QVCastItem>& QVCastViewController::castGuestTeamList() const {
    if (!cast) return noPlayers();
    const auto found = cast->data().find(teamField(&QVMatchData::Team2Id));
    return found == cast->data().end() ? noPlayers() : found->second;
}

// Finds who stands at a place of the grid, or null. Section 8, item 3 is a visiting place in band
// 8 - 7 = 1, so it wants the codes "AM" and "CL"; section 1, item 3 wants a home player with "D1"
// and "CL". A player with an unknown code has kNotFound as his index and matches no place.
const QVCastItem* QVCastViewController::playerAt(long section, long item) const {
    const bool home = section < kHalf;
    const auto& players = home ? castHomeTeamList() : castGuestTeamList();
    const std::int64_t band = home ? section : section - kHalf;
    // The first player of the list standing there takes the place.
    const auto found = std::find_if(players.begin(), players.end(), [&](const QVCastItem& player) {
        return player.row() == item && (home ? player.sectionG() : player.sectionA()) == band;
    });
    return found == players.end() ? nullptr : &*found;
}

std::shared_ptr<ui::CollectionViewCell> QVCastViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& grid, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVCastViewCell>(
        grid.dequeueReusableCellWithReuseIdentifier(QVCastViewCell::kReuseIdentifier, indexPath));
    const QVCastItem* player = playerAt(indexPath.section, indexPath.row);
    if (player) {
        cell->imageView->setImage(
            gfx::ImageLibrary::shared().imageNamed(indexPath.section < kHalf ? "icon_host_shirt" : "icon_guest_shirt"));
        cell->nameLabel->setText(player->player_name_cn.value_or(""));
        cell->numberLabel->setText(player->shirt_number.value_or(""));
        // The cell keeps its own copy, so a later tap doesn't depend on a pointer into the
        // line-up.
        cell->castItem = *player;
    } else {
        // Cells are reused, so an empty place has to wipe the shirt, texts and player left from
        // its former use.
        cell->imageView->setImage(gfx::Image());
        cell->nameLabel->setText("");
        cell->numberLabel->setText("");
        cell->castItem.reset();
    }
    return cell;
}

void QVCastViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& grid,
                                                                  const ui::IndexPath& indexPath) {
    const auto cell = std::dynamic_pointer_cast<QVCastViewCell>(grid.cellForItemAtIndexPath(indexPath));
    // A place counts as empty only if both texts are; a player with a number but no name can still
    // be tapped and is reported with an empty name.
    if (!cell || (cell->nameLabel->text().empty() && cell->numberLabel->text().empty())) return;
    if (!clickedPlayer) return;
    const std::string team = teamField(indexPath.section < kHalf ? &QVMatchData::Team1 : &QVMatchData::Team2);
    clickedPlayer(team, cell->castItem ? cell->castItem->player_name_cn.value_or("") : "");
}

gfx::Size QVCastViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& grid,
                                                                           ui::CollectionViewFlowLayout&,
                                                                           const ui::IndexPath&) {
    const gfx::Size size = grid.frame().size;
    // The 20 covers the 8 above the first section and the 8 below the last, with 4 to spare; the
    // 10 covers the 5 on either side of those two sections. The lower bound keeps the sizes from
    // turning negative while the grid has no frame.
    return {std::max(0.0, (size.width - 10) / kColumns), std::max(0.0, (size.height - 20) / kSections)};
}

gfx::EdgeInsets QVCastViewController::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                 ui::CollectionViewFlowLayout&,
                                                                                 long section) {
    // Only the outermost sections keep a distance from the upper and lower edges. Larger values
    // need a larger deduction in the item size above, or the sections no longer fit the height of
    // the pitch.
    if (section == 0) return {8, 5, 0, 5};
    if (section == kSections - 1) return {0, 5, 8, 5};
    return {0, 0, 0, 0};
}
