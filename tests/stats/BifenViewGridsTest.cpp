// The stack of basketball statistics grids as the records arrive in different orders, and the
// box scores' marks, totals, extras and taps.

#include "platform/foundation/Json.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/theme/ThemeManager.h"
#include "stats/BifenView.h"
#include "tests/stats/BasketballFiles.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// The numbers are handed to dealBackData() to say what a record contains, so they must agree with
// the view's own and are written out for that reason.
enum Kind : std::int64_t { kBifen = 0, kPlayer = 1, kScoreTeam = 2, kScoreRank = 3, kStatsTeam = 4, kOnCourt = 5 };

// The values of one label, copied out of a grid, so that they can still be compared after the grid
// is redrawn or replaced. `background` is empty for a label without a background colour.
struct Cell {
    std::string text;
    double x;
    double y;
    double width;
    gfx::Color textColor;
    std::optional<gfx::Color> background;
};

// Works without server, table or clock: feed() hands a record straight to the view, which draws or
// redraws its grids at once. The tests find a grid by its tag and read it back as rows of cells,
// so they check what is laid out and not how the view keeps it.
class BifenViewGridsTest : public ::testing::Test {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    void TearDown() override {
        gfx::TextMeasurer::install(nullptr);
        // The idiom belongs to the shared device object; a test that leaves it on Pad would widen
        // the columns in the tests that follow.
        ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    }

    // Wraps the data in the record form of a data file. The code is stored but not compared on
    // this path: feeding the same code again still redraws.
    static void feed(BifenView& view, Kind kind, const std::string& data, std::int64_t code = 1) {
        view.dealBackData(Json{{"id", "f"}, {"code", code}, {"data", Json::parse(data)}}, kind);
    }
    // Null when no view has the tag or when it is of another class, so tests assert it before
    // reading the grid.
    static std::shared_ptr<GridTableV> grid(BifenView& view, long tag) {
        return std::dynamic_pointer_cast<GridTableV>(view.viewWithTag(tag));
    }
    // The cells of a grid row by row, each row left to right.
    static std::vector<std::vector<Cell>> rows(const GridTableV& grid) {
        // The key is the exact y of the label, so the cells of a row must share it to the last
        // bit. The map also puts the rows in order from top to bottom.
        std::map<double, std::vector<Cell>> byY;
        for (const auto& view : grid.subviews()) {
            const auto label = std::dynamic_pointer_cast<ui::Label>(view);
            // Other subviews are left out, and so is space without a label: a blank corner makes a
            // row one cell shorter, and a blank band gives no row.
            if (!label) continue;
            byY[label->frame().origin.y].push_back(
                {label->text(), label->frame().origin.x, label->frame().origin.y, label->frame().size.width, label->textColor(), label->backgroundColor()});
        }
        std::vector<std::vector<Cell>> result;
        for (auto& [y, cells] : byY) {
            // Subviews come in the order they were added, which need not be left to right.
            std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
            result.push_back(cells);
        }
        return result;
    }
    static std::vector<std::string> texts(const std::vector<Cell>& row) {
        std::vector<std::string> all;
        for (const auto& cell : row) all.push_back(cell.text);
        return all;
    }
    // Needs the grid to exist; the result of viewWithTag() is used unchecked here and in bottom().
    static double top(BifenView& view, long tag) { return view.viewWithTag(tag)->frame().origin.y; }
    static double bottom(BifenView& view, long tag) {
        const auto frame = view.viewWithTag(tag)->frame();
        return frame.origin.y + frame.size.height;
    }

    // Made with the fixture object, before SetUp() installs the text measurer. Tests with several
    // cases replace it for each one.
    std::shared_ptr<BifenView> view = BifenView::create({0, 0, 320, 0});
};

using Texts = std::vector<std::string>;

