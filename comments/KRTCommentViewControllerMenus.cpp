// The comment page's two comment menus: the menu of a selected row and the menu of a quoted
// (nested) comment, both from the shared comment-menu component, and the page's seven menu
// actions.
#include "comments/KRTCommentViewController.h"

#include "comments/CommentActionMenus.h"
#include "comments/CommentRowActions.h"
#include "comments/KRTInputTextView.h"
#include "comments/QVCommentsTableViewCell.h"
#include "platform/foundation/Json.h"
#include "ui/ToastExtensions.h"
#include "web/ShareAuthor.h"

namespace {

// What the shared comment menus need of the comment page.
commentmenus::Host commentMenuHost(KRTCommentViewController& page) {
    const std::weak_ptr<KRTCommentViewController> weak = page.sharedAs<KRTCommentViewController>();
    commentmenus::Host host;
    host.page = weak;
    host.performItem = [weak](int action) {
        if (const auto self = weak.lock()) {
            commentmenus::chooseItem(commentMenuHost(*self), action, self->commentsMenuDidSelectBlock);
        }
    };
    host.copyEvent = "new_comment_menu_copy";
    host.shareEvent = "new_comment_menu_share";
    host.speechEvent = "neiye_comment_menu_yuyin";
    host.upEvent = "new_comment_menu_ding";
    host.downEvent = "new_comment_menu_cai";
    host.showInputBar = [weak] {
        const auto self = weak.lock();
        if (!self || !self->inputBox) return;
        self->inputBox->setHidden(false);
        self->inputBox->addNotifition();
    };
    host.replyTo = [weak](const std::shared_ptr<NeiyeCommentObj>& comment) {
        const auto self = weak.lock();
        if (!self || !comment) return;
        if (self->inputBox) comment_rows::beginReply(*self->inputBox, *comment);
        self->commentsMenuDidReplyComment = comment;
    };
    host.toast = [weak](const std::string& text) {
        const auto self = weak.lock();
        if (self && self->isViewLoaded()) showToast(*self, fnd::Json(text));
    };
    host.shareTitle = [weak] {
        const auto self = weak.lock();
        return self ? self->stitle : std::string();
    };
    host.shareAuthor = [weak] {
        const auto self = weak.lock();
        return self ? shareAuthorForFileName(self->filename) : std::string();
    };
    host.shareURL = [weak] {
        const auto self = weak.lock();
        return self ? self->commentShareURL() : std::string();
    };
    host.upVote = [weak](const auto& comment, const auto& button) {
        if (const auto self = weak.lock()) self->requestCommentsSupportWithCommentObj(comment, button);
    };
    host.downVote = [weak](const auto& comment, const auto& button) {
        if (const auto self = weak.lock()) self->requestCommentsTreadWithCommentObj(comment, button);
    };
    return host;
}

}  // namespace

void KRTCommentViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    commentsMenuDidSelectBlock = commentmenus::showRowMenu(commentMenuHost(*this), table, indexPath);
}

void KRTCommentViewController::showQuotedCommentMenu(ui::GestureRecognizer& tap,
                                                     const std::weak_ptr<QVCommentsTableViewCell>& cell) {
    if (auto handler = commentmenus::showQuotedMenu(commentMenuHost(*this), tap, cell)) {
        commentsMenuDidSelectBlock = std::move(handler);
    }
}

void KRTCommentViewController::commentItemCopy() { chooseCommentMenuItem(commentmenus::kCopy); }
void KRTCommentViewController::commentItemShare() { chooseCommentMenuItem(commentmenus::kShare); }
void KRTCommentViewController::commentItemReply() { chooseCommentMenuItem(commentmenus::kReply); }
void KRTCommentViewController::commentItemReport() { chooseCommentMenuItem(commentmenus::kReport); }
void KRTCommentViewController::commentItemSpeek() { chooseCommentMenuItem(commentmenus::kSpeech); }
void KRTCommentViewController::commentItemTop() { chooseCommentMenuItem(commentmenus::kUp); }
void KRTCommentViewController::commentItemStamp() { chooseCommentMenuItem(commentmenus::kDown); }

void KRTCommentViewController::chooseCommentMenuItem(int action) {
    commentmenus::chooseItem(commentMenuHost(*this), action, commentsMenuDidSelectBlock);
}
