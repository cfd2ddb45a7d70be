/*
 * Checks how a table asks its data source for counts, heights and cells, and how it reuses cells,
 * applies updates, selects rows and lays out headers. One object acts as both data source and
 * delegate, counts the requests and logs the callbacks. The fixture lays the table out once, so
 * each test starts with 20 rows of 60 points in a 480 point window, which shows exactly 8. Tests
 * that insert or delete change the source's counts first and then tell the table, because the
 * table compares its own arithmetic with the source's new counts.
 */
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "platform/ui/table/TableViewHeaderFooterView.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Serves both roles from one list of row counts, so a test changes the model by writing to that
// list. Subclasses add headers or heights for a single test.
class Source : public TableViewDataSource, public TableViewDelegate {
public:
    // One entry per section holding its number of rows. The section index is used without a check,
    // so it must be below the size of the list.
    std::vector<long> rows{20};
    int cellRequests = 0;
    int heightRequests = 0;
    std::vector<std::string> log;
    bool editable = false;

    // Answers for the commit method only while editing is switched on, so a table can be tested
    // with and without deletion. Declaring this override hides the delegate base's method of the
    // same name, and the using declaration below brings that one back.
    bool responds(TableViewDataSource::Op op) const override {
        if (op == TableViewDataSource::Op::TableViewCommitEditingStyleForRowAtIndexPath) return editable;
        return TableViewDataSource::responds(op);
    }
    using TableViewDelegate::responds;

    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(rows.size()); }
    long tableViewNumberOfRowsInSection(TableView&, long s) override { return rows[static_cast<std::size_t>(s)]; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        ++cellRequests;
        auto cell = t.dequeueReusableCellWithIdentifier("Cell", p);
        // A reused cell still carries the text of its earlier row, so the text is set on every
        // request.
        cell->textLabel()->setText(p.description());
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override {
        ++heightRequests;
        return 60;
    }
    void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath& p) override {
        log.push_back("willDisplay " + p.description());
    }
    void tableViewDidEndDisplayingCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath& p) override {
        log.push_back("didEndDisplaying " + p.description());
    }
    std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("willSelect " + p.description());
        // Handing back the same path lets the selection go on to that row.
        return p;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("didSelect " + p.description());
    }
    void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("didDeselect " + p.description());
    }
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override {
        return "删除";
    }
    void tableViewCommitEditingStyleForRowAtIndexPath(TableView& t, TableViewCellEditingStyle style, const IndexPath& p) override {
        // Logged before the style is looked at, so the entry shows the call and not the deletion.
        log.push_back("commit " + p.description());
        if (style != TableViewCellEditingStyle::Delete) return;
        // The count goes down before the table is told, since the table asks for it again and
        // refuses an update that does not add up.
        --rows[static_cast<std::size_t>(p.section)];
        t.deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Automatic);
    }
};

class TableViewTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 320, 480});
        table = TableView::create({0, 0, 320, 480});
        // The cell class has to be registered before the first layout, because that layout asks
        // the source for cells and the source dequeues them by this identifier.
        table->registerCellClass<TableViewCell>("Cell");
        source = std::make_shared<Source>();
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
        table->layoutIfNeeded();
    }
    // Drops the section numbers, so the result is clear only while there is a single section.
    std::vector<long> visibleRows() const {
        std::vector<long> rows;
        for (const auto& p : table->indexPathsForVisibleRows()) rows.push_back(p.row);
        return rows;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Source> source;
};

}  // namespace

TEST_F(TableViewTest, AsksAllHeightsUpFrontAndCellsOnlyForVisibleRows) {
    // The content height needs the height of every row, so all 20 are asked for, while cells are
    // made only for the rows on screen.
    EXPECT_EQ(source->heightRequests, 20);
    EXPECT_EQ(source->cellRequests, 8);  // 480 / 60
    EXPECT_EQ(table->contentSize(), (gfx::Size{320, 1200}));
    EXPECT_EQ(visibleRows(), (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), (gfx::Rect{0, 180, 320, 60}));
    // Row 3 spans y from 180 to 240, so 185 falls in it.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 185}), (IndexPath{0, 3}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 9}), nullptr);
}

