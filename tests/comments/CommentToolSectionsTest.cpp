/*
 * Checks how CommentTool turns an option number, a section index and its own comment lists, counts
 * and states into table sections: row counts, headers and footers. The tests write those fields on
 * the tool directly and then read the answer, so they start no request. The option decides which
 * group of fields is read: live, highlight or replay. Where taps matter, the built view is added
 * to a window that delivers them.
 */
#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

NeiyeCommentList comments(std::size_t count) {
    NeiyeCommentList list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(std::make_shared<NeiyeCommentObj>());
    return list;
}

// The first label text found in the view tree.
std::string labelText(const std::shared_ptr<ui::View>& view) {
    // A label ends the search at its level even when its text is empty; the caller then takes the
    // empty string as nothing found and tries the next sibling.
    if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
    for (const auto& child : view->subviews()) {
        if (auto text = labelText(child); !text.empty()) return text;
    }
    return "";
}

class CommentToolSectionsTest : public ::testing::Test {
protected:
    // Member initialisers have already run when SetUp starts, so the measurer is installed after
    // the table and window exist, but before a test builds a header whose width depends on
    // measured text.
    void SetUp() override {
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        window->makeKeyAndVisible();
    }
    std::shared_ptr<CommentTool> tool = CommentTool::create();
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::TableView> table = ui::TableView::create({0, 0, 320, 480});
};

TEST_F(CommentToolSectionsTest, SectionsAndRowsPerOption) {
    // The five lists differ in size, so a row count tells which list it was taken from.
    tool->commentQuorvex = comments(2);
    tool->commentJijingHot = comments(3);
    tool->commentJijing = comments(5);
    tool->commentLuxiangHot = comments(1);
    tool->commentLuxiang = comments(4);
    // Option 2 has one section but reports its 2 rows for the indexes 1 and 2 as well. Options 4,
    // 8 and 2048 give the hot list, the newest list, then 0; 16 and 1024 do the same with the
    // replay lists. Option 4096 has one section of 0 rows, yet answers 1 for the indexes past it.
    struct Case {
        int option;
        int sections;
        std::int64_t rows0, rows1, rows2;
    } cases[] = {
        {2, 1, 2, 2, 2},    {4, 2, 3, 5, 0},    {8, 2, 3, 5, 0},   {2048, 2, 3, 5, 0}, {16, 2, 1, 4, 0},
        {1024, 2, 1, 4, 0}, {4096, 1, 0, 1, 1}, {64, 0, 0, 0, 0},  {256, 0, 0, 0, 0},  {8192, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool->tableviewSeationWithCommentType(c.option), c.sections) << c.option;
        EXPECT_EQ(tool->tableviewNumRowsWithCommentType(c.option, 0), c.rows0) << c.option;
        EXPECT_EQ(tool->tableviewNumRowsWithCommentType(c.option, 1), c.rows1) << c.option;
        EXPECT_EQ(tool->tableviewNumRowsWithCommentType(c.option, 2), c.rows2) << c.option;
    }
}

TEST_F(CommentToolSectionsTest, HeaderHeights) {
    tool->commentJijing = comments(3);  // the highlight hot list stays empty
    tool->commentLuxiangHot = comments(1);
    // A header collapses to 0 over an empty list: 2048 section 0 has no hot comments, while
    // section 1 has 3. An index past 1 does not follow the lists, so 1024 section 3 gets 25
    // although the newest replay list is empty.
    struct Case {
        int option;
        std::int64_t section;
        float height;
    } cases[] = {
        {2, 0, 0},     {2048, 0, 0},  {2048, 1, 25}, {2048, 2, 25}, {4, 1, 25}, {16, 0, 25}, {16, 1, 0},
        {1024, 3, 25}, {4096, 0, 0},  {64, 0, 0},    {256, 1, 0},   {8192, 0, 0}, {1, 0, 25}, {32, 0, 25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool->tableViewHeadSectionHeightWithCommentType(c.option, c.section), c.height)
            << c.option << "/" << c.section;
    }
    tool->commentQuorvex = comments(1);
    EXPECT_EQ(tool->tableViewHeadSectionHeightWithCommentType(2, 0), 25);
}

