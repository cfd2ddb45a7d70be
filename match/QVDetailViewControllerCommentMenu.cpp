// The comment rows' menus on the inside page: the full menu of a tapped comment row, the short
// menu of a tapped nested reply, the avatar tap and the reply button.
#include "match/QVDetailViewController.h"

#include "comments/CommentActionMenus.h"
#include "comments/CommentMenuHostParts.h"
#include "comments/CommentRowActions.h"
#include "comments/InputTextView.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVCommentsTableViewCell.h"
#include "core/AppConfig.h"
#include "core/StripNulls.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/ToastExtensions.h"
#include "web/ShareAuthor.h"

#include <cstdlib>

namespace {

// What the shared comment menus need of the inside page.
commentmenus::Host commentMenuHost(QVDetailViewController& page) {
    // The host's callbacks hold the page weakly and lock it on each call, so a menu handler that
    // outlives the page does nothing instead of keeping it alive.
    const std::weak_ptr<QVDetailViewController> weak = page.sharedAs<QVDetailViewController>();
    commentmenus::Host host;
    fillCommonCommentMenuHost(host, weak);
    host.performItem = [weak](int action) {
        const auto self = weak.lock();
        // The action number is used directly as the index into the table below. The table must
        // therefore follow the numbering of the menu actions, and valid values run from 0 to 6:
        // action 2, for example, runs commentItemReply. A new menu item needs its method at the
        // matching place.
        if (!self) return;
        using P = QVDetailViewController;
        static void (P::*const kItems[])() = {&P::commentItemCopy,   &P::commentItemShare, &P::commentItemReply,
                                              &P::commentItemReport, &P::commentItemSpeed, &P::commentItemTop,
                                              &P::commentItemStamp};
        ((*self).*kItems[action])();
    };
    host.copyEvent = "neiye_comment_menu_copy";
    host.shareEvent = "neiye_comment_menu_share";
    host.speechEvent = "neiye_comment_menu_yuyin";
    host.upEvent = "neiye_comment_menu_ding";
    host.downEvent = "neiye_comment_menu_cai";
    host.speechAction = "commentItemSpeed:";
    // Raises the same flag that openUserCentreOfComment and pushLoginPage raise before their own
    // pushes, so that leaving for the report page looks the same to the rest of the page.
    host.willPushReport = [weak] {
        if (const auto self = weak.lock()) self->isPushing = true;
    };
    return host;
}

}  // namespace

// ---- Menu items ----

void QVDetailViewController::commentItemCopy() {
    // Each item method builds a fresh host and hands over the handler stored by the last menu
    // shown, so a show method has to run before an item has a row to act on. The item methods
    // below differ in the action constant alone.
    commentmenus::chooseItem(commentMenuHost(*this), commentmenus::kCopy, commentsMenuDidSelectBlock);
}

void QVDetailViewController::commentItemShare() {
    commentmenus::chooseItem(commentMenuHost(*this), commentmenus::kShare, commentsMenuDidSelectBlock);
}

void QVDetailViewController::commentItemReply() {
    commentmenus::chooseItem(commentMenuHost(*this), commentmenus::kReply, commentsMenuDidSelectBlock);
}

void QVDetailViewController::commentItemReport() {
    commentmenus::chooseItem(commentMenuHost(*this), commentmenus::kReport, commentsMenuDidSelectBlock);
}

void QVDetailViewController::commentItemSpeed() {
    commentmenus::chooseItem(commentMenuHost(*this), commentmenus::kSpeech, commentsMenuDidSelectBlock);
}

void QVDetailViewController::commentItemTop() {
    commentmenus::chooseItem(commentMenuHost(*this), commentmenus::kUp, commentsMenuDidSelectBlock);
}

void QVDetailViewController::commentItemStamp() {
    commentmenus::chooseItem(commentMenuHost(*this), commentmenus::kDown, commentsMenuDidSelectBlock);
}

// ---- Menus ----

void QVDetailViewController::showCommentMenuAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The new handler replaces the stored one unconditionally, so the item methods act on the row
    // tapped last.
    commentsMenuDidSelectBlock = commentmenus::showRowMenu(commentMenuHost(*this), table, indexPath);
}

void QVDetailViewController::showNestedReplyMenu(ui::GestureRecognizer& tap,
                                                 const std::weak_ptr<QVCommentsTableViewCell>& rowCell) {
    // Unlike the row menu, an empty handler is not stored here: when no quoted menu comes up, the
    // earlier handler stays in place.
    if (auto handler = commentmenus::showQuotedMenu(commentMenuHost(*this), tap, rowCell))
        commentsMenuDidSelectBlock = std::move(handler);
}

std::string QVDetailViewController::commentShareURL() const {
    return comment_rows::shareURL(shareCurrentURL, viewCtrlType == kNews);
}

// ---- Row handlers ----

void QVDetailViewController::replyToComment(const std::shared_ptr<NeiyeCommentObj>& comment) {
    // The comment is remembered as the reply target even when there is no input box; the box just
    // gets prepared if it exists. A null comment leaves the previous target untouched.
    if (!comment) return;
    if (inputBox) comment_rows::beginReply(*inputBox, *comment);
    commentsMenuDidReplyComment = comment;
}

void QVDetailViewController::openUserCentreOfComment(const std::shared_ptr<NeiyeCommentObj>& comment) {
    const auto navigation = navigationController();
    // Without a comment, a navigation controller or a page for the author, the tap ends here and
    // isPushing keeps its value.
    const auto centre = comment && navigation ? comment_rows::userPageOfAuthor(*comment) : nullptr;
    if (!centre) return;
    // Set before the push, so that code running during the transition already sees it.
    isPushing = true;
    navigation->pushViewController(centre, true);
}