TEST_F(TableViewTest, ScrollingReusesCellsAndKeepsTheCountNearTheVisibleRows) {
    // Steps of a quarter row, up to the last offset 1200 - 480 = 720. Between row edges 9 rows
    // show at once: at 15 these are rows 0 to 8. That is why up to 9 cells may be created.
    for (double y = 0; y <= 720; y += 15) table->setContentOffset({0, y});
    EXPECT_EQ(visibleRows(), (std::vector<long>{12, 13, 14, 15, 16, 17, 18, 19}));
    // 8 requests from the first layout and 12 for the rows scrolled in, so no row is asked for
    // twice.
    EXPECT_EQ(source->cellRequests, 20);
    EXPECT_LE(table->registeredCellsCreated(), 9u);
    auto cell = table->cellForRowAtIndexPath({0, 19});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "{0, 19}");
    EXPECT_EQ(table->indexPathForCell(*cell), (IndexPath{0, 19}));
    const auto& log = source->log;
    // Row 0 leaves at offset 60 and row 9 comes in at 75, so the cell of row 0 is free again in
    // time to be reused.
    EXPECT_LT(std::find(log.begin(), log.end(), "didEndDisplaying {0, 0}"), std::find(log.begin(), log.end(), "willDisplay {0, 9}"));
}

TEST_F(TableViewTest, DequeueWithoutRegistrationGivesNone) {
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Nope"), nullptr);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Nope", {0, 0}), nullptr);
}

TEST_F(TableViewTest, InsertAndDeleteRowsRemapVisibleCells) {
    auto second = table->cellForRowAtIndexPath({0, 1});
    source->rows[0] = 21;
    EXPECT_TRUE(table->insertRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade));
    // The same cell object has moved from row 1 to row 2, so it was remapped and not requested
    // afresh.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), second);
    EXPECT_EQ(table->contentSize().height, 21 * 60);
    EXPECT_EQ(table->updateRecords().back().animation, TableViewRowAnimation::Fade);
    source->rows[0] = 19;
    table->beginUpdates();
    // Both paths count rows as they were before the batch. Removing 0 and 1 moves the cell at row
    // 2 up to row 0, and 21 - 2 = 19 matches the source when the batch ends.
    table->deleteRowsAtIndexPaths({{0, 0}, {0, 1}}, TableViewRowAnimation::Automatic);
    EXPECT_TRUE(table->endUpdates());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), second);
    // Cells on their way out may stay in the table while the update animates, so subviews are
    // counted only after that time has passed.
    advance(TableView::kUpdateAnimationDuration + 0.05);
    EXPECT_EQ(table->visibleCells().size(), 8u);
    std::size_t cellsInTable = 0;
    for (const auto& v : table->subviews()) cellsInTable += std::dynamic_pointer_cast<TableViewCell>(v) != nullptr;
    EXPECT_EQ(cellsInTable, 8u);
}

TEST_F(TableViewTest, MismatchedUpdateFailsAndReloads) {
    source->rows[0] = 22;  // two more rows, but only one inserted
    // 20 rows plus 1 inserted makes 21, but the source says 22. The update is refused, and the
    // table reloads and takes over the source's count.
    EXPECT_FALSE(table->insertRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::None));
    EXPECT_NE(table->lastUpdateError().find("invalid number of rows in section 0"), std::string::npos);
    EXPECT_EQ(table->numberOfRowsInSection(0), 22);
    // Row 40 and section 3 do not exist. These updates fail too, and the table still shows its 8
    // cells.
    EXPECT_FALSE(table->deleteRowsAtIndexPaths({{0, 40}}, TableViewRowAnimation::None));
    EXPECT_FALSE(table->deleteSections({3}, TableViewRowAnimation::None));
    EXPECT_EQ(table->visibleCells().size(), 8u);
}

TEST_F(TableViewTest, SectionsInsertDeleteAndCountCheck) {
    source->rows = {20, 2};
    EXPECT_TRUE(table->insertSections({1}, TableViewRowAnimation::Automatic));
    EXPECT_EQ(table->numberOfSections(), 2);
    source->rows = {2};
    EXPECT_TRUE(table->deleteSections({0}, TableViewRowAnimation::Automatic));
    // The section left over is the former section 1 with its 2 rows, now numbered 0.
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // One section plus one inserted would be 2, but the source still reports 1.
    EXPECT_FALSE(table->insertSections({0}, TableViewRowAnimation::Automatic));  // count unchanged
}