// One score record brings the grids 1000 and 1001, one box score record 1002 and 1003, the leaders
// 1004 and the comparison 1005. A new grid goes below what is already there, so the order on
// screen follows the arrivals and not the tags.
TEST_F(BifenViewGridsTest, ArrivalOrdersStackTheGrids) {
    struct Case {
        const char* name;
        std::vector<std::pair<Kind, std::string>> arrivals;
        std::vector<long> orderTopDown;
    };
    const Case cases[] = {
        {"in the cycle's order",
         {{kBifen, statstest::bifenData()},
          {kPlayer, statstest::playerData()},
          {kScoreRank, statstest::scoreRankData()},
          {kStatsTeam, statstest::statsTeamData()}},
         {1000, 1001, 1002, 1003, 1004, 1005}},
        {"no timeouts table first", {{kBifen, statstest::bifenData("2", "-1")}, {kPlayer, statstest::playerData()}}, {1001, 1002, 1003}},
        {"box scores before the score",
         {{kPlayer, statstest::playerData()}, {kBifen, statstest::bifenData()}},
         {1002, 1003, 1000, 1001}},
    };
    for (const auto& c : cases) {
        view = BifenView::create({0, 0, 320, 0});
        for (const auto& [kind, data] : c.arrivals) feed(*view, kind, data);
        // Zero makes the first grid start at 10, the same margin as at the sides; the width is
        // then 320 - 2 * 10 = 300.
        double previousBottom = 0;
        for (const long tag : c.orderTopDown) {
            ASSERT_TRUE(grid(*view, tag)) << c.name << " " << tag;
            EXPECT_EQ(top(*view, tag), previousBottom + 10) << c.name << " " << tag;
            EXPECT_EQ(grid(*view, tag)->frame().origin.x, 10) << c.name;
            EXPECT_EQ(grid(*view, tag)->frame().size.width, 300) << c.name;
            // From 1002 on, a grid also reserves 10 below itself. If 1001 ends at 200 the next
            // grid starts at 210, but if 1002 ends at 200 the next one starts at 220.
            previousBottom = bottom(*view, tag) + (tag >= 1002 ? 10 : 0);
        }
        // The height follows the last arrival: it includes the 10 below a box score, but ends
        // flush with the score by period when that came last.
        EXPECT_EQ(view->frame().size.height, previousBottom) << c.name;
    }
}

