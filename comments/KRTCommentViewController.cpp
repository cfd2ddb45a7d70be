// The comment page: its table and input bar, loading the engine's lists, the empty state, the
// jump to a given comment and failed loads.
#include "comments/KRTCommentViewController.h"

#include "comments/CommentTool.h"
#include "comments/IFlyMSCManager.h"
#include "comments/KRTInputTextView.h"
#include "core/AppConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "ui/TableViewAlert.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <cstdlib>

namespace {

// In seconds. The jump runs this long after a reload, so jumpToShownComment checks the table and
// the flag afresh.
constexpr double kJumpDelay = 0.5;

// Articles (kOptionReport) use the same list, comment type and page counter as kOptionJijin;
// isArticle tells the two apart.
bool loadsJijin(std::int64_t option) { return option == CommentTool::kOptionJijin || option == CommentTool::kOptionReport; }

}  // namespace

KRTCommentViewController::~KRTCommentViewController() = default;

// The title, share address, engine and segment option are read during this call, so the item's
// page must set them before the view loads; a later change of stitle does not reach the title.
void KRTCommentViewController::viewDidLoad() {
    setStatisName("评论独立页面");
    setStatisURL(shareCurrentURL);
    BaseViewController::viewDidLoad();
    setTitle(stitle.empty() ? "评论" : stitle);
    buildTable();
    buildInputBar();
    // Last, because the answers reload the table that buildTable creates.
    refreshAction();
}

void KRTCommentViewController::buildTable() {
    tableView = QVTableView::create(view()->bounds());
    tableView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    const auto self = sharedAs<KRTCommentViewController>();
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView->setTableFooterView(ui::View::create());
    ui::bindBackgroundColor(std::static_pointer_cast<ui::View>(tableView), "NEIYE_CELL");
    const std::weak_ptr<KRTCommentViewController> weakSelf = self;
    // The refresh blocks hold the page weakly because the page owns the table they are attached
    // to; a strong reference would keep both alive for good. A pull also counts in the statistics
    // through statisAdd, which the first load in viewDidLoad does not call.
    headerRefreshingWithBlock(*tableView, [weakSelf] {
        if (const auto page = weakSelf.lock()) {
            page->statisAdd();
            page->refreshAction();
        }
    });
    footerRefreshingWithBlock(*tableView, [weakSelf] {
        if (const auto page = weakSelf.lock()) page->loadMoreAction();
    });
    view()->addSubview(tableView);
}

// Runs after buildTable so that the bar lies above the table, which fills the whole view. The
// flexible top margin keeps the bar at the bottom when the view changes height.
void KRTCommentViewController::buildInputBar() {
    const gfx::Size size = view()->bounds().size;
    const double height = static_cast<double>(AppConfig::numAddWithOriginValue(44, 10));
    inputBox = KRTInputTextView::create({0, size.height - height, size.width, height});
    inputBox->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    const std::weak_ptr<KRTCommentViewController> weakSelf = sharedAs<KRTCommentViewController>();
    // Held weakly, since the button's own handler would otherwise keep the button alive.
    const std::weak_ptr<ui::Button> weakSend = inputBox->sendButton;
    inputBox->sendButton->addTarget(weakSelf, [weakSelf, weakSend] {
        if (const auto page = weakSelf.lock()) page->btnSendCommentEvent(weakSend.lock());
    }, ui::ControlEvent::TouchUpInside);
    inputBox->moreButton->addTarget(weakSelf, [weakSelf] {
        if (const auto page = weakSelf.lock()) page->moreAction();
    }, ui::ControlEvent::TouchUpInside);
    // This route has no button to pass on, so btnSendCommentEvent has to accept null.
    inputBox->setPublishClick([weakSelf] {
        if (const auto page = weakSelf.lock()) page->btnSendCommentEvent(nullptr);
    });
    // Starting to edit cancels what IFlyMSCManager is doing. Ending with an empty box drops the
    // reply target and restores the general placeholder; ending with text typed keeps the target,
    // so a half-written reply still answers the same comment when editing resumes.
    inputBox->setEditState([weakSelf](bool editing) {
        const auto page = weakSelf.lock();
        if (!page || !page->inputBox) return;
        if (editing) {
            IFlyMSCManager::sharedManager()->onCancel();
            return;
        }
        if (page->inputBox->typedText().empty()) {
            page->inputBox->setPlaceholder("说点什么吧");
            page->clearPageCommentState();
        }
    });
    inputBox->addNotifition();
    view()->addSubview(inputBox);
}

