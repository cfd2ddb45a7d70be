// The rows of the football statistics and timeline: titles, icons, values, the two bars'
// shares and fills, the home side on the left, and timeline rows on their team's side.

#include "platform/foundation/Json.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "stats/FootballTimeLineModule.h"
#include "stats/FootballTimelineViewCell.h"
#include "stats/FootballTongjiCell.h"
#include "stats/FootballTongjiModule.h"
#include "ui/BtnCustom.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

namespace {

// Counts are shared out over their sum and then limited to the range 0 to 1: "3" and "1" give 3/4
// and 1/4, while "-1" and "3" give -1/2 and 3/2, cut to 0 and 1. A sum of zero or less, as with
// "-3" and "1", gives 0 for both. Empty or infinite values count as 0. Percentages are each
// divided by 100 and limited on their own, so they need not add up to 1.
TEST(FootballRowsTest, SharesStayBetweenZeroAndOne) {
    struct Case {
        const char* left;
        const char* right;
        bool percentage;
        float shareLeft;
        float shareRight;
    };
    const Case cases[] = {
        {"0", "5", false, 0, 1},        {"0", "0", false, 0, 0},       {"3", "1", false, 0.75f, 0.25f},
        {"", "4", false, 0, 1},         {"-3", "1", false, 0, 0},      {"-1", "3", false, 0, 1},
        {"1e999", "2", false, 0, 1},    {"60%", "40%", true, 0.6f, 0.4f}, {"150%", "-5%", true, 1, 0},
        {"", "abc", true, 0, 0},
    };
    for (const auto& c : cases) {
        const auto shares = c.percentage ? football_shares::ofPercentages(c.left, c.right)
                                         : football_shares::ofCounts(c.left, c.right);
        EXPECT_FLOAT_EQ(shares.left, c.shareLeft) << c.left << " : " << c.right;
        EXPECT_FLOAT_EQ(shares.right, c.shareRight) << c.left << " : " << c.right;
    }
}

// The side is chosen by the home id handed to the cell, not by the order of the teams in the file.
TEST(FootballRowsTest, AStatisticsRowPutsTheHomeTeamLeftAndFillsItsBars) {
    FootballTongjiModule module;
    module.initContentWithDic(fnd::Json::parse(
        R"({"data":{"102":{"total_scoring_att":"0","possession_percentage":"40%"},"101":{"total_scoring_att":5,"possession_percentage":"60%"}}})"));
    // The file names 102 first, so the module takes the home team 101 for the visitor. The rows
    // below mean nothing unless this holds.
    ASSERT_EQ(module.infoVisitID, 101);
    auto cell = FootballTongjiCell::create(ui::TableViewCellStyle::Default, "cellIDentifyTongji");
    cell->setFrame({0, 0, 340, 60});
    struct Row {
        long index;
        const char* title;
        const char* left;
        const char* right;
        // The left bar works in reverse: its progress view covers the track from full width and
        // shrinks as the share grows. The visible stretch is therefore 150 minus that view's
        // width, 90 for a share of 0.6.
        double redStretch;  // of the left track's 150
        double blueFill;    // of the right track's 150
    };
    // One row of counts and one of percentages. 5 against 0 gives the whole left track and nothing
    // on the right; 60% and 40% of 150 give 90 and 60.
    const Row rows[] = {{0, "射门", "5", "0", 150, 0}, {13, "控球率", "60%", "40%", 90, 60}};
    for (const auto& row : rows) {
        // The same cell is filled again for each row, as a table does when it reuses cells, so
        // every value must be replaced.
        cell->creatContentWithItem(&module, row.index, "101");
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->cellImageV->titleForState(ui::ControlStates::Normal), row.title);
        EXPECT_EQ(cell->cellLeftContent->text(), row.left);
        EXPECT_EQ(cell->cellRightContent->text(), row.right);
        EXPECT_DOUBLE_EQ(cell->cellProgressBgVLeft->frame().size.width, 150);
        // The shares are floats, so 0.6 of 150 is not exactly 90 and a small tolerance is needed.
        EXPECT_NEAR(150 - cell->cellProgressLeft->frame().size.width, row.redStretch, 1e-3) << row.title;
        EXPECT_NEAR(cell->cellProgressRight->frame().size.width, row.blueFill, 1e-3) << row.title;
    }
    // Without statistics: title and icon, empty values, empty bars.
    cell->creatContentWithItem(nullptr, 14, "101");
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->cellImageV->titleForState(ui::ControlStates::Normal), "角球");
    EXPECT_EQ(cell->cellLeftContent->text(), "");
    // An empty left bar has its progress view at the full 150, while an empty right bar has it at
    // 0.
    EXPECT_DOUBLE_EQ(cell->cellProgressLeft->frame().size.width, 150);
    EXPECT_DOUBLE_EQ(cell->cellProgressRight->frame().size.width, 0);
}

// A row is placed by comparing the event's team id with the home and visiting ids. The cell has to
// show one side and hide the other again each time it is filled.
TEST(FootballRowsTest, TimelineRowsStandOnTheirTeamsSide) {
    auto cell = FootballTimelineViewCell::create(ui::TableViewCellStyle::Default, "FootballTimelineViewCell");
    FootballTimeLineItem goal;
    goal.initContentWithDic(fnd::Json::parse(R"({"time":23,"event_code_cn":"进球","sl_team_id":"101","Info":"进球 林一鸣"})"));
    cell->creatContentWithItem(goal, "101", "102");
    EXPECT_FALSE(cell->cellLeftTitle->isHidden());
    EXPECT_TRUE(cell->cellRightTitle->isHidden());
    EXPECT_TRUE(cell->cellRightImage->isHidden());
    EXPECT_EQ(cell->cellLeftTime->text(), "23′");
    EXPECT_EQ(cell->cellLeftTitle->text(), "进球 林一鸣");
    // The same row reused for a visiting goal, then for the start mark (no team, no minute).
    cell->creatContentWithItem(goal, "102", "101");
    // Swapping the two ids turns the same goal into one for the visitors, so the left side shown
    // before must now be hidden.
    EXPECT_TRUE(cell->cellLeftTitle->isHidden());
    EXPECT_EQ(cell->cellRightTime->text(), "23′");
    FootballTimeLineItem start;
    start.infoEvent_code = "begin";
    cell->creatContentWithItem(start, "101", "102");
    // An event without a team falls to the right side with its icon shown. The texts left from the
    // goal have to be cleared, not just kept.
    EXPECT_EQ(cell->cellRightTitle->text(), "");
    EXPECT_EQ(cell->cellRightTime->text(), "");
    EXPECT_FALSE(cell->cellRightImage->isHidden());
    EXPECT_TRUE(cell->cellLeftImage->isHidden());
}

}  // namespace
