// The grid of label cells: column widths, spans, fixed cells while scrolling sideways, rows
// that fit their text, and taps on first-column cells.

#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "stats/GridTableV.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Installs a text measurer with fixed sizes, so that rows fitted to their text have the same
// height on every machine.
class GridTableVTest : public ::testing::Test {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    void TearDown() override { gfx::TextMeasurer::install(nullptr); }

    // Each value is made a std::string first, so the cell holds a text; a blank value or a list of
    // texts is written out where a test needs one.
    static std::vector<GridCellValue> texts(std::initializer_list<const char*> values) {
        std::vector<GridCellValue> cells;
        for (const char* value : values) cells.emplace_back(std::string(value));
        return cells;
    }
    // The cells of the grid, in the order they were added.
    static std::vector<std::shared_ptr<ui::Label>> cellsOf(const GridTableV& grid) {
        std::vector<std::shared_ptr<ui::Label>> cells;
        for (const auto& view : grid.subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) cells.push_back(label);
        }
        // Sorted from top to bottom and left to right. The subview order cannot be used, since
        // fixed cells lie above the others and so come last in it.
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
            return a->frame().origin.y != b->frame().origin.y ? a->frame().origin.y < b->frame().origin.y
                                                              : a->frame().origin.x < b->frame().origin.x;
        });
        return cells;
    }
};

// Without widths the columns share the grid's 300 points, but none gets less than 50. Given widths
// are used in turn, and the last valid one serves for columns that have none of their own.
TEST_F(GridTableVTest, RowsShareTheWidthOrTakeTheGivenWidths) {
    struct Case {
        const char* name;
        std::vector<GridCellValue> cells;
        std::vector<std::int64_t> widths;
        std::vector<double> xs;
        std::vector<double> cellWidths;
        double contentWidth;
    };
    const auto twelve = texts({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
    // Twelve columns would get 25 points each, so they are raised to 50 and the content grows to
    // 600. In the row with empty texts, five columns of 60 make three cells: b and d each take
    // over the empty column after them and become 120 wide.
    const Case cases[] = {
        {"three cells", texts({"1", "2", "3"}), {}, {0, 100, 200}, {100, 100, 100}, 300},
        {"twelve cells: at least 50 each", twelve, {}, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550},
         std::vector<double>(12, 50), 600},
        {"given widths go on", texts({"a", "b", "c"}), {70, 40}, {0, 70, 110}, {70, 40, 40}, 150},
        {"a width of 0 keeps the last one", texts({"a", "b", "c"}), {70, 0, 30}, {0, 70, 140}, {70, 70, 30}, 170},
        {"empty texts widen the cell before", texts({"a", "b", "", "d", ""}), {}, {0, 60, 180}, {60, 120, 120}, 300},
        {"a blank value still makes a cell", {std::string("a"), std::monostate{}}, {}, {0, 150}, {150, 150}, 300},
    };
    for (const auto& c : cases) {
        auto grid = GridTableV::create({0, 0, 300, 0});
        grid->addRecord(c.cells, c.widths, 25, {}, {}, std::nullopt, std::nullopt);
        const auto cells = cellsOf(*grid);
        ASSERT_EQ(cells.size(), c.xs.size()) << c.name;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->frame().origin.x, c.xs[i]) << c.name << " cell " << i;
            EXPECT_EQ(cells[i]->frame().size.width, c.cellWidths[i]) << c.name << " cell " << i;
            EXPECT_EQ(cells[i]->frame().size.height, 25) << c.name;
        }
        // The content may be wider or narrower than the grid's 300 points; the frame's width does
        // not limit it.
        EXPECT_EQ(grid->contentSize().width, c.contentWidth) << c.name;
        // The grid starts with height 0 and grows by each row added.
        EXPECT_EQ(grid->frame().size.height, 25) << c.name;
    }
}

