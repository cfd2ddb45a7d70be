#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVTableView;

// The "论坛" page of the user's own user centre: "我的主题", "我的收藏", "我的回帖" and
// "我的消息", each opening its list.
class QVUserCenterForumViewController : public QVViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "identifier";

    std::string className() const override { return "QVUserCenterForumViewController"; }
    void viewDidLoad() override;

    const std::vector<std::string>& forumOptions() const { return forumOptions_; }
    // The member whose topics and favourites the first rows show; unset means the signed-in user.
    const std::optional<std::string>& userId() const { return userId_; }
    void setUserId(const std::string& userId) { userId_ = userId; }
    const std::shared_ptr<QVTableView>& tableView();

    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    QVUserCenterForumViewController() = default;
    friend class ui::ViewController;

private:
    std::vector<std::string> forumOptions_{"我的主题", "我的收藏", "我的回帖", "我的消息"};
    std::optional<std::string> userId_;
    std::shared_ptr<QVTableView> tableView_;
};
