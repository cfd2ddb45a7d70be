#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"
#include "ui/DWBtnSelectView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GuessRank;
namespace ui {
class Button;
class ScrollView;
class TableView;
}  // namespace ui

// The guess leaderboard "排行榜": the count board ("次数排行", page 0) and the gold board
// ("金币排行", page 1) side by side in a paged scroll view, switched by a two-button bar or by
// swiping, for one period at a time (day, week, month, all time) chosen from a menu under the
// navigation title. Both boards are asked for together; the overlay goes once both answered,
// and answers of an earlier period's pair are dropped.
class GuessBillboardViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public DWBtnTitleDelete {
public:
    enum Board { kCountBoard = 0, kGoldBoard = 1 };
    static constexpr int kPeriodCount = 4;

    std::string className() const override { return "GuessBillboardViewController"; }
    void viewDidLoad() override;

    void loadData();
    // The title button: opens the period menu.
    void billboardTouch();
    // The menu's report of a row when it closes.
    void periodChosen(std::int64_t row);
    // The rank address of a board for the current period.
    std::string rankURL(Board board) const;
    static std::string periodTitle(int period);

    void btnSelectIndexActionBtnsV(long index, DWBtnSelectView& btnsV) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ui::ScrollView& scrollView, gfx::Point velocity,
                                                                  gfx::Point& targetContentOffset) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;

    int period = 0;
    std::shared_ptr<ui::Button> periodButton;
    std::shared_ptr<DWBtnSelectView> switchBar;
    std::shared_ptr<ui::ScrollView> pagesView;
    std::array<std::shared_ptr<ui::TableView>, 2> tables;
    std::array<std::vector<std::shared_ptr<GuessRank>>, 2> rows;

protected:
    GuessBillboardViewController() = default;
    friend class ui::ViewController;
    // Puts the period button under the navigation title before the screen is shown.
    void init() override;

private:
    void buildPeriodButton();
    void turnArrow(bool down);
    void boardAnswered(Board board, const fnd::Json& data);
    Board boardOf(const ui::TableView& table) const;

    // Counts the loads: answers of an older load are dropped.
    std::uint64_t loadGeneration_ = 0;
    bool oneArrived_ = false;
};
