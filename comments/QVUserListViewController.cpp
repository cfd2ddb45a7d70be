/*
 * Runs the paged user list shared by fans and follows. Each kind's loadData() hands its request
 * for the current page to loadEntries(), whose callback clears old rows on page 1, checks whether
 * paging is over and adds a row for each readable entry to userListArray_. The table methods read
 * that array by row index, and loadFinish() makes the table take up the changes.
 */
#include "comments/QVUserListViewController.h"

#include "account/QVAPIHelperUserCenter.h"
#include "account/QVUserViewController.h"
#include "comments/QVUserFansViewController.h"
#include "comments/QVUserFocusViewController.h"
#include "comments/QVUserFriend.h"
#include "comments/QVUserListViewCell.h"
#include "comments/UserCentrePaging.h"
#include "platform/ui/controller/NavigationController.h"

#include <cstdlib>

namespace {

// A paging value as a number, whether sent as a number or as numeric text; 0 when missing.
std::int64_t pagingValue(const fnd::Json& reply, const char* key) {
    if (!reply.is_object()) return 0;
    const auto found = reply.find(key);
    if (found == reply.end()) return 0;
    if (found->is_number()) return found->get<std::int64_t>();
    // The text "12" gives 12 and text without leading digits gives 0; a value of another kind,
    // such as null, also counts as 0.
    return found->is_string() ? std::strtoll(found->get<std::string>().c_str(), nullptr, 10) : 0;
}

}  // namespace

void QVUserListViewController::viewDidLoad() {
    QVTableViewController::viewDidLoad();
    tableView()->registerCellClass<QVUserListViewCell>(QVUserListViewCell::kReuseIdentifier);
    // loadData() sends page(), so the page must be set before the first load.
    setPage(1);
    usercentre::installPaging(*this);
    loadData();
}

void QVUserListViewController::loadEntries(const fnd::Promise<fnd::Json>& request) {
    usercentre::loadPage(*this, request, [](QVUserListViewController& self, const fnd::Json& reply) {
        const fnd::Json list = usercentre::listOf(reply);
        // Page 1 is a fresh start, so its rows replace the old ones; later pages are appended.
        if (self.page() == 1) self.clear();
        self.loading(reply);
        // An entry that does not parse is skipped, so a page can add fewer rows than it has
        // entries.
        for (const auto& entry : list)
            if (const auto user = fnd::modelFromJson<QVUserFriend>(entry)) self.didAddUserFriend(*user);
    });
}

void QVUserListViewController::loading(const fnd::Json& reply) {
    // Page 2 of 5 goes on, page 5 of 5 ends. A reply with neither value reads as 0 >= 0 and ends
    // the paging too.
    if (pagingValue(reply, "current_page") >= pagingValue(reply, "page_max")) endRefreshingWithNoMoreData(*tableView());
}

void QVUserListViewController::loadFinish() {
    endRefreshing(*tableView());
    tableView()->reloadData();
}

void QVUserListViewController::didAddUserFriend(const QVUserFriend& entry) {
    userListArray_.push_back(QVUserListModel::modelWithUserFriend(entry));
}

long QVUserListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(userListArray_.size());
}

std::shared_ptr<ui::TableViewCell> QVUserListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVUserListViewCell>(
        table.dequeueReusableCellWithIdentifier(QVUserListViewCell::kReuseIdentifier));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row outside the list gets an empty record, which avoids reading past the array and wipes
    // what a reused cell showed before.
    if (cell) cell->setUserListModel(row < userListArray_.size() ? userListArray_[row] : QVUserListModel{});
    return cell;
}

void QVUserListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The cast turns a negative row into a huge number, so the single size check below rejects it
    // as well.
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto navigation = navigationController();
    if (!navigation || row >= userListArray_.size()) return;
    const QVUserListModel& user = userListArray_[row];
    navigation->pushViewController(QVUserViewController::initWithUserId(user.userId, user.platform, false), true);
}

// ---- The two kinds ----

void QVUserFansViewController::loadData() {
    loadEntries(QVAPIHelperUserCenter::fetchUserFansWithUserId(QVAPIHelper::sharedInstance(),
                                                              usercentre::knownOrNone(userId()),
                                                              usercentre::knownOrNone(platform()), std::to_string(page())));
}

void QVUserFocusViewController::loadData() {
    loadEntries(QVAPIHelperUserCenter::fetchUserFocusWithUserId(QVAPIHelper::sharedInstance(),
                                                               usercentre::knownOrNone(userId()),
                                                               usercentre::knownOrNone(platform()), std::to_string(page())));
}