TEST_F(TableViewTest, TapSelectsWithDelegateOrderAndDeselectsThePrevious) {
    window->tap(gfx::Point{100, 30});
    window->tap(gfx::Point{100, 90});
    EXPECT_EQ(source->log.back(), "didSelect {0, 1}");
    // The log also holds the willDisplay entries from the first layout, so only its end is
    // compared.
    const std::vector<std::string> tail(source->log.end() - 4, source->log.end());
    // The new row is asked about first. Only then is the old one deselected, and the new selection
    // is reported last.
    EXPECT_EQ(tail, (std::vector<std::string>{"didSelect {0, 0}", "willSelect {0, 1}", "didDeselect {0, 0}", "didSelect {0, 1}"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    table->deselectRowAtIndexPath({0, 1}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
}

TEST_F(TableViewTest, DragDoesNotSelect) {
    window->drag({100, 400}, {100, 200});
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_NEAR(table->contentOffset().y, 200, 1e-6);
}

TEST_F(TableViewTest, SwipeShowsTheDelegatesTitleAndConfirmCommitsTheDelete) {
    EXPECT_FALSE(table->showDeleteConfirmationForRow({0, 2}));  // commitEditingStyle not answered
    source->editable = true;
    // Moves left along y = 150, which lies in row 2 (120 to 180).
    window->fling({300, 150}, {150, 150}, 0.1, 5);
    ASSERT_EQ(table->deleteConfirmationIndexPath(), (IndexPath{0, 2}));
    auto button = table->cellForRowAtIndexPath({0, 2})->deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    // Gives the new button its frame before the tap is aimed at it.
    window->layoutIfNeeded();
    window->tap(button);
    EXPECT_NE(std::find(source->log.begin(), source->log.end(), "commit {0, 2}"), source->log.end());
    // The tap went through the source's commit method, which lowered its count to 19 and told the
    // table to delete the row.
    EXPECT_EQ(table->numberOfRowsInSection(0), 19);
    EXPECT_FALSE(table->deleteConfirmationIndexPath());
}

TEST_F(TableViewTest, HeadersFooterTitlesAndTableHeaderView) {
    class Titled : public Source {
    public:
        std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, long s) override {
            return "Section " + std::to_string(s);
        }
    };
    auto titled = std::make_shared<Titled>();
    titled->rows = {3, 3};
    table->setDataSource(titled);
    table->setDelegate(titled);
    table->setTableHeaderView(View::create({0, 0, 10, 100}));
    table->reloadData();
    EXPECT_EQ(table->rectForHeaderInSection(0), (gfx::Rect{0, 100, 320, 22}));
    // Above this row lie the table header (100), two section headers (22 each) and the three rows
    // of section 0 (180), so it starts at 324.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (gfx::Rect{0, 100 + 22 + 180 + 22, 320, 60}));
    auto header = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(1));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->textLabel()->text(), "Section 1");
    // The view was created 10 wide and is stretched to the table's width.
    EXPECT_EQ(table->tableHeaderView()->frame().width(), 320);
    // The plain style's header floats at the top while its section is in view.
    table->setContentOffset({0, 150});
    // The header belongs at y = 100, but section 0 reaches down to 302, so at offset 150 it is
    // held at the visible top.
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 150);
}

TEST_F(TableViewTest, GroupedZeroHeaderHeightMeansTheDefault) {
    // Returns 0 for one header and a tiny positive height for the other, to tell the two meanings
    // apart: 0 gives the default of 10, while 0.001 is taken as it stands.
    class Grouped : public Source {
    public:
        double tableViewHeightForHeaderInSection(TableView&, long s) override { return s == 0 ? 0 : 0.001; }
        double tableViewHeightForFooterInSection(TableView&, long) override { return 0.001; }
    };
    auto grouped = std::make_shared<Grouped>();
    grouped->rows = {1, 1};
    auto g = TableView::create({0, 0, 320, 480}, TableViewStyle::Grouped);
    g->registerCellClass<TableViewCell>("Cell");
    g->setDataSource(grouped);
    g->setDelegate(grouped);
    g->layoutIfNeeded();
    EXPECT_EQ(g->rectForHeaderInSection(0).height(), 10);
    EXPECT_DOUBLE_EQ(g->rectForHeaderInSection(1).height(), 0.001);
}

TEST_F(TableViewTest, ScrollToRowPositions) {
    table->scrollToRowAtIndexPath({0, 10}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 600);
    table->scrollToRowAtIndexPath({0, 10}, TableViewScrollPosition::Middle, false);
    // The middle of row 10 is at 10 * 60 + 30 = 630, and half the view height is 240, so the
    // offset is 390.
    EXPECT_EQ(table->contentOffset().y, 630 - 240);
    table->scrollToRowAtIndexPath({0, 19}, TableViewScrollPosition::Top, false);
    // Row 19 starts at 1140, but the last offset is 1200 - 480 = 720.
    EXPECT_EQ(table->contentOffset().y, 720);  // clamped
    // Row 0 ends at 60, and 60 - 480 is negative, so the offset is clamped to 0. This call is
    // animated and needs the clock to move.
    table->scrollToRowAtIndexPath({0, 0}, TableViewScrollPosition::Bottom, true);
    advance(0.5);
    EXPECT_EQ(table->contentOffset().y, 0);
}
