/*
 * Declares a settings screen that acts as data source and delegate of its own table. The titles in
 * dataArr_ fix the number of rows, and pushSysState_ decides how they look and whether the second
 * one reacts.
 */
#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <array>
#include <memory>
#include <string>

class QVTableView;
namespace ui {
class Switch;
}

// "推送消息设置": the push switch "提醒开关" (registers or unregisters with the push service at
// once) and the row "查看推送的球队" that opens the push-label view while push is on.
class PushSettingVController : public SettingBaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    std::string className() const override { return "PushSettingVController"; }

    void viewDidLoad() override;
    void setupView() override;
    void setupData() override;
    void switchBtnClickEvent(ui::Switch& sender);

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    // Follows the array's fixed size, so this is 2 even before setupData runs.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArr_.size()); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<QVTableView>& tableV() const { return tableV_; }
    bool pushSysState() const { return pushSysState_; }

protected:
    // Instances come from the ViewController factory, hence the friend; the shared pointers the
    // class takes to itself need an object that is already under shared ownership.
    PushSettingVController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<QVTableView> tableV_;
    std::array<std::string, 2> dataArr_{"提醒开关", "查看推送的球队"};
    // Holds only until viewDidLoad replaces it with the saved setting.
    bool pushSysState_ = true;
};
