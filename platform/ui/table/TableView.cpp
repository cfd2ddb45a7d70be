/*
 * Turns the counts from a data source and the heights from a delegate into a vertical stack of
 * sections and rows inside a scroll view. loadData records how many rows each section has, and
 * rebuildGeometry then turns heights into running positions and passes the total to the scroll
 * view as its content size. The rect and hit-test lookups and the scroll-to methods read those
 * stored positions, so they are only as fresh as the last rebuild. Setters that affect heights
 * rebuild only once loaded_ is set; before that they just store their value. Cells and section
 * views come from reuse pools first and registered factories second.
 */
#include "platform/ui/table/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "platform/ui/table/TableViewHeaderFooterView.h"

#include <algorithm>

namespace ui {

// The default delegate answers lead back to the table's own metrics, so a delegate that overrides
// none of them gets the same heights as the table's properties give.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& table, const IndexPath&) {
    return table.rowHeight();
}
double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& table, long section) {
    return table.defaultHeaderHeight(section);
}
double TableViewDelegate::tableViewHeightForFooterInSection(TableView& table, long section) {
    return table.defaultFooterHeight(section);
}

// The style has to be applied before initWithFrame, which picks the background colour from style_.
// The shared_ptr must also exist by then, because initWithFrame takes a weak reference to the
// table.
std::shared_ptr<TableView> TableView::create(const gfx::Rect& frame, TableViewStyle style) {
    std::shared_ptr<TableView> table(new TableView());
    table->applyStyle(style);
    table->initWithFrame(frame);
    return table;
}

// Only Grouped changes the section heights here; any other style keeps the values the members
// already have.
void TableView::applyStyle(TableViewStyle style) {
    style_ = style;
    if (style == TableViewStyle::Grouped) {
        sectionHeaderHeight_ = 10;
        sectionFooterHeight_ = 10;
    }
}


void TableView::initWithFrame(const gfx::Rect& frame) {
    ScrollView::initWithFrame(frame);
    setBackgroundColor(style_ == TableViewStyle::Grouped ? gfx::Color::rgb255(239, 239, 244) : gfx::Color::white(1));
    setAlwaysBounceVertical(true);
    // The table holds the recogniser and the recogniser holds this callback, so capturing a strong
    // pointer would form a cycle and the table would never be freed.
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    swipe_ = SwipeGestureRecognizer::create(weak, [weak](GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (self && recognizer.state() == GestureRecognizerState::Ended) self->handleSwipe();
    });
    swipe_->setDirection(SwipeDirections::Left);
    addGestureRecognizer(swipe_);
}

// Nothing is asked of the new source here. Clearing loaded_ marks the rows as stale and stops the
// metric setters from rebuilding, while sections_ keeps the old rows until loadData runs.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

// The same object is stored twice, as the table's delegate and as the scroll view's, so both kinds
// of call reach it. Both must be in place before the rebuild, which asks for every height again.
void TableView::assignTableDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    tableDelegate_ = delegate;
    ScrollView::assignDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    if (loaded_) rebuildGeometry();
}

// Reached through ScrollView::setDelegate, so a caller that knows the table only as a scroll view
// can still install a table delegate. A plain scroll delegate, or null, fails the cast and clears
// tableDelegate_, so an earlier table delegate stops answering. The qualified
// ScrollView::assignDelegate calls skip virtual dispatch; an unqualified call would recurse into
// this override.
void TableView::assignDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
    const auto locked = delegate.lock();
    if (const auto asTable = std::dynamic_pointer_cast<TableViewDelegate>(locked)) {
        assignTableDelegate(asTable);
        return;
    }
    tableDelegate_.reset();
    ScrollView::assignDelegate(std::move(delegate));
    if (loaded_) rebuildGeometry();
}

// ---- Metrics ----

void TableView::setRowHeight(double height) {
    // Negative heights become 0, here and in the two setters below, so that positions further down
    // never move upwards.
    rowHeight_ = std::max(0.0, height);
    if (loaded_) rebuildGeometry();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = std::max(0.0, height);
    if (loaded_) rebuildGeometry();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = std::max(0.0, height);
    if (loaded_) rebuildGeometry();
}

double TableView::defaultHeaderHeight(long section) { return defaultSectionViewHeight(section, true); }

double TableView::defaultFooterHeight(long section) { return defaultSectionViewHeight(section, false); }

// ---- Decoration ----

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // A decoration change leaves heights alone, so the cells now on screen are configured again
    // without a geometry rebuild.
    for (auto& [path, cell] : visibleCells_) configureCell(*cell, path);
}