void KRTCommentViewController::clearPageCommentState() {
    commentsMenuDidReplyComment.reset();
    commentsMenuDidSelectBlock = nullptr;
}

// ---- Loading ----

void KRTCommentViewController::refreshAction() { getCommentEventWithRefreshState(true); }

void KRTCommentViewController::loadMoreAction() { getCommentEventWithRefreshState(false); }

// Picks the comment type and the newest-list request from the segment option, and does nothing for
// options it does not know. For kOptionReplay, jijin is false, so the type is kCommentTypeLuxiang
// and the request is requestLuxiangNewestCommentWithState. Loading older pages goes straight to
// that request; a refresh also asks for the hot comments and, with comment version 2, for the
// comment count first.
void KRTCommentViewController::getCommentEventWithRefreshState(bool refresh) {
    if (!commentTool) return;
    const bool jijin = loadsJijin(segmentOption);
    if (!jijin && segmentOption != CommentTool::kOptionReplay) return;
    const int type = jijin ? CommentTool::kCommentTypeJijin : CommentTool::kCommentTypeLuxiang;
    const auto newest = jijin ? &KRTCommentViewController::requestQuorvexAndJijingNewestCommentWithState
                              : &KRTCommentViewController::requestLuxiangNewestCommentWithState;
    const std::weak_ptr<KRTCommentViewController> weakSelf = sharedAs<KRTCommentViewController>();
    if (refresh) {
        // Not waited for: the hot and newest answers can arrive in either order, and each reloads
        // the table by itself.
        commentTool->requestHotCommentWithCommentType(
            type, nullptr, nullptr,
            [weakSelf] {
                if (const auto page = weakSelf.lock()) page->reloadTableView();
            },
            [weakSelf, jijin](const std::optional<fnd::Error>& error) {
                // A replay item's hot comments may fail quietly.
                if (const auto page = weakSelf.lock(); page && jijin) page->requestFailWithError(error);
            });
        if (AppConfig::sharedManager().commentVersion == 2) {
            commentTool->requestCommentNewsNumFeedback(
                [weakSelf, newest](const std::optional<std::string>& count) {
                    const auto page = weakSelf.lock();
                    if (!page) return;
                    // The newest comments are requested only once a count has arrived. Without
                    // one, the reload still ends the refresh control and settles the empty state.
                    if (count) ((*page).*newest)(true);
                    else page->reloadTableView();
                },
                type);
            // The count's callback starts the newest request; falling through would send it twice.
            return;
        }
    }
    ((*this).*newest)(refresh);
}

void KRTCommentViewController::requestQuorvexAndJijingNewestCommentWithState(bool refresh) {
    if (!commentTool) return;
    // Only a refresh restarts the follow-up budget. Pages loaded from the footer or by
    // newestLoaded go on with the same counter.
    if (refresh) requestCommentCount = 0;
    const std::weak_ptr<KRTCommentViewController> weakSelf = sharedAs<KRTCommentViewController>();
    commentTool->requestNewestCommentWithState(
        refresh, CommentTool::kCommentTypeJijin, nullptr, nullptr,
        [weakSelf] {
            if (const auto page = weakSelf.lock()) page->newestLoaded(true);
        },
        [weakSelf](const std::optional<fnd::Error>& error) {
            if (const auto page = weakSelf.lock()) page->newestFailed(true, error);
        });
}

void KRTCommentViewController::requestLuxiangNewestCommentWithState(bool refresh) {
    if (!commentTool) return;
    const std::weak_ptr<KRTCommentViewController> weakSelf = sharedAs<KRTCommentViewController>();
    commentTool->requestNewestCommentWithState(
        refresh, CommentTool::kCommentTypeLuxiang, nullptr, nullptr,
        [weakSelf] {
            if (const auto page = weakSelf.lock()) page->newestLoaded(false);
        },
        [weakSelf](const std::optional<fnd::Error>& error) {
            if (const auto page = weakSelf.lock()) page->newestFailed(false, error);
        });
}

