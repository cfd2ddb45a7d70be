/*
 * Shows one board from two separate requests, one for sticky topics and one for paged topics, kept
 * in two arrays that topicAt joins into a single run of rows. A topic page passes through
 * setModel, which fills the list and the banner, and then reloadData, which settles the header,
 * the footer and the waiting view. model_ is the last page received and decides which page is
 * asked for next, so clearing it starts again at page 1. Two counters, listGeneration_ and
 * followAnswers_, let an answer find out that a refresh or a follow has overtaken it.
 */
#include "forum/KRTBBSForumDetailViewController.h"

#include "PictureChannel/KRTPhotoBrowser.h"
#include "core/Common.h"
#include "forum/BBSListSupport.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSForumsUITableViewCell.h"
#include "forum/KRTBBSThreadsListBannerView.h"
#include "forum/KRTBBsSendTopicViewController.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "net/HttpClient.h"
#include "net/QVAccount.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

namespace {

// Both floating buttons are squares of this side; the corner radius of 23 in floatingButton is
// half of it, rounded up, so change the two together.
constexpr double kFloatingSide = 45;

std::shared_ptr<ui::Button> floatingButton(const char* image) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundColor(gfx::Color::clear());
    button->layer()->setCornerRadius(23);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
    // Flexible left and top margins keep the button at its distance from the bottom right corner
    // when the page is resized.
    button->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin);
    return button;
}

}  // namespace

// Cancels the delayed work posted with this page as its owner, such as the deselect in
// tableViewDidSelectRowAtIndexPath.
KRTBBSForumDetailViewController::~KRTBBSForumDetailViewController() { fnd::RunLoop::main().cancelAll(this); }

void KRTBBSForumDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    // Stays up until the first topic page is answered, with success or failure, or until the page
    // disappears; the sticky answer does not take it down.
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    isChangeFocus = false;
    perPageNum = 10;
    setNavigation();
    // Has to come before the two requests: their answers use the table, and the first page also
    // unhides the send button made here.
    initTableView();
    requestForumListData();
    requestForumTopListData();
    setStatisURL(fnd::stringWithFormat("%@%@?fid=%@&device=%@&page=%@", HttpClientBBS::forumDomain(),
                                       "/forum/forum_thread_list", std::to_string(fid_), "ios",
                                       std::to_string(perPageNum)));
    setStatisName(std::string("论坛主题列表"));
}

void KRTBBSForumDetailViewController::setNavigation() {
    // The page owns the button and the button keeps the closure, so a strong capture would keep
    // the page alive for good.
    const std::weak_ptr<KRTBBSForumDetailViewController> weak = weakAs<KRTBBSForumDetailViewController>();
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle("刷新", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->refreshAction();
        }));
}

void KRTBBSForumDetailViewController::initTableView() {
    forumListTableView_ = QVTableView::create(view()->bounds());
    forumListTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    forumListTableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    forumListTableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    forumListTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(forumListTableView_);
    // Weak for the same reason as in setNavigation: the table is owned by the page and holds on to
    // both refresh blocks.
    const std::weak_ptr<KRTBBSForumDetailViewController> weak = weakAs<KRTBBSForumDetailViewController>();
    headerRefreshingWithBlock(*forumListTableView_, [weak] {
        if (const auto self = weak.lock()) {
            self->statisAdd();
            self->refreshAction();
        }
    });
    footerRefreshingWithBlock(*forumListTableView_, [weak] {
        if (const auto self = weak.lock()) {
            self->statisAdd();
            // Pulling at the end asks for the page after the one in model_; unlike the header's
            // pull it leaves the sticky topics alone.
            self->requestForumListData();
        }
    });
    // Added after the table so that the buttons lie on top of it.
    addFloatingButtons();
}

