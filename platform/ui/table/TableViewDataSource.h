#pragma once

#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableViewTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;
class TableViewCell;

// What a table asks for its content (held weakly by the table). numberOfRows and cellForRow
// are required; the other operations have default bodies that do what the table does when
// they are absent. responds() answers true by default for every operation except the two
// whose mere presence changes the table's behaviour: TableViewCommitEditingStyleForRowAtIndexPath
// (enables swipe to delete) and TableViewMoveRowAtIndexPathToIndexPath (enables reordering).
// An implementation of those overrides responds() to claim them.
class TableViewDataSource {
public:
    enum class Op {
        NumberOfSectionsInTableView,
        TableViewNumberOfRowsInSection,
        TableViewCellForRowAtIndexPath,
        TableViewTitleForHeaderInSection,
        TableViewTitleForFooterInSection,
        TableViewCanEditRowAtIndexPath,
        TableViewCanMoveRowAtIndexPath,
        SectionIndexTitlesForTableView,
        TableViewSectionForSectionIndexTitleAtIndex,
        TableViewCommitEditingStyleForRowAtIndexPath,
        TableViewMoveRowAtIndexPathToIndexPath,
    };

    virtual ~TableViewDataSource() = default;
    virtual bool responds(Op op) const {
        return op != Op::TableViewCommitEditingStyleForRowAtIndexPath &&
               op != Op::TableViewMoveRowAtIndexPathToIndexPath;
    }

    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long tableViewNumberOfRowsInSection(TableView&, long section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, long /*section*/) {
        return std::nullopt;
    }
    virtual bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual bool tableViewCanMoveRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual long tableViewSectionForSectionIndexTitleAtIndex(TableView&, const std::string& /*title*/, long index) {
        return index;
    }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
    virtual void tableViewMoveRowAtIndexPathToIndexPath(TableView&, const IndexPath& /*from*/, const IndexPath& /*to*/) {}
};

}  // namespace ui
