#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TableView;
}

// The my-downloads menu ("我的下载"): one row for the saved pictures and one for the downloaded
// videos; a row opens its page by the class name it carries.
class MyDownViewController : public SettingBaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "MyDownCell";

    std::string className() const override { return "MyDownViewController"; }

    void setupView() override;
    void setupData() override;
    void viewWillAppear(bool animated) override;
    // Leaving lets the root bar be hidden again, then pops as the base page does.
    void cancelDidPress() override;

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableView> tableV;
    // The rows: dictionaries with "title", "image" (a picture name) and "vc" (a page class name).
    std::vector<fnd::Json> dataArr;

protected:
    MyDownViewController() = default;
    friend class ui::ViewController;
};
