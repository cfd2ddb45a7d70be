/*
 * Loads the user's replies page by page, with the last answer itself serving as the paging state.
 * The next page is worked out from the stored model, so a refresh only has to clear that model to
 * start from page 1 again. Successful answers pass through setModel to the reload and to
 * endRefresh, which settles spinners, footer and separators; failures reload as well and then
 * choose between a toast and a retry overlay. A generation number, raised by each refresh, shuts
 * out answers meant for the old list.
 */
#include "forum/KRTBBSMyReplyViewController.h"

#include "core/Common.h"
#include "forum/BBSListSupport.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSMyReplyTableViewCell.h"
#include "forum/QVVoteInfoTableViewCell.h"
#include "net/HttpClient.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/AppRefreshControl.h"
#include "ui/BaseScreenLinks.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

void KRTBBSMyReplyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("我的回复");
    setStatisName(title());
    // Also sends the first request, since initTableView ends with a refresh.
    initTableView();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void KRTBBSMyReplyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The request may still be running when the user leaves, so the indicator is taken down here
    // without waiting for the answer.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void KRTBBSMyReplyViewController::initTableView() {
    const std::weak_ptr<KRTBBSMyReplyViewController> weak = sharedAs<KRTBBSMyReplyViewController>();
    tableView_ = bbsListTable(
        *this, [weak] { if (const auto self = weak.lock()) self->refreshAction(); },
        [weak] { if (const auto self = weak.lock()) self->loadMoreAction(); });
    tableView_->registerCellClass<KRTBBSMyReplyTableViewCell>(KRTBBSMyReplyTableViewCell::kReuseIdentifier);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    // The footer stays hidden until an answer tells whether there are more pages; both footer
    // methods below show it again.
    setFooterRefreshHidden(*tableView_, true);
    refreshAction();
}

void KRTBBSMyReplyViewController::requestMyReply() {
    // With page 2 stored this asks for page 3; with no stored answer, or one without data, it asks
    // for page 1.
    const long page = model_ && model_->data ? static_cast<long>(model_->data->cur_page) + 1 : 1;
    // A strong reference, unlike in the table's callbacks: the controller lives at least until the
    // request lets go of its handler.
    const auto self = sharedAs<KRTBBSMyReplyViewController>();
    HttpClientBBS::requestBBSMyReplyByPage(page, 10, [self, generation = generation_](int state, HttpClient& client) {
        // A page asked for before the last refresh belongs to the old list.
        if (state == HttpClient::kStateStart || generation != self->generation_) return;
        if (state == HttpClient::kStateSuccess) {
            if (auto answer = KRTBBSModel::fromClient(client)) {
                self->setModel(std::move(answer));
            } else {
                // An answer that is no dictionary changes nothing but must not leave the spinners on.
                Common::hideWaitingOnViewControl(self);
                endRefreshing(*self->tableView_);
            }
            return;
        }
        // If the client recorded no error, a default one stands in, so the failure path still runs
        // and ends the spinners.
        self->requestFailWithError(client.requestHTTPError.value_or(fnd::Error{}));
    });
}

void KRTBBSMyReplyViewController::setModel(std::optional<KRTBBSModel> model) {
    model_ = std::move(model);
    std::vector<KRTBBSReplyModel> replies;
    if (model_ && model_->data && model_->data->replylist) replies = *model_->data->replylist;
    // The page number in the answer, not the one asked for, decides between replacing and
    // appending. Old rows therefore stay on screen during a refresh until page 1 arrives.
    if (model_ && model_->data && model_->data->cur_page == 1) {
        mArrayReplyList_ = replies;
    } else {
        mArrayReplyList_.insert(mArrayReplyList_.end(), replies.begin(), replies.end());
    }
    reloadTableView();
}

void KRTBBSMyReplyViewController::reloadTableView() {
    tableView_->reloadData();
    endRefresh();
}

