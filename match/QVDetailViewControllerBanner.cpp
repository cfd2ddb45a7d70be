// The inside page's banner rows (section 0 of its tables), pull to refresh and load more.
#include "match/QVDetailViewController.h"

#include "app/KRTBannerItem.h"
#include "app/QVBannerTableViewCell.h"
#include "app/RequsetManagerBanner.h"
#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "net/RequestResultObj.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/web/WebView.h"
#include "stats/FootballLiveUpView.h"
#include "ui/ToastExtensions.h"
#include "video/InCellVideoPlayerView.h"

// Picks one of four slots by sport and kind; the sport is read from filename. The slot is the
// shared AppConfig object itself and not a copy, so what is written through it shows on other
// pages using the same slot. It may be null, and callers check for that.
std::shared_ptr<KRTBannerItem> QVDetailViewController::bannerSlot(bool video) const {
    const auto& config = AppConfig::sharedManager();
    const bool basketball = fnd::contains(filename, "/nba/");
    if (video) return basketball ? config.bannerVideoNBANeiye : config.bannerVideoZuqiuNeiye;
    return basketball ? config.bannerNewsNBANeiye : config.bannerNewsZuqiuNeiye;
}

namespace {

// The slot the page's kind and option use: video (true), news (false) or none.
std::optional<bool> bannerSlotIsVideo(std::int32_t kind, std::int64_t option) {
    // The order matters where kind and option disagree: a news page under option 16 gets the video
    // slot, and a video page under option 8 gets it too, because this test comes first.
    if (kind == QVDetailViewController::kVideo || option == 16 || option == 4) return true;
    if (kind == QVDetailViewController::kNews || option == 8) return false;
    return std::nullopt;
}

}  // namespace

// Nothing is returned when the page uses no slot, or when its slot is absent or disabled. An
// enabled slot may still have an empty address, which requestBannerWithUrl turns away.
std::optional<std::string> QVDetailViewController::bannerUrl() const {
    const auto video = bannerSlotIsVideo(viewCtrlType, currentOpention);
    if (!video) return std::nullopt;
    const auto slot = bannerSlot(*video);
    if (!slot || !slot->enable) return std::nullopt;
    return slot->url;
}

void QVDetailViewController::requestBannerWithUrl(const std::string& url) {
    if (url.empty()) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The request may outlast the page, so the closure holds it weakly and an answer for a page
    // that is gone is dropped.
    RequsetManagerBanner::requestBannerWithUrl(url, [weakSelf](const std::shared_ptr<RequestResultObj>& result) {
        const auto self = weakSelf.lock();
        // An answer counts just when its flag is 1 and its data is an array; otherwise the banners
        // already there stay.
        if (self && result && result->flag == 1 && result->data && result->data->is_array()) self->didGetBanner(*result->data);
    });
}

// Turns the answer into entries, puts them in the slot and has the shown rows take them up: signal
// rows are built again at once, a news page reloads its table a second later.
void QVDetailViewController::didGetBanner(const fnd::Json& list) {
    std::vector<KRTBannerContent> entries;
    for (const auto& element : list) {
        auto entry = KRTBannerContent::modelWithDictionary(element);
        // An entry that can't be read or has no address is left out, since a tap on it would have
        // nothing to open.
        if (entry && !entry->url.empty()) entries.push_back(std::move(*entry));
    }
    // If nothing usable came, the slot keeps its earlier entries instead of being emptied.
    if (entries.empty()) return;
    // Worked out from the option showing when the answer arrives, not from the one at the time of
    // the request.
    const auto video = bannerSlotIsVideo(viewCtrlType, currentOpention);
    if (!video) return;
    const auto slot = bannerSlot(*video);
    if (!slot) return;
    slot->content = entries;
    // The signal rows carry the video slot's banners after their links: the shown list's rows
    // are built again, which swaps the old banners for these.
    if (currentOpention == 16 && dictLuxiangSignalView) {
        creatSignalCellWithDict(dictLuxiangSignal, dictLuxiangSignalView, true);
    } else if (currentOpention == 4 && dictJijinSignalView) {
        creatSignalCellWithDict(dictJijinSignal, dictJijinSignalView, false);
    }
    // The left side is called for each kind of page. The reload follows when it returns false on a
    // news page, so it doesn't disturb a scroll to a given comment.
    if (!scrollToAssignCommentPosition() && viewCtrlType == kNews) {
        fnd::RunLoop::main().postAfter(1.0, [weak = std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>())] {
            if (const auto self = weak.lock()) self->reloadTableViewData();
        });
    }
}

