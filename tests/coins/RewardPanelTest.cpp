// The tipping panel: its cells and selection, the height it asks for, the guard of its two
// buttons, the grid on rotation, which delegates are told, and models with fewer amounts.

#include "coins/QVPopRewardView.h"
#include "coins/QVPopRewardViewCell.h"
#include "coins/QVPopRewardViewDelegate.h"
#include "coins/QVRewardModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controls/Button.h"
#include "tests/coins/CoinsTestSupport.h"
#include "ui/QVLabel.h"

namespace {

// Amounts go up in tens: modelWith(2) offers "10" and "20". The `custom` word is set even for no
// amounts, so the extra cell is there in every model.
QVRewardModel modelWith(int amounts) {
    QVRewardModel model;
    for (int i = 0; i < amounts; ++i) model.reward_list.push_back({std::to_string((i + 1) * 10), std::to_string((i + 1) * 10) + "金币"});
    model.custom = "充值";
    model.remain_sum_word = "剩余金币：";
    model.remain_sum = "1000";
    return model;
}

// The grid's cell at the index, laid out.
std::shared_ptr<QVPopRewardViewCell> gridCell(QVPopRewardView& view, long index) {
    // Lays the grid out first, so that the lookup sees cells for the present model and width.
    view.collectionView->layoutIfNeeded();
    return std::dynamic_pointer_cast<QVPopRewardViewCell>(
        view.collectionView->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0)));
}

// Includes the extra cell, so the number is one more than the amounts.
long gridCount(QVPopRewardView& view) { return view.collectionView->numberOfItemsInSection(0); }

// Records what the panel tells it; `conforms` false answers no operation.
class RecordingDelegate : public QVPopRewardViewDelegate {
public:
    // With false, a test can check that the panel asks `responds` before it calls the delegate.
    explicit RecordingDelegate(bool conforms = true) : conforms_(conforms) {}
    bool responds(Op) const override { return conforms_; }
    // Gets the extra cell's taps too, though those do not move the selection.
    void popRewardViewDidClickedButtonAtIndex(QVPopRewardView&, long index) override { cells.push_back(index); }
    void popRewardViewDidClickedRewardButtonActionWithSelectedIndex(QVPopRewardView&, long index) override {
        tips.push_back(index);
    }
    void popRewardViewDidClickedRankButtonAction(QVPopRewardView&, const std::shared_ptr<ui::Button>&) override { ++ranks; }

    std::vector<long> cells;
    std::vector<long> tips;
    int ranks = 0;

private:
    bool conforms_;
};

// Builds panels that share one delegate and keeps the rectangle the panel asks for.
class RewardPanelTest : public coinstest::CoinsTest {
protected:
    // The frame given here is a starting one, 200 high; the panel works out the height it needs
    // from the model and asks for it through the callback.
    std::shared_ptr<QVPopRewardView> panel(int amounts) {
        auto view = QVPopRewardView::create({0, 300, 320, 200});
        view->setDelegate(delegate);
        // The callback just records the rectangle; a test that needs the panel at that size sets
        // the frame itself.
        view->setRewardModel(modelWith(amounts), [this](QVPopRewardView&, const gfx::Rect& rect) { asked = rect; });
        return view;
    }
    // Held by the fixture, so it lives through the whole test whatever the panel keeps of it.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // The last rectangle asked for; it means something only after a model was set with the
    // callback.
    gfx::Rect asked;
};

TEST_F(RewardPanelTest, AmountsAndTheExtraCellFillTheGridAndTheSelectionMoves) {
    const auto view = panel(4);
    // Four amounts and the extra cell.
    ASSERT_EQ(gridCount(*view), 5);
    EXPECT_EQ(gridCell(*view, 0)->titleLabel()->text(), "10金币");
    EXPECT_EQ(gridCell(*view, 4)->titleLabel()->text(), "充值");
    // Two rows of three under a 5-point inset: 85; the panel ends 5 below the buttons.
    EXPECT_EQ(view->collectionView->frame().size.height, 85);
    // Index 4 is the second cell of the second row: one column in, and 5 + 40 = 45 down.
    const gfx::Rect extra = gridCell(*view, 4)->frame();
    // A third of 320 has no exact value, hence the tolerance.
    EXPECT_NEAR(extra.origin.x, 320.0 / 3, 1e-9);
    EXPECT_EQ(extra.origin.y, 45);
    EXPECT_NEAR(extra.size.width, 320.0 / 3, 1e-9);
    EXPECT_EQ(extra.size.height, 40);
    // Below the grid come a gap of 15, the buttons' 30 and the last 5, which make the 50; the
    // origin and the width stay as given.
    EXPECT_EQ(asked, (gfx::Rect{0, 300, 320, 85 + 50}));
    // Set from the right edge: 320 - 10 - 60 = 250.
    EXPECT_EQ(view->rewardButton->frame(), (gfx::Rect{320 - 10 - 60, 85 + 15, 60, 30}));
    // One button width and a gap of 10 further left, at 180.
    EXPECT_EQ(view->rankButton->frame().origin.x, 320 - 10 - 60 - 10 - 60);
    EXPECT_EQ(view->selectedIndex(), 0);
    // Cells are tapped in the window.
    view->setFrame(asked);
    view->show();
    // Lets the slide-in finish, so the taps meet the cells where they come to rest.
    qvtest::advance(1);
    shell->window->tap(gridCell(*view, 2));
    EXPECT_EQ(view->selectedIndex(), 2);
    shell->window->tap(gridCell(*view, 4));
    // The extra cell is not an amount: its tap reaches the delegate but leaves the choice at 2.
    EXPECT_EQ(view->selectedIndex(), 2);
    EXPECT_EQ(delegate->cells, (std::vector<long>{2, 4}));
    // The chosen cell has the red on both its text and its border, and the others keep the grey
    // text.
    EXPECT_EQ(gridCell(*view, 2)->titleLabel()->textColor(), gfx::Color::rgb255(255, 70, 70));
    EXPECT_EQ(gridCell(*view, 2)->titleLabel()->layer()->borderColor(), gfx::Color::rgb255(255, 70, 70));
    EXPECT_EQ(gridCell(*view, 0)->titleLabel()->textColor(), gfx::Color::rgb255(207, 207, 207));
    coinstest::renderPicture(shell->window, "reward-panel.png");
    // A new model keeps the selection; only the balance figure changes after a tip.
    view->setRewardModel(modelWith(5));
    EXPECT_EQ(view->selectedIndex(), 2);
    view->resetRemainSum("950");
    EXPECT_EQ(view->sumLabel->text(), "950");
    EXPECT_EQ(view->sumWordLabel->text(), "剩余金币：");
}