void KRTBBSMyReplyViewController::endRefresh() {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    Common::hideAlertTextOnView(tableView_);
    endRefreshing(*tableView_);
    // After a failed refresh there is no model and the footer is left as it was. After a failed
    // load-more the previous model is still here, so page 2 of 3 reopens the footer and the user
    // can try again.
    if (model_) {
        const bool more = model_->data && model_->data->cur_page < model_->data->max_page;
        if (more) {
            resetNoMoreData();
        } else {
            NoMoreData();
        }
    }
    // An empty table would otherwise draw separator lines with nothing between them.
    tableView_->setSeparatorStyle(mArrayReplyList_.empty() ? ui::TableViewCellSeparatorStyle::None
                                                           : ui::TableViewCellSeparatorStyle::SingleLine);
}

void KRTBBSMyReplyViewController::NoMoreData() {
    // Needed because the footer may still be hidden from the initial setup or from the retry
    // overlay.
    setFooterRefreshHidden(*tableView_, false);
    bbsFooterNoMoreData(*tableView_, true);
}

void KRTBBSMyReplyViewController::resetNoMoreData() {
    setFooterRefreshHidden(*tableView_, false);
    bbsFooterNoMoreData(*tableView_, false);
}

void KRTBBSMyReplyViewController::showRetryHint(const std::string& text, const std::string& subText) {
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    const std::weak_ptr<KRTBBSMyReplyViewController> weak = sharedAs<KRTBBSMyReplyViewController>();
    bbsShowRetryOverlay(
        tableView_, text, subText, [weak] { if (const auto self = weak.lock()) self->refreshAction(); }, weak);
    // Hidden last, as the reload that precedes this hint on a failure can have brought the footer
    // back.
    setFooterRefreshHidden(*tableView_, true);
}

void KRTBBSMyReplyViewController::requestFailWithError(const fnd::Error& error) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Has to run before any hint is shown: it clears alert text from the table and resets footer
    // and separators, which would undo part of what showRetryHint sets up.
    reloadTableView();
    const std::string& text = error.localizedDescription;
    const auto showRetry = [this](const std::string& hint, const std::string& subText) { showRetryHint(hint, subText); };
    // The helper is told whether the list is empty and can raise the overlay through the callback;
    // when it returns true the failure has been dealt with and no second message follows.
    if (bbsAnswerTimeOut(error, mArrayReplyList_.empty(), showRetry)) return;
    // Rows already loaded stay readable, so the error only passes by as a toast; the overlay is
    // kept for an empty list.
    if (!mArrayReplyList_.empty()) {
        showToast(*this, fnd::Json(text));
        return;
    }
    showRetryHint(BaseScreenLinks::noNetwork() ? "当前无网络连接" : "暂无数据", "点我刷新试试");
}

void KRTBBSMyReplyViewController::refreshAction() {
    // Both steps must come before the request, which copies the generation and derives its page
    // from the model. The loaded rows are left alone, so a failed refresh doesn't empty the
    // screen.
    ++generation_;
    model_.reset();
    requestMyReply();
}

void KRTBBSMyReplyViewController::loadMoreAction() { requestMyReply(); }

long KRTBBSMyReplyViewController::tableViewNumberOfRowsInSection(ui::TableView&, long /*section*/) {
    return static_cast<long>(mArrayReplyList_.size());
}

std::shared_ptr<ui::TableViewCell> KRTBBSMyReplyViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KRTBBSMyReplyTableViewCell>(
        table.dequeueReusableCellWithIdentifier(KRTBBSMyReplyTableViewCell::kReuseIdentifier, indexPath));
    if (!cell) return cell;
    ui::bindBackgroundColor(cell, "BG");
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the list leaves the cell without a new model; the height method answers 0 for
    // the same case.
    if (row < mArrayReplyList_.size()) cell->setReplyModel(mArrayReplyList_[row]);
    return cell;
}

double KRTBBSMyReplyViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < mArrayReplyList_.size() ? KRTBBSMyReplyTableViewCell::heightFromReplyModel(mArrayReplyList_[row]) : 0;
}

void KRTBBSMyReplyViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= mArrayReplyList_.size()) return;
    const auto& reply = mArrayReplyList_[row];
    // The topic id is passed on as it is, while the floor is kept as text and has to be turned
    // into a number first.
    bbsOpenTopic(*this, reply.tid, integerValueOfText(reply.position));
}
