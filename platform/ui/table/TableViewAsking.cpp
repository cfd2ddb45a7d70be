/*
 * Turns the table's internal questions and notifications into calls on its data source and
 * delegate. A function locks the weak reference, tests the matching Op and then either makes the
 * call or falls back. Nothing is cached here: answers come fresh at the moment of asking, and the
 * only table state read is the style, the default heights and the two references. Section
 * questions take a header flag that picks both the Op and the method. Height questions can chain,
 * since the fallback for a header or footer height asks the data source for a title.
 */
#include "platform/ui/table/TableView.h"

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <algorithm>

// Every question the table puts to its delegate and data source, each in one place: whether
// the other side answers it (responds()) and what the table does when it does not.
namespace ui {

using DS = TableViewDataSource::Op;
using DL = TableViewDelegate::Op;

// ---- Data source ----

long TableView::askNumberOfSections() {
    // The local shared_ptr keeps the data source alive until the call returns, even if the callee
    // drops its last other reference or sets a new one on the table. The other functions here hold
    // their target the same way.
    auto ds = dataSource();
    if (!ds) return 0;
    // A data source that leaves the count out gets one section, while no data source at all gives
    // zero. A negative answer is clamped, so -1 becomes 0.
    return std::max(0L, ds->responds(DS::NumberOfSectionsInTableView) ? ds->numberOfSectionsInTableView(*this) : 1);
}

std::optional<std::string> TableView::askTitle(long section, bool header) {
    auto ds = dataSource();
    // The flag must choose the same form here as in the call below, because answering for headers
    // says nothing about footers.
    if (!ds || !ds->responds(header ? DS::TableViewTitleForHeaderInSection : DS::TableViewTitleForFooterInSection))
        return std::nullopt;
    return header ? ds->tableViewTitleForHeaderInSection(*this, section)
                  : ds->tableViewTitleForFooterInSection(*this, section);
}

bool TableView::askCanEdit(const IndexPath& path) {
    auto ds = dataSource();
    // With a data source that does not answer, rows count as editable, so a refusal has to be
    // explicit.
    return ds && (!ds->responds(DS::TableViewCanEditRowAtIndexPath) || ds->tableViewCanEditRowAtIndexPath(*this, path));
}

bool TableView::answersCommitEditingStyle() const {
    auto ds = dataSource();
    // Tests the same Op as tellCommitEditingStyle, so true here means that call will reach the
    // data source as long as it stays set and keeps answering.
    return ds && ds->responds(DS::TableViewCommitEditingStyleForRowAtIndexPath);
}

void TableView::tellCommitEditingStyle(TableViewCellEditingStyle style, const IndexPath& path) {
    auto ds = dataSource();
    // Without an answer this does nothing and reports nothing; a caller that needs to know
    // beforehand uses answersCommitEditingStyle.
    if (ds && ds->responds(DS::TableViewCommitEditingStyleForRowAtIndexPath))
        ds->tableViewCommitEditingStyleForRowAtIndexPath(*this, style, path);
}

std::vector<std::string> TableView::askSectionIndexTitles() {
    auto ds = dataSource();
    if (!ds || !ds->responds(DS::SectionIndexTitlesForTableView)) return {};
    return ds->sectionIndexTitlesForTableView(*this);
}

long TableView::askSectionForIndexTitle(const std::string& title, long index) {
    auto ds = dataSource();
    // The fallback pairs titles with sections one to one, so entry 2 leads to section 2. Neither
    // result is checked against the section count here, and with fewer sections than titles it can
    // be out of range.
    if (!ds || !ds->responds(DS::TableViewSectionForSectionIndexTitleAtIndex)) return index;
    return ds->tableViewSectionForSectionIndexTitleAtIndex(*this, title, index);
}

// ---- Delegate: geometry and views ----

double TableView::defaultSectionViewHeight(long section, bool header) {
    const auto title = askTitle(section, header);
    // An empty title counts the same as none.
    const bool hasTitle = title && !title->empty();
    const double height = header ? sectionHeaderHeight_ : sectionFooterHeight_;
    // Grouped sections keep their height without a title, and a title raises it to at least 38:
    // with the default 22, a titled section gets 38 and an untitled one 22, while a set height of
    // 50 stays 50 in both cases. In the other branch 22 stays 22 with a title and collapses to 0
    // without one.
    if (style_ == TableViewStyle::Grouped) return hasTitle ? std::max(height, 38.0) : height;
    return hasTitle ? height : 0;
}

double TableView::askHeight(long section, bool header) {
    auto d = tableDelegate();
    // When the delegate answers, its number is passed on unchanged and no title is asked for.
    // Style and title matter only in the fallback.
    if (!d || !d->responds(header ? DL::TableViewHeightForHeaderInSection : DL::TableViewHeightForFooterInSection))
        return defaultSectionViewHeight(section, header);
    return header ? d->tableViewHeightForHeaderInSection(*this, section)
                  : d->tableViewHeightForFooterInSection(*this, section);
}

double TableView::askRowHeight(const IndexPath& path) {
    auto d = tableDelegate();
    if (!d || !d->responds(DL::TableViewHeightForRowAtIndexPath)) return rowHeight_;
    return d->tableViewHeightForRowAtIndexPath(*this, path);
}

std::shared_ptr<View> TableView::askView(long section, bool header) {
    auto d = tableDelegate();
    // Null tells the caller that there is no custom view from the delegate.
    if (!d || !d->responds(header ? DL::TableViewViewForHeaderInSection : DL::TableViewViewForFooterInSection))
        return nullptr;
    return header ? d->tableViewViewForHeaderInSection(*this, section)
                  : d->tableViewViewForFooterInSection(*this, section);
}

std::optional<long> TableView::askIndentationLevel(const IndexPath& path) {
    auto d = tableDelegate();
    // Empty rather than 0, since 0 is a real level that a delegate may return.
    if (!d || !d->responds(DL::TableViewIndentationLevelForRowAtIndexPath)) return std::nullopt;
    return d->tableViewIndentationLevelForRowAtIndexPath(*this, path);
}

void TableView::tellWillDisplayCell(TableViewCell& cell, const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewWillDisplayCellForRowAtIndexPath))
        d->tableViewWillDisplayCellForRowAtIndexPath(*this, cell, path);
}