TEST_F(GridTableVTest, RowsStackAndAnEmptyRowStillTakesItsHeight) {
    auto grid = GridTableV::create({0, 0, 300, 0});
    grid->addRecord(texts({"a", "b"}), {}, 25, {}, {}, std::nullopt, std::nullopt);
    // Makes no cells but moves the next row down: it starts at 25 + 30 = 55, and the total is 80.
    grid->addRecord({}, {}, 30, {}, {}, std::nullopt, std::nullopt);
    grid->addRecord(texts({"c"}), {}, 25, {}, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(grid->frame().size.height, 80);
    EXPECT_EQ(grid->contentSize().height, 80);
    const auto cells = cellsOf(*grid);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2]->frame(), (gfx::Rect{0, 55, 300, 25}));  // a title spans the grid
    EXPECT_EQ(grid->layer()->borderWidth(), 1);
}

// Column colours are taken by position, and columns beyond the end of the list get the default. A
// colour for the whole row wins over those of the columns.
TEST_F(GridTableVTest, ColoursPerColumnOrForTheWholeRow) {
    auto grid = GridTableV::create({0, 0, 300, 0});
    const auto blue = gfx::Color::rgb255(0, 0, 200);
    grid->addRecord(texts({"a", "b", "c"}), {}, 25, {blue}, {gfx::Color::white()}, std::nullopt, std::nullopt);
    // Of the last two colours the first is for the text and the second for the background, so
    // green replaces the blue given for both columns.
    grid->addRecord(texts({"d", "e"}), {}, 25, {blue, blue}, {}, gfx::Color::red(), gfx::Color::green());
    const auto cells = cellsOf(*grid);
    EXPECT_EQ(cells[0]->backgroundColor(), blue);
    EXPECT_EQ(cells[0]->textColor(), gfx::Color::white());
    // The lists hold one colour each, so the second column falls back to the defaults.
    EXPECT_EQ(cells[1]->backgroundColor(), gfx::Color::rgb255(249, 249, 249));
    EXPECT_EQ(cells[1]->textColor(), gfx::Color::rgb255(20, 20, 20));
    // Index 3 is the first cell of the second row, after the three of the first.
    EXPECT_EQ(cells[3]->backgroundColor(), gfx::Color::green());
    EXPECT_EQ(cells[4]->textColor(), gfx::Color::red());
}

// A row with one cell counts as a title, and its cell is kept in a list apart from the first cells
// of ordinary rows. Both are moved along with the offset, so they seem to stand still while the
// other cells pass beneath.
TEST_F(GridTableVTest, FirstCellsAndTitlesStayWhileScrollingSideways) {
    auto grid = GridTableV::create({0, 0, 300, 0});
    grid->addRecord(texts({"比赛统计"}), {}, 25, {}, {}, std::nullopt, std::nullopt);
    grid->addRecord(texts({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}), {}, 25, {}, {}, std::nullopt,
                    std::nullopt);
    ASSERT_EQ(grid->arrFixVs().size(), 1u);
    ASSERT_EQ(grid->arrFixLeftVs().size(), 1u);
    struct Case {
        double offset;
        double titleX;
        double firstX;
    };
    // They differ only when the grid is pulled past its left edge: at -5 the title goes along to
    // -5, while the first cell stops at 0.
    for (const auto& c : {Case{-5, -5, 0}, Case{0, 0, 0}, Case{30, 30, 30}}) {
        grid->setContentOffset({c.offset, 0});
        grid->scrollViewDidScroll(*grid);
        EXPECT_EQ(grid->arrFixVs()[0]->frame().origin.x, c.titleX) << c.offset;
        EXPECT_EQ(grid->arrFixLeftVs()[0]->frame().origin.x, c.firstX) << c.offset;
        EXPECT_EQ(grid->arrFixLeftVs()[0]->frame().origin.y, 25);
    }
    // The fixed cells lie over the others.
    EXPECT_EQ(grid->subviews().back(), grid->arrFixVs()[0]);
}