// Counts the news slot alone: the video slot's banners are carried by the signal rows and take no
// rows in section 0. It reads the live slot, so the count changes as soon as the entries do.
long QVDetailViewController::bannerRowCount() const {
    const auto slot = bannerSlot(false);
    return slot ? static_cast<long>(slot->content.size()) : 0;
}

// Gives a full-width picture a banner cell with a close button and any other entry the common news
// cell. The slot can be emptied between the count and this call, so the row is checked against it
// again.
std::shared_ptr<ui::TableViewCell> QVDetailViewController::bannerCellAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& indexPath) {
    const auto slot = bannerSlot(false);
    if (pageOptionOfTable(table) != 8 || !slot || indexPath.row < 0 ||
        indexPath.row >= static_cast<long>(slot->content.size())) {
        // A plain empty cell stands in for a row that has no entry, so the table still gets a
        // cell.
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    }
    const KRTBannerContent& entry = slot->content[static_cast<std::size_t>(indexPath.row)];
    std::shared_ptr<ui::TableViewCell> cell;
    if (entry.isScreenWidthImage()) {
        auto banner = std::dynamic_pointer_cast<QVBannerTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVBannerTableViewCell::kReuseIdentifier));
        if (!banner) {
            banner = ui::TableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default,
                                                                      QVBannerTableViewCell::kReuseIdentifier);
        }
        banner->setBannerItem(entry);
        const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
        // The table is held weakly too: the cell belongs to it, and a strong reference from the
        // cell's closure would keep both alive.
        const std::weak_ptr<ui::View> weakTable = table.sharedAs<ui::View>();
        banner->setCloseCell([weakSelf, weakTable, indexPath] {
            const auto self = weakSelf.lock();
            const auto shown = std::dynamic_pointer_cast<ui::TableView>(weakTable.lock());
            if (self && shown) self->deleteBannerForCurrentAtIndexPath(indexPath, *shown);
        });
        cell = banner;
    } else {
        auto common = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier));
        if (!common) common = QVInformationCommonTableViewCell::create();
        // The cell gets its own copy of the entry, so emptying the slot later doesn't take the
        // data from under a cell still on screen.
        common->setBannerItem(std::make_shared<KRTBannerContent>(entry));
        cell = common;
    }
    cell->setBackgroundColor(gfx::Color::clear());
    cell->contentView()->setBackgroundColor(gfx::Color::clear());
    return cell;
}

// Uses the same tests as bannerCellAtIndexPath, and a row without an entry gets height 0. A video
// address is looked at first, so such an entry is 160 high even if its picture spans the screen; a
// plain entry is 94.
double QVDetailViewController::bannerRowHeightAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto slot = bannerSlot(false);
    if (pageOptionOfTable(table) != 8 || !slot || indexPath.row < 0 ||
        indexPath.row >= static_cast<long>(slot->content.size())) {
        return 0;
    }
    const KRTBannerContent& entry = slot->content[static_cast<std::size_t>(indexPath.row)];
    if (!entry.videoUrl.empty()) return 160;
    if (entry.isScreenWidthImage()) return QVBannerTableViewCell::heightForBanner(entry, table);
    return 94;
}

// Closing one banner removes them all, which is why the index path is not used. As the slot is
// shared, they are gone for other pages using it as well, until new ones are fetched.
void QVDetailViewController::deleteBannerForCurrentAtIndexPath(const ui::IndexPath& /*indexPath*/, ui::TableView& table) {
    const auto slot = bannerSlot(false);
    if (!slot) return;
    std::vector<ui::IndexPath> rows;
    // The paths are collected while the entries exist: three entries give rows 0, 1 and 2 of
    // section 0. The slot is then emptied before the table deletes, so that a row count taken
    // during the deletion is already 0.
    for (std::size_t row = 0; row < slot->content.size(); ++row) rows.push_back(ui::IndexPath::forRow(static_cast<long>(row), 0));
    slot->content.clear();
    table.deleteRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Automatic);
}

