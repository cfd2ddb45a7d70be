/*
 * Runs a collection view with a flow layout inside a 320 by 480 window and checks frames, visible
 * cells, batch updates and selection. One object serves as both data source and delegate, and a
 * flow layout subclass records which view it is attached to. The tests change the item counts in
 * the data source first, then tell the view through a reload, a batch update or a section move.
 * The fixture starts with two sections, of 10 and 3 items.
 */
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

using namespace ui;

namespace {

class Items : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    // One entry per section, so the vector's size is also the section count. The view learns of a
    // change only when a test reloads or updates it.
    std::vector<long> counts{10, 3};
    std::vector<std::string> events;
    // Widens row 0 of every section, not just the first item of the view.
    bool wideFirst = false;
    long numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<long>(counts.size()); }
    long collectionViewNumberOfItemsInSection(CollectionView&, long s) override { return counts[static_cast<std::size_t>(s)]; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& c, const IndexPath& p) override {
        return c.dequeueReusableCellWithReuseIdentifier("cell", p);
    }
    std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        CollectionView& c, const std::string& kind, const IndexPath& p) override {
        return c.dequeueReusableSupplementaryViewOfKind(kind, "header", p);
    }
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(CollectionView& c, CollectionViewFlowLayout& l, const IndexPath& p) override {
        if (wideFirst && p.row == 0) return {300, 40};
        // The other items take the base delegate's answer, which the frame tests expect to come
        // out as the layout's 65 by 50 item size.
        return CollectionViewDelegateFlowLayout::collectionViewLayoutSizeForItemAtIndexPath(c, l, p);
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& p) override { events.push_back("select " + p.description()); }
    void collectionViewDidDeselectItemAtIndexPath(CollectionView&, const IndexPath& p) override {
        events.push_back("deselect " + p.description());
    }
};

class Watching : public CollectionViewFlowLayout {
public:
    int changes = 0;
    // Weak, so that the layout does not keep the view alive and a detached layout can be told by
    // an expired pointer.
    std::weak_ptr<CollectionView> last;
    void collectionViewDidChange(const std::shared_ptr<CollectionView>&, const std::shared_ptr<CollectionView>& now) override {
        ++changes;
        last = now;
    }
};

class CollectionViewTest : public ManualClockTest {
protected:
    void SetUp() override {
        layout = std::make_shared<Watching>();
        layout->setItemSize({65, 50});
        layout->setSectionInset({10, 10, 10, 10});
        layout->setMinimumLineSpacing(5);
        // The flow layout uses just the side along the scroll direction: a vertical layout gets
        // headers 30 high across the full width, while a horizontal one sees width 0 and has no
        // header.
        layout->setHeaderReferenceSize({0, 30});
        items = std::make_shared<Items>();
        window = Window::create({0, 0, 320, 480});
        view = CollectionView::create({0, 0, 320, 480}, layout);
        // Both classes are registered before the data source is set and the first layout runs,
        // because the data source answers by dequeuing under these same identifiers.
        view->registerCellClass<CollectionViewCell>("cell");
        view->registerSupplementaryViewClass<CollectionReusableView>(kCollectionElementKindSectionHeader, "header");
        view->setDataSource(items);
        view->setDelegate(items);
        window->addSubview(view);
        window->layoutIfNeeded();
    }
    // The attributes are dereferenced unchecked, so the index path must name an existing item.
    gfx::Rect frameOf(IndexPath p) { return view->layoutAttributesForItemAtIndexPath(p)->frame; }

    std::shared_ptr<Watching> layout;
    std::shared_ptr<Items> items;
    std::shared_ptr<Window> window;
    std::shared_ptr<CollectionView> view;
};

}  // namespace

TEST_F(CollectionViewTest, FlowLayoutFramesJustifyLinesKeepTheLastLineInColumnsAndCentreALoneLine) {
    // 300 points of room: four 65-point items fit with gaps of at least 10; the 40 left
    // spread into gaps of 13.33.
    EXPECT_EQ(frameOf({0, 0}), (gfx::Rect{10, 40, 65, 50}));
    EXPECT_NEAR(frameOf({0, 1}).x(), 10 + 65 + 40.0 / 3, 1e-9);
    EXPECT_EQ(frameOf({0, 3}).maxX(), 310);
    // Lines are 50 high with 5 between them: the first starts at 40 (header 30 plus inset 10), the
    // next at 95, the third at 150.
    EXPECT_EQ(frameOf({0, 4}), (gfx::Rect{10, 95, 65, 50}));
    // An unfinished last line keeps the columns of the line before it.
    EXPECT_EQ(frameOf({0, 8}), (gfx::Rect{10, 150, 65, 50}));
    EXPECT_EQ(frameOf({0, 9}).x(), frameOf({0, 1}).x());
    items->counts = {9, 3};
    view->reloadData();
    EXPECT_EQ(frameOf({0, 8}), (gfx::Rect{10, 150, 65, 50}));
    // A section's only line holding one item centres it.
    items->counts = {1, 3};
    view->reloadData();
    // Centred in the view: (320 - 65) / 2 = 127.5.
    EXPECT_EQ(frameOf({0, 0}), (gfx::Rect{127.5, 40, 65, 50}));
    items->counts = {9, 3};
    view->reloadData();
    auto header = layout->layoutAttributesForSupplementaryViewOfKind(kCollectionElementKindSectionHeader, {1, 0});
    ASSERT_TRUE(header);
    // Nine items make three lines, the last ending at 150 + 50 = 200; the bottom inset of 10 puts
    // the second header at 210.
    EXPECT_EQ(header->frame, (gfx::Rect{0, 210, 320, 30}));
    EXPECT_EQ(view->contentSize(), (gfx::Size{320, 210 + 30 + 10 + 50 + 10}));
    // The reloads above must not attach the layout again; the one change dates from the fixture's
    // setup.
    EXPECT_EQ(layout->changes, 1);
    EXPECT_EQ(layout->last.lock(), view);
}

