// The inside page's tab switch: page options, the page made current after a change with its
// first load or later reload, the statistics refresh of the statistics tab, the comment input
// bar and the load-more footer of comment lists.
#include "match/QVDetailViewController.h"

#include "comments/CommentTool.h"
#include "comments/InputTextView.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "match/KRTMelangeMaster.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "stats/BifenView.h"
#include "stats/FootballLiveUpView.h"
#include "stats/FootballTongjiView.h"
#include "web/QVCommonWebView.h"

namespace {

constexpr double kStatisticsPageTimeout = 60;

// Comment tabs carry their count in the title; their load time is kept under "评论".
std::string tabSwitchStampKey(const std::string& title) { return fnd::contains(title, "评论") ? "评论" : title; }

// Gives an empty string when the match data has not arrived or lacks the key, so callers can pass
// the result straight on as an address.
std::string tabSwitchMatchInfo(const fnd::Json& info, const char* key) {
    return info.is_object() && info.contains(key) ? stripNullWithString(info[key]) : std::string();
}

}  // namespace

// Maps the tab title to the page option. Comment titles are matched by part because they carry a
// count, the others in full. The configured title is tested last, after an emptiness check, so an
// empty setting cannot match an empty title. Unknown titles, and a page without a switch, give 4.
void QVDetailViewController::currentDefaultSegmentOpention() {
    const std::string title = switchBtn ? switchBtn->currentTitle() : std::string();
    const auto& config = AppConfig::sharedManager();
    if (fnd::contains(title, "评论")) currentOpention = fnd::contains(filename, "-luxiang") ? 1024 : 2048;
    else if (title == "数据") currentOpention = 64;
    else if (title == "战报") currentOpention = 8;
    else if (title == "竞猜") currentOpention = 256;
    else if (title == "首发") currentOpention = 128;
    else if (title == "录像") currentOpention = 16;
    else if (title == "直播") currentOpention = isNBALiveTextShow() ? 4096 : 2;
    else if (title == "新闻") currentOpention = 8;
    else if (title == "视频" || title == "集锦") currentOpention = 4;
    else if (!config.caipiaoTitle.empty() && title == config.caipiaoTitle) currentOpention = 8192;
    else currentOpention = 4;
}

