#pragma once

#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "platform/ui/controller/ViewController.h"
#include "stats/QVCast.h"
#include "stats/QVMatchBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVCastListView;

namespace ui {
class CollectionView;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// The line-up of a football match drawn on a pitch: the home team's starters in the upper half
// (goalkeeper at the top), the visiting team's in the lower half, the team names and
// formations in the corners, and under the pitch the coaches and substitutes. Embedded in the
// line-up tab; it loads once, when its view loads, and tells its owner when its height changes.
class QVCastViewController : public ui::ViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr long kSections = 14;
    static constexpr long kColumns = 5;

    std::string className() const override { return "QVCastViewController"; }

    void setMatchId(std::int64_t id) { matchId = id; }
    void setDateString(const std::string& day) { dateString = day; }
    void setClickedPlayer(std::function<void(const std::string&, const std::string&)> block) { clickedPlayer = std::move(block); }
    void setUpdateTableHeader(std::function<void()> block) { updateTableHeader = std::move(block); }
    // Draws the pitch again (after a rotation).
    void reloadData();
    // Places the pitch, the names, the formations and the list at the width of the view's
    // superview.
    void layoutPage();

    std::string dateString;
    std::int64_t matchId = 0;
    std::function<void(const std::string& team, const std::string& player)> clickedPlayer;
    std::function<void()> updateTableHeader;
    std::optional<QVMatchBase> matchBase;
    std::optional<QVCast> cast;

    std::shared_ptr<ui::ScrollView> contentView;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::Label> hostTeamNameLabel;
    std::shared_ptr<ui::Label> guestTeamNameLabel;
    std::shared_ptr<ui::Label> hostFormationLabel;
    std::shared_ptr<ui::Label> guestFormationLabel;
    std::shared_ptr<QVCastListView> castListView;

    // The players of each team, by the match info's team ids.
    const std::vector<QVCastItem>& castHomeTeamList() const;
    const std::vector<QVCastItem>& castGuestTeamList() const;
    // The player standing at a place of the pitch, or none.
    const QVCastItem* playerAt(long section, long item) const;

    // ---- The grid ----
    long numberOfSectionsInCollectionView(ui::CollectionView&) override { return kSections; }
    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long) override { return kColumns; }
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                 const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& grid, const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& grid, ui::CollectionViewFlowLayout&,
                                                         const ui::IndexPath&) override;
    gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                               long section) override;
    double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                   long) override {
        return 0;
    }
    double collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                        long) override {
        return 0;
    }

protected:
    friend class ui::ViewController;
    QVCastViewController() = default;
    void loadView() override;
    void viewDidLoad() override;

private:
    void buildViews();
    void matchDataArrived(const std::optional<fnd::Json>& reply);
    void castArrived(const std::optional<fnd::Json>& reply);
    std::string teamField(std::optional<std::string> QVMatchData::*field) const;
    double margin() const;
};
