// The comment page's table: the engine's sections, one comment row per comment, and what the
// rows' handlers do.
#include "comments/KRTCommentViewController.h"

#include "comments/CommentRowActions.h"
#include "comments/CommentTool.h"
#include "comments/KRTInputTextView.h"
#include "comments/QVCommentsTableViewCell.h"
#include "core/Common.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/theme/ThemeBindings.h"

namespace {

constexpr long kHotSection = 0;

}  // namespace

long KRTCommentViewController::numberOfSectionsInTableView(ui::TableView& /*table*/) {
    // Section and row counts come from the tool for the selected segment. Without a tool the table
    // has no sections, and the row and header methods fall back to zero or null in the same way.
    return commentTool ? commentTool->tableviewSeationWithCommentType(static_cast<int>(segmentOption)) : 0;
}

long KRTCommentViewController::tableViewNumberOfRowsInSection(ui::TableView& /*table*/, long section) {
    return commentTool ? static_cast<long>(commentTool->tableviewNumRowsWithCommentType(static_cast<int>(segmentOption), section))
                       : 0;
}

double KRTCommentViewController::tableViewHeightForHeaderInSection(ui::TableView& /*table*/, long section) {
    return commentTool ? commentTool->tableViewHeadSectionHeightWithCommentType(static_cast<int>(segmentOption), section) : 0;
}

std::shared_ptr<ui::View> KRTCommentViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    if (!commentTool) return nullptr;
    // The page is passed as a weak pointer, so the header gains no ownership of the page that
    // shows it.
    return commentTool->tableViewHeadSectionViewWithCommentType(static_cast<int>(segmentOption), section, table,
                                                                weak_from_this(), nullptr, "");
}

double KRTCommentViewController::tableViewHeightForFooterInSection(ui::TableView& /*table*/, long /*section*/) { return 0; }

// Maps a table position to its comment, for both the cell and the height methods, so the two agree
// on which rows have one. Section 0 reads the hot list and any other section the newest list.
std::shared_ptr<NeiyeCommentObj> KRTCommentViewController::commentAtIndexPath(const ui::IndexPath& indexPath) const {
    if (!commentTool) return nullptr;
    const int option = static_cast<int>(segmentOption);
    const NeiyeCommentList* list = indexPath.section == kHotSection ? commentTool->currentHotCommentWithOpention(option)
                                                                    : commentTool->currentNewestCommentWithOpention(option);
    // The tool's row count and this list are asked for separately, so the row is checked against
    // the list itself. With three comments, rows 0 to 2 are valid and row 3 gives null.
    if (!list || indexPath.row < 0 || indexPath.row >= static_cast<long>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<ui::TableViewCell> KRTCommentViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& indexPath) {
    const auto comment = commentAtIndexPath(indexPath);
    // The table must get a cell for each row it asks about, so a position without a comment gets a
    // plain blank one; its height is 0 in the height method below.
    if (!comment) return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    auto cell = QVCommentsTableViewCell::dequeueOrCreate(table);
    cell->setCommentObj(comment);
    // Rows in the hot section hide their replies; rows in the newest section show them.
    cell->setIsHiddenReply(indexPath.section == kHotSection);
    // Set on each use, because a dequeued cell may have served another row before. The handlers
    // receive the comment as an argument, so they hold nothing tied to one row.
    installCellHandlers(*cell);
    return cell;
}

double KRTCommentViewController::tableViewHeightForRowAtIndexPath(ui::TableView& /*table*/, const ui::IndexPath& indexPath) {
    const auto comment = commentAtIndexPath(indexPath);
    // Measured with the width of the page's view, not that of the table passed in, so a table
    // narrower than the page would need this changed.
    return comment ? QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(*comment, view()->bounds().size.width) : 0;
}

// Each handler holds the page weakly. The page keeps its table, the table its cells and the cells
// these handlers, so a strong pointer would close a cycle and the page would never be freed.
void KRTCommentViewController::installCellHandlers(QVCommentsTableViewCell& cell) {
    const std::weak_ptr<KRTCommentViewController> weakSelf = sharedAs<KRTCommentViewController>();
    cell.setIconTapBlock([weakSelf](const std::shared_ptr<NeiyeCommentObj>& comment) {
        const auto page = weakSelf.lock();
        const auto navigation = page ? page->navigationController() : nullptr;
        // Each step depends on the one before, so a closed page, a page outside a navigation
        // stack, a null comment or an author without a user page all end in no push.
        const auto userPage = comment && navigation ? comment_rows::userPageOfAuthor(*comment) : nullptr;
        if (userPage) navigation->pushViewController(userPage, true);
    });
    cell.setSupportTouchBlock([weakSelf](const std::shared_ptr<NeiyeCommentObj>& comment, ui::Button& button) {
        // The cell hands over a reference, but the request takes a shared pointer, which lets the
        // button outlive this call if the tool keeps it.
        if (const auto page = weakSelf.lock()) page->requestCommentsSupportWithCommentObj(comment, button.sharedAs<ui::Button>());
    });
    cell.setTreadTouchBlcok([weakSelf](const std::shared_ptr<NeiyeCommentObj>& comment, ui::Button& button) {
        if (const auto page = weakSelf.lock()) page->requestCommentsTreadWithCommentObj(comment, button.sharedAs<ui::Button>());
    });
    cell.setReplyTouchBlock([weakSelf](const std::shared_ptr<NeiyeCommentObj>& comment) {
        const auto page = weakSelf.lock();
        if (!page || !comment || !page->inputBox) return;
        comment_rows::beginReply(*page->inputBox, *comment);
        // This is the target btnSendCommentEvent reads to turn the next post into a reply. It is
        // set only when there is an input bar to type the reply in.
        page->commentsMenuDidReplyComment = comment;
    });
    // The cell is held weakly too, since it owns the handler that captures it.
    const std::weak_ptr<QVCommentsTableViewCell> weakCell = cell.sharedAs<QVCommentsTableViewCell>();
    cell.setQvNewsTapViews([weakSelf, weakCell](ui::GestureRecognizer& tap) {
        if (const auto page = weakSelf.lock()) page->showQuotedCommentMenu(tap, weakCell);
    });
}

void KRTCommentViewController::requestCommentsSupportWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                                                    const std::shared_ptr<ui::Button>& supportBtn) {
    // Support and tread votes go straight to the tool along with the tapped button. Without a tool
    // the tap has no effect.
    if (commentTool) commentTool->requestCommentUpEventRequestWithTopBtn(supportBtn, comment);
}

void KRTCommentViewController::requestCommentsTreadWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                                                  const std::shared_ptr<ui::Button>& treadBtn) {
    if (commentTool) commentTool->requestCommentDownEventRequestWithTopBtn(treadBtn, comment);
}