void QVDetailViewController::bannerRowTapped(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto slot = bannerSlot(false);
    // The row is deselected even if its entry has gone in the meantime; then nothing is opened.
    if (!slot || indexPath.row < 0 || indexPath.row >= static_cast<long>(slot->content.size())) return;
    KRTBannerContent& entry = slot->content[static_cast<std::size_t>(indexPath.row)];
    const gfx::Point lift = touchesBeginPoint;
    entry.endPoint = lift;
    if (touchesBeginPoint.x == 0 && touchesBeginPoint.y == 0) touchesBeginPoint = lift;
    entry.startPoint = touchesBeginPoint;
    openBanner(entry);
    // Forgotten after use, so that the next tap doesn't carry this one's position.
    touchesBeginPoint = {};
    // Read in viewDidDisappear, which then leaves timers and live text running for the return from
    // the banner.
    isPushing = true;
}

// Sends a pull to the request that fills the current option. The live text gets the first say: if
// textLivePulled reports the pull as taken, nothing else is requested.
void QVDetailViewController::pullTableViewDidTriggerRefresh(PullTableView& table) {
    if (textLivePulled(table, true)) return;
    const auto refreshBanners = [this] {
        if (const auto url = bannerUrl()) requestBannerWithUrl(*url);
    };
    // Reads an address from the loaded match data. Data not loaded yet, a missing key or a value
    // that is not a string gives an empty string instead of an exception.
    const auto matchFileValue = [this](const char* key) {
        return neiyeContentAddResult.is_object() && neiyeContentAddResult.contains(key) &&
                       neiyeContentAddResult[key].is_string()
                   ? neiyeContentAddResult[key].get<std::string>()
                   : std::string();
    };
    switch (currentOpention) {
    case 2:
        // Set before the request, so that it is in place when the answer is laid out.
        KChannelNBAMatchAutoScrollToGuessKey = true;
        requestNeiyeContentWithURLStr(neiyeUrl);
        break;
    case 4:
        if (showBanner) showBanner();
        kit::Analytics::shared().event("neiye_pull_refresh_jijin");
        refreshBanners();
        // A text that doesn't start with a number reads as 0, as does an empty one. So "12" asks
        // for the video list, while "" loads the page's content again.
        if (std::atoll(matchID.c_str()) != 0) requestVideoWithURL(matchFileValue("jijin_url"));
        else requestNeiyeContentWithURLStr(neiyeUrl);
        updateRefreshTime();
        break;
    case 8:
        refreshBanners();
        // A news page is its own content and loads its address again; the other kinds fetch the
        // report named in the match data.
        if (viewCtrlType == kNews) requestNeiyeContentWithURLStr(currentNeiyeURL());
        else requestNeiyeZhanbaoWithURL(matchFileValue("zhanbao_url"));
        break;
    case 16:
        if (showBanner) showBanner();
        // The old comments are dropped before the new content is requested, so the two don't mix
        // in the list.
        if (commentTool) commentTool->cleanLuxiangCommentData();
        refreshBanners();
        requestNeiyeContentWithURLStr(currentNeiyeURL());
        break;
    case 64:
        if (HTMLTongJi && *HTMLTongJi == "数据") {
            // Both statistics views start polling again from now.
            startShownStatistics();
            updateRefreshTime();
        }
        break;
    case 128:
        // The line-up view refreshes itself when it exists and the tab carries that title;
        // otherwise the table is drawn again from the data at hand.
        if (shoufaFootballView && HTMLShouFa == "首发") shoufaFootballView->refreshLiveUpView();
        else reloadTableViewData();
        break;
    case 256:
        requestGuessData();
        break;
    case 1024:
    case 2048:
        kit::Analytics::shared().event("neiye_pull_refresh_pinglun");
        // 1 stands for a refresh here, 0 for loading more in pullTableViewDidTriggerLoadMore.
        getCommentEventWithRefreshState(1);
        break;
    case 8192:
        // Under this option the table's header is a web view, so reloading that is the refresh;
        // with another header nothing happens.
        if (const auto web = std::dynamic_pointer_cast<ui::WebView>(table.tableHeaderView())) web->reload();
        break;
    default:
        break;
    }
}

