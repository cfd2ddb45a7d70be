/*
 * Runs a topic page: it requests the posts page by page and the hot replies separately, and shows
 * them in one table under a header view. The first post of page 1 becomes the head post and the
 * rest become topicPosts; hotPosts, when there are any, take a section of their own in front. A
 * refresh raises pageGeneration_, and answers carrying an older number are dropped. currentPage
 * moves on only when an answer has been parsed, and the table callbacks read the two post lists
 * directly, so each change to them is followed by a reload.
 */
#include "forum/KRTBBsTopicPostDetailViewController.h"

#include "PictureChannel/KRTPhotoBrowser.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/ImageExtensions.h"
#include "core/RemoteImages.h"
#include "forum/BBSListSupport.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSInputTextView.h"
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"
#include "net/HttpClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

#include <cstdlib>

KRTBBsTopicPostDetailViewController::~KRTBBsTopicPostDetailViewController() {
    // Delayed calls are queued under this pointer as their key, and the web view knows its
    // observer by the same raw pointer. Both must be released here, or they could reach a
    // destroyed page.
    fnd::RunLoop::main().cancelAll(this);
    if (webView) {
        webView->removeContentSizeObserver(this);
        webView->setDelegate({});
    }
}

void KRTBBsTopicPostDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The order counts: the requests read the paging values set by initVar, and the refresh header
    // and footer need the table built by initTableView.
    initVar();
    configNavigation();
    initTableView();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    headerRefreshingWithBlock(*tableView, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        // A pull to refresh also drops the reply target, back to the topic itself. The first
        // page's answer then sets currentPid to the head post's pid.
        self->currentPid = -1;
        self->setReplyPlaceholder("对主题进行回复");
        self->refreshAction();
        self->statisAdd();
    });
    footerRefreshingWithBlock(*tableView, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->loadMoreAction();
        self->statisAdd();
    });
    initInputBox();
    refreshAction();
    setStatisName(std::string("论坛帖子详情"));
    // Built once, from the starting values: page 1 and 10 posts per page.
    setStatisURL(fnd::stringWithFormat("%@%@?tid=%@&page=%@&per_page_num=%@&order_type=%@&device=%@",
                                       HttpClientBBS::forumDomain(), "/forum/post_list", std::to_string(tid_),
                                       std::to_string(currentPage), std::to_string(perPageNum), orderby, "ios"));
}

// Puts the lists and paging back to their start. position, lastPid and didClickOrder are not
// touched, so a floor to jump to that was set before the view loaded survives.
void KRTBBsTopicPostDetailViewController::initVar() {
    topicPosts.clear();
    hotPosts.clear();
    currentimageArray.clear();
    currentPage = 1;
    perPageNum = 10;
    currentPid = -1;
    orderby.clear();
    isRefreshHeadView = true;
    isHaveHotPosts = false;
}

void KRTBBsTopicPostDetailViewController::configNavigation() {
    setTitle("主题帖");
    auto container = ui::View::create({0, 0, 100, 30});
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    container->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->rightViewAction();
    }));
    // The arrow reaches 10 pt past the container's right edge; the icon and the name sit left of it.
    gfx::Image arrow = gfx::ImageLibrary::shared().imageNamed("next");
    if (ui::ThemeManager::sharedManager().isNight()) arrow = imageWithTintColor(arrow, gfx::Color::fromHexString("#999999"));
    auto arrowView = ui::ImageView::create({100 + 10 - 16, 7, 16, 16});
    arrowView->setImage(arrow);
    container->addSubview(arrowView);
    // Positions run from right to left: the arrow starts at 94, the icon at 94 + 2 - 30 = 66, and
    // the label takes the 64 points that remain before a gap of 2. The icon and label stay blank
    // until answerTopicPage fills them.
    rightImgView = ui::ImageView::create({arrowView->frame().origin.x + 2 - 30, 0, 30, 30});
    rightImgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    container->addSubview(rightImgView);
    rightLabel = QVLabel::create({0, 0, rightImgView->frame().origin.x - 2, 30});
    rightLabel->setDayTimeTextColor(1);
    rightLabel->setFont(gfx::Font::systemFont(12));
    rightLabel->setTextAlignment(gfx::TextAlignment::Right);
    container->addSubview(rightLabel);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(container));
}

