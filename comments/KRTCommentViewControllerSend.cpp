// Posting a comment or a reply from the comment page's input bar.
#include "comments/KRTCommentViewController.h"

#include "account/UserLoginViewController.h"
#include "comments/CommentPostFields.h"
#include "comments/CommentTool.h"
#include "comments/KRTInputTextView.h"
#include "core/BundleInfo.h"
#include "net/QVAccount.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableView.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

#include <cmath>

namespace {

constexpr double kBarResetDuration = 0.3;
// Matches the table's own split, where section 0 holds the hot comments and any other section
// reads the newest list.
constexpr long kNewestSection = 1;

// Decides what follows a successful post: these three options take the path that can fetch
// comments again, while any other option only reloads the table.
bool optionShowsComments(std::int64_t option) {
    return option == CommentTool::kOptionJijin || option == CommentTool::kOptionReport ||
           option == CommentTool::kOptionReplay;
}

}  // namespace

std::string KRTCommentViewController::_appVersion() { return appShortVersion(); }

// Checks run in a fixed order: text, login, then a post already under way. An empty box is
// therefore reported before a logged-out user is sent to the login page, and the typed text is
// left in the box in both cases.
void KRTCommentViewController::btnSendCommentEvent(const std::shared_ptr<ui::Button>& /*sender*/) {
    if (!inputBox) return;
    inputBox->textView->resignFirstResponder();
    const std::string content = inputBox->typedText();
    if (content.empty()) {
        showPageToast("你还未输入评论内容\n不能发表空评论");
        return;
    }
    if (!QVAccount::isLogined()) {
        if (const auto navigation = navigationController()) {
            auto login = ui::ViewController::create<UserLoginViewController>();
            login->setTitle("昵称创建");
            login->setBarExit(true);
            navigation->pushViewController(login, true);
        }
        return;
    }
    // One post at a time, whether the send button or Return sent it.
    const std::shared_ptr<ui::Button> sendButton = inputBox->sendButton;
    // The button's selected state doubles as the in-flight flag. The begin callback sets it, and
    // both feedback and fail clear it; a new way of ending the request must clear it too, or later
    // sends stop at this toast.
    if (sendButton->isSelected()) {
        showPageToast("评论正在发送中...");
        return;
    }
    if (!commentTool) return;
    // Takes its own copy of the reply target, so that choosing another comment while the request
    // runs does not change what this post answers.
    const auto reply = commentsMenuDidReplyComment;
    CommentPost post;
    post.content = content;
    post.file = segmentOption == CommentTool::kOptionReplay ? commentTool->commentFilenameLuxiang
                                                            : commentTool->commentFilenameJijin;
    // An empty parent id goes out both for a plain comment and for a reply target that has no id.
    post.parentId = reply ? reply->commentID.value_or("") : std::string();
    // Whole seconds since 1970, rounded down: 1700000000.9 becomes 1700000000.
    post.t = static_cast<std::int64_t>(std::floor(fnd::Date::now().secondsSince1970()));
    const NeiyeCommentList* newest = commentTool->currentNewestCommentWithOpention(static_cast<int>(segmentOption));
    // Noted before sending, since the list may have changed by the time the answer arrives. Only
    // the flag is captured, not the list pointer, which belongs to the tool.
    const bool hadNewest = newest && !newest->empty();

    const std::weak_ptr<KRTCommentViewController> weakSelf = sharedAs<KRTCommentViewController>();
    const std::weak_ptr<ui::Button> weakButton = sendButton;
    auto begin = [weakButton] {
        if (const auto button = weakButton.lock()) button->setSelected(true);
    };
    auto feedback = [weakSelf, weakButton, reply, hadNewest](const std::optional<std::string>& message, bool success,
                                                             const std::optional<std::string>& /*act*/,
                                                             const std::optional<std::string>& /*roomId*/) {
        // The button is released before the page is looked up, so the flag is cleared even when
        // the page has gone but the button still lives.
        if (const auto button = weakButton.lock()) button->setSelected(false);
        const auto page = weakSelf.lock();
        if (!page) return;
        page->showPageToast(message.value_or(""));
        if (page->inputBox) page->inputBox->resetInputTextFrame(kBarResetDuration);
        // A refused post keeps its text and its reply target for another try.
        if (success) page->commentPosted(reply != nullptr, hadNewest);
    };
    // Handles a request that failed, as opposed to one the server answered with a refusal. Text
    // and reply target stay here as well.
    auto fail = [weakSelf, weakButton](const std::optional<fnd::Error>& /*error*/) {
        if (const auto button = weakButton.lock()) button->setSelected(false);
        if (const auto page = weakSelf.lock()) page->showPageToast("评论发送请求失败");
    };
    commentTool->requestSendWithPostParameter(commentPostFields(post), reply, begin, feedback, fail, content);
    // The reply target stays until the post succeeds, so that a failed reply goes again as a reply.
    commentsMenuDidSelectBlock = nullptr;
    reloadTableView();
}

// Runs only after a successful post. A reply just redraws the table, whereas a new comment asks
// for the list again from the start.
void KRTCommentViewController::commentPosted(bool wasReply, bool hadNewest) {
    clearPageCommentState();
    if (optionShowsComments(segmentOption)) {
        if (wasReply) {
            reloadTableView();
        } else {
            getCommentEventWithRefreshState(true);
            // Scrolling needs a row that exists, so both counts are checked first. With one
            // section, 1 > 1 fails and nothing scrolls; with two sections and three newest rows,
            // row 0 of section 1 moves to the middle.
            if (hadNewest && tableView && tableView->numberOfSections() > kNewestSection &&
                tableView->numberOfRowsInSection(kNewestSection) > 0) {
                tableView->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, kNewestSection),
                                                  ui::TableViewScrollPosition::Middle, true);
            }
        }
    } else {
        reloadTableView();
    }
    if (!inputBox) return;
    inputBox->textView->setText("");
    inputBox->setPlaceholder("发表评论");
    // The bar is told of the change by hand, so that it handles the emptied text as it would
    // handle typing.
    inputBox->textViewDidChange(*inputBox->textView);
}
