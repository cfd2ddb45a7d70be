#pragma once

// ui::TableView: rows in sections, scrolled vertically (see platform/ui/README.md, "Table view").
//
// What it asks and when:
// - reloadData (also run on the first layout): numberOfSections, then per section
//   numberOfRows, the header and footer heights (the delegate's heightForHeader/Footer, else
//   sectionHeaderHeight/FooterHeight when the section has a title (titleForHeader/Footer) or,
//   in the grouped style, always; 0 otherwise) and the height of every row (the delegate's
//   heightForRow, else rowHeight). In the grouped style a height of 0 from the delegate means
//   the default height (return 0.001 for "almost none").
// - Cells only for rows that intersect the bounds, each time a row comes into view: cellForRow,
//   then willDisplayCell, then the cell is placed; a row leaving the bounds has its cell
//   removed (didEndDisplayingCell) and kept for dequeueReusableCellWithIdentifier.
// - Header/footer views for sections in view (viewForHeader/Footer, else a header-footer view
//   holding the title).
// Updates: insert/delete/reload/move of rows and sections, alone or between beginUpdates and
// endUpdates. At the end the data source's counts must agree with the old counts plus the
// inserts minus the deletes; if not, the table logs the reason, reloads everything and the
// update call returns false (lastUpdateError() keeps the message).
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableViewTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

class Control;
class SwipeGestureRecognizer;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class TableViewHeaderFooterView;

class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
    using HeaderFooterFactory =
        std::function<std::shared_ptr<TableViewHeaderFooterView>(const std::string& reuseIdentifier)>;

    // One applied update, kept for inspection (the last 32).
    struct UpdateRecord {
        std::vector<IndexPath> insertedRows, deletedRows, reloadedRows;
        std::vector<long> insertedSections, deletedSections, reloadedSections;
        std::vector<std::pair<IndexPath, IndexPath>> movedRows;
        TableViewRowAnimation animation = TableViewRowAnimation::None;
    };

    static std::shared_ptr<TableView> create(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;
    std::string className() const override { return "UITableView"; }

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kUpdateAnimationDuration = 0.3;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    // Also the scroll view delegate. Set through the scroll view's setDelegate, a table delegate
    // is taken as the table's; any other scroll delegate leaves the table with none.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { assignTableDelegate(std::move(delegate)); }

    // ---- Metrics ----
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    // The height used for a section's header/footer when the delegate gives none.
    double defaultHeaderHeight(long section);
    double defaultFooterHeight(long section);

    // ---- Decoration ----
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    std::optional<gfx::Color> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<gfx::Color> color);
    gfx::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& inset);
    // Fills the bounds behind the cells (stays in place while scrolling).
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Above the first section / below the last; their frame heights count (setting the same
    // view again after changing its height re-lays the table).
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    std::optional<gfx::Color> sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(std::optional<gfx::Color> color) { sectionIndexColor_ = color; }

    // ---- Reuse ----
    void registerCellClass(const std::string& reuseIdentifier, CellFactory factory);
    template <class T>
    void registerCellClass(const std::string& reuseIdentifier, TableViewCellStyle style = TableViewCellStyle::Default);
    void registerHeaderFooterViewClass(const std::string& reuseIdentifier, HeaderFooterFactory factory);
    // A cell waiting for reuse, else a new one when a class is registered, else none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);
    // The same, but the identifier must be registered: none (and an error logged) otherwise.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier,
                                                                     const IndexPath& indexPath);
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
        const std::string& reuseIdentifier);
    // Cells created through registered classes so far (for reuse checks).
    std::size_t registeredCellsCreated() const { return cellsCreated_; }

    // ---- Data ----
    virtual void reloadData();
    bool reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    bool reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadSectionIndexTitles() {}
    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfRowsInSection(long section) const;

    // ---- Updates ----
    void beginUpdates();
    // False when the update disagreed with the data source (the table reloaded instead).
    bool endUpdates();
    bool insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    bool deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    bool moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);
    bool insertSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    bool deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    const std::string& lastUpdateError() const { return lastUpdateError_; }
    const std::vector<UpdateRecord>& updateRecords() const { return updateRecords_; }

    // ---- Geometry ----
    gfx::Rect rectForSection(long section) const;
    gfx::Rect rectForHeaderInSection(long section) const;
    gfx::Rect rectForFooterInSection(long section) const;
    gfx::Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    // Points in the table's bounds (content) coordinates.
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point) const;
    std::vector<IndexPath> indexPathsForRowsInRect(const gfx::Rect& rect) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // The visible cell of a row (none when the row is not in view).
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<View> headerViewForSection(long section) const;
    std::shared_ptr<View> footerViewForSection(long section) const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);
    void scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated);

    // ---- Selection ----
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // Programmatic selection: no delegate calls.
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                              TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // ---- Editing ----
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    void setEditing(bool editing, bool animated);
    // The row showing the delete confirmation (after a swipe or the editing control).
    std::optional<IndexPath> deleteConfirmationIndexPath() const { return confirmingRow_; }
    // Shows the confirmation as a left swipe over the row does; false when the row cannot
    // be deleted (no commitEditingStyle, canEditRow false, or its style is not Delete).
    bool showDeleteConfirmationForRow(const IndexPath& indexPath);
    void hideDeleteConfirmation();

    // ---- Section index ----
    std::vector<std::string> sectionIndexTitles();
    // A touch on the index entry `index`: scrolls to the section the data source names.
    void selectSectionIndexTitle(long index);

    const std::shared_ptr<SwipeGestureRecognizer>& swipeToDeleteRecognizer() const { return swipe_; }
    // A tap on a cell's detail button: the delegate's accessoryButtonTapped for its row.
    void accessoryButtonTappedForCell(TableViewCell& cell);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Stores the table delegate (what setDelegate does, overridable); a subclass that routes
    // its delegate stores what it routes through with TableView::assignTableDelegate.
    virtual void assignTableDelegate(std::weak_ptr<TableViewDelegate> delegate);
    // The style and its section header and footer heights, for subclasses made with make<T>.
    void applyStyle(TableViewStyle style);
    void assignDelegate(std::weak_ptr<ScrollViewDelegate> delegate) override;
    friend class View;
    TableView();
    void initWithFrame(const gfx::Rect& frame) override;
    void contentOffsetDidChange() override;

