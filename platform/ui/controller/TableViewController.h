#pragma once

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

namespace ui {

// A controller whose view is a table that it serves as data source and delegate. On its
// first viewWillAppear the table loads its data if it has not yet; on every viewWillAppear
// the selected rows are deselected (animated) while clearsSelectionOnViewWillAppear is on.
// Create with TableViewController::create<T>(style).
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    template <class T = TableViewController>
    static std::shared_ptr<T> create(TableViewStyle style = TableViewStyle::Plain) {
        std::shared_ptr<T> controller(new T());
        controller->style_ = style;
        controller->init();
        return controller;
    }
    std::string className() const override {
        return registeredClassName().empty() ? "UITableViewController" : registeredClassName();
    }

    std::shared_ptr<TableView> tableView();
    void setTableView(std::shared_ptr<TableView> table);
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool on) { clearsSelection_ = on; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    using TableViewDataSource::responds;
    using TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(TableView&, long) override { return 0; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }

protected:
    TableViewController() = default;
    friend class ViewController;

private:
    TableViewStyle style_ = TableViewStyle::Plain;
    bool clearsSelection_ = true;
    bool appearedOnce_ = false;
};

}  // namespace ui
