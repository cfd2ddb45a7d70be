// The poll under the news body of an inside page: showing it and sending a vote.
#include "match/QVDetailViewController.h"

#include "comments/CommentTool.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/table/TableView.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <cmath>

// Shows the poll that belongs to the page's comment file and sends a tapped option to the vote
// service. The first answer builds newsVoteView inside the given head and gives it an action that
// leads to sendNewsVote, whose own answer writes changed counts back into that same view. Both
// answers come later and reach the page, the head and the button through weak pointers, so one
// that arrives after the page is gone is dropped. A failed check in the first answer leaves the
// head as it was, without a message.
void QVDetailViewController::requestNewsVoteWithView(const std::shared_ptr<ui::View>& view, double top) {
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::weak_ptr<ui::View> weakView = view;
    const std::string file = commentTool ? commentTool->commentFilenameJijin : std::string();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, weakView, top](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            const auto head = weakView.lock();
            if (!self || !head || result->flag != 1 || !result->data) return;
            auto models = KRTNewsVoteModels::fromJson(*result->data);
            if (!models || models->status != "success") return;
            // Under the news body when the head holds it: the body may have been measured (and the
            // head fitted to it) before this answer came, and its measuring moves only a poll
            // already there; `top` lies below the room the head keeps for a body not yet measured.
            const bool underBody = self->webViewNews && self->webViewNews->superview() == head;
            // With a body from 120 to 1020 in this head the poll starts at 1028.
            const double pollTop = underBody ? self->webViewNews->frame().maxY() + 8 : top;
            self->newsVoteView = KRTNewsVoteView::create({0, pollTop, head->frame().size.width, 10});
            self->newsVoteView->setNewsVoteModels(*models);
            // The page holds the poll view and the view holds this action, so a strong capture of
            // the page would close an ownership cycle.
            self->newsVoteView->setVoteAction(
                [weakSelf](const std::shared_ptr<ui::Button>& sender, const std::string& path) {
                    if (const auto page = weakSelf.lock()) page->sendNewsVote(sender, path);
                });
            head->addSubview(self->newsVoteView);
            // The head grows by the polls, so that they lie inside it (and take taps).
            self->newsVoteView->layoutIfNeeded();
            auto frame = head->frame();
            // The poll view was made 10 high, so its bottom edge counts after the layout above.
            // The head can grow here but not shrink: polls ending at 640 stretch a head of 500 to
            // 640 and leave one of 3200 alone.
            frame.size.height = std::max(frame.size.height, self->newsVoteView->frame().maxY());
            head->setFrame(frame);
            if (const auto table = std::dynamic_pointer_cast<ui::TableView>(head->superview())) {
                table->setTableHeaderView(head);
            }
        },
        fnd::stringWithFormat("%@?file=%@", voteBase + "/vote/show", fnd::percentEscapeUrlArgument(file)));
}

void QVDetailViewController::sendNewsVote(const std::shared_ptr<ui::Button>& sender, const std::string& path) {
    // The path has the poll id first and the option id last: "12/34" gives 12 and 34. A path
    // without a slash gives the same id for both, an empty one two empty ids.
    const auto parts = fnd::split(path, "/");
    const std::string pollId = parts.empty() ? std::string() : parts.front();
    const std::string optionId = parts.empty() ? std::string() : parts.back();
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::weak_ptr<ui::Button> weakSender = sender;
    RequsetManager::requestFeedBackBlock(
        [weakSelf, weakSender, pollId, optionId](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (result->flag != 1) {
                showToast(*self, fnd::Json("投票网络异常请及时反馈！"));
                return;
            }
            const fnd::Json answer = result->data.value_or(fnd::Json());
            if (answer.is_object()) showToast(*self, answer.value("info", fnd::Json()));
            if (!answer.is_object()) return;
            const long long code = fnd::jsonInteger(answer.value("code", fnd::Json()));
            // Code 5 goes on like a success whatever the status says: the poll is marked as voted
            // and the button disabled, but the counts stay, since it takes code 10 to raise them.
            if (stripNullWithString(answer.value("status", fnd::Json())) != "success" && code != 5) return;
            fnd::UserDefaults::standard().setBool(true, fnd::stringWithFormat("vote%@", pollId));
            if (const auto button = weakSender.lock()) button->setEnabled(false);
            if (!self->newsVoteView) return;
            KRTNewsVoteModels models = self->newsVoteView->newsVoteModels;
            if (code == 10) {
                for (auto& poll : models.data) {
                    if (poll.voteId != pollId) continue;
                    for (auto& option : poll.list) {
                        if (option.voteId == optionId) {
                            // Counts are kept as text: "41" becomes "42", and text that doesn't
                            // begin with a number is taken as 0 and becomes "1".
                            option.num = fnd::stringWithFormat("%d", static_cast<int>(std::atoll(option.num.c_str()) + 1));
                        }
                    }
                }
            }
            self->newsVoteView->setNewsVoteModels(models);
        },
        newsVoteClickURL(voteBase, pollId, optionId));
}

// Poll 12 and option 34 give a path ending in /vote/click/12/34; the slash between them is added
// after escaping, so it stays a separator.
std::string QVDetailViewController::newsVoteClickURL(const std::string& base, const std::string& pollId,
                                                     const std::string& optionId) {
    // Each part of the vote path is escaped on its own: a server id cannot add path segments.
    return fnd::stringWithFormat("%@%@", base + "/vote/click/",
                                 fnd::percentEscapeUrlArgument(pollId) + "/" + fnd::percentEscapeUrlArgument(optionId));
}