void TableView::setSeparatorColor(std::optional<gfx::Color> color) {
    separatorColor_ = color;
    for (auto& [path, cell] : visibleCells_) configureCell(*cell, path);
}

void TableView::setSeparatorInset(const gfx::EdgeInsets& inset) {
    separatorInset_ = inset;
    for (auto& [path, cell] : visibleCells_) configureCell(*cell, path);
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts the view behind the other subviews, so rows draw over it.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    layoutDecorations();
}

// Passing the view that is already installed keeps it in place and only rebuilds, which is how a
// changed height is picked up: rebuildGeometry reads the frame's height at that moment and does
// not follow later resizing. The footer view works the same way.
void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_ && tableHeaderView_ != view) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_ && tableHeaderView_->superview().get() != this) addSubview(tableHeaderView_);
    if (loaded_) rebuildGeometry();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_ && tableFooterView_ != view) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_ && tableFooterView_->superview().get() != this) addSubview(tableFooterView_);
    if (loaded_) rebuildGeometry();
}

// ---- Reuse ----

void TableView::registerCellClass(const std::string& reuseIdentifier, CellFactory factory) {
    // An empty factory removes the registration. Cells already in the reuse pool stay there and
    // can still be dequeued under that identifier.
    if (factory) {
        cellFactories_[reuseIdentifier] = std::move(factory);
    } else {
        cellFactories_.erase(reuseIdentifier);
    }
}

void TableView::registerHeaderFooterViewClass(const std::string& reuseIdentifier, HeaderFooterFactory factory) {
    if (factory) {
        headerFactories_[reuseIdentifier] = std::move(factory);
    } else {
        headerFactories_.erase(reuseIdentifier);
    }
}

// Takes the most recently pooled cell if there is one, and otherwise asks the factory. Only a
// recycled cell gets prepareForReuse, and only a factory-made one counts in cellsCreated_. Returns
// null when the pool is empty and no factory is registered, or when the factory itself returns
// null.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier) {
    auto pool = reusableCells_.find(reuseIdentifier);
    if (pool != reusableCells_.end() && !pool->second.empty()) {
        auto cell = std::move(pool->second.back());
        pool->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = cellFactories_.find(reuseIdentifier);
    if (factory == cellFactories_.end()) return nullptr;
    auto cell = factory->second(reuseIdentifier);
    if (cell) {
        ++cellsCreated_;
        // An identifier that the factory chose itself is kept.
        if (cell->reuseIdentifier().empty()) cell->setReuseIdentifier(reuseIdentifier);
    }
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier,
                                                                            const IndexPath& indexPath) {
    // A pool entry alone is enough to pass, even an empty one, so the call below can still return
    // null and the cell is checked before its frame is set.
    if (!cellFactories_.count(reuseIdentifier) && !reusableCells_.count(reuseIdentifier)) {
        fnd::log("TableView: unable to dequeue a cell with identifier " + reuseIdentifier + " for row " +
                 indexPath.description() + ": no class is registered for it");
        return nullptr;
    }
    auto cell = dequeueReusableCellWithIdentifier(reuseIdentifier);
    // The cell gets its row's position and size before the caller fills it, taken from the last
    // rebuild. A path that is not valid gives a default rect.
    if (cell) cell->setFrame(rectForRowAtIndexPath(indexPath));
    return cell;
}