TEST_F(BifenViewGridsTest, LiveUpdatesAfterAnyArrivalOrderLeaveNoOverlapAndMoveNothingOnceSettled) {
    const std::vector<long> tags{1000, 1001, 1002, 1003};
    struct Case {
        const char* name;
        std::vector<std::pair<Kind, std::string>> arrivals;
    };
    const Case cases[] = {
        {"box scores first, then updates",
         {{kPlayer, statstest::playerData()}, {kBifen, statstest::bifenData()}, {kPlayer, statstest::playerData()},
          {kBifen, statstest::bifenData()}, {kPlayer, statstest::playerData(2)}, {kBifen, statstest::bifenData()}}},
        {"the timeouts table arriving with the second period",
         {{kBifen, statstest::bifenData("2", "-1")}, {kPlayer, statstest::playerData()},
          {kBifen, statstest::bifenData("2", "2")}, {kBifen, statstest::bifenData()}, {kPlayer, statstest::playerData()},
          {kBifen, statstest::bifenData()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = BifenView::create({0, 0, 320, 0});
        for (const auto& [kind, data] : c.arrivals) feed(*view, kind, data);
        std::vector<std::pair<double, double>> spans;
        for (const long tag : tags) {
            ASSERT_TRUE(grid(*view, tag)) << tag;
            spans.emplace_back(top(*view, tag), bottom(*view, tag));
        }
        // The order on screen differs between the cases, so neighbours are found by position.
        // Comparing them in tag order would report overlaps where there are none.
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_GE(spans[i].first, spans[i - 1].second + 10) << i;
        EXPECT_GE(view->frame().size.height, spans.back().second);

        // One more round of the same records moves no grid and keeps the header's height.
        const double height = view->frame().size.height;
        std::vector<double> tops;
        for (const long tag : tags) tops.push_back(top(*view, tag));
        // Relies on how the cases end: the last arrival but one is a box score and the last one a
        // score. A new case has to end with the same two kinds, or a record would be fed under the
        // wrong kind.
        feed(*view, kPlayer, c.arrivals[c.arrivals.size() - 2].second);
        feed(*view, kBifen, c.arrivals.back().second);
        // Compared exactly, so even a shift of a fraction per update would be noticed before it
        // adds up over a match.
        for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(top(*view, tags[i]), tops[i]) << tags[i];
        EXPECT_EQ(view->frame().size.height, height);
    }
}

// The first team has six period scores, which makes two overtime columns beside the four periods;
// with the team's name and the total that is eight cells. The second team has five scores and must
// still fill the eight.
TEST_F(BifenViewGridsTest, ScoreByPeriodAndTimeouts) {
    feed(*view, kBifen, R"({"Team1":"甲","Team2":"乙","Score1":"99","Score2":"97","team1_scores":["20","20","20","20","9","10"],
        "team2_scores":["20","20","20","20","9"],"full_timeouts_1":"2","short_timeouts_1":"1",
        "full_timeouts_2":"3","short_timeouts_2":"0","team_fouls_1":"4","team_fouls_2":"2"})");
    const auto periods = rows(*grid(*view, 1001));
    ASSERT_EQ(periods.size(), 4u);
    EXPECT_EQ(texts(periods[0]), Texts{"比赛统计"});
    EXPECT_EQ(texts(periods[1]), (Texts{"球队", "第1节", "第2节", "第3节", "第4节", "加时1", "加时2", "全场"}));
    EXPECT_EQ(texts(periods[2]), (Texts{"甲", "20", "20", "20", "20", "9", "10", "99"}));
    // A missing score is a blank cell: the row keeps its eight cells.
    EXPECT_EQ(texts(periods[3]), (Texts{"乙", "20", "20", "20", "20", "9", "", "97"}));
    const auto timeouts = rows(*grid(*view, 1000));
    ASSERT_EQ(timeouts.size(), 3u);
    EXPECT_EQ(texts(timeouts[0]), (Texts{"乙", "甲"}));  // the corner stays blank
    // Three columns of 100 each: the first label starts at 100 because the corner has none.
    EXPECT_EQ(timeouts[0][0].x, 100);
    // The second team stands first in this grid. Its 3 full and 0 short timeouts give "3长0短", and
    // the first team's 2 and 1 give "2长1短".
    EXPECT_EQ(texts(timeouts[1]), (Texts{"剩余暂停", "3长0短", "2长1短"}));
    EXPECT_EQ(texts(timeouts[2]), (Texts{"本节犯规", "2", "4"}));
}

TEST_F(BifenViewGridsTest, LeadersAndComparison) {
    feed(*view, kStatsTeam, statstest::statsTeamData());
    auto comparison = rows(*grid(*view, 1005));
    // Without leaders the head's team names are empty: "球队数据" spans the three columns.
    ASSERT_EQ(comparison[1].size(), 1u);
    // With empty names there is no label to end the title's span, so it takes all three columns of
    // 100.
    EXPECT_EQ(comparison[1][0].width, 300);
    EXPECT_EQ(texts(comparison[2]), (Texts{"得分/篮板"}));
    EXPECT_EQ(texts(comparison[3]), (Texts{"投篮命中率", "52%", "48%"}));
    EXPECT_EQ(comparison[3][0].background, gfx::Color::rgb255(225, 237, 247));  // an odd line

    feed(*view, kScoreRank, statstest::scoreRankData());
    const auto leaders = rows(*grid(*view, 1004));
    EXPECT_EQ(texts(leaders[1]), (Texts{"最高", "海城飞鲨", "云岭雪豹"}));
    // Five columns of 60: the heading takes one and each team two, 60 + 120 + 120 = 300.
    EXPECT_EQ(leaders[1][1].width, 120);  // a team name spans two columns
    EXPECT_EQ(leaders[1][0].background, gfx::Color::rgb255(255, 87, 24));
    EXPECT_EQ(leaders[1][1].background, gfx::Color::rgb255(103, 178, 250));
    EXPECT_EQ(texts(leaders[2]), (Texts{"得分", "林一", "12", "赵五", "18"}));
    // No guest leader: the host value spans the last three columns.
    EXPECT_EQ(texts(leaders[3]), (Texts{"篮板", "林一", "5"}));
    // The value starts in the third column and runs over the two empty guest columns, 3 * 60 =
    // 180.
    EXPECT_EQ(leaders[3][2].width, 180);
    EXPECT_EQ(leaders.size(), 10u);
    // The comparison drawn again takes the leaders' names.
    feed(*view, kStatsTeam, statstest::statsTeamData());
    // Read again, because the cells from before are copies and do not follow the redrawing.
    comparison = rows(*grid(*view, 1005));
    EXPECT_EQ(texts(comparison[1]), (Texts{"球队数据", "海城飞鲨", "云岭雪豹"}));
}

// A box score that gets longer during a match must move what lies below it by the same amount,
// without those grids being fed again.
TEST_F(BifenViewGridsTest, AGrownBoxScorePushesTheGridsBelowDown) {
    feed(*view, kBifen, statstest::bifenData());
    feed(*view, kPlayer, statstest::playerData());
    feed(*view, kScoreRank, statstest::scoreRankData());
    feed(*view, kStatsTeam, statstest::statsTeamData());
    const double leadersTop = top(*view, 1004);
    const double comparisonTop = top(*view, 1005);
    const double height = view->frame().size.height;
    feed(*view, kPlayer, statstest::playerData(2), 2);
    // Two more player rows of 25 each. The grid is measured against its earlier place, so the test
    // does not depend on the heights above it.
    EXPECT_EQ(top(*view, 1004), leadersTop + 50);
    EXPECT_EQ(top(*view, 1005), comparisonTop + 50);
    EXPECT_EQ(top(*view, 1003), bottom(*view, 1002) + 10);
    EXPECT_EQ(view->frame().size.height, height + 50);
    // The 10 reserved below the last grid survives the move.
    EXPECT_EQ(bottom(*view, 1005) + 10, view->frame().size.height);
    // A shorter box score leaves its space; the header never shrinks.
    feed(*view, kPlayer, statstest::playerData(0), 3);
    EXPECT_EQ(top(*view, 1004), leadersTop + 50);
    EXPECT_EQ(view->frame().size.height, height + 50);
}

TEST_F(BifenViewGridsTest, BoxScoreRowsOnPhoneAndPad) {
    for (const bool pad : {false, true}) {
        // Set before the view is created and fed, since the column widths and row heights depend
        // on it.
        ui::Device::currentDevice().setUserInterfaceIdiom(pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
        view = BifenView::create({0, 0, 320, 0});
        feed(*view, kPlayer, statstest::playerData(0, false));
        feed(*view, kScoreTeam, statstest::scoreTeamData());
        const auto host = rows(*grid(*view, 1002));
        ASSERT_EQ(host.size(), 6u) << pad;  // title, head, two players, totals, extras
        EXPECT_EQ(texts(host[0]), Texts{"海城飞鲨"});
        EXPECT_EQ(texts(host[1]),
                  (Texts{"球员", "时间", "得分", "篮板", "助攻", "抢断", "盖帽", "投篮", "三分", "罚球", "失误", "犯规"}));
        EXPECT_EQ(host[1][0].width, pad ? 120 : 70);
        EXPECT_EQ(host[1][1].width, pad ? 80 : 40);
        // The name column and eleven value columns: 70 + 11 * 40 = 510 on the phone, 120 + 11 * 80
        // = 1000 on the pad. Both are wider than the 300 of the grid's frame, so the content is
        // wider than what is shown.
        EXPECT_EQ(grid(*view, 1002)->contentSize().width, pad ? 1000 : 510);
        EXPECT_EQ(texts(host[2]), (Texts{"林一", "20", "12", "5", "3", "1", "0", "5-9", "1-3", "1-2", "2", "1"}));
        EXPECT_EQ(texts(host[4]), (Texts{"总计", "96", "50", "20", "12", "0", "0", "21-40", "4-10", "4-6", "0", "0"}));
        EXPECT_EQ(texts(host[5]), Texts{"快攻得分 8   |  内线得分 20   |  利用对方失误得分 6   |  最大领先分数 9   |  "
                                        "技术犯规 0   |  恶意犯规 0   |  六犯离场 0   |  被逐离场 0"});
        EXPECT_EQ(host[2][0].x, 0);
        // The title is as wide as the visible frame and not as the content, unlike the rows of
        // columns below it.
        EXPECT_EQ(host[0][0].width, grid(*view, 1002)->frame().size.width);
        // No guest side: a blank band as high as the title, the head, and totals of zeros whose
        // three empty texts make the 盖帽 cell span four columns; extras all 0.
        const auto guest = rows(*grid(*view, 1003));
        // Head, totals and extras; the blank band has no label and so does not count as a row.
        ASSERT_EQ(guest.size(), 3u) << pad;
        EXPECT_EQ(guest[0][0].text, "球员");
        EXPECT_EQ(guest[0][0].y, pad ? 56 : 35);
        EXPECT_EQ(texts(guest[1]), (Texts{"总计", "0", "0", "0", "0", "0", "0", "0", "0"}));
        // Cell 6 is "盖帽". Twelve columns less nine texts leave three empty ones, which it covers
        // besides its own: 4 * 40 = 160 on the phone, 4 * 80 = 320 on the pad.
        EXPECT_EQ(guest[1][6].width, (pad ? 80 : 40) * 4);
        // The count is in bytes: four characters of three bytes in UTF-8, a space and the digit
        // make 14.
        EXPECT_EQ(texts(guest[2])[0].substr(0, 14), "快攻得分 4");
    }
}

// Two marks that do not depend on each other: a blue background for a starter, and red text for a
// player on court as long as the match is being played. Status "2" is a match in play and "3" an
// ended one.
TEST_F(BifenViewGridsTest, StarterAndOnCourtMarks) {
    const auto blue = gfx::Color::rgb255(214, 235, 253);
    const auto red = gfx::Color::rgb255(255, 87, 24);
    struct Case {
        const char* name;
        bool onCourt;
        std::string status;
        bool night;
        bool linRed;
    };
    const Case cases[] = {
        {"no on-court record", false, "2", false, false},
        {"on court while playing", true, "2", false, true},
        {"on court in an ended match", true, "3", false, false},
        {"at night", true, "2", true, true},
    };
    for (const auto& c : cases) {
        // The theme is set before the view is made and drawn. The manager is shared, so the day
        // theme is put back after the last case.
        ui::ThemeManager::sharedManager().setCurrentTheme(c.night ? "NIGHT" : "DAY");
        view = BifenView::create({0, 0, 320, 0});
        feed(*view, kBifen, statstest::bifenData(c.status));
        // The box score comes first: the on-court file redraws it.
        feed(*view, kPlayer, statstest::playerData(1));
        feed(*view, kScoreTeam, statstest::scoreTeamData());
        if (c.onCourt) feed(*view, kOnCourt, statstest::onCourtData());
        const auto host = rows(*grid(*view, 1002));
        // Rows 0 and 1 are the title and the head, so the players begin at 2. The references point
        // into `host`, which has to stay alive while they are used.
        const auto& lin = host[2][0];   // a starter, id "23", on court as the number 23
        const auto& wang = host[3][0];  // no starter
        // The same blue in all four cases: neither the on-court record nor the theme changes a
        // starter's background.
        EXPECT_EQ(lin.background, blue) << c.name;
        // Compares two truth values, so red text where none belongs fails as well as red text that
        // is missing.
        EXPECT_EQ(lin.textColor == red, c.linRed) << c.name;
        const auto base = c.night ? gfx::Color::fromHexString("#18202E") : gfx::Color::rgb255(249, 249, 249);
        EXPECT_EQ(wang.background, base) << c.name;
        // The cell beside the name keeps the theme's plain text colour; the on-court mark is on
        // the name alone.
        EXPECT_EQ(host[2][1].textColor, c.night ? gfx::Color::fromHexString("#999999") : gfx::Color::darkText()) << c.name;
        const auto guest = rows(*grid(*view, 1003));
        EXPECT_EQ(guest[2][0].textColor == red, c.linRed) << c.name;  // "41" on court in a list
    }
    ui::ThemeManager::sharedManager().setCurrentTheme("DAY");
}

// The callback gets the text of the tapped cell and the name of the team whose box score it is in.
// The totals row counts as a name here, while the title and the head do not respond.
TEST_F(BifenViewGridsTest, ANameOrTheTotalGoesToThePage) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    window->addSubview(view);
    std::vector<std::pair<std::string, std::string>> taps;
    view->setPlayerTapped([&](const std::string& player, const std::string& team) { taps.emplace_back(player, team); });
    feed(*view, kPlayer, statstest::playerData());
    const auto box = grid(*view, 1002);
    const double gridTop = box->frame().origin.y;
    // The title, the head's "球员", a player and the totals.
    for (const double rowTop : {0.0, 35.0, 60.0, 110.0}) window->tap({20, gridTop + rowTop + 10});
    using Taps = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(taps, (Taps{{"林一", "海城飞鲨"}, {"总计", "海城飞鲨"}}));
}

TEST_F(BifenViewGridsTest, RotationRebuildsAtTheNewWidth) {
    feed(*view, kBifen, statstest::bifenData());
    feed(*view, kPlayer, statstest::playerData());
    feed(*view, kScoreRank, statstest::scoreRankData());
    const auto timeouts = grid(*view, 1000);
    // Holding the old grid also keeps its address in use, so the comparison below cannot be fooled
    // by a new grid made in the same place.
    const auto periods = grid(*view, 1001);
    auto frame = view->frame();
    frame.size.width = 480;
    // Changing the frame only stretches the grids; the rebuilding waits for rotateEvent(), which
    // must therefore come after the new width is set.
    view->setFrame(frame);
    view->rotateEvent();
    EXPECT_EQ(grid(*view, 1000), timeouts);  // only stretched, sharing the growth with its right margin
    // The 160 of growth is shared in the ratio of the width, 300, to the right margin, 10. The
    // grid gets about 154.84 and ends near 454.84, not at the 460 of the rebuilt ones.
    EXPECT_NEAR(timeouts->frame().size.width, 300 + 160.0 * 300 / 310, 0.01);
    EXPECT_NE(grid(*view, 1001), periods);
    EXPECT_EQ(grid(*view, 1001)->frame().size.width, 460);
    // A division of integers: 460 / 6 is 76, so the column width is expected in whole points. The
    // six columns are the team, four periods and the total.
    EXPECT_EQ(rows(*grid(*view, 1001))[1][0].width, 460 / 6);
    EXPECT_EQ(grid(*view, 1004)->frame().size.width, 460);
    EXPECT_EQ(view->rotations(), 1);
}

}  // namespace