// Brings the page in line with the chosen tab. The order counts: pullV is picked first, then the
// option is derived from the title, and the loading and footer steps below read both. It also runs
// after a comment is sent, so it must cope with a tab that has not changed.
void QVDetailViewController::scrollEndUpdateTable() {
    if (!switchBtn) return;
    const std::string title = switchBtn->currentTitle();
    // The bar shows on the writing tabs only while the barrage strip is out of sight (below the
    // view, or absent: then it is placed again below).
    if (inputBox) {
        const bool writingTab = fnd::contains(title, "评论") || fnd::contains(title, "新闻") ||
                                fnd::contains(title, "视频") || fnd::contains(title, "录像");
        // A missing strip counts as top 0, which is above the lower edge of the view, so the bar
        // stays hidden for now.
        const double stripTop = melangeMaster ? melangeMaster->frame().origin.y : 0;
        inputBox->setHidden(!(writingTab && stripTop >= view()->bounds().size.height));
    }
    // selectIndex counts from 1 and the pages from 0. When the page is not a PullTableView, pullV
    // keeps its earlier table.
    if (const auto shown = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(switchBtn->selectIndex - 1))) {
        pullV = shown;
    }
    currentDefaultSegmentOpention();
    Common::updateUserAgentWithIsShutDown(currentOpention != 8192);
    // "数据" in HTMLTongJi stands for the native statistics view; any other value is a page to show
    // as HTML. On the statistics tab with HTML neither branch runs, and leaving the tab stops the
    // timers.
    if (currentOpention == 64 && HTMLTongJi == "数据") startShownStatistics();
    else if (currentOpention != 64) stopStatisticsTimers();
    adjustInputTextVFrameWithPullView(pullV);

    // An entry in dateRequestDic means that the tab has loaded before. Each branch below uses this
    // to choose between a first load and a redraw.
    const bool loaded = dateRequestDic.count(tabSwitchStampKey(title)) > 0;
    const auto controller = sharedAs<ui::ViewController>();
    auto& analytics = kit::Analytics::shared();
    if (currentOpention == 16) {
        analytics.event("neiye_luxiang");
        if (loaded) {
            reloadTableViewData();
        } else {
            // Set before the footer step at the end of this method, which leaves the load-more
            // footer alone while the state is waiting for a tap.
            if (commentTool) commentTool->setCommentStateLuxiang(CommentTool::kStateWaitingForTap);
            Common::showWaitingOnViewControl(controller);
            requestBannerWithUrl(bannerUrl().value_or(""));
            requestNeiyeContentWithURLStr(currentNeiyeURL());
            updateRefreshTime();
        }
    } else if (title == "集锦" || title == "直播") {
        analytics.event("neiye_jijin");
        if (isNBALiveTextShow() && title == "直播") {
            // The text live fills this table itself.
            if (pullV) {
                pullV->reloadData();
                pullV->layoutIfNeeded();
            }
        } else if (loaded) {
            reloadTableViewData();
            // The signals may have loaded without the comments ever being asked for, so a later
            // visit fetches them here.
            if (commentTool && commentTool->commentStateJijin == CommentTool::kStateNotAsked) {
                getCommentEventWithRefreshState(1);
            }
        } else {
            Common::showWaitingOnViewControl(controller);
            requestBannerWithUrl(bannerUrl().value_or(""));
            // A video page that is not a replay loads its own address. Other pages take the
            // highlights address from the match data.
            if (viewCtrlType == kVideo && !fnd::contains(filename, "-luxiang")) {
                requestNeiyeContentWithURLStr(neiyeUrl);
            } else {
                requestVideoWithURL(tabSwitchMatchInfo(neiyeContentAddResult, "jijin_url"));
            }
            updateRefreshTime();
        }
    } else {
        // The replay, highlights and live tabs were dealt with above, so an option of 4 here comes
        // from the video tab or an unknown title and ends in the default branch.
        switch (currentOpention) {
        case 8:
            analytics.event("neiye_zhanbao");
            if (!loaded) {
                Common::showWaitingOnViewControl(controller);
                updateRefreshTime();
                requestBannerWithUrl(bannerUrl().value_or(""));
                if (viewCtrlType == kNews) requestNeiyeContentWithURLStr(currentNeiyeURL());
                else requestNeiyeZhanbaoWithURL(tabSwitchMatchInfo(neiyeContentAddResult, "zhanbao_url"));
            }
            // Runs on a first load as well, so the table is redrawn without waiting for the
            // answer.
            reloadTableViewData();
            break;
        case 64:
            analytics.event("neiye_tongji");
            if (!loaded && pullV) {
                if (HTMLTongJi == "数据") {
                    Common::showWaitingOnViewControl(controller);
                    updateRefreshTime();
                    loadNativeStatistics(pullV);
                } else {
                    showStatisticsHTML(pullV, HTMLTongJi);
                }
            }
            break;
        case 128:
            analytics.event("neiye_shoufa");
            if (!loaded && pullV) {
                if (HTMLShouFa == "首发") {
                    Common::showWaitingOnViewControl(controller);
                    updateRefreshTime();
                    if (const auto lineUp = std::dynamic_pointer_cast<FootballLiveUpView>(pullV->tableHeaderView())) {
                        shoufaFootballView = lineUp;
                        // Installed before the content is asked for, so that the block is in place
                        // whenever the view reports its state.
                        installStatisticsState(lineUp, "首发");
                        const auto [host, visit] = headTitleTeams();
                        lineUp->creatContentViewWithHostTeam(host, visit, matchFormatDate, controller, pullV);
                    }
                } else {
                    showStatisticsHTML(pullV, HTMLShouFa);
                }
            }
            break;
        case 256:
            if (!loaded) {
                Common::showWaitingOnViewControl(controller);
                requestGuessData();
            }
            reloadTableViewData();
            break;
        case 1024:
        case 2048:
            analytics.event("neiye_pinglun");
            if (loaded) reloadTableViewData();
            else if (pullV) {
                // The page's pull-down handler fetches the comments.
                pullV->setPullTableIsRefreshing(true);
                // Called by hand because no finger pulled the table; it takes the same way as a
                // real pull-down.
                pullTableViewDidTriggerRefresh(*pullV);
            }
            break;
        case 8192:
            if (loaded) {
                reloadTableViewData();
            } else if (pullV && urlCaipiao) {
                const auto web = std::dynamic_pointer_cast<ui::WebView>(pullV->tableHeaderView());
                const auto url = fnd::Url::parse(*urlCaipiao);
                // Needs both a web view as the table's header and an address that parses;
                // otherwise nothing is loaded.
                if (web && url) web->loadRequest(fnd::UrlRequest(*url));
            }
            break;
        default:
            reloadTableViewData();
            break;
        }
    }
    // Comes last because the branches above may have changed the comment state it reads.
    currentPullviewFootViewLoadMoreState();
}