void QVDetailViewController::pullTableViewDidTriggerLoadMore(PullTableView& table) {
    if (textLivePulled(table, false)) return;
    fnd::log("加载更多");
    getCommentEventWithRefreshState(0);
}

void QVDetailViewController::delayToAlertNoMoreComment() {
    // The spinner belongs to the current table, which may be null; the message is shown either
    // way.
    if (pullV) pullV->setPullTableIsLoadingMore(false);
    showToast(*this, fnd::Json("已经没有更多的评论了"));
}

void QVDetailViewController::delayToHiddenPullRefresh() {
    if (pullV) pullV->setPullTableIsRefreshing(false);
    showToast(*this, fnd::Json("点击显示评论"));
}

// Notes where in a row the finger began, in that row's own coordinates, for the start point
// bannerRowTapped hands to the banner. A drag that begins outside the rows leaves the earlier
// point as it was.
void QVDetailViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    BaeScrollViewController::scrollViewWillBeginDragging(scrollView);
    auto* table = dynamic_cast<ui::TableView*>(&scrollView);
    if (!table || !table->panGestureRecognizer()) return;
    const gfx::Point inTable = table->panGestureRecognizer()->locationInView(table);
    const auto path = table->indexPathForRowAtPoint(inTable);
    const auto cell = path ? table->cellForRowAtIndexPath(*path) : nullptr;
    if (cell) touchesBeginPoint = table->panGestureRecognizer()->locationInView(cell);
}

void QVDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    BaeScrollViewController::scrollViewDidScroll(scrollView);
    // Stands before the early return below, so that a player is also paused on older pages and
    // during plain vertical scrolling.
    if (dynamic_cast<ui::TableView*>(&scrollView)) pausePlayerScrolledAway(scrollView);
    if (!isNewInsidePages() || scrollView.contentOffset().x <= 0) return;
    // A pull of the content to the left opens the comments when the finger lifts.
    scrollView.setContentOffset({0, 0});
    // The parameter hides the member of the same name; this-> reaches the page's horizontal scroll
    // view.
    if (this->scrollView) this->scrollView->setBounces(false);
    shouldOpenComment = true;
}

void QVDetailViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) {
    BaeScrollViewController::scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
    // The point is kept for a quarter of a second, so a tap reported just after the finger lifts
    // can still use it.
    fnd::RunLoop::main().postAfter(0.25, [weak = std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>())] {
        if (const auto self = weak.lock()) self->touchesBeginPoint = {};
    });
    // Acts on the mark left by scrollViewDidScroll, so the comments open when the finger lifts and
    // not in the middle of the drag. Bouncing is then allowed again and the mark cleared for the
    // next pull.
    if (shouldOpenComment && !disableComment()) {
        rightCommentBtnClick();
        if (this->scrollView) this->scrollView->setBounces(true);
        shouldOpenComment = false;
    }
}

// Compares the player's frame with the visible part of the table, both in the table's content
// coordinates. With a table 600 high and a player from 1000 to 1200, it pauses at offsets above
// 1200 or below 400; at exactly those values it plays on.
void QVDetailViewController::pausePlayerScrolledAway(ui::ScrollView& table) {
    if (!player || !player->isPlaying()) return;
    const auto holder = player->superview();
    const gfx::Rect shown = holder ? holder->convertRectToView(player->frame(), &table) : player->frame();
    const double offset = table.contentOffset().y;
    const double top = shown.origin.y;
    const double bottom = shown.origin.y + shown.size.height;
    if (offset > bottom || offset < top - table.frame().size.height) pausePlay();
}

// Pauses a video banner whose cell has scrolled out. Cells also leave when the banners are
// deleted; the slot is empty by then, so the range test ends the call before an entry is read.
void QVDetailViewController::tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                                         const ui::IndexPath& indexPath) {
    if (indexPath.section != 0 || pageOptionOfTable(table) != 8) return;
    auto* common = dynamic_cast<QVInformationCommonTableViewCell*>(&cell);
    const auto slot = bannerSlot(false);
    if (!common || !slot || indexPath.row < 0 || indexPath.row >= static_cast<long>(slot->content.size())) return;
    if (!slot->content[static_cast<std::size_t>(indexPath.row)].videoUrl.empty()) common->pausePlay();
}