void TableView::tellDidEndDisplayingCell(TableViewCell& cell, const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidEndDisplayingCellForRowAtIndexPath))
        d->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, cell, path);
}

void TableView::tellWillDisplayView(View& view, long section, bool header) {
    auto d = tableDelegate();
    // The Op tested must belong to the form called below, so a delegate may implement the header
    // and footer notifications independently.
    if (!d || !d->responds(header ? DL::TableViewWillDisplayHeaderViewForSection
                                  : DL::TableViewWillDisplayFooterViewForSection))
        return;
    if (header) {
        d->tableViewWillDisplayHeaderViewForSection(*this, view, section);
    } else {
        d->tableViewWillDisplayFooterViewForSection(*this, view, section);
    }
}

void TableView::tellDidEndDisplayingView(View& view, long section, bool header) {
    auto d = tableDelegate();
    if (!d || !d->responds(header ? DL::TableViewDidEndDisplayingHeaderViewForSection
                                  : DL::TableViewDidEndDisplayingFooterViewForSection))
        return;
    if (header) {
        d->tableViewDidEndDisplayingHeaderViewForSection(*this, view, section);
    } else {
        d->tableViewDidEndDisplayingFooterViewForSection(*this, view, section);
    }
}

// ---- Delegate: selection and highlight ----

std::optional<IndexPath> TableView::askWillSelect(const IndexPath& path) {
    auto d = tableDelegate();
    // Unanswered, the row itself comes back, meaning go ahead. The delegate may return an empty
    // value or another row, so callers must act on the result and not on the path they passed in.
    if (!d || !d->responds(DL::TableViewWillSelectRowAtIndexPath)) return path;
    return d->tableViewWillSelectRowAtIndexPath(*this, path);
}

std::optional<IndexPath> TableView::askWillDeselect(const IndexPath& path) {
    auto d = tableDelegate();
    // Same contract as askWillSelect: the result, not the argument, names the row to deselect.
    if (!d || !d->responds(DL::TableViewWillDeselectRowAtIndexPath)) return path;
    return d->tableViewWillDeselectRowAtIndexPath(*this, path);
}

void TableView::tellDidSelect(const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidSelectRowAtIndexPath)) d->tableViewDidSelectRowAtIndexPath(*this, path);
}

void TableView::tellDidDeselect(const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidDeselectRowAtIndexPath)) d->tableViewDidDeselectRowAtIndexPath(*this, path);
}

bool TableView::askShouldHighlight(const IndexPath& path) {
    auto d = tableDelegate();
    // The short circuit makes highlighting the default and keeps a null delegate from being
    // dereferenced.
    return !d || !d->responds(DL::TableViewShouldHighlightRowAtIndexPath) ||
           d->tableViewShouldHighlightRowAtIndexPath(*this, path);
}

void TableView::tellDidHighlight(const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidHighlightRowAtIndexPath)) d->tableViewDidHighlightRowAtIndexPath(*this, path);
}

void TableView::tellDidUnhighlight(const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidUnhighlightRowAtIndexPath)) d->tableViewDidUnhighlightRowAtIndexPath(*this, path);
}

void TableView::tellAccessoryButtonTapped(const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewAccessoryButtonTappedForRowWithIndexPath))
        d->tableViewAccessoryButtonTappedForRowWithIndexPath(*this, path);
}

// ---- Delegate: editing ----

TableViewCellEditingStyle TableView::askEditingStyle(const IndexPath& path) {
    auto d = tableDelegate();
    // Delete is the default, so a table without a delegate can still offer deletion once its data
    // source answers the commit call.
    if (!d || !d->responds(DL::TableViewEditingStyleForRowAtIndexPath)) return TableViewCellEditingStyle::Delete;
    return d->tableViewEditingStyleForRowAtIndexPath(*this, path);
}

std::string TableView::askDeleteConfirmationTitle(const IndexPath& path) {
    auto d = tableDelegate();
    // The fallback title is a fixed English word; a translated one has to come from the delegate.
    if (!d || !d->responds(DL::TableViewTitleForDeleteConfirmationButtonForRowAtIndexPath)) return "Delete";
    return d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, path);
}

void TableView::tellWillBeginEditing(const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewWillBeginEditingRowAtIndexPath)) d->tableViewWillBeginEditingRowAtIndexPath(*this, path);
}

void TableView::tellDidEndEditing(const IndexPath& path) {
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidEndEditingRowAtIndexPath)) d->tableViewDidEndEditingRowAtIndexPath(*this, path);
}

}  // namespace ui
