#pragma once

#include "coins/QVRewardModel.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVPopRewardViewDelegate;
namespace ui {
class Button;
class Label;
}  // namespace ui

// The tipping panel of a match: a grid of the amounts offered (three to a row) with one extra
// cell after them that leads to buying coins, the user's balance, and the "排行" and "打赏"
// buttons (each takes no touches for 0.5 s after a tap). It sends nothing itself: its delegate
// answers the taps. `show` puts it into the key window the first time and slides it up from
// the bottom; `dismiss` (or a tap outside it) slides it down again.
class QVPopRewardView : public ui::View {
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

    // The grid's cells (amounts, then the extra cell) and the panel's parts.
    const std::vector<std::shared_ptr<ui::Button>>& gridCells() const { return cells_; }
    std::shared_ptr<ui::Button> rewardButton;
    std::shared_ptr<ui::Button> rankButton;
    std::shared_ptr<ui::Label> sumWordLabel;
    std::shared_ptr<ui::Label> sumLabel;
    // The thin line under the grid.
    std::shared_ptr<ui::View> linkView;
    // Set once the panel is in the key window.
    bool isAdd = false;

    // The cell taps and the two buttons.
    void cellTapped(long index);
    void rewardButtonTapped();
    void rankButtonTapped();

protected:
    friend class ui::View;
    QVPopRewardView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void rebuildGrid();
    void paintSelection();
    // The height of the grid's rows for the model's cells.
    double gridHeight() const;
    void placeControls();
    // Runs a button's action and keeps the button from taking touches for a moment.
    void guardedTap(const std::shared_ptr<ui::Button>& button, void (QVPopRewardView::*action)());

    std::weak_ptr<QVPopRewardViewDelegate> delegate_;
    QVRewardModel rewardModel_;
    std::vector<std::shared_ptr<ui::Button>> cells_;
    long selectedIndex_ = 0;
    bool shown_ = false;
    int dismissCount_ = 0;
};