TEST_F(CollectionViewTest, DelegateSizesAndHorizontalDirection) {
    items->wideFirst = true;
    // The counts are unchanged but the delegate now answers with another size, so the cached
    // layout has to be dropped.
    layout->invalidateLayout();
    EXPECT_EQ(frameOf({0, 0}), (gfx::Rect{10, 40, 300, 40}));
    // The 300-point item fills its line alone, and the next line starts at 40 + 40 + 5 = 85.
    EXPECT_EQ(frameOf({0, 1}).y(), 85);
    layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
    items->wideFirst = false;
    view->reloadData();
    // Columns fill top to bottom (seven 50-point items in 460 points); the header has no
    // width, so there is none.
    EXPECT_EQ(frameOf({0, 0}).origin, (gfx::Point{10, 10}));
    EXPECT_EQ(frameOf({0, 1}).x(), 10);
    EXPECT_EQ(frameOf({0, 7}).x(), 10 + 65 + 5);
    // Ten items need two columns, 10 + 65 + 5 + 65 + 10 = 155; the three of the second section
    // need one, 10 + 65 + 10 = 85.
    EXPECT_EQ(view->contentSize(), (gfx::Size{155 + 85, 480}));
}

TEST_F(CollectionViewTest, CellsOnlyForVisibleItemsAndHitTesting) {
    // The content is 310 points high in a 480-point view, so all 10 + 3 items are visible.
    EXPECT_EQ(view->visibleCells().size(), 13u);
    EXPECT_NE(view->supplementaryViewForElementKind(kCollectionElementKindSectionHeader, {0, 0}), nullptr);
    EXPECT_EQ(view->indexPathForItemAtPoint({20, 60}), (IndexPath{0, 0}));
    // An x of 5 falls in the 10-point left inset, where there is no item.
    EXPECT_FALSE(view->indexPathForItemAtPoint({5, 60}));
    auto cell = view->cellForItemAtIndexPath({0, 4});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(view->indexPathForCell(*cell), (IndexPath{0, 4}));
}

TEST_F(CollectionViewTest, BatchUpdatesCheckCountsAndCompleteByTheClock) {
    bool finished = false;
    // The data source moves first, and the block must account for the difference: 10 + 1 = 11 and
    // 3 - 1 = 2.
    items->counts = {11, 2};
    EXPECT_TRUE(view->performBatchUpdates(
        [&] {
            view->insertItemsAtIndexPaths({{0, 0}});
            view->deleteItemsAtIndexPaths({{1, 2}});
        },
        [&](bool f) { finished = f; }));
    EXPECT_FALSE(finished);
    advance(CollectionView::kUpdateAnimationDuration);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->numberOfItemsInSection(0), 11);
    // One insert explains 2 + 1 = 3 items, not 5, so the update is refused. The completion then
    // runs at once with false, and the view still takes over the data source's count.
    items->counts = {11, 5};
    bool result = true;
    EXPECT_FALSE(view->performBatchUpdates([&] { view->insertItemsAtIndexPaths({{1, 0}}); }, [&](bool f) { result = f; }));
    EXPECT_FALSE(result);
    EXPECT_NE(view->lastUpdateError().find("invalid number of items in section 1"), std::string::npos);
    EXPECT_EQ(view->numberOfItemsInSection(1), 5);
    items->counts = {5, 11};
    EXPECT_TRUE(view->moveSection(0, 1));
}

TEST_F(CollectionViewTest, TapSelectsAndDeselectsThePrevious) {
    window->tap(gfx::Point{20, 60});
    // The first tap lands on the first line (y 40 to 90), the second on item 4 below it (y 95 to
    // 145). The old item's deselect is reported before the new select.
    window->tap(gfx::Point{20, 110});
    EXPECT_EQ(items->events, (std::vector<std::string>{"select {0, 0}", "deselect {0, 0}", "select {0, 4}"}));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 4}}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 4})->isSelected());
    view->setCollectionViewLayout(CollectionViewFlowLayout::create());
    EXPECT_EQ(layout->changes, 2);
    // The fixture still holds the view, so an expired pointer means the old layout was told it has
    // no view now.
    EXPECT_TRUE(layout->last.expired());
}