// Splits the heading at "vs": "AvsB" gives A as host and B as visitor. Without "vs" the single
// part is both front and back, so both names are the whole heading. Spaces around the names are
// kept.
std::pair<std::string, std::string> QVDetailViewController::headTitleTeams() const {
    const auto parts = fnd::split(neiyeHeadTitle, "vs");
    if (parts.empty()) return {"", ""};
    return {parts.front(), parts.back()};
}

// Fills the native view that already sits in the table's header, basketball or football depending
// on the address, and then adds the match's web page as footer. A header of another type is left
// alone, but the footer is still loaded.
void QVDetailViewController::loadNativeStatistics(const std::shared_ptr<PullTableView>& table) {
    const auto controller = sharedAs<ui::ViewController>();
    const auto [host, visit] = headTitleTeams();
    if (fnd::contains(neiyeUrl, "/nba/")) {
        if (const auto view = std::dynamic_pointer_cast<BifenView>(table->tableHeaderView())) {
            bifenV = view;
            installStatisticsState(view, "数据");
            view->creatContentVWithHost(host, visit, matchFormatDate, controller, table);
        }
    } else if (const auto view = std::dynamic_pointer_cast<FootballTongjiView>(table->tableHeaderView())) {
        tongjiFootballView = view;
        installStatisticsState(view, "数据");
        view->setMatchBeginTime(neiyeLivingBeginTime);
        // Asked for last, once the state block and the match start time are in place.
        view->creatContentViewWithHostTeam(host, visit, matchFormatDate, controller, table);
    }
    // The match's statistics web page becomes the table's footer whenever it has (re)sized.
    auto web = QVCommonWebView::create({0, 0, view()->bounds().size.width, 1});
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::weak_ptr<PullTableView> weakTable = table;
    // The web view owns the closure, so a strong reference to it in there would keep it alive for
    // good.
    const std::weak_ptr<QVCommonWebView> weakWeb = web;
    web->loadFinshed = [weakSelf, weakTable, weakWeb] {
        const auto self = weakSelf.lock();
        const auto shown = weakTable.lock();
        const auto page = weakWeb.lock();
        if (!self || !shown || !page) return;
        // Set again after each load, because the page began with height 1 and the table has to
        // take in its new size.
        shown->setTableFooterView(page);
        self->reloadTableViewData();
    };
    // Looked up once and then kept in the page for later loads.
    if (statsWebBase.empty()) statsWebBase = HostTable::shared().host("statisticsWeb");
    if (const auto url = fnd::Url::parse(fnd::stringWithFormat("%@/match/%@.html", statsWebBase, matchID))) {
        // The local cache is skipped so that the statistics shown are the current ones.
        web->loadRequest(fnd::UrlRequest(*url, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, kStatisticsPageTimeout));
    }
    // Until its first answer the page is kept by the table.
    table->setTableFooterView(web);
}

