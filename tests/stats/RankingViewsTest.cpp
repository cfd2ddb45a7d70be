/*
 * Checks the geometry of two views: the column labels of JiFengCell and the bracket drawn by
 * GameOppositional. The cell tests choose a layout number and read back the labels it created. The
 * bracket tests plug in a data source that remembers the entry views it handed out, call
 * `reloadData`, and compare where the view has put them.
 */
#include "platform/ui/controls/Label.h"
#include "stats/GameOppositional.h"
#include "stats/JiFengCell.h"

#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(JiFengCellLayout, ColumnsFollowTheWeightsOfTheLayout) {
    // The widths are shares of a 320 point cell and add up to 320 in each layout. Layout 0 has
    // weights 1, 2, 1, 1, 2, 1, 2, which total 10, so one unit is 32 points and a double column
    // 64.
    const struct {
        long layout;
        std::vector<double> widths;
        std::vector<std::string> titles;
    } cases[] = {
        {0, {32, 64, 32, 32, 64, 32, 64}, {"排名", "球队", "胜", "负", "胜率", "胜差", "近况"}},
        {1, {32, 96, 48, 64, 32, 48}, {"排名", "球员", "得分", "命中率", "场次", "时间"}},
        {2, {32, 96, 96, 48, 48}, {"排名", "球队", "场次", "积分", "净胜球"}},
    };
    for (const auto& item : cases) {
        const auto cell = JiFengCell::create(ui::TableViewCellStyle::Default, "row");
        // The frame is set before the columns are added, because the expected label sizes follow
        // from its width and height.
        cell->setFrame({0, 0, 320, 30});
        cell->addCellSubViewsWithTpye(item.layout);
        std::vector<std::shared_ptr<ui::Label>> labels;
        for (const auto& sub : cell->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) labels.push_back(label);
        }
        ASSERT_EQ(labels.size(), item.widths.size());
        double x = 0;
        for (std::size_t i = 0; i < item.widths.size(); ++i) {
            const auto& label = labels[i];
            EXPECT_EQ(label->tag(), static_cast<long>(i));
            EXPECT_DOUBLE_EQ(label->frame().size.width, item.widths[i]) << item.layout << " " << i;
            // The running sum requires every label to start exactly where the one before it ends,
            // without gaps.
            EXPECT_DOUBLE_EQ(label->frame().origin.x, x);
            EXPECT_EQ(label->frame().size.height, 30);
            EXPECT_EQ(label->text(), item.titles[i]);
            x += item.widths[i];
        }
    }
}

TEST(JiFengCellLayout, EachLayoutFilesItsColumnsUnderTheirProperties) {
    const auto football = JiFengCell::create(ui::TableViewCellStyle::Default, "row");
    football->addCellSubViewsWithTpye(2);
    // These comparisons are between pointers: one label is reachable under several property names,
    // so changing the text through one name shows through the other. A property with no column in
    // the layout, such as `cellPaiMing` here, stays null.
    EXPECT_EQ(football->cellTeamCN, football->cellPlayerName);
    EXPECT_EQ(football->cellCount, football->cellTeamName);
    EXPECT_EQ(football->cellScore, football->cellTotal);
    EXPECT_EQ(football->cellTrueGoal->text(), "净胜球");
    EXPECT_EQ(football->cellDianQiu, football->cellTrueGoal);
    EXPECT_FALSE(football->cellPaiMing);

    const auto players = JiFengCell::create(ui::TableViewCellStyle::Default, "row");
    players->addCellSubViewsWithTpye(1);
    EXPECT_EQ(players->cellShooting, players->cellTotal);
    EXPECT_EQ(players->cellName->text(), "球员");
    EXPECT_EQ(players->cellTime->text(), "时间");
}

