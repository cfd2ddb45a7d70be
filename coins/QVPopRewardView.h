#pragma once

#include "coins/QVRewardModel.h"
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVLabel;
class QVPopRewardViewDelegate;
namespace ui {
class Button;
class CollectionView;
class Label;
}  // namespace ui

// The tipping panel of a match: a grid of the amounts offered (three to a row) with one extra
// cell after them that leads to buying coins, the user's balance, and the "排行" and "打赏"
// buttons (each takes no touches for 0.5 s after a tap). It sends nothing itself: its delegate
// answers the taps. `show` puts it into the key window the first time and slides it up from
// the bottom; `dismiss` (or a tap outside it) slides it down again.
class QVPopRewardView : public ui::View,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr double kCellHeight = 40;
    static constexpr double kGridTopInset = 5;

    static std::shared_ptr<QVPopRewardView> create(const gfx::Rect& frame = {}) {
        return make<QVPopRewardView>(frame);
    }
    ~QVPopRewardView() override;
    std::string className() const override { return "QVPopRewardView"; }

    void setDelegate(std::weak_ptr<QVPopRewardViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Shows the model and tells `completed` (when given) the frame that fits the content.
    using Completed = std::function<void(QVPopRewardView& view, const gfx::Rect& frame)>;
    void setRewardModel(QVRewardModel model, const Completed& completed = nullptr);
    const QVRewardModel& rewardModel() const { return rewardModel_; }
    // A new balance figure; the caption stays.
    void resetRemainSum(const std::string& sum);
    long selectedIndex() const { return selectedIndex_; }

    void show();
    // Hides the panel; nothing happens when it is not shown.
    void dismiss();
    bool isShown() const { return shown_; }
    int dismissCount() const { return dismissCount_; }

    // The grid (amounts, then the extra cell) and the panel's parts; the two balance labels
    // come with the first model.
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::Button> rewardButton;
    std::shared_ptr<ui::Button> rankButton;
    std::shared_ptr<ui::Label> sumWordLabel;
    std::shared_ptr<QVLabel> sumLabel;
    // The thin line under the grid.
    std::shared_ptr<ui::View> linkView;
    // Set once the panel is in the key window.
    bool isAdd = false;

    // The grid's height: the inset above the rows and 40 for each row of three cells.
    double gridHeight() const;

    long collectionViewNumberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                         const ui::IndexPath& indexPath) override;

    // The cell taps and the two buttons.
    void cellTapped(long index);
    void rewardButtonTapped();
    void rankButtonTapped();

protected:
    friend class ui::View;
    QVPopRewardView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void makeGrid();
    void makeBalanceLabels();
    void placeControls();
    // Runs a button's action and keeps the button from taking touches for a moment.
    void guardedTap(const std::shared_ptr<ui::Button>& button, void (QVPopRewardView::*action)());

    std::weak_ptr<QVPopRewardViewDelegate> delegate_;
    QVRewardModel rewardModel_;
    long selectedIndex_ = 0;
    // The grid keeps its first height until a model is set.
    bool modelSet_ = false;
    bool shown_ = false;
    int dismissCount_ = 0;
};