void KRTBBSForumDetailViewController::addFloatingButtons() {
    const gfx::Rect bounds = view()->bounds();
    const std::weak_ptr<KRTBBSForumDetailViewController> weak = weakAs<KRTBBSForumDetailViewController>();
    refreshButton_ = floatingButton("bbs_refresh");
    // In a 320 by 480 page the button sits at x = 320 - 10 - 45 = 265 and y = 480 - 20 - 45 = 415.
    refreshButton_->setFrame({bounds.size.width - 10 - kFloatingSide, bounds.size.height - 20 - kFloatingSide,
                              kFloatingSide, kFloatingSide});
    refreshButton_->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->refreshclick(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(refreshButton_);
    sendButton_ = floatingButton("bbs_bianji");
    // Directly above the refresh button with no gap: at y = 415 - 45 = 370 in the same example. It
    // is placed from that button's frame, so the refresh button must have its frame first.
    sendButton_->setFrame({refreshButton_->frame().origin.x, refreshButton_->frame().origin.y - kFloatingSide,
                           kFloatingSide, kFloatingSide});
    // Shown by initTableViewHeadView, once the first page of the board has arrived.
    sendButton_->setHidden(true);
    sendButton_->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->sendTopic(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(sendButton_);
}

// ---- Requests ----

void KRTBBSForumDetailViewController::requestForumListData() {
    // With no model these values ask for the first page, with no last topic to continue from.
    long page = 1;
    std::int64_t lastTid = -1;
    std::string lastPostTime;
    if (model_) {
        // After page 2 this asks for page 3; a model without data counts as page 0 and so asks for
        // page 1.
        page = static_cast<long>((model_->data ? model_->data->cur_page : 0) + 1);
        if (model_->data && model_->data->topiclist && !model_->data->topiclist->empty()) {
            // The key comes from the last page received, not from the joined list, and a page
            // without topics leaves it at -1 with an empty time.
            lastTid = model_->data->topiclist->back().tid;
            lastPostTime = model_->data->topiclist->back().lastpost;
        }
    }
    // The strong capture keeps the page alive until the answer is in, so the callback can use its
    // members without a check.
    const auto self = sharedAs<KRTBBSForumDetailViewController>();
    HttpClientBBS::requestBBSTopicDataByFid(
        fid_, page, perPageNum, -1, lastTid, lastPostTime,
        [self, generation = listGeneration_, follows = followAnswers_](int state, HttpClient& client) {
            // The callback also runs when the request starts; only the later states carry a
            // result.
            if (state == HttpClient::kStateStart) return;
            // A page asked for before a refresh belongs to the old list.
            if (generation != self->listGeneration_) return;
            if (state != HttpClient::kStateSuccess) {
                // After a failure the rows and model_ stay as they are; the reload still ends the
                // refresh and hides the waiting view.
                self->reloadData();
                return;
            }
            auto answer = KRTBBSModel::fromClient(client);
            // A follow answered after this page was asked for is newer than the page's state.
            if (follows != self->followAnswers_ && answer && answer->data) answer->data->fav = self->followed_ ? 1 : 0;
            self->setModel(std::move(answer));
        });
}

void KRTBBSForumDetailViewController::requestForumTopListData() {
    const auto self = sharedAs<KRTBBSForumDetailViewController>();
    HttpClientBBS::requestBBSTOPTopicDataByFid(fid_, [self](int state, HttpClient& client) {
        if (state == HttpClient::kStateStart) return;
        if (state == HttpClient::kStateSuccess) {
            const auto answer = KRTBBSModel::fromClient(client);
            if (answer && answer->data && answer->data->topiclist) {
                // Cleared only when a new list is in hand, so a failed request keeps the sticky
                // topics already shown.
                self->forumTopTopicListArray_.clear();
                for (auto topic : *answer->data->topiclist) {
                    // Marked here because the cell's sticky mark and the row's look depend on this
                    // flag, set on a copy of each topic before it is stored.
                    topic.isTop = true;
                    self->forumTopTopicListArray_.push_back(std::move(topic));
                }
            }
        }
        // Done after success and failure alike: refreshAction hides the footer, and this is what
        // brings it back.
        setFooterRefreshHidden(*self->forumListTableView_, false);
        self->forumListTableView_->reloadData();
    });
}

void KRTBBSForumDetailViewController::setModel(std::optional<KRTBBSModel> model) {
    // An answer that could not be read arrives as an empty model. The rows then stay, and the next
    // request starts from page 1.
    model_ = std::move(model);
    if (model_ && model_->data) {
        const auto& data = *model_->data;
        if (!data.name.empty()) boardName_ = data.name;
        // Page 1 replaces the topics and rebuilds the banner; any other page is appended. Since
        // refreshAction leaves the old rows in place, this replacement is also what keeps a
        // refresh from doubling the list.
        if (data.cur_page == 1) {
            initTableViewHeadView();
            if (data.topiclist) forumTopicListArray_ = *data.topiclist;
        } else if (data.topiclist && !data.topiclist->empty()) {
            forumTopicListArray_.insert(forumTopicListArray_.end(), data.topiclist->begin(), data.topiclist->end());
        }
    }
    reloadData();
}

void KRTBBSForumDetailViewController::reloadData() {
    // Goes first because it reads the paging state of model_, which setModel has just replaced.
    endRefresh();
    forumListTableView_->reloadData();
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void KRTBBSForumDetailViewController::endRefresh() {
    // Ends the running pull before the footer is given its new state below.
    endRefreshing(*forumListTableView_);
    const bool hasData = model_ && model_->data;
    const std::int64_t current = hasData ? model_->data->cur_page : 0;
    const std::int64_t last = hasData ? model_->data->max_page : 0;
    // On page 2 of 5 the footer is made ready to load again; on page 5 of 5, or with no data (0 of
    // 0), it is told that nothing more follows.
    if (current < last) {
        if (const auto footer = ui::refreshFooter(*forumListTableView_)) footer->resetNoMoreData();
    } else {
        endRefreshingWithNoMoreData(*forumListTableView_);
    }
}

void KRTBBSForumDetailViewController::refreshAction() {
    // Must be raised before the new request, which captures the value: with the count going from 0
    // to 1, a page still under way carries 0 and is dropped when it arrives.
    ++listGeneration_;
    // Without a model the request below asks for page 1. The arrays are not cleared, so the old
    // rows stay visible until the answers come.
    model_.reset();
    // Hidden so that no further page is pulled in while the list restarts; the sticky answer shows
    // it again.
    setFooterRefreshHidden(*forumListTableView_, true);
    requestForumListData();
    requestForumTopListData();
}

void KRTBBSForumDetailViewController::refreshclick() {
    // The table is made in viewDidLoad, so there is none if this is called earlier.
    if (!forumListTableView_) return;
    refreshAction();
    forumListTableView_->setContentOffset({0, 0}, false);
}

void KRTBBSForumDetailViewController::userSendPostCompleted(const std::string& /*text*/) { refreshAction(); }

// ---- Banner and follow ----

void KRTBBSForumDetailViewController::initTableViewHeadView() {
    // Needs a model with data; setModel checks for both before it calls this.
    const auto& data = *model_->data;
    setTitle(data.name);
    // A new banner is made for each first page, so code that waits for an answer must go through
    // bannerView_ and not hold on to an older banner or its button.
    bannerView_ = KRTBBSThreadsListBannerView::create({0, 0, forumListTableView_->frame().size.width, 160});
    bannerView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    bannerView_->bannerImageViewURL(data.ban_icon, "全部主题", data.icon, data.name, data.fav != 0);
    const std::weak_ptr<KRTBBSForumDetailViewController> weak = weakAs<KRTBBSForumDetailViewController>();
    // Weak because the page owns the banner, which keeps this block.
    bannerView_->clickFavoriteButtonBlock = [weak](const std::shared_ptr<ui::Button>& button) {
        if (const auto self = weak.lock()) self->favoriteTapped(button);
    };
    bannerView_->layoutIfNeeded();  // the table takes the banner's own height
    forumListTableView_->setTableHeaderView(bannerView_);
    // By now the board is known to have answered, so the composer can be offered.
    sendButton_->setHidden(false);
}

void KRTBBSForumDetailViewController::favoriteTapped(const std::shared_ptr<ui::Button>& button) {
    // Records the tap, not its outcome: the delegate is told even if the request fails.
    isChangeFocus = true;
    const auto self = sharedAs<KRTBBSForumDetailViewController>();
    // The button's selected state is the current follow state, and it is read before the request
    // so that the answer can set the opposite. The tap itself does not flip the button; a refused
    // or failed request leaves it as it was.
    const bool following = button->isSelected();
    auto answered = [self, following](int state, HttpClient& client) {
        if (state != HttpClient::kStateSuccess) return;
        const auto answer = KRTBBSModel::fromClient(client);
        if (!answer) return;
        if (answer->status == 1) self->followChanged(!following);
        self->answerAction(*answer);
    };
    if (following) {
        HttpClientBBS::cancleFavoriteById(fid_, "fid", answered);
    } else {
        // During a refresh the model is gone; the name of the board shown is still known.
        HttpClientBBS::addfavoriteById(fid_, "fid", boardName_, "", answered);
    }
}

void KRTBBSForumDetailViewController::followChanged(bool followed) {
    // Example: page 1 is asked for at count 0, then a follow is accepted and the count becomes 1.
    // When the page arrives saying "not followed", the counts differ, so requestForumListData
    // overrides its state with this one before the banner is rebuilt.
    followed_ = followed;
    ++followAnswers_;
    // The banner may have been rebuilt since the tap: the one shown now takes the state.
    if (bannerView_ && bannerView_->bannerFavoriteButton) bannerView_->bannerFavoriteButton->setSelected(followed);
}

void KRTBBSForumDetailViewController::answerAction(const KRTBBSModel& answer) {
    // The login page is opened first and the message is shown in either case.
    if (answer.status == -1) bbsPushLogin(*this);
    showToast(*this, fnd::Json(answer.mesg));
}

void KRTBBSForumDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Covers leaving before the first topic page has been answered.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Nothing here clears the flag again, so after one follow tap each later disappearance tells
    // the delegate too.
    if (const auto listener = delegate(); listener && isChangeFocus) listener->userDoChangeWork("关注改变");
}

void KRTBBSForumDetailViewController::sendTopic() {
    const auto navigation = navigationController();
    if (!navigation) return;
    if (!QVAccount::isLogined()) {
        // A guest is sent to the login page instead of the composer and has to tap again
        // afterwards.
        bbsPushLogin(*this);
        return;
    }
    auto composer = ui::ViewController::create<KRTBBsSendTopicViewController>();
    composer->setFid(fid_);
    // Lets the composer report a posted topic to userSendPostCompleted, which reloads the list.
    composer->setDelegate(sharedAs<UserSendPostActionDelegate>());
    navigation->pushViewController(composer, true);
}

// ---- Rows ----

const KRTBBSTopicModel* KRTBBSForumDetailViewController::topicAt(long row) const {
    // Checked before the cast, which would turn a negative row into a huge index.
    if (row < 0) return nullptr;
    const auto index = static_cast<std::size_t>(row);
    if (index < forumTopTopicListArray_.size()) return &forumTopTopicListArray_[index];
    // Sticky topics take the first rows. With 2 sticky and 10 normal topics, row 1 is sticky topic
    // 1, row 5 is normal topic 3, and row 12 is past the end and gives null. The pointer leads
    // into one of the arrays, so it must not be kept once they can change.
    const auto normal = index - forumTopTopicListArray_.size();
    return normal < forumTopicListArray_.size() ? &forumTopicListArray_[normal] : nullptr;
}

long KRTBBSForumDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long /*section*/) {
    return static_cast<long>(forumTopTopicListArray_.size() + forumTopicListArray_.size());
}

std::shared_ptr<ui::TableViewCell> KRTBBSForumDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KRTBBSForumsUITableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = QVTableViewCell::create<KRTBBSForumsUITableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const auto* found = topicAt(indexPath.row);
    if (!found) return cell;
    // Copied because the picture block below outlives this call, while the arrays may be replaced
    // by the next answer.
    const KRTBBSTopicModel topic = *found;
    const std::weak_ptr<KRTBBSForumDetailViewController> weak = weakAs<KRTBBSForumDetailViewController>();
    // The three blocks are set for each row, since a reused cell still carries those of its former
    // topic; prepareForReuse does not clear them.
    cell->supportTouchBlock = [weak, tid = topic.tid](const std::shared_ptr<ui::Button>& button) {
        if (const auto self = weak.lock()) self->supportTopic(tid, button);
    };
    cell->imgTapBlock = [weak, topic](const std::shared_ptr<ui::ImageView>& tapped, const auto&) {
        if (const auto self = weak.lock()) self->showPictures(topic, tapped);
    };
    cell->iconTapBlock = [weak, authorid = topic.authorid](const std::shared_ptr<ui::View>&) {
        if (const auto self = weak.lock()) bbsOpenAuthor(*self, authorid);
    };
    cell->setModule(topic);
    // Set for normal topics too, which hides the mark; layoutSubviews reads this state to decide
    // how much room the name gets.
    cell->zhidingButton()->setHidden(!topic.isTop);
    return cell;
}

double KRTBBSForumDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto* topic = topicAt(indexPath.row);
    // A row with no topic gets no height, matching the unfilled cell returned for it.
    return topic ? KRTBBSForumsUITableViewCell::heightRowWithModule(*topic, view()->frame().size.width) : 0;
}

void KRTBBSForumDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
    // Weak, so the pending deselect does not keep the table alive.
    const std::weak_ptr<ui::TableView> weakTable = table.sharedAs<ui::TableView>();
    fnd::RunLoop::main().postAfter(
        0.1, [weakTable, indexPath] { if (const auto list = weakTable.lock()) list->deselectRowAtIndexPath(indexPath, true); },
        this);
    // Looked up at the time of the tap; if the arrays have changed and the row is gone, nothing is
    // opened.
    const auto* topic = topicAt(indexPath.row);
    const auto navigation = navigationController();
    if (!topic || !navigation) return;
    auto page = ui::ViewController::create<KRTBBsTopicPostDetailViewController>();
    page->setTid(topic->tid);
    navigation->pushViewController(page, true);
}

void KRTBBSForumDetailViewController::supportTopic(std::int64_t tid, const std::shared_ptr<ui::Button>& button) {
    const std::weak_ptr<KRTBBSForumDetailViewController> weak = weakAs<KRTBBSForumDetailViewController>();
    HttpClientBBS::postUpAndDownByTid(tid, -1, "support", [weak, button](int state, HttpClient& client) {
        // The page is held weakly but the button strongly. If the cell is reused before the
        // answer, it has already dropped this button, so the new count cannot land on another
        // topic's row.
        const auto self = weak.lock();
        if (!self || state != HttpClient::kStateSuccess) return;
        const auto answer = KRTBBSModel::fromClient(client);
        if (!answer) return;
        if (answer->status == 1) {
            // The count is read back from the title that setModule wrote: "7" becomes "8", and a
            // missing title counts as 0 and becomes "1".
            const long count = std::atol(button->titleForState(ui::ControlStates::Normal).value_or("0").c_str());
            button->setTitle(fnd::stringWithFormat("%d", count + 1), ui::ControlStates::Normal);
        }
        self->answerAction(*answer);
    });
}

void KRTBBSForumDetailViewController::showPictures(const KRTBBSTopicModel& topic, const std::shared_ptr<ui::View>& tapped) {
    std::vector<std::string> fullSize;
    fullSize.reserve(topic.img_list.size());
    // The list holds thumbnail addresses; a path such as /a/small/b.jpg becomes /a/b.jpg, and one
    // without /small/ is used unchanged. Order and number stay the same, which the index below
    // relies on.
    for (const auto& url : topic.img_list) fullSize.push_back(fnd::replaceAll(url, "/small/", "/"));
    // The cell tags each thumbnail with its index in img_list, so the browser is given the
    // position of the tapped picture.
    KRTPhotoBrowser::sharedInstance().showImagesWithUrls(fullSize, tapped, tapped ? tapped->tag() : 0);
}
