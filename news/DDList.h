#pragma once

#include "ui/QVTableViewController.h"

#include <functional>
#include <string>
#include <vector>

// The drop-down list of label suggestions under the search bar; a tapped row passes its label on.
class DDList : public QVTableViewController {
public:
    static constexpr double kRowHeight = 30;
    static constexpr const char* kCellIdentifier = "Cell";

    std::string className() const override { return "DDList"; }
    void viewDidLoad() override;

    // Replaces the labels and reloads (fading the section when animated).
    void updateTableDataWithData(const std::vector<std::string>& data, bool animation);

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::vector<std::string> resultList;
    std::function<void(const std::string& label)> searchPassValue;

protected:
    DDList() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
};