// Follows the cell version, pool first and factory second, but neither counts new views nor fills
// in a missing identifier.
std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& reuseIdentifier) {
    auto pool = reusableHeaders_.find(reuseIdentifier);
    if (pool != reusableHeaders_.end() && !pool->second.empty()) {
        auto view = std::move(pool->second.back());
        pool->second.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = headerFactories_.find(reuseIdentifier);
    if (factory == headerFactories_.end()) return nullptr;
    return factory->second(reuseIdentifier);
}

// ---- Data ----

void TableView::reloadData() {
    // Order matters: the delete confirmation and the visible views belong to the old rows, so they
    // go before loadData replaces sections_. New views are made last, once the new geometry
    // exists. The selection is cleared directly, with no deselect call from here.
    hideDeleteConfirmation();
    dropAllVisible();
    loadData();
    selected_.clear();
    updateVisibleViews();
}

void TableView::loadData() {
    // Set even when there is no data source, so that later metric changes rebuild. In that case
    // the content is just the table header and footer views.
    loaded_ = true;
    sections_.clear();
    auto ds = dataSource();
    if (!ds) {
        rebuildGeometry();
        return;
    }
    const long count = askNumberOfSections();
    sections_.resize(static_cast<std::size_t>(count));
    for (long s = 0; s < count; ++s) {
        const long rows = std::max(0L, ds->tableViewNumberOfRowsInSection(*this, s));
        // Only the number of entries matters at this point; the zeros are placeholders that
        // rebuildGeometry replaces with real heights. A negative row count is taken as 0.
        sections_[static_cast<std::size_t>(s)].rowHeights.assign(static_cast<std::size_t>(rows), 0);
    }
    rebuildGeometry();
}

// Walks down the content with a running y. For example, with a 50-point table header view and one
// section with header 10, two rows of 44 and footer 10: the section top is 50, the rows start at
// 60 and 104, the footer starts at 148, and the section height is 108. A 20-point table footer
// view then brings contentHeight_ to 178. Row counts are taken from sections_ and are not asked
// for again, so a changed count needs loadData.
void TableView::rebuildGeometry() {
    const bool grouped = style_ == TableViewStyle::Grouped;
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        Section& section = sections_[s];
        const long sl = static_cast<long>(s);
        section.top = y;
        section.header = askHeight(sl, true);
        // In a grouped table an answer of 0 or less means "use the default", so a delegate cannot
        // remove a header or footer by returning 0.
        if (grouped && section.header <= 0) section.header = defaultHeaderHeight(sl);
        y += std::max(0.0, section.header);
        section.rowTops.resize(section.rowHeights.size());
        for (std::size_t r = 0; r < section.rowHeights.size(); ++r) {
            section.rowHeights[r] = std::max(0.0, askRowHeight({sl, static_cast<long>(r)}));
            section.rowTops[r] = y;
            y += section.rowHeights[r];
        }
        section.footer = askHeight(sl, false);
        if (grouped && section.footer <= 0) section.footer = defaultFooterHeight(sl);
        y += std::max(0.0, section.footer);
        section.height = y - section.top;
    }
    if (tableFooterView_) y += tableFooterView_->frame().height();
    contentHeight_ = y;
    updateContentSize();
    layoutDecorations();
}

void TableView::updateContentSize() {
    // The content is exactly as wide as the bounds, so the content size itself adds no horizontal
    // scrolling.
    setContentSize({bounds().width(), contentHeight_});
    // Keep the offset inside the new range unless the user holds or flings the content.
    if (!isDragging() && !isDecelerating()) {
        // Matters when the content shrinks: with an offset of 900 and a new maximum of 600, the
        // table moves to 600 at once, without animation.
        const gfx::Point max = maximumContentOffset();
        const gfx::Point offset = contentOffset();
        if (offset.y > max.y) setContentOffset({offset.x, max.y});
    }
}

// An unknown section counts as having no rows, so callers need no range check of their own.
long TableView::numberOfRowsInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<long>(sections_[static_cast<std::size_t>(section)].rowHeights.size());
}

bool TableView::isValid(const IndexPath& p) const {
    return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 && p.row < numberOfRowsInSection(p.section);
}

// ---- Geometry ----

gfx::Rect TableView::rectForSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(), s.height};
}

gfx::Rect TableView::rectForHeaderInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(), s.header};
}

gfx::Rect TableView::rectForFooterInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    // Measured back from the section's end, which avoids adding up the rows. In the example of
    // rebuildGeometry, 50 + 108 - 10 gives 148.
    return {0, s.top + s.height - s.footer, bounds().width(), s.footer};
}

gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const {
    if (!isValid(p)) return {};
    const Section& s = sections_[static_cast<std::size_t>(p.section)];
    const auto r = static_cast<std::size_t>(p.row);
    return {0, s.rowTops[r], bounds().width(), s.rowHeights[r]};
}

// Finds the first section that starts below y and steps back one. With tops at 50 and 158, y = 100
// gives 0, y = 158 gives 1 and y = 10 gives -1. A y past the end of the content still gives the
// last section, so callers must check the lower edge themselves. The search relies on tops never
// decreasing.
long TableView::sectionAtY(double y) const {
    auto it = std::upper_bound(sections_.begin(), sections_.end(), y,
                               [](double v, const Section& s) { return v < s.top; });
    if (it == sections_.begin()) return -1;
    return static_cast<long>(std::distance(sections_.begin(), it)) - 1;
}

// Headers, footers and the space outside the sections give no row. A row includes its top edge but
// not its bottom one: with 44-point rows at 60 and 104, y = 104 hits the second row and y = 148
// hits none.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) const {
    if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    const long s = sectionAtY(point.y);
    if (s < 0) return std::nullopt;
    const Section& section = sections_[static_cast<std::size_t>(s)];
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
    if (it == section.rowTops.begin()) return std::nullopt;
    const auto r = static_cast<std::size_t>(std::distance(section.rowTops.begin(), it) - 1);
    if (point.y >= section.rowTops[r] + section.rowHeights[r]) return std::nullopt;
    return IndexPath{s, static_cast<long>(r)};
}

