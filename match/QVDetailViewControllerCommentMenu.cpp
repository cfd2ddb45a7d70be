// The comment rows' menus on the inside page: the full menu of a tapped comment row, the short
// menu of a tapped nested reply, the avatar tap and the reply button.
#include "match/QVDetailViewController.h"

#include "comments/CommentRowActions.h"
#include "comments/CommentTool.h"
#include "comments/IFlyMSCManager.h"
#include "comments/InputTextView.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVCommentsTableViewCell.h"
#include "comments/QVCommentsView.h"
#include "comments/ReportViewController.h"
#include "core/AppConfig.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/kits/Analytics.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "web/QVUMengShareManager.h"
#include "web/ShareAuthor.h"


namespace {

enum CommentMenuAction { kMenuCopy = 0, kMenuShare, kMenuReply, kMenuReport, kMenuSpeech, kMenuTop, kMenuStamp };

ui::MenuItem commentMenuItem(const std::weak_ptr<QVDetailViewController>& weakPage, const std::string& title,
                             const std::string& action, void (QVDetailViewController::*method)()) {
    return {title, action, [weakPage, method] {
                if (const auto page = weakPage.lock()) ((*page).*method)();
            }};
}

std::string commentMenuSpeechTitle() {
    return IFlyMSCManager::sharedManager()->currentSpeedState() ? "停止播放" : "语音播放";
}

std::vector<ui::MenuItem> commentMenuShortItems(const std::weak_ptr<QVDetailViewController>& page) {
    using P = QVDetailViewController;
    return {commentMenuItem(page, "复制", "commentItemCopy:", &P::commentItemCopy),
            commentMenuItem(page, "分享", "commentItemShare:", &P::commentItemShare),
            commentMenuItem(page, "回复", "commentItemReply:", &P::commentItemReply),
            commentMenuItem(page, commentMenuSpeechTitle(), "commentItemSpeed:", &P::commentItemSpeed),
            commentMenuItem(page, "举报", "commentItemReport:", &P::commentItemReport)};
}

std::vector<ui::MenuItem> commentMenuFullItems(const std::weak_ptr<QVDetailViewController>& page) {
    using P = QVDetailViewController;
    return {commentMenuItem(page, "顶", "commentItemTop:", &P::commentItemTop),
            commentMenuItem(page, "踩", "commentItemStamp:", &P::commentItemStamp),
            commentMenuItem(page, "复制", "commentItemCopy:", &P::commentItemCopy),
            commentMenuItem(page, "回复", "commentItemReply:", &P::commentItemReply),
            commentMenuItem(page, "分享", "commentItemShare:", &P::commentItemShare),
            commentMenuItem(page, commentMenuSpeechTitle(), "commentItemSpeed:", &P::commentItemSpeed),
            commentMenuItem(page, "举报", "commentItemReport:", &P::commentItemReport)};
}

void clearCommentMenuItems() { ui::MenuController::sharedMenuController().setMenuItems({}); }

}  // namespace

// ---- Menu items ----

void QVDetailViewController::commentItemCopy() {
    kit::Analytics::shared().event("neiye_comment_menu_copy");
    if (const auto handler = commentsMenuDidSelectBlock) handler(kMenuCopy);
}

void QVDetailViewController::commentItemShare() {
    kit::Analytics::shared().event("neiye_comment_menu_share");
    if (const auto handler = commentsMenuDidSelectBlock) handler(kMenuShare);
}

void QVDetailViewController::commentItemReply() {
    if (inputBox) {
        inputBox->setHidden(false);
        inputBox->addNotifition();
    }
    if (const auto handler = commentsMenuDidSelectBlock) handler(kMenuReply);
}

void QVDetailViewController::commentItemReport() {
    if (const auto handler = commentsMenuDidSelectBlock) handler(kMenuReport);
}

void QVDetailViewController::commentItemSpeed() {
    kit::Analytics::shared().event("neiye_comment_menu_yuyin");
    if (const auto handler = commentsMenuDidSelectBlock) handler(kMenuSpeech);
}

void QVDetailViewController::commentItemTop() {
    kit::Analytics::shared().event("neiye_comment_menu_ding");
    if (const auto handler = commentsMenuDidSelectBlock) handler(kMenuTop);
}

void QVDetailViewController::commentItemStamp() {
    kit::Analytics::shared().event("neiye_comment_menu_cai");
    if (const auto handler = commentsMenuDidSelectBlock) handler(kMenuStamp);
}

// ---- Menus ----