TEST_F(CommentToolSectionsTest, HeaderTexts) {
    // Among these cases the title replaces the text only for 2048 section 1; the hot section and
    // option 16 keep their own wording. The replay count is appended for option 16 alone, and not
    // when it is absent or "0".
    struct Case {
        int option;
        std::int64_t section;
        std::optional<std::string> replayCount;
        std::string title;
        std::string text;
    } cases[] = {
        {2048, 0, std::nullopt, "全部评论", "热门评论"},
        {2048, 1, std::nullopt, "", "最新评论"},
        {2048, 1, std::nullopt, "全部评论", "全部评论"},
        {16, 1, "0", "全部评论", "录像评论"},
        {16, 1, std::nullopt, "", "录像评论"},
        {16, 1, "37", "", "录像评论 已有37条"},
        {1024, 1, "37", "", "最新评论"},
    };
    for (const auto& c : cases) {
        tool->commentCountLuxiang = c.replayCount;
        EXPECT_EQ(tool->sectionHeaderTitle(c.option, c.section, c.title), c.text) << c.text;
        const auto view = tool->tableViewHeadSectionViewWithCommentType(c.option, c.section, *table, {}, nullptr, c.title);
        ASSERT_TRUE(view);
        EXPECT_EQ(labelText(view), c.text);
    }
    EXPECT_FALSE(tool->tableViewHeadSectionViewWithCommentType(4096, 0, *table, {}, nullptr, ""));
}

TEST_F(CommentToolSectionsTest, AHeaderShowingTheTitleIsTappable) {
    // Expected widths count one em per character, and both header texts have four. At a point size
    // of 15 the titled bar is 4 * 15 + 30 = 90 wide, with the arrow from 75 to 85.
    const double em = AppConfig::fontCustomWithSize(15).pointSize();
    auto owner = std::make_shared<int>(0);
    int taps = 0;
    const auto titled = tool->tableViewHeadSectionViewWithCommentType(2048, 1, *table, owner, [&] { ++taps; }, "全部评论");
    EXPECT_EQ(titled->frame(), gfx::Rect(0, 0, 320, 25));
    const auto bar = titled->subviews().front();
    EXPECT_EQ(bar->frame(), gfx::Rect(0, 0, 4 * em + 30, 25));
    ASSERT_EQ(bar->subviews().size(), 2u);  // the label and the arrow
    EXPECT_EQ(bar->subviews()[1]->frame(), gfx::Rect(4 * em + 15, 3, 10, 20));
    window->addSubview(titled);
    window->tap(gfx::Point{200, 10});
    EXPECT_EQ(taps, 1);

    // The hot section gets the same block and title but uses neither: no arrow, and the tap below
    // must leave the counter at 1.
    const auto hot = tool->tableViewHeadSectionViewWithCommentType(2048, 0, *table, owner, [&] { ++taps; }, "全部评论");
    EXPECT_EQ(hot->subviews().front()->frame(), gfx::Rect(0, 0, 4 * em + 20, 25));
    EXPECT_EQ(hot->subviews().front()->subviews().size(), 1u);
    // With the tappable header gone, the next tap can only reach the hot one.
    titled->removeFromSuperview();
    window->addSubview(hot);
    window->tap(gfx::Point{200, 10});
    EXPECT_EQ(taps, 1);
}