void KRTBBsTopicPostDetailViewController::initTableView() {
    tableView = QVTableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    ui::bindBackgroundColor(tableView, "BG");
    tableView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    view()->addSubview(tableView);
    mainV = ui::View::create({0, 0, view()->bounds().size.width, 2000});
    ui::bindBackgroundColor(mainV, "BG");
    mainV->setTag(kHeadAreaTag);
    mainV->setClipsToBounds(false);
    mainV->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleLeftMargin |
                               ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleBottomMargin);
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    auto tap = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->mainViewTapAction(recognizer);
    });
    // It sits over the head post's page too, whose links and pictures take the same tap.
    tap->setCancelsTouchesInView(false);
    mainV->addGestureRecognizer(tap);
    tableView->setTableHeaderView(mainV);
}

void KRTBBsTopicPostDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The waiting overlay is normally removed by an answer; leaving before one arrives has to
    // remove it too.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

// ---- Requests and answers ----

void KRTBBsTopicPostDetailViewController::refreshAction() {
    // Answers to requests made before this refresh belong to the old list and are dropped.
    ++pageGeneration_;
    // Both requests below copy pageGeneration_ when they are made, so it has to be raised before
    // them; otherwise their own answers would count as old.
    isRefreshHeadView = true;
    requestTopicPage(1);
    fetchHotPostDatas();
}

// currentPage is the last page that was received, not the last one asked for. After page 2 a
// failed load leaves it at 2, and the next attempt asks for page 3 again.
void KRTBBsTopicPostDetailViewController::loadMoreAction() { requestTopicPage(currentPage + 1); }

void KRTBBsTopicPostDetailViewController::fetchTopicPostsData() { requestTopicPage(currentPage); }

void KRTBBsTopicPostDetailViewController::requestTopicPage(long page) {
    // Until the user has tapped the order button the order goes out empty, even though orderby may
    // already hold the one named by an earlier answer.
    const std::string order = didClickOrder ? orderby : std::string();
    // The answer holds the page until it arrives.
    const auto self = sharedAs<KRTBBsTopicPostDetailViewController>();
    HttpClientBBS::requestBBSTopicDataByTid(
        tid_, page, perPageNum, -1, order, position, lastPid,
        [self, page, generation = pageGeneration_](int state, HttpClient& client) {
            // This also removes doubles. If page 3 is asked for twice while currentPage is 2, the
            // first answer moves it to 3, and the second no longer matches 3 + 1 and is ignored.
            if (generation != self->pageGeneration_ || !self->continuesTheList(page)) return;
            self->answerTopicPage(page, state, client);
        });
}

// A later page joins only the list it was asked for after: a first page that arrived since (a
// refresh) started another list.
bool KRTBBsTopicPostDetailViewController::continuesTheList(long page) const { return page == 1 || page == currentPage + 1; }

