// The comment page's two comment menus: the menu of a selected row and the menu of a quoted
// (nested) comment, both from the shared comment-menu component, and the page's seven menu
// actions.
#include "comments/KRTCommentViewController.h"

#include "comments/CommentActionMenus.h"
#include "comments/CommentMenuHostParts.h"
#include "comments/KRTInputTextView.h"
#include "comments/QVCommentsTableViewCell.h"

namespace {

// What the shared comment menus need of the comment page.
commentmenus::Host commentMenuHost(KRTCommentViewController& page) {
    // The host carries only a weak pointer, because the page itself keeps the menu handler and a
    // strong pointer stored in it could keep the page alive through itself.
    const std::weak_ptr<KRTCommentViewController> weak = page.sharedAs<KRTCommentViewController>();
    commentmenus::Host host;
    fillCommonCommentMenuHost(host, weak);
    // Builds a fresh host when an item is chosen, not while this one is being filled, so the
    // nested call does not recurse endlessly. The handler is read from the page at that moment, so
    // the latest one set is used. Once the page is gone, a choice does nothing.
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
    return host;
}

}  // namespace

void KRTCommentViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Replaces the stored handler whatever showRowMenu returns, so a handler left from an earlier
    // row cannot answer for this one.
    commentsMenuDidSelectBlock = commentmenus::showRowMenu(commentMenuHost(*this), table, indexPath);
}

void KRTCommentViewController::showQuotedCommentMenu(ui::GestureRecognizer& tap,
                                                     const std::weak_ptr<QVCommentsTableViewCell>& cell) {
    // Unlike a row selection, an empty result here leaves the stored handler as it was.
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

// The seven actions above meet here and differ only in the code they pass. The handler stored by
// the last menu decides which comment the action applies to.
void KRTCommentViewController::chooseCommentMenuItem(int action) {
    commentmenus::chooseItem(commentMenuHost(*this), action, commentsMenuDidSelectBlock);
}
