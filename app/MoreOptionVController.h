#pragma once

#include "app/FoundItem.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class TableView;
}

// The discovery tab ("发现"): the server's channel list in groups; a tap opens the entry's
// screen, chosen by its type and name, on the tab's own stack.
class MoreOptionVController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "cellIndentify";

    std::string className() const override { return "MoreOptionVController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupView() override;
    // Asks the server for the list (again after a failure, by a tap on the error overlay).
    void requestFoundMore();
    // The list address: the main content host's "/found/" with the device and version.
    static std::string foundListURL();
    // The statistics name of a web entry's page.
    static std::string webPageStatisName(const std::string& entryName);

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return 10; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableView> tableV;
    // None until the first good reply.
    std::optional<std::vector<std::vector<FoundItem>>> foundList;

protected:
    MoreOptionVController() = default;
    friend class ui::ViewController;

private:
    const FoundItem* itemAt(const ui::IndexPath& indexPath) const;
    std::shared_ptr<ui::ViewController> screenForItem(const FoundItem& item) const;
    void showFailure();
};