// Takes one answer through its steps: failure, page-wide data, the split or extension of the list,
// then the reload and a pending jump. Without a parsed model the lists and currentPage stay as
// they are, but the refresh still ends.
void KRTBBsTopicPostDetailViewController::answerTopicPage(long page, int state, HttpClient& client) {
    if (state == HttpClient::kStateStart) return;
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (state == HttpClient::kStateFailure) {
        // The page stays where the last answer left it, so the next load asks for the same one.
        endRefresh();
        showToast(*this, fnd::Json(HttpClient::disposeMessage(client.requestHTTPError ? client.requestHTTPError->localizedDescription : "")));
        return;
    }
    // Separators are switched on for each successful answer and off again further down when the
    // first page brings no replies.
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    const auto model = KRTBBSModel::fromClient(client);
    if (model && model->data && !model->data->nav_title.empty()) setTitle(model->data->nav_title);
    std::vector<std::shared_ptr<KRTBBSPostModel>> postlist;
    if (model && model->data) {
        const auto& data = *model->data;
        // Each post is copied into a shared object, so cell handlers can go on holding a post
        // after the list has been replaced.
        if (data.postlist)
            for (const auto& post : *data.postlist) postlist.push_back(std::make_shared<KRTBBSPostModel>(post));
        isFav = data.fav;
        imageWithUrlStr(rightImgView, data.icon, gfx::Image());
        rightLabel->setText(data.name);
        // Taken before the head post is split off, so a page holding just the head post still
        // yields a pid. Later page requests send this value.
        if (!postlist.empty()) lastPid = postlist.back()->pid;
        // The answer's order replaces the local one, so the next tap on the order button toggles
        // from what the server actually used.
        orderby = data.order;
        if (data.special == 1) {
            KRTNewsVoteModels poll;
            poll.info = "forumVote";
            if (data.poll_data) poll.data.push_back(*data.poll_data);
            voteModels = std::move(poll);
        }
    }
    if (model) {
        // Must follow the continuesTheList check made by the caller, which compares the page with
        // the old value.
        currentPage = page;
        if (page == 1) {
            if (!postlist.empty()) {
                headBbsPostModel = postlist.front();
                currentPid = headBbsPostModel->pid;
                // Ten posts on page 1 give one head post and nine rows. The assignment replaces
                // the old replies, and an empty first page skips this branch and keeps them.
                topicPosts.assign(postlist.begin() + 1, postlist.end());
                if (topicPosts.empty()) tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
                initTableViewHeadView();
                // A refresh may follow a list that was read to its end, so the footer is reopened
                // here. The max_page test below comes later and closes it again for a topic of a
                // single page.
                resetNoMoreData();
            } else {
                NoMoreData();
                tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            }
        } else if (model->data && model->data->topiclist && !model->data->topiclist->empty()) {
            topicPosts.insert(topicPosts.end(), postlist.begin(), postlist.end());
        } else {
            NoMoreData();
        }
        if (model->data && page >= model->data->max_page) NoMoreData();
    }
    endRefresh();
    tableView->reloadData();
    if (position != 0 && model) {
        // On a first page the answer's list has lost its head post, so its indexes are rows.
        std::vector<std::string> floors;
        for (std::size_t index = page == 1 && !postlist.empty() ? 1 : 0; index < postlist.size(); ++index)
            floors.push_back(postlist[index]->position);
        const auto self = sharedAs<KRTBBsTopicPostDetailViewController>();
        // The delayed call holds the page alive until it has run. position is cleared in
        // jumpToFloor rather than here, so it stays set during the delay.
        fnd::RunLoop::main().postAfter(0.5, [self, floors] { self->jumpToFloor(floors); }, this);
    }
}

// Finds the wanted floor among the received ones and scrolls to its row. With position 7 and
// floors "5", "6", "7" the row is 2; a floor that is not found falls back to row 0.
void KRTBBsTopicPostDetailViewController::jumpToFloor(const std::vector<std::string>& floors) {
    long row = 0;
    for (std::size_t index = 0; index < floors.size(); ++index) {
        // Floors arrive as text, and atol turns anything that is not a number into 0. That cannot
        // match, because the jump is scheduled only for a position other than 0.
        if (std::atol(floors[index].c_str()) == position) {
            row = static_cast<long>(index);
            break;
        }
    }
    // The newest replies are always the last section, whether or not a hot section stands before
    // them.
    const long section = tableView->numberOfSections() - 1;
    if (section >= 0 && row < tableView->numberOfRowsInSection(section)) {
        jumpedFloor_ = ui::IndexPath{section, row};
        tableView->scrollToRowAtIndexPath(*jumpedFloor_, ui::TableViewScrollPosition::Top, true);
    }
    // Cleared even when no row could be shown, so the jump is tried once and later requests carry
    // no floor.
    position = 0;
}

// The head post's page often lays out after the jump (its pictures arrive later still), and the
// replies move down with it; the list follows its floor until the user touches it.
void KRTBBsTopicPostDetailViewController::keepJumpedFloorInSight() {
    // While a finger is on the table the scroll is skipped, but the floor is not forgotten here.
    if (!jumpedFloor_ || tableView->isTracking()) return;
    const long section = jumpedFloor_->section;
    // A reload can leave fewer sections or rows than at the time of the jump, and scrolling to a
    // missing row would be invalid, so the floor is given up.
    if (section >= tableView->numberOfSections() || jumpedFloor_->row >= tableView->numberOfRowsInSection(section)) {
        jumpedFloor_.reset();
        return;
    }
    tableView->scrollToRowAtIndexPath(*jumpedFloor_, ui::TableViewScrollPosition::Top, false);
}