// Common end of both newest requests; jijin tells which list was loaded, and only that list goes
// on to fetch follow-up pages.
void KRTCommentViewController::newestLoaded(bool jijin) {
    if (!jijin && commentTool) commentTool->setCommentStateLuxiang(CommentTool::kStateLoaded);
    // Set before the reload, because this shows the footer and reloadTableView hides it again when
    // the newest list is empty.
    currentPullviewFootViewLoadMoreState();
    reloadTableView();
    // The height test below has to follow the reload, so that it measures the table with the new
    // rows.
    if (!jijin || !tableView) return;
    // A short list on a tall table fetches older pages by itself, a few at most.
    if (requestCommentCount <= kMostFollowUps && tableView->contentSize().height < tableView->frame().size.height) {
        // Counted before the request goes out, as its answer comes back through newestLoaded.
        // After a refresh the counter is 0 and the test passes for 0 to 6, so at most seven
        // follow-ups run before it stops at 7.
        ++requestCommentCount;
        requestQuorvexAndJijingNewestCommentWithState(false);
    }
}

void KRTCommentViewController::newestFailed(bool jijin, const std::optional<fnd::Error>& error) {
    // A failure uses up one follow-up too, so repeated errors cannot keep the automatic loading
    // going.
    if (jijin) ++requestCommentCount;
    else if (commentTool) commentTool->setCommentStateLuxiang(CommentTool::kStateFailed);
    requestFailWithError(error);
    reloadTableView();
}

// Matches the footer to the engine's page number for the current list. A negative page means there
// is nothing older: -1 ends the footer with no more data, while 0 or 3 lets it load again.
void KRTCommentViewController::currentPullviewFootViewLoadMoreState() {
    if (!commentTool) return;
    std::int64_t page = 0;
    if (loadsJijin(segmentOption)) page = commentTool->commentPageJijin;
    else if (segmentOption == CommentTool::kOptionReplay) page = commentTool->commentPageLuxiang;
    else return;
    // An earlier empty list may have left the footer hidden.
    showMJFooter();
    if (page < 0) NoMoreData();
    else resetNoMoreData();
}

// ---- Reload, empty state and jump ----

void KRTCommentViewController::reloadTableView() {
    // Loads end here whether they succeed or fail, so rows, refresh controls, empty state and the
    // pending jump are brought up to date together.
    if (!tableView) return;
    tableView->reloadData();
    endRefresh();
    showAlertOnTableView();
    // The flag stays set until a jump succeeds, so each reload before that schedules another try;
    // once one has worked, those still waiting return at once.
    if (commentTool && commentTool->scrollToAssignCommentPosition) {
        // The page stays until its jump has run.
        const auto self = sharedAs<KRTCommentViewController>();
        fnd::RunLoop::main().postAfter(kJumpDelay, [self] { self->jumpToShownComment(); });
    }
}

void KRTCommentViewController::showAlertOnTableView() {
    // Only the newest list decides: with hot comments but no newest ones the table still shows the
    // empty message. A missing engine counts as empty too.
    const NeiyeCommentList* newest =
        commentTool ? commentTool->currentNewestCommentWithOpention(static_cast<int>(segmentOption)) : nullptr;
    if (!newest || newest->empty()) {
        tableviewAlertWithText(*tableView, "暂无评论!", 1);
        hideMJFooter();
    } else {
        tableView->setBackgroundView(nullptr);
        showMJFooter();
    }
}

// Scrolls to the wanted comment in the last section, which is taken to hold the newest comments.
void KRTCommentViewController::jumpToShownComment() {
    if (!tableView || !commentTool || !commentTool->scrollToAssignCommentPosition) return;
    const long sections = tableView->numberOfSections();
    if (sections == 0) return;
    const long rows = tableView->numberOfRowsInSection(sections - 1);
    const NeiyeCommentList* newest = commentTool->currentNewestCommentWithOpention(static_cast<int>(segmentOption));
    // When the comment is not in the list the index is 0, so the page goes to the first newest
    // comment and the jump counts as done.
    const std::int64_t index = newest ? floorFromArray(*newest) : 0;
    // The table may not show that row yet: with index 12 and 10 rows the flag is left set and a
    // later reload tries again. An empty section ends here as well, since 0 >= 0.
    if (index >= rows) return;
    // Cleared so that later reloads do not pull the user back to this comment.
    commentTool->scrollToAssignCommentPosition = false;
    tableView->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(index), sections - 1),
                                      ui::TableViewScrollPosition::Top, true);
}

