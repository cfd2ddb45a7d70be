// Sending a comment or reply from the inside page's input bar and answering the comment host.
#include "match/QVDetailViewController.h"

#include "comments/CommentPostFields.h"
#include "comments/CommentTool.h"
#include "comments/InputTextView.h"
#include "core/StripNulls.h"
#include "net/QVAccount.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/table/IndexPath.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kBarResetDuration = 0.3;

// Decides how commentPosted shows a new comment: for these options the comment list is fetched
// again, or just redrawn after a reply, while any other option gets a redraw alone.
bool optionReloadsComments(std::int64_t option) {
    return option == CommentTool::kOptionJijin || option == CommentTool::kOptionReport ||
           option == CommentTool::kOptionReplayComment || option == CommentTool::kOptionComment;
}

// atoll stops at the first character that is not part of a number and gives 0 when there is none,
// so an id without leading digits compares as 0.
std::int64_t integerOf(const fnd::Json& value) { return std::atoll(stripNullWithString(value).c_str()); }

}  // namespace

// Runs its checks before anything is sent: room, text, login, then a send already under way. The
// sender may be null, so the commentSending flag guards the send as well as the button's selected
// state.
void QVDetailViewController::btnSendCommentEvent(const std::shared_ptr<ui::Button>& sender) {
    if (!inputBox) return;
    inputBox->textView->resignFirstResponder();
    // A room has to be picked when there are two or more. With fewer, the post goes out with an
    // empty roomId unless a room is already selected.
    if (rooms.is_array() && rooms.size() >= 2 && !selectRoom.is_object()) {
        showPageToast("请选择房间");
        return;
    }
    const std::string content = inputBox->typedText();
    if (content.empty()) {
        showPageToast("你还未输入评论内容\n不能发表空评论");
        return;
    }
    if (!QVAccount::isLogined()) {
        pushLoginPage("昵称创建");
        return;
    }
    // One post at a time, whether it was sent by the button or by Return.
    if (commentSending || (sender && sender->isSelected())) {
        showPageToast("评论正在发送中...");
        return;
    }
    if (!commentTool) return;
    // Held in a local because the member is written again at the end of this method, and because
    // the feedback closure must still know whether this post was a reply.
    const auto reply = commentsMenuDidReplyComment;
    CommentPost post;
    post.content = content;
    const bool replay = currentOpention == CommentTool::kOptionReplay || currentOpention == CommentTool::kOptionReplayComment;
    post.file = replay ? commentTool->commentFilenameLuxiang : commentTool->commentFilenameJijin;
    post.parentId = reply ? reply->commentID.value_or("") : std::string();
    post.roomId = selectRoom.is_object() ? stripNullWithString(selectRoom.value("id", fnd::Json())) : std::string();
    post.t = static_cast<std::int64_t>(std::floor(fnd::Date::now().secondsSince1970()));
    const NeiyeCommentList* newest = commentTool->currentNewestCommentWithOpention(static_cast<int>(currentOpention));
    // Read before the request goes out, so that commentPosted learns whether newest comments
    // existed before this post.
    const bool hadNewest = newest && !newest->empty();

    // The closures hold the page, button and bar weakly, so a running request does not keep them
    // alive. Each use locks first and skips what has gone.
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::weak_ptr<ui::Button> weakButton = sender;
    const std::weak_ptr<InputTextView> weakBar = inputBox;
    auto begin = [weakSelf, weakButton] {
        if (const auto button = weakButton.lock()) button->setSelected(true);
        if (const auto self = weakSelf.lock()) self->commentSending = true;
    };
    // Undoes begin. Both the feedback and the fail path call it first; a path that left it out
    // would leave commentSending set, and later sends would stop at the "still sending" toast.
    auto ended = [weakSelf, weakButton] {
        if (const auto button = weakButton.lock()) button->setSelected(false);
        if (const auto self = weakSelf.lock()) self->commentSending = false;
    };
    auto feedback = [weakSelf, weakBar, ended, reply, hadNewest](const std::optional<std::string>& message, bool success,
                                                                  const std::optional<std::string>& act,
                                                                  const std::optional<std::string>& roomId) {
        // Comes before the page check, so the button is deselected even when the page has gone.
        ended();
        const auto self = weakSelf.lock();
        if (!self) return;
        self->showPageToast(message.value_or(""));
        const auto bar = weakBar.lock();
        if (bar) bar->resetInputTextFrame(kBarResetDuration);
        // commentPosted clears the page marks, so it runs before moveToRoom stores the new
        // selectRoom. The room change depends on act alone and is followed even when success is
        // false.
        if (success) self->commentPosted(reply != nullptr, hadNewest);
        if (act.value_or("") == "change_room") self->moveToRoom(roomId.value_or(""));
    };
    auto fail = [weakSelf, ended](const std::optional<fnd::Error>& /*error*/) {
        ended();
        if (const auto self = weakSelf.lock()) self->showPageToast("评论发送请求失败");
    };
    commentTool->requestSendWithPostParameter(commentPostFields(post), reply, begin, feedback, fail, content);
    // The other values kept on the page go; the reply target stays until the post succeeds, so
    // that a failed reply is sent again as a reply.
    removePageMarks();
    commentsMenuDidReplyComment = reply;
    scrollEndUpdateTable();
}

// Works with the option current when the answer arrives, which may differ from the one the comment
// was sent under if the tab has changed since.
void QVDetailViewController::commentPosted(bool wasReply, bool hadNewest) {
    removePageMarks();
    if (optionReloadsComments(currentOpention)) {
        if (wasReply) {
            reloadTableViewData();
        } else {
            // The scroll that follows goes to section index 2, hence the test for more than two
            // sections and at least one row in that section.
            getCommentEventWithRefreshState(1);
            // The top of the newest comments, when there were some to scroll to.
            if (hadNewest && pullV && pullV->numberOfSections() > 2 && pullV->numberOfRowsInSection(2) > 0)
                pullV->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 2), ui::TableViewScrollPosition::Middle, true);
        }
    } else {
        reloadTableViewData();
    }
    if (!inputBox) return;
    inputBox->textView->setText("");
    inputBox->placeHolderLabel->setText("发表评论");
    inputBox->placeHolderLabel->setHidden(false);
}

// Compares ids as numbers, so "07" and 7 name the same room. The first match becomes selectRoom
// and its comments are fetched; without a match the selection stays as it was.
void QVDetailViewController::moveToRoom(const std::string& roomId) {
    if (!rooms.is_array()) return;
    const std::int64_t wanted = std::atoll(roomId.c_str());
    for (const auto& room : rooms) {
        if (!room.is_object() || integerOf(room.value("id", fnd::Json())) != wanted) continue;
        selectRoom = room;
        getRoomCommentData();
        return;
    }
}
