/*
 * Shows a short fixed menu in a full-size table and pushes the chosen forum page onto the
 * navigation stack. Captions come from forumOptions_, while the tap handler picks the page by row
 * number, so reordering or inserting a caption means changing the row tests as well. The table is
 * made on the first tableView() call, which viewDidLoad makes, and this controller serves as both
 * its data source and its delegate.
 */
#include "forum/QVUserCenterForumViewController.h"

#include "forum/KRTBBSMyNoticeViewController.h"
#include "forum/KRTBBSMyReplyViewController.h"
#include "forum/KRTBBSMyTopicAndCollectViewController.h"
#include "forum/QVVoteInfoTableViewCell.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"

void QVUserCenterForumViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    tableView();
}

const std::shared_ptr<QVTableView>& QVUserCenterForumViewController::tableView() {
    if (tableView_) return tableView_;
    tableView_ = QVTableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableView_);
    return tableView_;
}

long QVUserCenterForumViewController::tableViewNumberOfRowsInSection(ui::TableView&, long /*section*/) {
    return static_cast<long>(forumOptions_.size());
}

std::shared_ptr<ui::TableViewCell> QVUserCenterForumViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->textLabel()->setFont(gfx::Font::systemFont(14));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The text is set on both paths because a reused cell still holds its former caption. The
    // unsigned comparison also turns a negative row into a huge number, which gets the empty text.
    cell->textLabel()->setText(row < forumOptions_.size() ? forumOptions_[row] : std::string());
    return cell;
}

void QVUserCenterForumViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // An unset userId_ becomes empty text and so member id 0, while "12345" becomes 12345. Only
    // rows 0 and 1 use it.
    const long memberId = integerValueOfText(userId_.value_or(""));
    std::shared_ptr<BaseViewController> page;
    if (indexPath.row == 0 || indexPath.row == 1) {
        auto topics = ui::ViewController::create<KRTBBSMyTopicAndCollectViewController>();
        topics->setType(indexPath.row == 0 ? 0 : 1);
        topics->setMemberId(memberId);
        topics->setIsOherMember(false);
        page = topics;
    } else if (indexPath.row == 2) {
        page = ui::ViewController::create<KRTBBSMyReplyViewController>();
    } else if (indexPath.row == 3) {
        page = ui::ViewController::create<KRTBBSMyNoticeViewController>();
    }
    const auto navigation = navigationController();
    // A row past 3 leaves page null, and a controller outside a navigation stack has nothing to
    // push onto; both end here, after the deselection.
    if (!page || !navigation) return;
    page->setStatisReferer(std::string("论坛"));
    navigation->pushViewController(page, true);
}
