#pragma once

#include "news/CollectFile.h"
#include "news/RecordTabsViewController.h"
#include "platform/foundation/Json.h"

#include <array>
#include <string>

namespace ui {
class ViewController;
}

// "我的收藏": the favourites file in three tabs (live, video, news), newest first. A row opens
// the item again (the inside page for the service's own pages, else a browser); edit mode
// deletes rows or, with "清 除", the whole file.
class CollectViewController : public RecordTabsViewController {
public:
    static constexpr const char* kCollectFileName = collect_file::kFileName;
    // The arrays of the file, by tab.
    static constexpr std::array<const char*, 3> kCollectKeys{
        collect_file::kLiveListKey, collect_file::kVideoListKey, collect_file::kNewsListKey};
    static constexpr const char* kCellIdentifier = "tableCell";

    std::string className() const override { return "CollectViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Reloads the three tabs from the file (nothing when it is missing).
    void initTableData();
    // Writes the three tabs back to the file.
    // False when the file could not be written: the stored records stay as they were.
    bool saveCollectTypeDataInkeychain();
    void btnSelectIndexAction(long index) override;
    void showAlertView();
    // The inside-page path of a favourite's address on the service's own domain; none for
    // any other address (opened in the browser).
    static std::optional<std::string> neiyePathOfURL(const std::string& url);
    // The page a favourite opens on the tab.
    static std::shared_ptr<ui::ViewController> pageForRecord(const fnd::Json& record, long collectType);

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // The records of each key, oldest first: 0 live, 1 video, 2 news.
    std::array<fnd::Json, 3> arrTabs{fnd::Json::array(), fnd::Json::array(), fnd::Json::array()};
    long collectType = 0;
    bool isPushToDetail = false;

    fnd::Json& arrShow() { return arrTabs[static_cast<std::size_t>(collectType)]; }

protected:
    CollectViewController() = default;
    friend class ui::ViewController;
    void clearAllRecords() override;

private:
    // The index in arrShow of a row (rows run newest first); none out of range.
    std::optional<std::size_t> recordIndexOfRow(long row);
};