private:
    struct Section {
        double top = 0;
        double header = 0;
        double footer = 0;
        std::vector<double> rowTops;  // absolute
        std::vector<double> rowHeights;
        double height = 0;
        double rowsTop() const { return top + header; }
    };
    struct Visible {
        std::shared_ptr<View> view;
        bool isHeader = true;
    };
    struct PendingUpdate;

    // Data (TableView.cpp)
    void loadData();
    void rebuildGeometry();
    void updateContentSize();
    double sectionHeight(long section) const;
    long sectionAtY(double y) const;
    bool isValid(const IndexPath& indexPath) const;

    // Visible views (TableViewDisplay.cpp)
    void updateVisibleViews();
    std::shared_ptr<TableViewCell> makeCell(const IndexPath& indexPath);
    void configureCell(TableViewCell& cell, const IndexPath& indexPath);
    void endDisplayingCell(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell);
    void enqueueCell(const std::shared_ptr<TableViewCell>& cell);
    void updateSectionViews(long first, long last);
    std::shared_ptr<View> makeSectionView(long section, bool header);
    void placeSectionView(const std::shared_ptr<View>& view, long section, bool header);
    void dropAllVisible();
    void layoutDecorations();

    // Updates (TableViewUpdates.cpp)
    bool queue(std::function<void(PendingUpdate&)> add);
    bool applyUpdates(const PendingUpdate& update);
    bool failUpdate(const std::string& message);

    // Questions to the delegate and data source (TableViewAsking.cpp), one function each: it
    // asks when one is set and answers the operation, and gives the table's own answer
    // otherwise. `header` picks the header or the footer form of a section question.
    long askNumberOfSections();
    std::optional<std::string> askTitle(long section, bool header);
    double askHeight(long section, bool header);
    double askRowHeight(const IndexPath& indexPath);
    double defaultSectionViewHeight(long section, bool header);
    std::shared_ptr<View> askView(long section, bool header);
    std::optional<long> askIndentationLevel(const IndexPath& indexPath);  // none: the cell's own
    std::optional<IndexPath> askWillSelect(const IndexPath& indexPath);
    std::optional<IndexPath> askWillDeselect(const IndexPath& indexPath);
    bool askShouldHighlight(const IndexPath& indexPath);
    bool askCanEdit(const IndexPath& indexPath);  // false without a data source
    TableViewCellEditingStyle askEditingStyle(const IndexPath& indexPath);
    std::string askDeleteConfirmationTitle(const IndexPath& indexPath);
    bool answersCommitEditingStyle() const;
    std::vector<std::string> askSectionIndexTitles();
    long askSectionForIndexTitle(const std::string& title, long index);
    void tellWillDisplayCell(TableViewCell& cell, const IndexPath& indexPath);
    void tellDidEndDisplayingCell(TableViewCell& cell, const IndexPath& indexPath);
    void tellWillDisplayView(View& view, long section, bool header);
    void tellDidEndDisplayingView(View& view, long section, bool header);
    void tellDidSelect(const IndexPath& indexPath);
    void tellDidDeselect(const IndexPath& indexPath);
    void tellDidHighlight(const IndexPath& indexPath);
    void tellDidUnhighlight(const IndexPath& indexPath);
    void tellWillBeginEditing(const IndexPath& indexPath);
    void tellDidEndEditing(const IndexPath& indexPath);
    void tellCommitEditingStyle(TableViewCellEditingStyle style, const IndexPath& indexPath);
    void tellAccessoryButtonTapped(const IndexPath& indexPath);

    // Interaction (TableViewInteraction.cpp)
    void userSelect(const IndexPath& indexPath);
    void userDeselect(const IndexPath& indexPath);
    void handleSwipe();
    void commitDelete(const IndexPath& indexPath);
    void applyEditingState(TableViewCell& cell, const IndexPath& indexPath);
    void remapSelection(const std::function<std::optional<IndexPath>(const IndexPath&)>& map);

    TableViewStyle style_ = TableViewStyle::Plain;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = 22;
    double sectionFooterHeight_ = 22;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    std::optional<gfx::Color> separatorColor_;
    gfx::EdgeInsets separatorInset_{0, 15, 0, 0};
    std::optional<gfx::Color> sectionIndexColor_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;

    std::vector<Section> sections_;
    double contentHeight_ = 0;
    bool loaded_ = false;
    bool updatingVisible_ = false;

    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::vector<std::shared_ptr<TableViewCell>> fadingCells_;
    std::map<std::pair<long, bool>, std::shared_ptr<View>> sectionViews_;  // (section, isHeader)
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusableCells_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> reusableHeaders_;
    std::unordered_map<std::string, CellFactory> cellFactories_;
    std::unordered_map<std::string, HeaderFooterFactory> headerFactories_;
    std::size_t cellsCreated_ = 0;

    int updateDepth_ = 0;
    std::unique_ptr<PendingUpdate> pending_;
    std::string lastUpdateError_;
    std::vector<UpdateRecord> updateRecords_;

    std::vector<IndexPath> selected_;
    std::optional<IndexPath> pressed_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    std::optional<IndexPath> confirmingRow_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
};

}  // namespace ui

#include "platform/ui/table/TableViewCell.h"

template <class T>
void ui::TableView::registerCellClass(const std::string& reuseIdentifier, TableViewCellStyle style) {
    registerCellClass(reuseIdentifier, [style](const std::string& id) -> std::shared_ptr<TableViewCell> {
        return TableViewCell::create<T>(style, id);
    });
}
