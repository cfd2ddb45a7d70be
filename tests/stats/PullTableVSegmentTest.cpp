/*
 * Checks the segment bar that PullTableVSegment builds as its table header: when it scrolls, what
 * a repeated call keeps, and which callbacks report a selection. The block passed with the name
 * list receives a zero-based segment, while the select block receives the one-based button index.
 * The device idiom is shared state, so it is set before each table is created.
 */
#include "platform/ui/app/Device.h"
#include "platform/ui/core/Window.h"
#include "stats/PullTableVSegment.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> names(std::size_t count) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back("榜" + std::to_string(i + 1));
    return list;
}

TEST(PullTableVSegment, FlatBarUpToTheLimitThenAScrollingRow) {
    // The cases sit on both sides of the limit: a phone stays flat up to 5 names and a pad up to
    // 10, and one more name makes the bar scroll.
    const struct {
        ui::UserInterfaceIdiom idiom;
        std::size_t count;
        bool scrolling;
    } cases[] = {{ui::UserInterfaceIdiom::Phone, 5, false},
                 {ui::UserInterfaceIdiom::Phone, 6, true},
                 {ui::UserInterfaceIdiom::Pad, 10, false},
                 {ui::UserInterfaceIdiom::Pad, 11, true}};
    for (const auto& item : cases) {
        ui::Device::currentDevice().setUserInterfaceIdiom(item.idiom);
        const auto table = PullTableVSegment::create({0, 0, 320, 400});
        std::vector<long> shown;
        table->creatPullTableVHeadVWithNameList(names(item.count), [&](long segment) { shown.push_back(segment); });
        const auto& bar = table->switchBtn();
        ASSERT_TRUE(bar);
        EXPECT_EQ(table->tableHeaderView(), bar);
        EXPECT_EQ(bar->frame(), (gfx::Rect{0, 0, 320, 40}));
        EXPECT_EQ(bar->scrollV != nullptr, item.scrolling) << item.count;
        EXPECT_EQ(bar->countsTitle(), static_cast<long>(item.count));
        // The block has run exactly once, with segment 0, before any tap.
        EXPECT_EQ(shown, std::vector<long>{0}) << "the block learns the preselected segment at once";
        EXPECT_EQ(bar->backgroundColor(), gfx::Color::rgb255(240, 240, 240));
        ASSERT_TRUE(bar->selcetBGV);
        EXPECT_TRUE(bar->selcetBGV->subviews().empty());
        EXPECT_EQ(bar->getBtnIndex(1)->titleColorForState(ui::ControlStates::Selected), gfx::Color::rgb255(200, 200, 200));
    }
}

TEST(PullTableVSegment, SecondCallKeepsTheNamesAndCallsTheNewBlockWithTheSelection) {
    const auto table = PullTableVSegment::create({0, 0, 320, 400});
    table->creatPullTableVHeadVWithNameList(names(3), nullptr);
    const auto bar = table->switchBtn();
    // Button 3 is the third one, so the new block below must be given segment 2.
    bar->btnSelectOrigionAtIndex(3);
    long shown = -1;
    table->creatPullTableVHeadVWithNameList({"别的"}, [&](long segment) { shown = segment; });
    // The second call reuses the same bar object, so its single name is ignored and the three
    // original names remain.
    EXPECT_EQ(table->switchBtn(), bar);
    EXPECT_EQ(bar->btnTitleArr, names(3));
    EXPECT_EQ(shown, 2);
}

TEST(PullTableVSegment, TapsReportOnlyChangesThroughTheSelectBlock) {
    const auto window = ui::Window::create({0, 0, 320, 480});
    const auto table = PullTableVSegment::create({0, 0, 320, 400});
    window->addSubview(table);
    table->creatPullTableVHeadVWithNameList(names(4), nullptr);
    // This tap happens before the select block is set, so it moves the selection to button 2
    // without being recorded.
    window->tap(table->switchBtn()->getBtnIndex(2));
    std::vector<long> taps;
    table->setSwitchBtnSelectBlock([&](long index) { taps.push_back(index); });
    window->tap(table->switchBtn()->getBtnIndex(3));
    qvtest::advance(1);
    window->tap(table->switchBtn()->getBtnIndex(3));
    qvtest::advance(1);
    window->tap(table->switchBtn()->getBtnIndex(1));
    // The repeated tap on button 3 changes nothing and goes unreported, so the three taps after
    // the block is set give two entries.
    EXPECT_EQ(taps, (std::vector<long>{3, 1}));
}

}  // namespace
