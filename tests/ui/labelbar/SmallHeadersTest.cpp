/*
 * Checks four small pieces: a header row split into tenths of its width, a horizontal selector
 * with one cell per title, a column with an image and room for a caption, and a plain
 * text-and-flag object. The header and selector tests feed in titles and compare the resulting
 * labels or cells with frames worked out from the input. Selector cells exist only after the
 * window has been laid out, so that step comes before cells are read or tapped.
 */
#include "core/AppConfig.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "ui/CellDataObject.h"
#include "ui/GameColumn.h"
#include "ui/HeadMultiTitle.h"
#include "ui/QVCustomLabelCell.h"
#include "ui/QVCustomLabelSelector.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class SmallHeadersTest : public ManualClockTest {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }

    // A subview that is not a label becomes a null entry instead of being skipped, so the size
    // still equals the number of subviews and indexes match their order.
    static std::vector<std::shared_ptr<ui::Label>> labelsOf(const ui::View& view) {
        std::vector<std::shared_ptr<ui::Label>> labels;
        for (const auto& sub : view.subviews()) labels.push_back(std::dynamic_pointer_cast<ui::Label>(sub));
        return labels;
    }
};

// Each entry's value is a number of tenths of the width 320, so 3 gives 96, and each label starts
// where the one before it ends. The header variant keeps fractions, also in texts: "2.5" gives 80.
// The cell variant cuts to whole tenths, so "2.5" and 2.9 both give 64. An entry without a usable
// number still gets a label, of width 0, which keeps tags and positions in step with the list.
TEST_F(SmallHeadersTest, HeaderLabelsTakeTenthsOfTheWidth) {
    struct Case {
        const char* name;
        bool header;
        fnd::Json entries;
        std::vector<double> xs;
        std::vector<double> widths;
    };
    const std::vector<Case> cases = {
        {"numbers", true, fnd::Json::parse(R"([{"赛事":2},{"时间":3},{"对阵":5}])"), {0, 64, 160}, {64, 96, 160}},
        {"decimal texts", true, fnd::Json::parse(R"([{"A":"2.5"},{"B":0},{"C":"7.5"}])"), {0, 80, 80}, {80, 0, 240}},
        {"whole numbers", false, fnd::Json::parse(R"([{"A":"2.5"},{"B":2.9},{"C":"6"}])"), {0, 64, 128}, {64, 64, 192}},
        {"bad entries", true, fnd::Json::parse(R"([3, {"A":"x"}, {}, {"B":10}])"), {0, 0, 0, 0}, {0, 0, 0, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto head = HeadMultiTitle::create({0, 0, 320, 30});
        if (c.header) head->addSubViewsWithTitlesArr(c.entries);
        else head->addCellSubViewsWithTitlesArr(c.entries);
        const auto labels = labelsOf(*head);
        ASSERT_EQ(labels.size(), c.xs.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            ASSERT_TRUE(labels[i]);
            EXPECT_EQ(labels[i]->frame(), (gfx::Rect{c.xs[i], 0, c.widths[i], 30})) << i;
            EXPECT_EQ(labels[i]->tag(), static_cast<long>(i));
            EXPECT_EQ(labels[i]->textAlignment(), gfx::TextAlignment::Center);
            EXPECT_EQ(labels[i]->numberOfLines(), 0);
            EXPECT_TRUE(labels[i]->adjustsFontSizeToFitWidth());
            EXPECT_EQ(labels[i]->font(), AppConfig::fontCustomWithSize(13));
            // Of the two variants, only the header one paints its labels.
            if (c.header) EXPECT_EQ(labels[i]->backgroundColor(), gfx::Color::rgb255(144, 201, 247));
            else EXPECT_FALSE(labels[i]->backgroundColor());
        }
    }
    auto head = HeadMultiTitle::create({0, 0, 320, 30});
    head->addSubViewsWithTitlesArr(fnd::Json::object({{"A", 2}}));  // not a list
    EXPECT_TRUE(head->subviews().empty());
}

// Replacing changes the text of existing labels and never adds or removes any. A shorter list
// leaves the remaining labels as they were, a longer one has its extra texts dropped, and an index
// of -1 or 4 is ignored. The labels fetched at the start therefore stay valid throughout.
TEST_F(SmallHeadersTest, HeaderTextsAreReplacedInOrder) {
    auto head = HeadMultiTitle::create({0, 0, 320, 30});
    head->addCellSubViewsWithTitlesArr(fnd::Json::parse(R"([{"主队":3},{"比分":4},{"客队":3},{"备注":0}])"));
    head->replaceShowTextWithTitlesArr({"1", "2:0", "1"});
    auto labels = labelsOf(*head);
    EXPECT_EQ(labels[0]->text(), "1");
    EXPECT_EQ(labels[1]->text(), "2:0");
    EXPECT_EQ(labels[2]->text(), "1");
    EXPECT_EQ(labels[3]->text(), "备注");

    head->replaceShowTextWithTitle("完", 3);
    EXPECT_EQ(labels[3]->text(), "完");
    head->replaceShowTextWithTitle("x", 4);
    head->replaceShowTextWithTitle("x", -1);
    head->replaceShowTextWithTitlesArr({"a", "b", "c", "d", "e"});
    EXPECT_EQ(labels[3]->text(), "d");
    EXPECT_EQ(head->subviews().size(), 4u);

    auto header = HeadMultiTitle::create({0, 0, 320, 30});
    header->addSubViewsWithTitlesArr(fnd::Json::parse(R"([{"赛事":2},{"时间":3},{"对阵":5}])"));
    ASSERT_TRUE(ui::renderToPNG(header, qvtest::appHome() / "head_multi_title.png", 1));
}

TEST_F(SmallHeadersTest, LabelSelectorShowsOneCellPerTitle) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    std::vector<long> clicked;
    auto selector = QVCustomLabelSelector::customLabelWithCanOpen(true, {0, 64, 320, 40}, {"ignored"},
                                                                  [&clicked](long i) { clicked.push_back(i); });
    EXPECT_TRUE(selector->titles().empty());  // the initialiser takes only the frame
    EXPECT_FALSE(selector->clickedHandler());
    window->addSubview(selector);
    // The titles and handler passed to the factory were dropped, so both have to be set again here
    // for cells and taps to work.
    selector->setTitles({"英超", "西甲", "NBA"});
    selector->setClickedHandler([&clicked](long i) { clicked.push_back(i); });

    const auto& collection = selector->collectionView();
    EXPECT_EQ(collection, selector->collectionView());
    EXPECT_EQ(collection->superview(), selector);
    EXPECT_EQ(collection->dataSource().get(), static_cast<ui::CollectionViewDataSource*>(selector.get()));
    window->layoutIfNeeded();
    EXPECT_EQ(collection->frame(), (gfx::Rect{0, 0, 320, 40}));
    EXPECT_EQ(collection->numberOfSections(), 1);
    EXPECT_EQ(collection->numberOfItemsInSection(0), 3);

    // The cell font (14 pt, larger on large screens): two CJK characters are 2 em, "NBA"
    // 1.5 em (rounded up), plus 20 of padding; the cells sit side by side.
    const double em = AppConfig::fontCustomWithSize(14).pointSize();
    // With an em of 14, a two-character title takes 28 + 20 = 48 and "NBA" takes 21 + 20 = 41, so
    // the cells start at 0, 48 and 96. Computing from the real font size keeps the test valid on
    // screens with a larger font.
    const double cjk = 2 * em + 20;
    const double latin = std::ceil(1.5 * em) + 20;
    const std::vector<std::pair<std::string, gfx::Rect>> expected = {
        {"英超", {0, 0, cjk, 40}}, {"西甲", {cjk, 0, cjk, 40}}, {"NBA", {2 * cjk, 0, latin, 40}}};
    for (long i = 0; i < 3; ++i) {
        const auto cell = std::dynamic_pointer_cast<QVCustomLabelCell>(
            collection->cellForItemAtIndexPath(ui::IndexPath::forItem(i, 0)));
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->reuseIdentifier(), "identifier");
        EXPECT_EQ(cell->titleLabel()->text(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(cell->frame(), expected[static_cast<std::size_t>(i)].second);
    }
    // One and a half cell widths is the middle of the second cell, and 64 is the selector's own
    // offset in the window.
    window->tap(gfx::Point{cjk * 1.5, 64 + 20});
    EXPECT_EQ(clicked, (std::vector<long>{1}));
    ASSERT_TRUE(ui::renderToPNG(selector, qvtest::appHome() / "label_selector.png", 1));

    selector->setFrame({0, 64, 200, 44});
    window->layoutIfNeeded();
    EXPECT_EQ(collection->frame(), (gfx::Rect{0, 0, 200, 44}));
    selector->setTitles({});
    // The count is read from the titles straight away, with no layout pass in between.
    EXPECT_EQ(collection->numberOfItemsInSection(0), 0);
}

// The column is 120 high and its image view 100, which leaves 20 at the bottom for a caption.
// Creating the column makes the image view but does not add it, and makes no caption; both are
// left to the caller, as the steps below show.
TEST_F(SmallHeadersTest, GameColumnLeavesRoomForItsCaption) {
    auto column = GameColumn::create({10, 10, 100, 120});
    ASSERT_TRUE(column->imageView);
    EXPECT_EQ(column->imageView->frame(), (gfx::Rect{0, 0, 100, 100}));
    EXPECT_FALSE(column->imageView->superview());
    EXPECT_FALSE(column->titleLabel);

    column->addSubview(column->imageView);
    column->imageView->setBackgroundColor(gfx::Color::rgb255(200, 200, 200));
    column->titleLabel = ui::Label::create({0, 100, 100, 20});
    column->titleLabel->setText("足球");
    column->addSubview(column->titleLabel);
    ASSERT_TRUE(ui::renderToPNG(column, qvtest::appHome() / "game_column.png", 1));
}

// The selected flag can be changed after creation, independently of the text.
TEST_F(SmallHeadersTest, CellDataObjectKeepsTextAndSelection) {
    const auto object = CellDataObject::create("全部", true);
    EXPECT_EQ(object->cellText, "全部");
    EXPECT_TRUE(object->cellSelected);
    object->cellSelected = false;
    EXPECT_FALSE(object->cellSelected);
    EXPECT_EQ(CellDataObject::create()->cellText, "");
}

}  // namespace