class Bracket : public GameOppositionalDataSource {
public:
    explicit Bracket(std::vector<long> stages, bool answersStages = true)
        : stages_(std::move(stages)), answersStages_(answersStages) {}
    // One flag answers for every optional method. When it is false, the view doesn't use the stage
    // count and draws a single stage.
    bool responds(Op) const override { return answersStages_; }
    long numberOfSectionsInOppositionalView(GameOppositional&) override { return static_cast<long>(stages_.size()); }
    long oppositionalViewNumberOfRowsInSection(GameOppositional&, long section) override {
        return stages_.at(static_cast<std::size_t>(section));
    }
    std::shared_ptr<ui::View> oppositionalViewColumnForRowAtIndexPath(GameOppositional&, const ui::IndexPath& path) override {
        // The unusual frame makes an entry that the view did not place easy to recognise.
        auto entry = ui::View::create({1, 2, 3, 4});
        // A rebuild overwrites the entry stored for the same path, so the map refers to the latest
        // views.
        entries[path] = entry;
        return entry;
    }
    std::map<ui::IndexPath, std::shared_ptr<ui::View>> entries;

private:
    std::vector<long> stages_;
    bool answersStages_;
};

TEST(GameOppositionalBracket, StagesStackAndLaterStagesCentreOnTheirPairs) {
    const auto view = GameOppositional::create({0, 0, 200, 200});
    const auto source = std::make_shared<Bracket>(std::vector<long>{4, 2, 3});
    view->dataSource = source;
    view->reloadData();
    for (long row = 0; row < 4; ++row) {
        // First-stage entries are 40 points square and 50 apart, which puts their centres at y 30,
        // 80, 130 and 180.
        EXPECT_EQ(source->entries.at({0, row})->frame(), (gfx::Rect{10, 10 + 50.0 * static_cast<double>(row), 40, 40}));
    }
    // Each stage moves 50 points to the right, and an entry centres on its pair: (30 + 80) / 2 =
    // 55, so the top is 35. The second pair gives (130 + 180) / 2 = 155, and the last stage (55 +
    // 155) / 2 = 105.
    EXPECT_EQ(source->entries.at({1, 0})->frame(), (gfx::Rect{60, 35, 40, 40}));
    EXPECT_EQ(source->entries.at({1, 1})->center(), (gfx::Point{80, 155}));
    EXPECT_EQ(source->entries.at({2, 0})->center(), (gfx::Point{130, 105}));
    // Two entries in the second stage form only one pair, so the last stage has one computed
    // centre for its three entries. The others are still added, which makes 4 + 2 + 3 = 9
    // subviews.
    EXPECT_EQ(source->entries.at({2, 1})->frame(), (gfx::Rect{1, 2, 3, 4})) << "beyond the centres: its own frame";
    EXPECT_EQ(view->subviews().size(), 9u);
    view->setBackgroundColor(gfx::Color::white());
    for (const auto& [path, entry] : source->entries) entry->setBackgroundColor(gfx::Color::rgb255(76, 152, 212));
    EXPECT_TRUE(ui::renderToPNG(view, qvtest::appHome() / "bracket.png", 1));
    view->reloadData();
    EXPECT_EQ(view->subviews().size(), 9u) << "a rebuild replaces the entries";
}

TEST(GameOppositionalBracket, StagesWithoutEntriesDrawNothing) {
    const auto view = GameOppositional::create({0, 0, 200, 200});
    // An empty first stage doesn't stop the second from being drawn, so {0, 2} gives two views.
    // With the optional methods off, {2, 5} draws only the two entries of its first stage.
    const struct {
        std::vector<long> stages;
        bool answers;
        std::size_t views;
    } cases[] = {{{}, true, 0}, {{0}, true, 0}, {{0, 2}, true, 2}, {{2, 5}, false, 2}};
    // The same view serves all the cases, so a count is right only if `reloadData` has also
    // removed the entries of the case before.
    for (const auto& item : cases) {
        const auto source = std::make_shared<Bracket>(item.stages, item.answers);
        view->dataSource = source;
        view->reloadData();
        EXPECT_EQ(view->subviews().size(), item.views);
    }
}

}  // namespace
