#pragma once

#include "comments/QVUserListModel.h"
#include "platform/foundation/JsonFwd.h"
#include "comments/UserCentreListOwner.h"
#include "ui/QVTableViewController.h"

#include <cstdint>
#include <string>
#include <vector>

struct QVUserFriend;
namespace fnd {
template <typename T>
class Promise;
}  // namespace fnd

// A paged list of users of the user centre (a user's fans or the users the user follows):
// avatar and name per row; a row opens that user's page as a visitor. Paging ends when the
// server's "current_page" reaches its "page_max". The opener sets the user and platform.
class QVUserListViewController : public QVTableViewController, public UserCentreListOwner {
public:
    static constexpr double kRowHeight = 70;

    void viewDidLoad() override;

    std::vector<QVUserListModel>& userListArray() { return userListArray_; }

    // Asks for page `page`; each kind sends its own request.
    virtual void loadData() {}
    // Ends the paging when the answered page is the last one.
    void loading(const fnd::Json& reply);
    void loadFinish();
    void didAddUserFriend(const QVUserFriend& entry);
    void clear() { userListArray_.clear(); }

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVUserListViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;

    void loadEntries(const fnd::Promise<fnd::Json>& request);

private:
    std::vector<QVUserListModel> userListArray_;
};
