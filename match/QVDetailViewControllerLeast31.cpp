// Least bodies of inside-page steps that other work builds in full; each does the least its
// callers here need.
#include "match/QVDetailViewController.h"

#include "comments/CommentTool.h"
#include "platform/foundation/text/StringFunctions.h"

void QVDetailViewController::creatNBALiveTextView() {
    // The basketball text-live head and the page's score poller.
}

void QVDetailViewController::currentPullviewFootViewLoadMoreState() {
    // The load-more footer's state from the engine's page counters.
}

void QVDetailViewController::rightCommentBtnClick() { selectTabTitled("评论"); }

void QVDetailViewController::requestVideoWithURL(const std::string& /*url*/) {
    // The highlights link list.
}

void QVDetailViewController::updateBifenData() {
    // The basketball statistics view's refresh.
}