TEST_F(GridTableVTest, AFitRowTakesTheHeightOfItsText) {
    auto grid = GridTableV::create({0, 0, 60, 0});
    // Sixteen CJK characters of 12 points in 60 points: four lines of 14.4 points.
    grid->addRecord(texts({"快攻得分快攻得分快攻得分快攻得分"}), {}, 25, {}, {}, std::nullopt, std::nullopt, true);
    const auto cells = cellsOf(*grid);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NEAR(cells[0]->frame().size.height, 4 * 14.4 + 10, 0.5);
    EXPECT_NEAR(grid->frame().size.height, cells[0]->frame().size.height, 0.01);
    // A short text keeps the given height.
    auto shortGrid = GridTableV::create({0, 0, 300, 0});
    // One line needs only 14.4 + 10 = 24.4 points, so the given 25 acts as the least height.
    shortGrid->addRecord(texts({"总计"}), {}, 25, {}, {}, std::nullopt, std::nullopt, true);
    EXPECT_EQ(shortGrid->frame().size.height, 25);
}

// The first text of a list becomes the cell's own, and the others are joined into one label laid
// inside it.
TEST_F(GridTableVTest, AListCellShowsItsSubTextInside) {
    auto grid = GridTableV::create({0, 0, 300, 0});
    grid->addRecord({std::vector<std::string>{"海城飞鲨", "首发球员", "\n场上球员"}}, {}, 35, {}, {}, std::nullopt,
                    std::nullopt);
    const auto cells = cellsOf(*grid);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->text(), "海城飞鲨");
    ASSERT_EQ(cells[0]->subviews().size(), 1u);
    const auto sub = std::dynamic_pointer_cast<ui::Label>(cells[0]->subviews()[0]);
    ASSERT_TRUE(sub);
    // The texts are joined without anything between them; the line break comes from the third text
    // itself.
    EXPECT_EQ(sub->text(), "首发球员\n场上球员");
    // The label leaves 5 points free on either side, so 290 of the 300 remain.
    EXPECT_EQ(sub->frame(), (gfx::Rect{5, 0, 290, 35}));
    EXPECT_EQ(sub->textAlignment(), gfx::TextAlignment::Right);
    EXPECT_TRUE(cells[0]->clipsToBounds());
}

// Keeps each tap as a pair of title and team, in the order received, so missing and surplus calls
// both show.
class TapRecorder : public GridTableVDelegate {
public:
    void gridContentTitleDidTappedAndTeam(const std::string& title, const std::string& team) override {
        taps.emplace_back(title, team);
    }
    std::vector<std::pair<std::string, std::string>> taps;
};

TEST_F(GridTableVTest, TapsOnFirstCellsReachTheDelegateButNeverOnThePlayerHead) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto grid = GridTableV::create({0, 0, 300, 0});
    auto recorder = std::make_shared<TapRecorder>();
    grid->setIsUserInteraction(true);
    grid->setTappedDelegate(recorder);
    window->addSubview(grid);
    // The first text of this title row is the team name that later taps hand over.
    grid->addRecord({std::vector<std::string>{"海城飞鲨", "图例"}}, {}, 35, {}, {}, std::nullopt, std::nullopt);
    grid->addRecord(texts({"球员", "得分"}), {}, 25, {}, {}, std::nullopt, std::nullopt);
    grid->addRecord(texts({"林一", "21"}), {}, 25, {}, {}, std::nullopt, std::nullopt);
    grid->addRecord(texts({"总计", "88"}), {}, 25, {}, {}, std::nullopt, std::nullopt);
    // One tap inside each row. The rows begin at 0, 35, 60 and 85, so the taps meet the title, the
    // player head, the player and the total.
    for (const double y : {17.0, 47.0, 72.0, 97.0}) window->tap({20, y});
    window->tap({200, 72});  // not a first cell
    using Taps = std::vector<std::pair<std::string, std::string>>;
    // Four first-column taps give two calls: the title row and the player head stay silent, and so
    // does the tap in the second column.
    EXPECT_EQ(recorder->taps, (Taps{{"林一", "海城飞鲨"}, {"总计", "海城飞鲨"}}));
    // Without interaction nothing is tappable.
    auto still = GridTableV::create({0, 200, 300, 0});
    still->setTappedDelegate(recorder);
    window->addSubview(still);
    still->addRecord(texts({"林一", "21"}), {}, 25, {}, {}, std::nullopt, std::nullopt);
    window->tap({20, 210});
    // Still the two taps from before, although this grid has the same delegate.
    EXPECT_EQ(recorder->taps.size(), 2u);
}

}  // namespace
