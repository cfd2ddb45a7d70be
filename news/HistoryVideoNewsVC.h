#pragma once

#include "news/HistoryInfo.h"
#include "news/RecordTabsViewController.h"

#include <array>
#include <vector>

// "观看历史": the viewing history in three tabs by page kind (live, video, news), newest first.
// A row opens the inside page again; edit mode deletes rows or, with "清 除", everything.
class HistoryVideoNewsVC : public RecordTabsViewController {
public:
    static constexpr const char* kCellIdentifier = "cellIdent";

    std::string className() const override { return "HistoryVideoNewsVC"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Refills the three tabs from the store (records of other kinds are not listed).
    void initTableData();
    // 1 live, 2 video, 3 news; any other index keeps the tab.
    void btnSelectIndexAction(long index) override;
    void showAlertView();

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // The tabs' records: 0 live, 1 video, 2 news.
    std::array<std::vector<HistoryInfo>, 3> arrTabs;
    // The tab on screen (0..2).
    int shownTab = 0;
    bool isPushNext = false;

    std::vector<HistoryInfo>& arrShow() { return arrTabs[static_cast<std::size_t>(shownTab)]; }

protected:
    HistoryVideoNewsVC() = default;
    friend class ui::ViewController;
    void clearAllRecords() override;
};
