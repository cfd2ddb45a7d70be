#pragma once

#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableViewTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TableView;
class TableViewCell;
class View;

// The table's delegate (held weakly; it is also the table's scroll view delegate). Every
// operation has a default body doing what the table does when it is absent, and responds()
// answers true for all of them by default: override only what is answered. The defaults of
// the height operations return the table's rowHeight / section header and footer heights, so
// a delegate that answers heightForRow is asked for every row at each reload.
class TableViewDelegate : public ScrollViewDelegate {
public:
    enum class Op {
        TableViewHeightForRowAtIndexPath,
        TableViewHeightForHeaderInSection,
        TableViewHeightForFooterInSection,
        TableViewViewForHeaderInSection,
        TableViewViewForFooterInSection,
        TableViewWillDisplayCellForRowAtIndexPath,
        TableViewWillDisplayHeaderViewForSection,
        TableViewWillDisplayFooterViewForSection,
        TableViewDidEndDisplayingCellForRowAtIndexPath,
        TableViewDidEndDisplayingHeaderViewForSection,
        TableViewDidEndDisplayingFooterViewForSection,
        TableViewAccessoryButtonTappedForRowWithIndexPath,
        TableViewShouldHighlightRowAtIndexPath,
        TableViewDidHighlightRowAtIndexPath,
        TableViewDidUnhighlightRowAtIndexPath,
        TableViewWillSelectRowAtIndexPath,
        TableViewWillDeselectRowAtIndexPath,
        TableViewDidSelectRowAtIndexPath,
        TableViewDidDeselectRowAtIndexPath,
        TableViewEditingStyleForRowAtIndexPath,
        TableViewTitleForDeleteConfirmationButtonForRowAtIndexPath,
        TableViewShouldIndentWhileEditingRowAtIndexPath,
        TableViewWillBeginEditingRowAtIndexPath,
        TableViewDidEndEditingRowAtIndexPath,
        TableViewIndentationLevelForRowAtIndexPath,
    };

    using ScrollViewDelegate::responds;
    virtual bool responds(Op) const { return true; }

    virtual double tableViewHeightForRowAtIndexPath(TableView& table, const IndexPath&);
    virtual double tableViewHeightForHeaderInSection(TableView& table, long section);
    virtual double tableViewHeightForFooterInSection(TableView& table, long section);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, long /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, long /*section*/) { return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void tableViewWillDisplayHeaderViewForSection(TableView&, View&, long /*section*/) {}
    virtual void tableViewWillDisplayFooterViewForSection(TableView&, View&, long /*section*/) {}
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void tableViewDidEndDisplayingHeaderViewForSection(TableView&, View&, long /*section*/) {}
    virtual void tableViewDidEndDisplayingFooterViewForSection(TableView&, View&, long /*section*/) {}
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
    virtual bool tableViewShouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void tableViewDidHighlightRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void tableViewDidUnhighlightRowAtIndexPath(TableView&, const IndexPath&) {}
    // Answers the row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual std::optional<IndexPath> tableViewWillDeselectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) {
        return "Delete";
    }
    virtual bool tableViewShouldIndentWhileEditingRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void tableViewWillBeginEditingRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void tableViewDidEndEditingRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual long tableViewIndentationLevelForRowAtIndexPath(TableView&, const IndexPath&) { return 0; }
};

}  // namespace ui
