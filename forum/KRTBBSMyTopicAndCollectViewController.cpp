/*
 * Loads a paged list of forum topics or favourites and keeps it in step with its table. First
 * load, pull-down and load-more go through request, which stamps the call with the current
 * generation; an accepted success passes to pageAnswered, which updates the rows, the page counter
 * and the footer. Success and failure both end in finishLoading, which stops the indicators and
 * redraws. The table callbacks read currentDatas_, whose variant type decides how a row is filled,
 * measured and opened. Deleting a favourite asks the server first and removes the row after a
 * status of 1.
 */
#include "forum/KRTBBSMyTopicAndCollectViewController.h"

#include "core/Common.h"
#include "forum/BBSListSupport.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSModel.h"
#include "forum/KRTBBSMyTopicUITableViewCell.h"
#include "forum/QVVoteInfoTableViewCell.h"
#include "net/HttpClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

// Drops what is still queued on the main run loop under this object's address, so that no such
// call runs on a destroyed controller.
KRTBBSMyTopicAndCollectViewController::~KRTBBSMyTopicAndCollectViewController() { fnd::RunLoop::main().cancelAll(this); }

void KRTBBSMyTopicAndCollectViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    currentPage_ = 1;
    perPageNum_ = 10;
    currentDatas_.clear();
    // The controller owns the table and the bar button, and their callbacks lead back to it. A
    // weak pointer keeps that from becoming an ownership cycle, and a callback that comes late
    // does nothing.
    const std::weak_ptr<KRTBBSMyTopicAndCollectViewController> weak = sharedAs<KRTBBSMyTopicAndCollectViewController>();
    tableView_ = bbsListTable(
        *this, [weak] { if (const auto self = weak.lock()) self->refreshAction(); },
        [weak] { if (const auto self = weak.lock()) self->loadMoreAction(); });
    tableView_->registerCellClass<KRTBBSMyTopicUITableViewCell>(KRTBBSMyTopicUITableViewCell::kReuseIdentifier);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (isFavourites()) {
        setTitle("我的收藏");
        // The button's title doubles as the editing state that toggleEditing reads, so the text
        // given here must match the one compared there.
        navigationItem().setRightBarButtonItem(
            ui::BarButtonItem::withTitle("编辑", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
                if (const auto self = weak.lock()) self->toggleEditing();
            }));
    } else if (title().empty()) {
        // The user centre names the page it shows ("论坛主题") before it loads.
        setTitle(isOherMember_ ? "他的主题" : "我的主题");
    }
    request(1);
    // Comes after the title has been settled above, since the same text is used as the page's
    // statistics name.
    setStatisName(title());
}

void KRTBBSMyTopicAndCollectViewController::refreshAction() {
    // Must grow before the request copies it. If a load-more was sent in generation 2 and a
    // refresh makes it 3, the late page fails the comparison and can't be appended to the
    // refreshed rows.
    ++generation_;
    request(1);
}

// The counter stays put until an answer arrives: if page 3 fails, currentPage_ is still 2 and the
// next pull asks for page 3 again.
void KRTBBSMyTopicAndCollectViewController::loadMoreAction() { request(currentPage_ + 1); }

void KRTBBSMyTopicAndCollectViewController::request(long page) {
    // Undoes what an empty first page leaves behind, a hidden footer and the hint text, before the
    // new answer decides about them again.
    setFooterRefreshHidden(*tableView_, false);
    Common::hideAlertTextOnView(tableView_);
    const std::weak_ptr<KRTBBSMyTopicAndCollectViewController> weak = sharedAs<KRTBBSMyTopicAndCollectViewController>();
    // The page and the generation are captured by value, so the answer is judged by what held when
    // it was asked for, whatever the members say by then.
    auto answered = [weak, page, generation = generation_](int state, HttpClient& client) {
        const auto self = weak.lock();
        // The start state carries no result yet. An outdated answer leaves without finishLoading,
        // so the indicators stay up for the newer request.
        if (!self || state == HttpClient::kStateStart || generation != self->generation_) return;
        if (state == HttpClient::kStateSuccess) {
            self->pageAnswered(page, KRTBBSModel::fromClient(client));
        } else {
            // A failure leaves the rows, the page counter and the footer's end state as they were.
            self->finishLoading();
        }
    };
    if (isFavourites()) {
        HttpClientBBS::requestBBSMyFavoriteDataByIdType("tid", page, perPageNum_, answered);
    } else {
        HttpClientBBS::requestBBSMyTopicDataByFid(-1, page, perPageNum_, memberId_, platform_, answered);
    }
}