TEST_F(CommentToolSectionsTest, FooterHeights) {
    // State 1 shows the footer even over filled lists. In state 8 the lists decide: 25 when both
    // are empty (1024), 0 once a newest comment is there (2048). Options 4, 8, 64 and 4096 stay at
    // 0 even in state 1.
    struct Case {
        int option;
        std::int64_t state;
        bool hot, newest;
        float height;
    } cases[] = {
        {2048, 1, true, true, 25},   {2048, 16, false, false, 0}, {2048, 4, false, false, 25},
        {2048, 8, false, true, 0},   {2048, 2, true, false, 0},   {16, 1, true, true, 25},
        {1024, 8, false, false, 25}, {16, 16, false, false, 0},   {4, 1, false, false, 0},
        {8, 1, false, false, 0},     {4096, 1, false, false, 0},  {64, 1, false, false, 0},
    };
    for (const auto& c : cases) {
        const bool replay = c.option == 16 || c.option == 1024;
        (replay ? tool->commentStateLuxiang : tool->commentStateJijin) = c.state;
        (replay ? tool->commentLuxiangHot : tool->commentJijingHot) = comments(c.hot ? 1 : 0);
        (replay ? tool->commentLuxiang : tool->commentJijing) = comments(c.newest ? 1 : 0);
        EXPECT_EQ(tool->tableViewFooterSectionHeightWithCommentType(c.option, 0), c.height)
            << c.option << " state " << c.state;
    }
    // The last case left the highlight state at 1, which gives section 0 a height of 25, so this 0
    // comes from the section index.
    EXPECT_EQ(tool->tableViewFooterSectionHeightWithCommentType(2048, 1), 0);
    // The live list: its own state.
    tool->commentStateQuorvex = 1;
    EXPECT_EQ(tool->tableViewFooterSectionHeightWithCommentType(2, 0), 25);
    tool->commentStateQuorvex = 8;
    EXPECT_EQ(tool->tableViewFooterSectionHeightWithCommentType(2, 0), 25);
    tool->commentQuorvex = comments(1);
    EXPECT_EQ(tool->tableViewFooterSectionHeightWithCommentType(2, 0), 0);
}

TEST_F(CommentToolSectionsTest, FooterTitlesAndTheRetryTap) {
    // State 4 shares its title with state 1 but not its block: 1, 2 and 8 leave btnClickEventBlock
    // set, 4 and 16 leave it empty. As 4 follows 2 here, building a footer must also clear the
    // block left by the previous one.
    const std::pair<std::int64_t, std::string> titles[] = {
        {1, "正在加载评论..."}, {2, "点击显示评论"}, {4, "正在加载评论..."}, {8, "加载失败,点击重新加载评论"}, {16, "加载成功"}};
    for (const auto& [state, title] : titles) {
        tool->commentStateJijin = state;
        const auto button = tool->tableViewFooterSectionViewWithCommentType(2048, 0, *table, [] {});
        EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), title);
        EXPECT_EQ(button->frame(), gfx::Rect(0, 0, 320, 25));
        EXPECT_EQ(static_cast<bool>(tool->btnClickEventBlock), state != 4 && state != 16) << state;
    }

    int retries = 0;
    tool->commentStateJijin = 4;
    auto loading = tool->tableViewFooterSectionViewWithCommentType(2048, 0, *table, [&] { ++retries; });
    window->addSubview(loading);
    window->tap(loading);
    EXPECT_EQ(retries, 0);
    loading->removeFromSuperview();

    tool->commentStateJijin = 8;
    auto failed = tool->tableViewFooterSectionViewWithCommentType(2048, 0, *table, [&] { ++retries; });
    window->addSubview(failed);
    window->tap(failed);
    EXPECT_EQ(retries, 1);

    // The state is read per option: 2 the live state, 16 the replay state.
    tool->commentStateQuorvex = 2;
    EXPECT_EQ(tool->tableViewFooterSectionViewWithCommentType(2, 0, *table, nullptr)->titleForState(0), "点击显示评论");
    tool->commentStateLuxiang = 16;
    EXPECT_EQ(tool->tableViewFooterSectionViewWithCommentType(16, 0, *table, nullptr)->titleForState(0), "加载成功");
    EXPECT_FALSE(tool->tableViewFooterSectionViewWithCommentType(4096, 0, *table, nullptr));
}

TEST_F(CommentToolSectionsTest, TheMoreCommentsFooter) {
    int taps = 0;
    // This footer depends on neither option nor state, and is 40 high where the section footers
    // are 25.
    const auto more = tool->tableViewFooterViewAtTableView(*table, [&] { ++taps; });
    EXPECT_EQ(more->titleForState(ui::ControlStates::Normal), "点击查看更多评论");
    EXPECT_EQ(more->frame(), gfx::Rect(0, 0, 320, 40));
    window->addSubview(more);
    window->tap(more);
    EXPECT_EQ(taps, 1);
}

}  // namespace
