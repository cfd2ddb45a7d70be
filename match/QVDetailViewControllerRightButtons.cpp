// The navigation bar's right-hand buttons of the inside page.
#include "match/QVDetailViewController.h"

void QVDetailViewController::rightMenu() {
    // The page's pop-up menu (share, report, text size) comes with the menu screens.
}

void QVDetailViewController::rightCommentBtnClick() { selectTabTitled("评论"); }