void KRTBBSMyTopicAndCollectViewController::pageAnswered(long page, const std::optional<KRTBBSModel>& model) {
    // Both kinds of list are brought into one row type here, so the paging below needs no second
    // branch. An absent body, absent data or an absent list gives an empty vector.
    std::vector<Row> rows;
    if (model && model->data) {
        if (isFavourites() && model->data->favlist) rows.assign(model->data->favlist->begin(), model->data->favlist->end());
        if (!isFavourites() && model->data->topiclist)
            rows.assign(model->data->topiclist->begin(), model->data->topiclist->end());
    }
    currentPage_ = page;
    // The first page replaces the list, even with an empty one, while later pages are appended. A
    // first page without a readable model falls through to the last branch and keeps the rows
    // already shown.
    if (page == 1 && model) {
        currentDatas_ = rows;
        if (!rows.empty()) {
            // An earlier run may have reached the end, so the footer is opened again for the new
            // list.
            bbsFooterNoMoreData(*tableView_, false);
        } else {
            setFooterRefreshHidden(*tableView_, true);
            Common::showAlertTextOnViewFrame(tableView_, 0, std::string(isFavourites() ? "暂无收藏" : "暂无主题"),
                                             std::nullopt, nullptr, {});
        }
    } else if (!rows.empty()) {
        currentDatas_.insert(currentDatas_.end(), rows.begin(), rows.end());
    } else {
        bbsFooterNoMoreData(*tableView_, true);
    }
    const std::int64_t maxPage = model && model->data ? model->data->max_page : 0;
    // Runs after the branches, so it can close a footer that was just reopened. With a max_page of
    // 3, pages 1 and 2 leave it open and page 3 closes it; with a max_page of 1 the first page
    // does. Without data the limit is 0, which closes it too.
    if (currentPage_ >= maxPage) bbsFooterNoMoreData(*tableView_, true);
    finishLoading();
}

void KRTBBSMyTopicAndCollectViewController::finishLoading() {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    endRefreshing(*tableView_);
    // The rows must be final by now, because the table asks for the count, cells and heights anew.
    tableView_->reloadData();
}

void KRTBBSMyTopicAndCollectViewController::toggleEditing() {
    auto button = navigationItem().rightBarButtonItem();
    if (!button) return;
    // The title "编辑" means that editing is off. It is read before the title is swapped, and the
    // result drives both the new title and the table.
    const bool start = button->title() == "编辑";
    button->setTitle(start ? "完成" : "编辑");
    tableView_->setEditing(start, true);
}

// ---- Rows ----

long KRTBBSMyTopicAndCollectViewController::tableViewNumberOfRowsInSection(ui::TableView&, long /*section*/) {
    return static_cast<long>(currentDatas_.size());
}

std::shared_ptr<ui::TableViewCell> KRTBBSMyTopicAndCollectViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KRTBBSMyTopicUITableViewCell>(
        table.dequeueReusableCellWithIdentifier(KRTBBSMyTopicUITableViewCell::kReuseIdentifier, indexPath));
    // A negative row becomes a huge unsigned value, so the single upper check below rejects it as
    // well. The cell is then returned unfilled.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!cell || row >= currentDatas_.size()) return cell;
    if (const auto* favourite = std::get_if<KRTBBSFavoriteModel>(&currentDatas_[row])) {
        cell->setBbsFavoriteModel(*favourite);
    } else {
        // The variant has two alternatives, and the favourite was ruled out above, so this get
        // finds its topic.
        cell->setBbsTopicModel(std::get<KRTBBSTopicModel>(currentDatas_[row]));
    }
    return cell;
}

double KRTBBSMyTopicAndCollectViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= currentDatas_.size()) return 0;
    // Measures the same model that the cell is filled with, so a change to one choice of type has
    // to be made in the other.
    if (const auto* favourite = std::get_if<KRTBBSFavoriteModel>(&currentDatas_[row]))
        return KRTBBSMyTopicUITableViewCell::_configuretionFavoriteHeightWithTableView(table, *favourite);
    return KRTBBSMyTopicUITableViewCell::_configuretionTopicHeightWithTableView(
        table, std::get<KRTBBSTopicModel>(currentDatas_[row]));
}

void KRTBBSMyTopicAndCollectViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    // Comes before the range check, so the highlight also goes for a row that opens nothing.
    bbsDeselectSoon(table, indexPath, this);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= currentDatas_.size()) return;
    if (const auto* favourite = std::get_if<KRTBBSFavoriteModel>(&currentDatas_[row])) {
        // A favourite holds its topic id as text, unlike a topic row, so it is converted here; an
        // empty one opens nothing.
        if (!favourite->tid.empty()) bbsOpenTopic(*this, integerValueOfText(favourite->tid));
        return;
    }
    bbsOpenTopic(*this, std::get<KRTBBSTopicModel>(currentDatas_[row]).tid);
}

void KRTBBSMyTopicAndCollectViewController::tableViewCommitEditingStyleForRowAtIndexPath(
    ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) {
    // The table lets rows be edited in either mode, so this check is what keeps a topics list from
    // being changed.
    if (isFavourites()) deleteFavoriteAtRow(indexPath.row);
}

void KRTBBSMyTopicAndCollectViewController::deleteFavoriteAtRow(long row) {
    // The row is checked while still signed, before the cast to an unsigned index.
    if (row < 0 || row >= static_cast<long>(currentDatas_.size())) return;
    const auto* favourite = std::get_if<KRTBBSFavoriteModel>(&currentDatas_[static_cast<std::size_t>(row)]);
    if (!favourite || favourite->tid.empty()) return;
    // Copied because favourite points into currentDatas_, which a refresh may replace before the
    // answer comes.
    const std::string tid = favourite->tid;
    const std::weak_ptr<KRTBBSMyTopicAndCollectViewController> weak = sharedAs<KRTBBSMyTopicAndCollectViewController>();
    HttpClientBBS::cancleFavoriteById(integerValueOfText(tid), "tid", [weak, tid](int state, HttpClient& client) {
        const auto self = weak.lock();
        if (!self || state == HttpClient::kStateStart) return;
        // On failure the row stays and the user sees the error text, passed through
        // disposeMessage; a missing error counts as empty text.
        if (state != HttpClient::kStateSuccess) {
            const std::string error = client.requestHTTPError ? client.requestHTTPError->localizedDescription : "";
            showToast(*self, fnd::Json(HttpClient::disposeMessage(error)));
            return;
        }
        const auto answer = KRTBBSModel::fromClient(client);
        if (!answer) return;
        if (answer->status == 1) {
            // The row is looked up again: the list may have changed while the request ran.
            auto& rows = self->currentDatas_;
            // Matching by tid finds the row wherever it has moved. If a refresh has already
            // removed it, nothing is erased and the message below is still shown.
            const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& each) {
                const auto* other = std::get_if<KRTBBSFavoriteModel>(&each);
                return other && other->tid == tid;
            });
            if (found != rows.end()) {
                // The index is taken before erase, which invalidates the iterator. The data
                // shrinks before the table is told: deleting row 2 of 5 must leave a count of 4
                // when the table checks it.
                const long index = static_cast<long>(found - rows.begin());
                rows.erase(found);
                self->tableView_->deleteRowsAtIndexPaths({ui::IndexPath::forRow(index, 0)},
                                                         ui::TableViewRowAnimation::Automatic);
            }
        }
        // Shown for an accepted and a refused deletion alike, with the server's own wording.
        showToast(*self, fnd::Json(answer->mesg));
    });
}