// A template because the statistics and line-up views are separate types that share a stateBlock
// member. The key is fixed when the block is installed, so an answer that comes after a tab change
// is still stamped under its own tab.
template <typename StatisticsView>
void QVDetailViewController::installStatisticsState(const std::shared_ptr<StatisticsView>& statistics,
                                                    const std::string& stampKey) {
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const auto block = [weakSelf, stampKey](bool loaded, const std::shared_ptr<ui::TableView>& table) {
        const auto self = weakSelf.lock();
        if (!self) return;
        // A failed load leaves no stamp, so this block does not mark the tab as loaded.
        if (loaded) self->dateRequestDic[stampKey] = Common::getNowDate();
        const std::weak_ptr<ui::TableView> weakTable = table;
        // Table and page are held weakly through the delay and locked again after it, since the
        // page may close in the meantime.
        fnd::RunLoop::main().postAfter(0.3, [weakSelf, weakTable] {
            if (const auto pull = std::dynamic_pointer_cast<PullTableView>(weakTable.lock())) {
                pull->setPullTableIsRefreshing(false);
            }
            if (const auto page = weakSelf.lock()) Common::hideWaitingOnViewControl(page->sharedAs<ui::ViewController>());
        });
    };
    statistics->stateBlock = block;
}

// Shows stored HTML in the table's header with the colours of the current theme. At night the text
// begins "<style>*{background:#18202E;color:#999999;}</style>".
void QVDetailViewController::showStatisticsHTML(const std::shared_ptr<PullTableView>& table,
                                                std::optional<std::string>& html) {
    const bool night = ui::ThemeManager::sharedManager().isNight();
    const std::string style =
        fnd::stringWithFormat("{background:%@;color:%@;}", night ? "#18202E" : "#ffffff", night ? "#999999" : "#000000");
    // Written back into the caller's field, so calling this twice for the same field would put the
    // style in front twice. An unset field becomes the style alone.
    html = fnd::stringWithFormat("<style>*%@</style>%@", style, html.value_or(""));
    // The style is added once: later visits only show the page again.
    updateRefreshTime();
    if (const auto web = std::dynamic_pointer_cast<ui::WebView>(table->tableHeaderView())) {
        web->loadHTMLString(*html, std::nullopt);
    }
}

// atoll gives 0 for an empty or non-numeric matchID, so such an id counts as no match.
bool QVDetailViewController::isNewInsidePages() const {
    return std::atoll(matchID.c_str()) == 0 && (viewCtrlType == kVideo || viewCtrlType == kNews);
}

// bifenV is set by loadNativeStatistics on basketball pages; until then there is nothing to
// refresh. The start time is passed on before the timer begins.
void QVDetailViewController::updateBifenData() {
    if (!bifenV) return;
    bifenV->setMatchBeginTimeDate(neiyeLivingBeginTime);
    bifenV->timerUpdateBegin();
}

// Sets the load-more footer from the next page number of the option's comment list. A negative
// number means that the list has ended. Options without comments leave the footer as it is.
void QVDetailViewController::currentPullviewFootViewLoadMoreState() {
    if (!pullV || !commentTool) return;
    std::int64_t nextPage = 0;
    if (currentOpention == 16 || currentOpention == 1024) {
        const auto state = commentTool->commentStateLuxiang;
        if (state == CommentTool::kStateWaitingForTap || state == CommentTool::kStateFailed) return;
        // A missing or visible footer is set up afresh, while one that was hidden on purpose stays
        // hidden.
        if (!pullV->loadMoreView || !pullV->loadMoreView->isHidden()) pullV->addLoadMoreViewAndAutoLoadMore(true, true);
        nextPage = commentTool->commentPageLuxiang;
    } else if (currentOpention == 4 || currentOpention == 8 || currentOpention == 2048) {
        nextPage = commentTool->commentPageJijin;
    } else {
        return;
    }
    if (!pullV->loadMoreView) return;
    if (nextPage < 0) {
        pullV->loadMoreView->noneMoreDataStatus();
    } else if (pullV->loadMoreView->isNoMoreData()) {
        // A footer that said "no more" starts again as a fresh one.
        pullV->addLoadMoreViewAndAutoLoadMore(true, true);
    }
}