void QVDetailViewController::showCommentMenuAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems(commentMenuFullItems(weakSelf));
    const gfx::Point at = table.panGestureRecognizer()->locationInView(view().get());
    menu.setTargetRect({at.x, at.y, 0, 0}, view());
    menu.setMenuVisible(true, true);
    const std::weak_ptr<ui::TableView> weakTable = table.sharedAs<ui::TableView>();
    commentsMenuDidSelectBlock = [weakSelf, weakTable, indexPath](int action) {
        const auto self = weakSelf.lock();
        const auto table = weakTable.lock();
        if (!self || !table) return;
        const auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(table->cellForRowAtIndexPath(indexPath));
        if (cell && cell->commentObj()) self->performCommentMenuAction(action, cell, cell->commentObj());
        clearCommentMenuItems();
    };
}

void QVDetailViewController::showNestedReplyMenu(ui::GestureRecognizer& tap,
                                                 const std::weak_ptr<QVCommentsTableViewCell>& rowCell) {
    const auto tapped = std::dynamic_pointer_cast<QVCommentsView>(tap.view());
    if (!tapped) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    auto& menu = ui::MenuController::sharedMenuController();
    clearCommentMenuItems();
    menu.setMenuItems(commentMenuShortItems(weakSelf));
    const gfx::Point at = tap.locationInView(tapped.get());
    menu.setTargetRect({at.x, at.y, 0, 0}, tapped);
    menu.setMenuVisible(true, true);
    const std::shared_ptr<NeiyeCommentObj> nested = tapped->commentsObj;
    commentsMenuDidSelectBlock = [weakSelf, rowCell, nested](int action) {
        const auto self = weakSelf.lock();
        if (self && nested && action <= kMenuSpeech) self->performCommentMenuAction(action, rowCell.lock(), nested);
        clearCommentMenuItems();
    };
}

void QVDetailViewController::performCommentMenuAction(int action, const std::shared_ptr<QVCommentsTableViewCell>& cell,
                                                      const std::shared_ptr<NeiyeCommentObj>& comment) {
    switch (action) {
        case kMenuCopy:
            svc::Pasteboard::generalPasteboard().setString(comment->commentContent);
            showPageToast("复制成功");
            break;
        case kMenuShare:
            if (cell) shareCommentSnapshotOfCell(*cell);
            break;
        case kMenuReply:
            if (inputBox) comment_rows::beginReply(*inputBox, *comment);
            commentsMenuDidReplyComment = comment;
            break;
        case kMenuReport: {
            const auto navigation = navigationController();
            if (!navigation) break;
            auto report = ui::ViewController::create<ReportViewController>();
            report->setReportComment(comment);
            isPushing = true;
            navigation->pushViewController(report, true);
            break;
        }
        case kMenuSpeech: {
            const auto speech = IFlyMSCManager::sharedManager();
            speech->setupSpeech();
            speech->onStartWithSpeedText(comment->commentContent);
            break;
        }
        case kMenuTop:
            if (cell) requestCommentsSupportWithCommentObj(comment, cell->supportButton);
            break;
        case kMenuStamp:
            if (cell) requestCommentsTreadWithCommentObj(comment, cell->treadButton);
            break;
        default:
            break;
    }
}

std::string QVDetailViewController::commentShareURL() const {
    return comment_rows::shareURL(shareCurrentURL, viewCtrlType == kNews);
}

void QVDetailViewController::shareCommentSnapshotOfCell(QVCommentsTableViewCell& cell) {
    const gfx::Rect bounds = cell.bounds();
    gfx::DrawingContext context(bounds.size, cell.layer()->contentsScale(), true);
    context.setFillColor(gfx::Color::white());
    context.fillRect({0, 0, bounds.size.width, bounds.size.height});
    cell.layer()->renderInContext(context);
    context.drawText(stitle, AppConfig::sharedManager().fontBigSystem(), gfx::Color::gray(),
                     {0, 0, bounds.size.width, bounds.size.height});
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(
        context.makeImage(), std::nullopt, stitle, shareAuthorForFileName(filename), commentShareURL());
}

// ---- Row handlers ----

void QVDetailViewController::replyToComment(const std::shared_ptr<NeiyeCommentObj>& comment) {
    if (!comment) return;
    if (inputBox) comment_rows::beginReply(*inputBox, *comment);
    commentsMenuDidReplyComment = comment;
}

void QVDetailViewController::openUserCentreOfComment(const std::shared_ptr<NeiyeCommentObj>& comment) {
    const auto navigation = navigationController();
    const auto centre = comment && navigation ? comment_rows::userPageOfAuthor(*comment) : nullptr;
    if (!centre) return;
    isPushing = true;
    navigation->pushViewController(centre, true);
}