// Returns paths in section and row order, looking only at the vertical extent of the rect. Binary
// searches find the starting section and row, and the walk stops at the first one that begins at
// or below the rect's bottom.
std::vector<IndexPath> TableView::indexPathsForRowsInRect(const gfx::Rect& rect) const {
    std::vector<IndexPath> result;
    if (rect.size.height <= 0 || sections_.empty()) return result;
    // A rect that starts above the first section, for instance over the table header view, gives
    // -1 here and must begin at section 0.
    long first = std::max(0L, sectionAtY(rect.minY()));
    for (long s = first; s < numberOfSections(); ++s) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        if (section.top >= rect.maxY()) break;
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), rect.minY());
        std::size_t r = it == section.rowTops.begin() ? 0 : static_cast<std::size_t>(std::distance(section.rowTops.begin(), it) - 1);
        for (; r < section.rowTops.size() && section.rowTops[r] < rect.maxY(); ++r) {
            // Rows that merely touch the rect's top edge, and rows of zero height, are left out: a
            // row from 60 to 104 is not in a rect that starts at 104.
            if (section.rowTops[r] + section.rowHeights[r] > rect.minY() && section.rowHeights[r] > 0)
                result.push_back({s, static_cast<long>(r)});
        }
    }
    return result;
}

// Matches by object identity among the visible cells, so a cell waiting in the reuse pool has no
// path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, visible] : visibleCells_) {
        if (visible.get() == &cell) return path;
    }
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

// Walks visibleCells_ in the same order as visibleCells(), so entries of the two lists correspond
// as long as the visible set does not change between the calls.
std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visibleCells_) paths.push_back(path);
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(long section) const {
    // The flag in the key tells the two kinds apart: true for a header, false for a footer.
    auto it = sectionViews_.find({section, true});
    return it == sectionViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(long section) const {
    auto it = sectionViews_.find({section, false});
    return it == sectionViews_.end() ? nullptr : it->second;
}

// Works out the offset that puts the row at the wanted place within the area left between the
// insets. Take bounds 400 high, a top inset of 64, no bottom inset and a row from 600 to 644: Top
// gives 536, Middle gives 622 - 168 - 64 = 390, and Bottom gives 244.
void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    if (!isValid(indexPath)) {
        fnd::log("TableView: scrollToRow to an invalid row " + indexPath.description());
        return;
    }
    const gfx::Rect row = rectForRowAtIndexPath(indexPath);
    const gfx::EdgeInsets inset = contentInset();
    const double visible = bounds().height() - inset.top - inset.bottom;
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::None:
        // None moves the least distance and leaves y alone when the row is already fully in view.
        // The top edge is tested first, so a row that sticks out at both ends is aligned by its
        // top.
        if (row.minY() < y + inset.top) {
            y = row.minY() - inset.top;
        } else if (row.maxY() > y + bounds().height() - inset.bottom) {
            y = row.maxY() - bounds().height() + inset.bottom;
        }
        break;
    case TableViewScrollPosition::Top:
        y = row.minY() - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - visible / 2 - inset.top;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - bounds().height() + inset.bottom;
        break;
    }
    const gfx::Point min = minimumContentOffset();
    const gfx::Point max = maximumContentOffset();
    // Rows near either end may not reach the requested position, because the offset is held within
    // the scrollable range. The horizontal offset is kept.
    setContentOffset({contentOffset().x, std::clamp(y, min.y, max.y)}, animated);
}

void TableView::scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated) {
    if (auto selected = indexPathForSelectedRow()) scrollToRowAtIndexPath(*selected, position, animated);
}

// ---- Section index ----

std::vector<std::string> TableView::sectionIndexTitles() {
    return askSectionIndexTitles();
}

void TableView::selectSectionIndexTitle(long index) {
    const auto titles = sectionIndexTitles();
    if (index < 0 || index >= static_cast<long>(titles.size())) return;
    // Titles and sections need not match one to one, so the title is mapped to a section first,
    // and an answer outside the loaded sections is ignored.
    const long section = askSectionForIndexTitle(titles[static_cast<std::size_t>(index)], index);
    if (section < 0 || section >= numberOfSections()) return;
    const gfx::Point max = maximumContentOffset();
    // Puts the section's top just under the top inset. A section too close to the end stops at the
    // maximum offset, and the minimum is applied last. The jump is not animated.
    const double y = std::min(rectForSection(section).minY() - contentInset().top, max.y);
    setContentOffset({contentOffset().x, std::max(y, minimumContentOffset().y)});
}

}  // namespace ui
