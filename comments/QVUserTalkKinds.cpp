// The three comment pages of a user: each its request, the notice page its own rows.
#include "account/QVAPIHelperUserCenter.h"
#include "comments/QVTalk.h"
#include "comments/QVUserTalkHotViewController.h"
#include "comments/QVUserTalkNoticeViewCell.h"
#include "comments/QVUserTalkNoticeViewController.h"
#include "comments/QVUserTalkRecentViewController.h"
#include "comments/UserCentrePaging.h"

#include <string>

using usercentre::knownOrNone;

// The first load starts only after the base class has done its own set-up.
void QVUserTalkRecentViewController::viewDidLoad() {
    QVUserTalkViewController::viewDidLoad();
    loadData();
}

// Asks for the page that page() names at the time of the call, so the page number has to be moved
// on before the next page is requested.
void QVUserTalkRecentViewController::loadData() {
    loadEntries(QVAPIHelperUserCenter::fetchUserRecentCommentWithUserId(
        QVAPIHelper::sharedInstance(), knownOrNone(userId()), knownOrNone(platform()), std::to_string(page())));
}

void QVUserTalkHotViewController::viewDidLoad() {
    QVUserTalkViewController::viewDidLoad();
    loadData();
}

// Differs from the recent page in the request alone; the reply takes the same way through
// loadEntries().
void QVUserTalkHotViewController::loadData() {
    loadEntries(QVAPIHelperUserCenter::fetchUserHotCommentWithUserId(
        QVAPIHelper::sharedInstance(), knownOrNone(userId()), knownOrNone(platform()), std::to_string(page())));
}

void QVUserTalkNoticeViewController::viewDidLoad() {
    QVUserTalkViewController::viewDidLoad();
    // Registered before the load, because tableViewCellForRowAtIndexPath() dequeues its cells by
    // this identifier.
    tableView()->registerCellClass<QVUserTalkNoticeViewCell>(QVUserTalkNoticeViewCell::kReuseIdentifier);
    loadData();
}

void QVUserTalkNoticeViewController::loadData() {
    loadEntries(QVAPIHelperUserCenter::fetchUserNoticeCommentWithUserId(
        QVAPIHelper::sharedInstance(), knownOrNone(userId()), knownOrNone(platform()), std::to_string(page())));
}

// Reads the entry as a QVTalk; one that does not parse is dropped and adds no row.
void QVUserTalkNoticeViewController::addEntry(const fnd::Json& entry) {
    if (const auto talk = fnd::modelFromJson<QVTalk>(entry)) didAddTalk(*talk);
}

std::shared_ptr<ui::TableViewCell> QVUserTalkNoticeViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVUserTalkNoticeViewCell>(
        table.dequeueReusableCellWithIdentifier(QVUserTalkNoticeViewCell::kReuseIdentifier));
    // The cast leaves null when the dequeued cell is of another class; null is then returned
    // without being filled.
    if (cell) cell->setTalkModel(modelAt(indexPath));
    return cell;
}

// Measures the same modelAt() record that the cell shows. The height function is static, so the
// notice cell's own version must be named here; the base cell's would leave out the quote.
double QVUserTalkNoticeViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    return QVUserTalkNoticeViewCell::tableViewHeightByModel(table, modelAt(indexPath));
}
