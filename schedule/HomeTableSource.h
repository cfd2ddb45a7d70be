/*
 * Declares an adapter that gathers the table data, table delegate and label bar interfaces in one
 * object with a single weak link to the screen. Scroll callbacks arrive through the same object,
 * and the responds overloads tell a caller which optional ones are worth making. Its only state is
 * that link, set at construction and not changed by any method here.
 */
#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/KRTSelectionLabelBarDelegate.h"

#include <memory>

class RootViewController;

// Answers the home screen's page tables and its news label bar by asking the screen, which
// holds every list. Kept apart from the screen so that the screen's own paging scroll view and
// its tables do not share one scroll delegate.
class HomeTableSource : public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public KRTSelectionLabelBarDelegate {
public:
    // Takes the weak pointer by value and moves it in, so creating this object does not lengthen
    // the screen's life.
    explicit HomeTableSource(std::weak_ptr<RootViewController> screen) : screen_(std::move(screen)) {}

    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    using KRTSelectionLabelBarDelegate::responds;
    // Declaring responds here would hide the inherited overloads of that name, so the using lines
    // above bring those of all three bases back into scope.
    bool responds(ui::TableViewDelegate::Op op) const override;
    bool responds(ui::ScrollViewDelegate::Op op) const override;

    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    void tableViewWillDisplayHeaderViewForSection(ui::TableView& table, ui::View& view, long section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                        const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // The parameter is the general scroll view type, so the implementation checks that it really
    // is a table.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    long numberOfItemOnSelectionLabelBar(ui::View& asking) override;
    std::shared_ptr<ui::View> selectionLabelBarCellForItemAtIndex(ui::View& asking, long index) override;
    long selectionLabelBarAlignmentForItemAtIndex(ui::View& asking, long index) override;
    void selectionLabelBarDidClickedButtonAtIndex(KRTSelectionLabelBar& bar, long index) override;

private:
    // Weak, so that a screen owning this object does not form a reference cycle with it. Lock it
    // for each call and hold the result until the call ends.
    std::weak_ptr<RootViewController> screen_;
};