void KRTBBsTopicPostDetailViewController::updateRowHeightsSoon() {
    // Several cells may report a new height in the same turn; the flag merges them into one table
    // update. Posting it also keeps the update out of the cell's own callback.
    if (rowHeightsUpdatePosted_) return;
    rowHeightsUpdatePosted_ = true;
    fnd::RunLoop::main().post(weakAs<KRTBBsTopicPostDetailViewController>(), [](KRTBBsTopicPostDetailViewController& self) {
        // Cleared before the update, so a height change reported while it runs can post another
        // one.
        self.rowHeightsUpdatePosted_ = false;
        // An empty update asks every row's height again and moves the rows in sight to their rectangles.
        self.tableView->beginUpdates();
        self.tableView->endUpdates();
        self.keepJumpedFloorInSight();
    });
}

void KRTBBsTopicPostDetailViewController::fetchHotPostDatas() {
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    // Unlike the topic request, this one holds the page weakly, so self may be null from here on.
    // A null page passes the generation test and can still reach the failure toast.
    HttpClientBBS::requestBBSHotReplyPostDataByTid(tid_, [weak, generation = pageGeneration_](int state, HttpClient& client) {
        if (state == HttpClient::kStateStart) return;
        const auto self = weak.lock();
        if (self && generation != self->pageGeneration_) return;
        if (self) Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
        if (state == HttpClient::kStateFailure) {
            // The toast shows even when the page has gone.
            showToast(HttpClient::disposeMessage(client.requestHTTPError ? client.requestHTTPError->localizedDescription : ""));
            return;
        }
        if (!self) return;
        const auto model = KRTBBSModel::fromClient(client);
        // An answer without hot replies leaves the earlier ones in place.
        if (model && model->data && model->data->postlist && !model->data->postlist->empty()) {
            self->hotPosts.clear();
            for (const auto& post : *model->data->postlist) self->hotPosts.push_back(std::make_shared<KRTBBSPostModel>(post));
        }
        self->endRefresh();
        self->tableView->reloadData();
    });
}

void KRTBBsTopicPostDetailViewController::endRefresh() { endRefreshing(*tableView); }

void KRTBBsTopicPostDetailViewController::NoMoreData() {
    // The footer lookup may yield null, in which case there is nothing to close.
    if (const auto footer = ui::refreshFooter(*tableView)) footer->endRefreshingWithNoMoreData();
}

void KRTBBsTopicPostDetailViewController::resetNoMoreData() {
    if (const auto footer = ui::refreshFooter(*tableView)) footer->resetNoMoreData();
}

void KRTBBsTopicPostDetailViewController::ascTouch(const std::shared_ptr<ui::Button>& button) {
    // Anything but "asc" turns into "asc", so the first tap on an empty or descending order gives
    // ascending.
    orderby = orderby == "asc" ? "desc" : "asc";
    button->setImage(gfx::ImageLibrary::shared().imageNamed(orderby == "asc" ? "bbs_paixu_asc" : "bbs_paixu_desc"),
                     ui::ControlStates::Normal);
    // Must be set before the refresh, since requestTopicPage sends orderby only when this flag is
    // true.
    didClickOrder = true;
    refreshAction();
}

void KRTBBsTopicPostDetailViewController::rightViewAction() {
    const auto navigation = navigationController();
    // The board id comes from the head post, so the tap does nothing until a first page has
    // arrived.
    if (!headBbsPostModel || !navigation) return;
    auto board = ui::ViewController::create<KRTBBSForumDetailViewController>();
    board->setFid(headBbsPostModel->fid);
    navigation->pushViewController(board, true);
}

// ---- The list ----

long KRTBBsTopicPostDetailViewController::numberOfSectionsInTableView(ui::TableView&) {
    // With 3 hot replies and 9 others the table has two sections of 3 and 9 rows; without hot
    // replies section 0 holds the 9. The other callbacks repeat this test on hotPosts and must
    // stay in step with it.
    isHaveHotPosts = !hotPosts.empty();
    return isHaveHotPosts ? 2 : 1;
}

long KRTBBsTopicPostDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(section == 0 && !hotPosts.empty() ? hotPosts.size() : topicPosts.size());
}

