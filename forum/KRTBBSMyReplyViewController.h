#pragma once

#include "forum/KRTBBSModel.h"
#include "forum/KRTBBSUserRecords.h"
#include "platform/foundation/Error.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVTableView;

// "我的回复": the user's forum replies, ten to a page (the next after the last page's
// `cur_page`), with pull-down and load-more. A failed load over an empty list shows a hint
// to tap for another try (and a time-out the "您的网络不给力" alert). A tap opens the topic at
// the reply's floor.
class KRTBBSMyReplyViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    std::string className() const override { return "KRTBBSMyReplyViewController"; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    const std::vector<KRTBBSReplyModel>& mArrayReplyList() const { return mArrayReplyList_; }
    const std::optional<KRTBBSModel>& model() const { return model_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }

    void initTableView();
    void requestMyReply();
    void requestFailWithError(const fnd::Error& error);
    void refreshAction();
    void loadMoreAction();
    void setModel(std::optional<KRTBBSModel> model);
    void reloadTableView();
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
    KRTBBSMyReplyViewController() = default;
    friend class ui::ViewController;

private:
    void showRetryHint(const std::string& text, const std::string& subText);

    std::vector<KRTBBSReplyModel> mArrayReplyList_;
    std::optional<KRTBBSModel> model_;
    std::shared_ptr<QVTableView> tableView_;
    // Counts refreshes: answers to requests made before the last refresh are dropped.
    std::uint64_t generation_ = 0;
};
