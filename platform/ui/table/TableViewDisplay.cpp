// The table's visible views: cells for the rows in the bounds, section headers and footers,
// the background, table header and footer views.
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "platform/ui/table/TableViewHeaderFooterView.h"

#include <algorithm>

namespace ui {

namespace {
// Shared by the views built from plain titles, so those that scroll out can serve later sections.
const std::string kTitleViewIdentifier = "UITableViewHeaderFooterView.title";
}  // namespace

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The first layout loads the data. Later ones recompute the content size only when the width
    // has changed, with a small tolerance for rounding.
    if (!loaded_) {
        loadData();
    } else if (std::abs(contentSize().width - bounds().width()) > 1e-9) {
        updateContentSize();
    }
    updateVisibleViews();
}

void TableView::contentOffsetDidChange() {
    if (!loaded_) return;
    updateVisibleViews();
}

void TableView::layoutDecorations() {
    const gfx::Rect b = bounds();
    // The bounds move with the scroll offset, so the background stays still on screen while the
    // rows pass over it.
    if (backgroundView_) backgroundView_->setFrame(b);
    if (tableHeaderView_) {
        const gfx::Rect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame({0, 0, b.width(), f.height()});
    }
    if (tableFooterView_) {
        const gfx::Rect f = tableFooterView_->frame();
        // The content height includes this view: with 1000 points of content and a 60-point footer
        // it sits at 940. Header and footer keep their own height and take the table's width.
        tableFooterView_->setFrame({0, contentHeight_ - f.height(), b.width(), f.height()});
    }
}

void TableView::updateVisibleViews() {
    // Data source and delegate calls made below can lead back here while the maps are being
    // changed; such a nested call returns at once.
    if (updatingVisible_ || !loaded_) return;
    updatingVisible_ = true;
    const gfx::Rect rect = bounds();
    const std::vector<IndexPath> wanted = indexPathsForRowsInRect(rect);
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> leaving;
    for (const auto& [path, cell] : visibleCells_) {
        // The binary search relies on indexPathsForRowsInRect returning the paths in ascending
        // order. Leaving rows are collected first because endDisplayingCell erases from the map
        // being walked.
        if (!std::binary_search(wanted.begin(), wanted.end(), path)) leaving.emplace_back(path, cell);
    }
    // Runs before new cells are made, so that the ones leaving can be reused in this same pass.
    for (const auto& [path, cell] : leaving) endDisplayingCell(path, cell);
    for (const IndexPath& path : wanted) {
        auto it = visibleCells_.find(path);
        if (it == visibleCells_.end()) {
            auto cell = makeCell(path);
            if (!cell) continue;
            it = visibleCells_.emplace(path, cell).first;
            tellWillDisplayCell(*cell, path);
            // Cells go in at the bottom, above only the background view, which keeps them under
            // the section headers.
            insertSubview(cell, backgroundView_ ? 1 : 0);
        }
        // Rows that were already visible are placed again too, since their position may have
        // changed.
        it->second->setFrame(rectForRowAtIndexPath(path));
    }
    // With no section in view these values make updateSectionViews remove everything and add
    // nothing.
    long first = -1, last = -2;
    for (long s = 0; s < numberOfSections(); ++s) {
        const gfx::Rect r = rectForSection(s);
        // The comparisons are strict, so a section that ends exactly at the top edge does not
        // count as visible.
        if (r.maxY() > rect.minY() && r.minY() < rect.maxY()) {
            if (first < 0) first = s;
            last = s;
        } else if (r.minY() >= rect.maxY()) {
            break;
        }
    }
    updateSectionViews(first, last);
    layoutDecorations();
    updatingVisible_ = false;
}

std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& path) {
    auto ds = dataSource();
    if (!ds) return nullptr;
    auto cell = ds->tableViewCellForRowAtIndexPath(*this, path);
    if (!cell) {
        fnd::log("TableView: the data source gave no cell for row " + path.description() + "; showing an empty one");
        cell = TableViewCell::create(TableViewCellStyle::Default, "");
    }
    cell->setTableView(sharedAs<TableView>());
    configureCell(*cell, path);
    // Selection belongs to the table, not the cell, so a reused cell takes the state of its new
    // row here.
    const bool selected = std::find(selected_.begin(), selected_.end(), path) != selected_.end();
    cell->setSelected(selected, false);
    cell->setAlpha(1);
    return cell;
}

