#pragma once

#include "forum/KRTBBSUserRecords.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVTableView;
struct KRTBBSModel;

// "我的消息": the user's forum messages, ten to a page after the last message received
// (`last_id`), with pull-down (from the start again) and load-more. A message about a post
// opens the topic at that floor; a system message opens nothing.
class KRTBBSMyNoticeViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    ~KRTBBSMyNoticeViewController() override;
    std::string className() const override { return "KRTBBSMyNoticeViewController"; }

    void viewDidLoad() override;

    long currentPage() const { return currentPage_; }
    long perPageNum() const { return perPageNum_; }
    std::int64_t lastId() const { return lastId_; }
    const std::vector<KRTBBSNoticeModel>& currentDatas() const { return currentDatas_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }

    void configNavigationItem();
    void initialTableView();
    void fetchMyNoticeData();
    void refreshAction();
    void loadMoreAction();
    void endRefresh();
    void NoMoreData();
    void resetNoMoreData();

    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    KRTBBSMyNoticeViewController() = default;
    friend class ui::ViewController;

private:
    // Asks for a page after the message `lastId`; the page number is kept once that page arrives.
    void requestPage(long page, std::int64_t lastId);
    void pageAnswered(long page, const std::optional<KRTBBSModel>& model);
    void finishLoading();

    long currentPage_ = 1;
    long perPageNum_ = 10;
    std::int64_t lastId_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<KRTBBSNoticeModel> currentDatas_;
    std::shared_ptr<QVTableView> tableView_;
};