// The selection has to stay an index into the amounts, as the tip button reports it to the
// delegate.
TEST_F(RewardPanelTest, FewerAmountsResetTheSelectionAndNoAmountsTipNothing) {
    const auto view = panel(5);
    // With five amounts, index 4 is the last amount; the extra cell is at 5.
    view->cellTapped(4);
    // Index 4 is out of range for two amounts, so the choice falls back to the first.
    view->setRewardModel(modelWith(2));
    EXPECT_EQ(view->selectedIndex(), 0);
    view->rewardButtonTapped();
    EXPECT_EQ(delegate->tips, (std::vector<long>{0}));
    view->setRewardModel(modelWith(0));
    // Only the extra cell is left, and it cannot be tipped.
    ASSERT_EQ(gridCount(*view), 1);
    view->rewardButtonTapped();
    // Still the one tip from before the amounts went away.
    EXPECT_EQ(delegate->tips.size(), 1u);
}

// Guards against a double tap sending a second tip.
TEST_F(RewardPanelTest, EachButtonTakesOneTapInHalfASecond) {
    const auto view = panel(4);
    view->show();
    qvtest::advance(1);
    // No time passes between the two rounds. The buttons take turns, which shows that each has its
    // own guard: the first tap on one does not block the other.
    for (int tap = 0; tap < 2; ++tap) {
        shell->window->tap(view->rewardButton);
        shell->window->tap(view->rankButton);
    }
    EXPECT_EQ(delegate->tips.size(), 1u);
    EXPECT_EQ(delegate->ranks, 1);
    // Half a second is enough for both buttons to take a tap again.
    qvtest::advance(0.5);
    shell->window->tap(view->rewardButton);
    shell->window->tap(view->rankButton);
    EXPECT_EQ(delegate->tips.size(), 2u);
    EXPECT_EQ(delegate->ranks, 2);
}

// Dismissing moves the panel below the window but leaves it a subview, so a second show has only
// to slide it back.
TEST_F(RewardPanelTest, ThePanelSlidesInTheKeyWindowAndOut) {
    const auto view = panel(4);
    // Uses the height asked for, 135, on which the resting position below depends.
    view->setFrame(asked);
    view->show();
    EXPECT_EQ(view->superview(), shell->window);
    EXPECT_TRUE(view->isAdd);
    qvtest::advance(1);
    const double windowHeight = shell->window->bounds().size.height;
    // At rest the panel's lower edge meets that of the window.
    EXPECT_EQ(view->frame().origin.y, windowHeight - 135);
    view->dismiss();
    qvtest::advance(1);
    // Out of sight just under the window's lower edge.
    EXPECT_EQ(view->frame().origin.y, windowHeight);
    EXPECT_EQ(view->superview(), shell->window);
    // Shown again, it is not added twice.
    view->show();
    qvtest::advance(1);
    EXPECT_EQ(view->frame().origin.y, windowHeight - 135);
}

TEST_F(RewardPanelTest, TheGridFollowsARotationAndOnlyAConformingDelegateIsTold) {
    const auto view = panel(4);
    // Setting the frame stands for the owner's part of a rotation; the notification below then
    // makes the grid take up the new width.
    view->setFrame({0, 0, 480, 135});
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidChangeStatusBarOrientationNotification);
    // 480 over three columns gives 160 exactly, so no tolerance is needed.
    EXPECT_EQ(gridCell(*view, 1)->frame().origin.x, 160);
    EXPECT_EQ(gridCell(*view, 1)->frame().size.width, 160);
    const auto silent = std::make_shared<RecordingDelegate>(false);
    // Replaces the recording delegate that `panel` set.
    view->setDelegate(silent);
    view->cellTapped(1);
    view->rewardButtonTapped();
    view->rankButtonTapped();
    EXPECT_TRUE(silent->cells.empty() && silent->tips.empty() && silent->ranks == 0);
    // The panel's own selection moves even when the delegate takes no calls.
    EXPECT_EQ(view->selectedIndex(), 1);
}

}  // namespace
