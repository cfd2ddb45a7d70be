#pragma once

#include "platform/ui/alert/AlertView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"
#include "ui/DWBtnSelectView.h"
#include "video/DownLoadDelegate.h"
#include "video/DownViewRows.h"

#include <cstdint>
#include <memory>
#include <string>

class DownManager;
namespace ui {
class Button;
class ProgressView;
class TableView;
}  // namespace ui

// "我的视频": the download queue in two tabs, "已下载" (played from disk or through the local
// video server) and "未完成" (paused and resumed row by row). Rows are deleted by swipe, or all
// at once in edit mode. While it is shown it listens to the queue and shows the running
// download's progress.
class DownViewController : public BaseViewController,
                           public DWBtnTitleDelete,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate,
                           public DownLoadDelegate {
public:
    static constexpr long kFinishedTab = 1;
    static constexpr long kUnfinishedTab = 2;
    static constexpr double kRowHeight = 80;
    static constexpr double kCleanButtonHeight = 40;

    std::string className() const override { return "DownViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Pops the page and stops listening to the queue.
    void backAction();

    // Rebuilds both tabs from the queue: the loading overlay shows while the rows are built
    // off the main thread; they are put in place on the main loop.
    void initTableData();
    // Separators or the empty-page notice, then the visible table reloads.
    void updateTableView();
    // The unfinished row's pause button: pause or resume its record or group.
    void downVideoAction(ui::Button& button);
    void btnSelectIndexAction(long index) override;
    // The bar button: "编辑" enters edit mode with the "清 除" button, "完成" leaves it.
    void editAction();
    void cleanAllEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    // ---- The queue's messages ----
    bool responds(DownLoadDelegate::Op op) const override;
    void downloadOneVideoBeginLoading() override;
    void downloadProgressAndIdentity(float progress, const std::string& identity) override;
    void downloadOneVideoFinishWithID(const std::string& identify) override;
    void downloadOneVideoFailWithID(const std::string& identify) override;
    void downloadAllVideoFinish() override;
    void downloadVideoMergeFinish() override;

    // ---- The tables ----
    bool responds(ui::TableViewDataSource::Op op) const override;
    using DWBtnTitleDelete::responds;
    using ui::AlertViewDelegate::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) override;
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) override;

    // The rows of the visible tab.
    DownRowList& arrShow() { return selectedTab == kFinishedTab ? arrVideo : arrTemp; }
    // The group title of a row as its tab shows it.
    std::string titleOfGroup(const DownRow& row) const;
    bool isLoading() const { return loadGeneration_ != loadedGeneration_; }

    DownRowList arrVideo;
    DownRowList arrTemp;
    long selectedTab = kFinishedTab;
    std::shared_ptr<DWBtnSelectView> switchBtn;
    std::shared_ptr<ui::TableView> tableVFinish;
    std::shared_ptr<ui::TableView> tableVTemp;
    std::shared_ptr<ui::TableView> currentTableV;
    std::shared_ptr<ui::ProgressView> progressV;
    float downProgress = 0;
    std::shared_ptr<ui::Button> cleanBtn;

protected:
    DownViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::TableView> makeTable(const gfx::Rect& frame);
    void takeRows(DownRowLists lists, std::uint64_t generation);
    std::shared_ptr<ui::TableViewCell> finishedCell(const DownRow& row);
    std::shared_ptr<ui::TableViewCell> unfinishedCell(const DownRow& row, long index);
    void playRow(const DownRow& row);
    void deleteRow(const DownRow& row);
    void makeCleanButton();
    void setEditing(bool editing);

    std::uint64_t loadGeneration_ = 0;
    std::uint64_t loadedGeneration_ = 0;
};