// Maps a row to its post by the same section rule as the row count. A row outside the list gives
// null, which callers must handle.
std::shared_ptr<KRTBBSPostModel> KRTBBsTopicPostDetailViewController::postAt(const ui::IndexPath& at) const {
    const auto& posts = at.section == 0 && !hotPosts.empty() ? hotPosts : topicPosts;
    if (at.row < 0 || static_cast<std::size_t>(at.row) >= posts.size()) return nullptr;
    return posts[static_cast<std::size_t>(at.row)];
}

// The table reserves 44 points while the tab drawn below is 25 high, which leaves 19 clear points
// before the first row.
double KRTBBsTopicPostDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 44; }

std::shared_ptr<ui::View> KRTBBsTopicPostDetailViewController::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                               long section) {
    auto header = ui::View::create({0, 0, table.frame().size.width, 25});
    header->setBackgroundColor(gfx::Color::clear());
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    auto tab = ui::View::create({0, 0, 100, 25});
    ui::bindBackgroundColor(tab, "BAR");
    tab->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin);
    auto label = ui::Label::create({10, 0, 80, 25});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(AppConfig::fontCustomWithSize(15));
    ui::bindTextColor(label, ui::colorPickerWithKey("WHITE_TEXT"));
    label->setText(section == 0 && !hotPosts.empty() ? "热门跟帖" : "最新跟帖");
    tab->addSubview(label);
    header->addSubview(tab);
    return header;
}

double KRTBBsTopicPostDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& at) {
    const auto post = postAt(at);
    // The height is computed from the post and the table's width without a cell. A missing post
    // gives a row of no height.
    return post ? KRTBBSTopicPostDetailUITableViewCell::heightRowWithModule(*post, table.frame().size.width) : 0;
}

std::shared_ptr<ui::TableViewCell> KRTBBsTopicPostDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& at) {
    auto cell = std::dynamic_pointer_cast<KRTBBSTopicPostDetailUITableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = QVTableViewCell::create<KRTBBSTopicPostDetailUITableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    }
    const auto post = postAt(at);
    // Cells are reused, so the post and the handlers below are set again for each row. The
    // handlers capture the post itself, not its index, and so still act on the right one after
    // rows have moved.
    cell->setModule(post);
    if (!post) return cell;
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    cell->supportTouchBlock = [weak, post](const std::shared_ptr<ui::Button>& button) {
        if (const auto self = weak.lock()) self->replyVote(post, "support", button);
    };
    cell->opposeTouchBlock = [weak, post](const std::shared_ptr<ui::Button>& button) {
        if (const auto self = weak.lock()) self->replyVote(post, "against", button);
    };
    // The cell owns its handlers, so they hold it weakly to avoid a cycle.
    const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weakCell = cell;
    cell->replyTouchBlock = [weak, post, weakCell](const std::shared_ptr<ui::Button>&) {
        const auto self = weak.lock();
        const auto tapped = weakCell.lock();
        if (!self || !tapped) return;
        // The index path is looked up at the time of the tap, because rows may have shifted since
        // the cell was filled. A cell no longer in the table gives none, and the tap is ignored.
        if (const auto path = self->tableView->indexPathForCell(*tapped)) self->replyToPost(post, *path);
    };
    cell->imgTapBlock = [post](const std::shared_ptr<ui::ImageView>& tapped, const auto&) {
        // The tapped picture's tag serves as its index in the post's picture list; without a view
        // the browser starts at 0.
        KRTPhotoBrowser::sharedInstance().showImagesWithUrls(post->img_list, tapped, tapped ? tapped->tag() : 0);
    };
    cell->iconTapBlock = [weak, post](const std::shared_ptr<ui::View>&) {
        if (const auto self = weak.lock()) bbsOpenAuthor(*self, post->authorid);
    };
    cell->heightChangedBlock = [weak] {
        if (const auto self = weak.lock()) self->updateRowHeightsSoon();
    };
    cell->childViewsTapBlock = [weak, weakCell](ui::GestureRecognizer& tap) {
        const auto self = weak.lock();
        const auto tapped = weakCell.lock();
        if (self && tapped) self->showQuoteMenu(tap, tapped);
    };
    return cell;
}
