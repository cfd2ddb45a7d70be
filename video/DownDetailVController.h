#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DownItemInfo;
namespace ui {
class TableView;
}

// The parts page ("视频片段"): the downloaded parts of one multi-part video with their kinds and
// sizes; a tap plays a part's file in the rotating player.
class DownDetailVController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "DownDetailCell";
    static constexpr double kRowHeight = 80;

    std::string className() const override { return "DownDetailVController"; }

    void viewDidLoad() override;
    // Keeps its own copy of the group's records and shows them.
    void setTableViewShowData(const std::vector<std::shared_ptr<DownItemInfo>>& records);

    // A part's kind comes from its download address, not from its stored kind: the file was saved
    // under that name.
    static std::string partKind(const DownItemInfo& part);
    // Documents/videos/<file name>.<kind> (with the empty kind the name keeps its dot).
    static std::filesystem::path partFile(const DownItemInfo& part);

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::vector<std::shared_ptr<DownItemInfo>> dataArr;
    std::shared_ptr<ui::TableView> tableV;

protected:
    DownDetailVController() = default;
    friend class ui::ViewController;

private:
    const DownItemInfo* partAt(const ui::IndexPath& indexPath) const;
};
