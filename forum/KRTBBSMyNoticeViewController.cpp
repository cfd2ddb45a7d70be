/*
 * Loads the user's messages page by page and shows them in a table. Each request carries its page
 * number and the current generation; its answer is merged by pageAnswered, and finishLoading then
 * ends the spinners and reloads the rows. The page number and last message id move on only when an
 * answer could be parsed, so a failed request can be repeated with the same values. A refresh
 * raises the generation, which makes answers to earlier requests drop out.
 */
#include "forum/KRTBBSMyNoticeViewController.h"

#include "core/Common.h"
#include "forum/BBSListSupport.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSModel.h"
#include "forum/KRTBBSMyNoticeUITableViewCell.h"
#include "forum/QVVoteInfoTableViewCell.h"
#include "net/HttpClient.h"
#include "platform/foundation/RunLoop.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"

// Cancels main-loop work registered under this object, so that none of it runs after the
// controller is gone.
KRTBBSMyNoticeViewController::~KRTBBSMyNoticeViewController() { fnd::RunLoop::main().cancelAll(this); }

void KRTBBSMyNoticeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    currentPage_ = 1;
    perPageNum_ = 10;
    currentDatas_.clear();
    configNavigationItem();
    initialTableView();
    fetchMyNoticeData();
}

void KRTBBSMyNoticeViewController::configNavigationItem() {
    // The waiting indicator goes up before the first request and comes down in finishLoading, on
    // success and failure alike.
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    setTitle("我的消息");
    setStatisName(title());
}

void KRTBBSMyNoticeViewController::initialTableView() {
    // The table is owned by this controller and keeps these callbacks, so a strong reference in
    // them would form a cycle and neither would be freed.
    const std::weak_ptr<KRTBBSMyNoticeViewController> weak = sharedAs<KRTBBSMyNoticeViewController>();
    tableView_ = bbsListTable(
        *this, [weak] { if (const auto self = weak.lock()) self->refreshAction(); },
        [weak] { if (const auto self = weak.lock()) self->loadMoreAction(); });
    tableView_->registerCellClass<KRTBBSMyNoticeUITableViewCell>(KRTBBSMyNoticeUITableViewCell::kReuseIdentifier);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
}

void KRTBBSMyNoticeViewController::fetchMyNoticeData() { requestPage(currentPage_, lastId_); }

void KRTBBSMyNoticeViewController::requestPage(long page, std::int64_t lastId) {
    const std::weak_ptr<KRTBBSMyNoticeViewController> weak = sharedAs<KRTBBSMyNoticeViewController>();
    // The generation is copied when the request is made and compared when it is answered. The page
    // check also stops doubled rows: if two quick load-mores both ask for page 3 while page 2 is
    // current, the first answer makes 3 current and the second fails, since 3 is not 3 + 1.
    HttpClientBBS::requestBBSMyNoticeDataByPage(
        page, perPageNum_, lastId, [weak, page, generation = generation_](int state, HttpClient& client) {
            const auto self = weak.lock();
            if (!self || state == HttpClient::kStateStart || generation != self->generation_) return;
            // A later page joins only the list it was asked for after: a first page that arrived
            // since (a refresh) started another list.
            if (page > 1 && page != self->currentPage_ + 1) return;
            if (state == HttpClient::kStateSuccess) {
                self->pageAnswered(page, KRTBBSModel::fromClient(client));
            } else {
                self->finishLoading();
            }
        });
}

void KRTBBSMyNoticeViewController::pageAnswered(long page, const std::optional<KRTBBSModel>& model) {
    std::vector<KRTBBSNoticeModel> notices;
    // A missing model, data or list all end up as an empty vector, so the code below needs to tell
    // only rows from no rows.
    if (model && model->data && model->data->noticelist) notices = *model->data->noticelist;
    if (model) {
        currentPage_ = page;
        // Clears the id of the old list; if the first page has rows, the next step replaces the
        // zero with the id of its last message.
        if (page == 1) lastId_ = 0;
    }
    if (!notices.empty()) lastId_ = notices.back().nid;
    if (model && page == 1) {
        if (!notices.empty()) {
            currentDatas_ = notices;
            resetNoMoreData();
        } else {
            NoMoreData();
        }
    } else if (!notices.empty()) {
        currentDatas_.insert(currentDatas_.end(), notices.begin(), notices.end());
    } else {
        NoMoreData();
    }
    // Must come after the footer was reopened above: a list with a single page gets 1 >= 1 and is
    // closed again. A missing max_page counts as 0, which ends the list too.
    const std::int64_t maxPage = model && model->data ? model->data->max_page : 0;
    if (page >= maxPage) NoMoreData();
    finishLoading();
}

void KRTBBSMyNoticeViewController::finishLoading() {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    endRefresh();
    tableView_->reloadData();
}

void KRTBBSMyNoticeViewController::endRefresh() { endRefreshing(*tableView_); }

void KRTBBSMyNoticeViewController::NoMoreData() { bbsFooterNoMoreData(*tableView_, true); }

void KRTBBSMyNoticeViewController::resetNoMoreData() { bbsFooterNoMoreData(*tableView_, false); }

void KRTBBSMyNoticeViewController::refreshAction() {
    // A refresh starts from the newest messages again; the id of the last one loaded would ask
    // the server for an older slice.
    ++generation_;
    requestPage(1, 0);
}

void KRTBBSMyNoticeViewController::loadMoreAction() { requestPage(currentPage_ + 1, lastId_); }

long KRTBBSMyNoticeViewController::tableViewNumberOfRowsInSection(ui::TableView&, long /*section*/) {
    return static_cast<long>(currentDatas_.size());
}

std::shared_ptr<ui::TableViewCell> KRTBBSMyNoticeViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KRTBBSMyNoticeUITableViewCell>(
        table.dequeueReusableCellWithIdentifier(KRTBBSMyNoticeUITableViewCell::kReuseIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The row is checked against the list, so an index path beyond the loaded messages yields an
    // unfilled cell instead of a read past the end.
    if (cell && row < currentDatas_.size()) cell->setBbsNoticeModel(currentDatas_[row]);
    return cell;
}

double KRTBBSMyNoticeViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < currentDatas_.size()
               ? KRTBBSMyNoticeUITableViewCell::_configuretionHeightWithTableView(table, currentDatas_[row])
               : 0;
}

void KRTBBSMyNoticeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
    // Comes before the early returns so that a system message, which opens nothing, loses its
    // highlight as well.
    bbsDeselectSoon(table, indexPath, this);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= currentDatas_.size()) return;
    const auto& notice = currentDatas_[row];
    if (notice.type == "system") return;
    bbsOpenTopic(*this, integerValueOfText(notice.tid), integerValueOfText(notice.position));
}