// A match inside the replies yields the index of the top-level comment that holds it. With showId
// 42 and the comments 7 and 9, where 9 has the reply 42, the result is 1.
std::int64_t KRTCommentViewController::floorFromArray(const NeiyeCommentList& comments) const {
    const std::string wanted = std::to_string(showId_);
    for (std::size_t index = 0; index < comments.size(); ++index) {
        const auto& comment = comments[index];
        if (!comment) continue;
        // Top-level ids are compared as numbers, and a missing id reads as 0. Reply ids below are
        // compared as text and must equal the decimal form exactly.
        if (std::atoll(comment->commentID.value_or("").c_str()) == showId_) return static_cast<std::int64_t>(index);
        if (!comment->commentChildlist) continue;
        const auto ids = discussIdsFromArray(*comment->commentChildlist);
        if (std::find(ids.begin(), ids.end(), wanted) != ids.end()) return static_cast<std::int64_t>(index);
    }
    return 0;
}

// Calls itself for each reply list and stops where a comment has none. A comment A with the
// replies B and D, where B has the reply C, gives A, B, C, D.
std::vector<std::string> KRTCommentViewController::discussIdsFromArray(const NeiyeCommentList& comments) {
    std::vector<std::string> ids;
    for (const auto& comment : comments) {
        if (!comment) continue;
        // A missing id is added as empty text, which can never equal the decimal text
        // floorFromArray looks for.
        ids.push_back(comment->commentID.value_or(""));
        if (!comment->commentChildlist) continue;
        const auto nested = discussIdsFromArray(*comment->commentChildlist);
        ids.insert(ids.end(), nested.begin(), nested.end());
    }
    return ids;
}

// ---- Failures ----

void KRTCommentViewController::requestFailWithError(const std::optional<fnd::Error>& error) {
    // Done before any test, so the refresh control stops even when the failure is not reported.
    endRefresh();
    // No message appears while viewShow is false, without an error, or for a 404; the table is
    // still reloaded below.
    if (viewShow && error && !fnd::contains(error->localizedDescription, "404 Not Found")) {
        const std::string& text = error->localizedDescription;
        // Timeouts and offline errors share one message about the network. Other errors show their
        // own description, or a general failure text when it is empty.
        if (fnd::contains(text, "The request timed out") || fnd::contains(text, "请求超时") || fnd::contains(text, "offline"))
            showPageToast("您的网络不给力");
        else
            showPageToast(text.empty() ? "请求失败" : text);
    }
    reloadTableView();
}

void KRTCommentViewController::showPageToast(const std::string& text) { showToast(*this, fnd::Json(text)); }

// ---- Refresh controls ----

void KRTCommentViewController::endRefresh() {
    // Like the helpers below, this does nothing until buildTable has made the table.
    if (tableView) endRefreshing(*tableView);
}

void KRTCommentViewController::NoMoreData() {
    if (tableView) endRefreshingWithNoMoreData(*tableView);
}

void KRTCommentViewController::resetNoMoreData() {
    // Lets the footer load again after NoMoreData; skipped when the table or its footer is
    // missing.
    if (const auto footer = tableView ? ui::refreshFooter(*tableView) : nullptr) footer->resetNoMoreData();
}

void KRTCommentViewController::showMJHeader() {
    if (tableView) setHeaderRefreshHidden(*tableView, false);
}

void KRTCommentViewController::hideMJHeader() {
    if (tableView) setHeaderRefreshHidden(*tableView, true);
}

void KRTCommentViewController::showMJFooter() {
    if (tableView) setFooterRefreshHidden(*tableView, false);
}

void KRTCommentViewController::hideMJFooter() {
    if (tableView) setFooterRefreshHidden(*tableView, true);
}

// True for kOptionReport alone, although kOptionJijin loads its comments the same way.
bool KRTCommentViewController::isArticle() const { return segmentOption == CommentTool::kOptionReport; }
