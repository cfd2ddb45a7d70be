/*
 * Shows four read-only facts about a member in a table that stays empty until a record arrives.
 * Records come from the fetch notification, are filtered by the user id if one is set, and are
 * kept by setUserInfo, which redraws a loaded view.
 */
#include "account/QVUserInfoViewController.h"

#include "account/QVUserInfo.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVTableViewCell.h"

#include <any>

namespace {

// Sizes the array of rows in the cell method as well as the table, so the two change together.
constexpr long kInfoRowCount = 4;
constexpr const char* kCellName = "cellName";

}  // namespace

void QVUserInfoViewController::init() {
    QVTableViewController::init();
    // Observing starts at init, not at view load, so a record fetched before the page is first
    // shown is still kept.
    const std::weak_ptr<QVUserInfoViewController> weak = sharedAs<QVUserInfoViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, QVAccount::kQVUserDidFetchUserInfo, [weak](const fnd::Notification& note) {
            const auto self = weak.lock();
            // The pointer form of any_cast gives null for another type instead of throwing; the
            // posted object must be exactly a shared_ptr to QVUserInfo.
            const auto* record = std::any_cast<std::shared_ptr<QVUserInfo>>(&note.object);
            if (!self || !record || !*record) return;
            // With the id "12" set, a record for "34" is ignored; with no id set, any record is
            // taken.
            if (self->userId_ && (*record)->userid != *self->userId_) return;
            self->setUserInfo(*record);
        });
}

QVUserInfoViewController::~QVUserInfoViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void QVUserInfoViewController::setUserInfo(const std::shared_ptr<QVUserInfo>& userInfo) {
    userInfo_ = userInfo;
    // Before the view is loaded there is nothing to redraw; the table reads the stored record when
    // it loads.
    if (isViewLoaded()) tableView()->reloadData();
}

long QVUserInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // Zero rows without a record is what allows the cell method to dereference userInfo_
    // unchecked.
    return userInfo_ ? kInfoRowCount : 0;
}

std::shared_ptr<ui::TableViewCell> QVUserInfoViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellName);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Value2, kCellName);
    for (const auto& label : {cell->textLabel(), cell->detailTextLabel()}) {
        label->setFont(gfx::Font::systemFont(15));
        label->setTextAlignment(gfx::TextAlignment::Left);
    }
    cell->textLabel()->setTextColor(gfx::Color::lightGray());
    cell->detailTextLabel()->setTextColor(gfx::Color::darkGray());
    const QVUserInfo& info = *userInfo_;
    const std::pair<const char*, std::string> rows[kInfoRowCount] = {
        {"性别：", info.gender},
        {"城市：", info.city},
        {"出生年月：", info.birthday},
        {"是否认证：", info.isAuthenticated() ? "已认证" : "未认证"},
    };
    // The clamp keeps the index inside the array: row 4 would read row 3, the last one.
    const auto& row = rows[std::clamp(indexPath.row, 0L, kInfoRowCount - 1)];
    cell->textLabel()->setText(row.first);
    cell->detailTextLabel()->setText(row.second);
    return cell;
}
