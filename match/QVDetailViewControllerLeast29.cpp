// Least bodies of page steps that other parts of the page build in full: each does the least
// its callers rely on, until the owning part replaces it.
#include "match/QVDetailViewController.h"

#include "comments/CommentTool.h"
#include "match/QVHeadNBALiveView.h"

void QVDetailViewController::creatNBALiveTextView() {
    if (headNBALiveView) return;
    const bool hasMatchInfo = neiyeContentAddResult.is_object() && !neiyeContentAddResult.empty();
    if (!isNBALiveTextShow() && (!hasMatchInfo || viewCtrlType == kLive)) return;
    headNBALiveView = QVHeadNBALiveView::create({0, 0, view()->bounds().size.width, 110});
    view()->addSubview(headNBALiveView);
}

void QVDetailViewController::requestVideoWithURL(const std::string& /*url*/) {}

void QVDetailViewController::rightMenu() {}

void QVDetailViewController::rightCommentBtnClick() { selectTabTitled("评论"); }
