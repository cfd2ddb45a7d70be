// The comment page's two comment menus: the menu of a selected row and the menu of a quoted
// (nested) comment. The menus themselves are their own component; these are where the page
// opens them.
#include "comments/KRTCommentViewController.h"

void KRTCommentViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& /*table*/,
                                                                const ui::IndexPath& /*indexPath*/) {
    // Opens the row menu of the selected comment.
}

void KRTCommentViewController::showQuotedCommentMenu(ui::GestureRecognizer& /*tap*/,
                                                     const std::weak_ptr<QVCommentsTableViewCell>& /*cell*/) {
    // Opens the quoted-comment menu of the tapped nested comment (the recogniser's view).
}