void TableView::configureCell(TableViewCell& cell, const IndexPath& path) {
    cell.setSeparatorVisible(separatorStyle_ != TableViewCellSeparatorStyle::None,
                             separatorColor_.value_or(gfx::Color::rgb255(200, 199, 204)), separatorInset_);
    // Without an answer the cell keeps the level it already has.
    if (const auto level = askIndentationLevel(path)) cell.setIndentationLevel(*level);
    applyEditingState(cell, path);
}

void TableView::endDisplayingCell(const IndexPath& path, const std::shared_ptr<TableViewCell>& cell) {
    // The path and cell must not refer into visibleCells_, because this erase would destroy them
    // before the lines below use them; callers pass entries of a copy.
    visibleCells_.erase(path);
    if (cell->superview().get() == this) cell->removeFromSuperview();
    if (confirmingRow_ == path) confirmingRow_.reset();
    // The delegate hears about the cell before it is queued and can be given to another row.
    tellDidEndDisplayingCell(*cell, path);
    enqueueCell(cell);
}

void TableView::enqueueCell(const std::shared_ptr<TableViewCell>& cell) {
    if (cell->reuseIdentifier().empty()) return;
    cell->setHighlighted(false, false);
    reusableCells_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<View> TableView::makeSectionView(long section, bool header) {
    // A view from the delegate wins over a title. With neither, the result is null and the caller
    // shows nothing.
    if (auto view = askView(section, header)) return view;
    const auto title = askTitle(section, header);
    if (!title || title->empty()) return nullptr;
    auto titled = dequeueReusableHeaderFooterViewWithIdentifier(kTitleViewIdentifier);
    if (!titled) titled = TableViewHeaderFooterView::create(kTitleViewIdentifier);
    titled->textLabel()->setText(*title);
    return titled;
}

void TableView::placeSectionView(const std::shared_ptr<View>& view, long section, bool header) {
    gfx::Rect frame = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
    if (header && style_ == TableViewStyle::Plain) {
        // Plain headers float: they stay at the top of the visible area while their section
        // is in view, pushed up by the end of the section.
        const Section& s = sections_[static_cast<std::size_t>(section)];
        const double visibleTop = contentOffset().y + contentInset().top;
        const double limit = s.top + s.height - s.footer - s.header;
        // For a section at 100, 200 high with a 20-point header and no footer, the limit is 280: a
        // visible top of 50 gives 100, 150 gives 150 and 290 gives 280.
        frame.origin.y = std::max(s.top, std::min(visibleTop, limit));
    }
    view->setFrame(frame);
}

// Both ends are inclusive, and a last below first empties the table of section views.
void TableView::updateSectionViews(long first, long last) {
    std::vector<std::pair<long, bool>> leaving;
    for (const auto& [key, view] : sectionViews_) {
        if (key.first < first || key.first > last) leaving.push_back(key);
    }
    for (const auto& key : leaving) {
        // This copy of the pointer keeps the view alive after the erase, for the delegate call and
        // the queue.
        auto view = sectionViews_[key];
        sectionViews_.erase(key);
        view->removeFromSuperview();
        tellDidEndDisplayingView(*view, key.first, key.second);
        if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view)) {
            if (!reusable->reuseIdentifier().empty()) reusableHeaders_[reusable->reuseIdentifier()].push_back(reusable);
        }
    }
    for (long s = first; s >= 0 && s <= last; ++s) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        for (bool header : {true, false}) {
            // A header or footer without height gets no view, and the data source and delegate are
            // not asked for one.
            if ((header ? section.header : section.footer) <= 0) continue;
            auto it = sectionViews_.find({s, header});
            if (it == sectionViews_.end()) {
                auto view = makeSectionView(s, header);
                if (!view) continue;
                it = sectionViews_.emplace(std::make_pair(s, header), view).first;
                tellWillDisplayView(*view, s, header);
                // Added on top, so that floating headers cover the cells.
                addSubview(view);
            }
            placeSectionView(it->second, s, header);
        }
    }
}

void TableView::dropAllVisible() {
    // Walks a copy because endDisplayingCell erases from the original.
    auto cells = visibleCells_;
    for (const auto& [path, cell] : cells) endDisplayingCell(path, cell);
    updateSectionViews(0, -1);
}

}  // namespace ui
