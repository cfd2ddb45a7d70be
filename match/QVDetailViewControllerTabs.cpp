// The inside page's tabs and pages: which titles an item gets, the page behind each title, the
// opening page, tab taps and swipes kept in step, statistics names, rotation and row links.
#include "match/QVDetailViewController.h"

#include "app/SettingValues.h"
#include "comments/CommentTool.h"
#include "comments/InputTextView.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "match/LiveTextElement.h"
#include "match/NewsBodyHTML.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/web/WebView.h"
#include "stats/BifenView.h"
#include "stats/FootballLiveUpView.h"
#include "stats/FootballTongjiView.h"
#include "ui/TableViewAlert.h"
#include "ui/ToastExtensions.h"
#include "video/VideoPlayerVController.h"
#include "web/SubWebViewController.h"

#include <algorithm>
#include <cmath>

namespace {

bool tabsHaveTitle(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// Takes out each exact match; a title that is absent leaves the list as it was, so callers need
// not check first.
void tabsRemoveTitle(std::vector<std::string>& titles, const std::string& title) {
    titles.erase(std::remove(titles.begin(), titles.end(), title), titles.end());
}

// Puts the title right behind the opening tab. On an empty list min(1, 0) gives 0, so the title
// lands at the front instead of past the end. Of two calls in a row, the later title stands nearer
// the front.
void tabsInsertSecond(std::vector<std::string>& titles, const std::string& title) {
    titles.insert(titles.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(titles.size())), title);
}

bool tabsIsTablet() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// Header for the pages that show HTML. The 10-point height is only a starting value, and
// scrollsToTop is off so that the gesture is left to the table that carries the view.
std::shared_ptr<ui::WebView> tabsHeaderWebView(double width) {
    auto web = ui::WebView::create({0, 0, width, 10});
    web->setOpaque(false);
    web->setBackgroundColor(gfx::Color::clear());
    if (web->scrollView()) web->scrollView()->setScrollsToTop(false);
    ui::bindBackgroundColor(web, "NEIYE_CELL");
    return web;
}

}  // namespace

// Builds the list from the item's state without changing it, and the order of steps fixes the
// order of tabs. For a football text live with "vs", comments on and nothing else to offer, it
// starts as 直播, 评论; inserting 数据 second gives 直播, 数据, 评论; inserting 首发 second then gives 直播, 首发,
// 数据, 评论. The configuration switches come after these additions, so they also catch titles added
// late.
std::vector<std::string> QVDetailViewController::headSwitchTitles() const {
    const auto& config = AppConfig::sharedManager();
    const bool replayItem = fnd::contains(filename, "-luxiang");
    const bool hasReplay = !neiyeUrlOverLuxiang.empty();
    std::vector<std::string> titles;
    // A video with a replay link has both kinds: the one being shown leads and the other closes
    // the group. A file name with "-luxiang" gives 录像, 评论, 集锦; without it the two outer titles
    // trade places.
    if (viewCtrlType == kVideo && hasReplay) {
        titles.push_back(replayItem ? "录像" : "集锦");
        if (!isNewInsidePages()) titles.push_back("评论");
        titles.push_back(replayItem ? "集锦" : "录像");
    } else {
        if (viewCtrlType == kLive) titles.push_back("直播");
        else if (viewCtrlType == kNews) titles.push_back("新闻");
        else if (viewCtrlType == kVideo) titles.push_back(replayItem ? "录像" : "视频");
        if (!isNewInsidePages() && !disableComment()) titles.push_back("评论");
        if (viewCtrlType == kLive && urlGuess && config.haveBarVideo) titles.push_back("竞猜");
    }
    if (HTMLZhanBao) titles.push_back("战报");
    // A result that is not an object is handled like a null link. The tabsHaveTitle check keeps 集锦
    // from appearing twice on a video whose replay link already brought it in.
    if (!stripNullWithString(neiyeContentAddResult.is_object() ? neiyeContentAddResult.value("jijin_url", fnd::Json())
                                                                : fnd::Json())
             .empty() &&
        !tabsHaveTitle(titles, "集锦")) {
        titles.push_back("集锦");
    }
    // In effect this serves live and news items, since a video with a replay link got its 录像 tab
    // in the first branch.
    if (hasReplay && !tabsHaveTitle(titles, "录像")) titles.push_back("录像");
    if (viewCtrlType != kLive) {
        if (HTMLTongJi) titles.push_back("数据");
    } else if (isTextLive) {
        tabsInsertSecond(titles, "数据");
    } else if (HTMLTongJi) {
        titles.push_back("数据");
    }
    if (viewCtrlType != kLive) {
        if (HTMLShouFa) titles.push_back("首发");
    } else if (fnd::contains(neiyeLabels, "足球") && fnd::contains(neiyeHeadTitle, "vs")) {
        tabsInsertSecond(titles, "首发");
    } else if (HTMLShouFa) {
        titles.push_back("首发");
    }
    // Removal can take away the opening title. A plain video then goes from 视频, 评论 to 评论 alone,
    // which is why makePageForTitle does not assume that position 0 is the item's own page.
    if (!config.haveJijing) {
        tabsRemoveTitle(titles, "集锦");
        tabsRemoveTitle(titles, "视频");
    }
    if (!config.haveLive) tabsRemoveTitle(titles, "直播");
    if (!config.haveLuxiang) tabsRemoveTitle(titles, "录像");
    // Added after the switches, so none of them can remove it. Its title comes from the
    // configuration, so makePageForTitle can recognise it only by elimination.
    if (viewCtrlType == kLive && urlCaipiao && config.caipiaoIsShow) titles.push_back(config.caipiaoTitle);
    return titles;
}

// Has to run before the pages are created, because they are made from the titles stored in this
// bar and from the two markers set here.
void QVDetailViewController::creatHeadSwitchBtns() {
    const auto titles = headSwitchTitles();
    // The markers the titles stand for: text-live and football pages show the native views.
    if (viewCtrlType == kLive && isTextLive) HTMLTongJi = "数据";
    // The condition must stay the same as the one that inserts 首发 in headSwitchTitles. Without the
    // marker the tab would still be there, but makePageForTitle would return null and the tab
    // would show a blank view.
    if (viewCtrlType == kLive && fnd::contains(neiyeLabels, "足球") && fnd::contains(neiyeHeadTitle, "vs")) {
        HTMLShouFa = "首发";
    }
    const bool tablet = tabsIsTablet();
    const double height = static_cast<double>(AppConfig::numAddWithOriginValue(tablet ? 50 : 36, 10));
    const double width = view()->bounds().size.width;
    switchBtn = DWBtnSelectView::create({0, 0, width, height}, sharedAs<DWBtnTitleDelete>());
    switchBtn->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // On a phone, five titles still share the fixed bar and a sixth moves them all into a
    // scrolling one; a tablet keeps the fixed bar for any number.
    if (titles.size() < 6 || tablet) switchBtn->btnNameDataWithArr(titles);
    else switchBtn->btnNameDataInScrollVWithArr(titles);
    // The selection underline takes the lowest 3 points of the bar. The grey line added below
    // covers the last of these, and its flexible top margin keeps it at the bottom edge when the
    // bar's height changes.
    if (const auto marker = switchBtn->viewWithTag(DWBtnSelectView::kUnderlineTag)) {
        gfx::Rect frame = marker->frame();
        frame.origin.y = height - 3;
        frame.size.height = 3;
        marker->setFrame(frame);
    }
    auto line = ui::View::create({0, height - 1, width, 1});
    line->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
    line->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    switchBtn->addSubview(line);
    // Tab numbers start at 1 while page indexes start at 0, so tab 1 belongs to page 0. Each
    // hand-over between bar and scroll view in this class adds or subtracts that one.
    switchBtn->btnSelectOrigionAtIndex(1);
    view()->addSubview(switchBtn);
}

// The order matters: createScrollContentViews reads the input box's height and the bar's titles,
// so both exist first; the callbacks are stored before the base class sets up; and
// selectOpeningPage needs the finished pages.
void QVDetailViewController::initScrollViewWithFrame(const gfx::Rect& frame) {
    creatInputCommentBox();
    creatHeadSwitchBtns();
    // The callbacks are stored in the page itself, so a strong reference in them would form a
    // cycle and the page would never be released.
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    scrollContentViews = [weakSelf] {
        const auto self = weakSelf.lock();
        return self ? self->createScrollContentViews() : std::vector<std::shared_ptr<ui::View>>();
    };
    scrollFinish = [weakSelf](std::int64_t index) {
        if (const auto self = weakSelf.lock()) self->scrollPageEventIndex(index);
    };
    // Runs when a swipe comes to rest. The statistics name follows the new tab only if resultDic
    // holds a match_id, but the visit is counted in either case.
    scrollEndDecelerating = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->scrollEndUpdateTable();
        if (self->resultDic.is_object() && self->resultDic.contains("match_id")) {
            self->renameStatisForTitle(self->switchBtn->currentTitle());
        }
        self->statisAdd();
    };
    // The end of a scroll started from code updates the table without counting a visit; for a tab
    // tap, btnSelectIndexAction does the counting.
    scrollEndAnimation = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->scrollEndUpdateTable();
    };
    BaeScrollViewController::initScrollViewWithFrame(frame);
    using namespace ui::Autoresizing;
    scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    selectOpeningPage();
}

// Shared base of the table pages. The table starts at x 0 and createScrollContentViews moves it
// into its column. With ownTable false the table is not handed to answerTableQuestions, as for 集锦
// or the native 首发 view, whose content sits in the header.
std::shared_ptr<PullTableView> QVDetailViewController::makePageTable(double height, bool loadMore, bool ownTable) {
    auto table = PullTableView::create({0, 0, scrollView->frame().size.width, height});
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    ui::bindBackgroundColor(table, "NEIYE_CELL");
    table->setPullDelegate(sharedAs<PullTableViewDelegate>());
    if (loadMore) table->addLoadMoreViewAndAutoLoadMore(false, true);
    else table->noneLoadMoewView();
    if (ownTable) answerTableQuestions(*table);
    return table;
}

// Builds one page for each title in the bar, in the same order, so the bar must already hold its
// final titles.
std::vector<std::shared_ptr<ui::View>> QVDetailViewController::createScrollContentViews() {
    // The new layout hides the bar and gives its space to the pages, but the hidden bar still
    // supplies the titles and the selected index.
    if (isNewInsidePages()) {
        scrollView->setFrame(view()->bounds());
        switchBtn->setHidden(true);
    }
    const double width = std::floor(scrollView->frame().size.width);
    const double height = std::floor(scrollView->frame().size.height);
    const double inputHeight = inputBox ? std::floor(inputBox->frame().size.height) : 0;
    std::vector<std::shared_ptr<ui::View>> pages;
    const auto& titles = switchBtn->btnTitleArr;
    for (std::size_t n = 0; n < titles.size(); ++n) {
        auto page = makePageForTitle(titles[n], n, width, height, inputHeight);
        // Every title gets a page, so that tab i always shows page i.
        if (!page) page = ui::View::create();
        gfx::Rect frame = page->frame();
        // Places page n at n times the width: at 375 points, page 2 starts at 750. A page that has
        // a height keeps it, such as a table shortened for the input box; the blank placeholder
        // has none and takes the full height.
        page->setFrame({static_cast<double>(n) * width, 0, width, frame.size.height > 0 ? frame.size.height : height});
        pages.push_back(page);
    }
    return pages;
}

// Returns null when the item or the configuration does not permit the page, and the caller then
// puts a blank view in its place. The order of tests counts: position decides first, then the
// known titles, and what is left is treated as the urlCaipiao page.
std::shared_ptr<ui::View> QVDetailViewController::makePageForTitle(const std::string& title, std::size_t position,
                                                                  double width, double height, double inputHeight) {
    const auto& config = AppConfig::sharedManager();
    const bool replayItem = fnd::contains(filename, "-luxiang");
    const bool hasReplay = !neiyeUrlOverLuxiang.empty();
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();

    // The first tab is the item's own page whatever its title, unless the switches removed that
    // title and 评论 moved up; that case goes on to the comment branch.
    if (position == 0 && !fnd::contains(title, "评论")) {
        const bool allowed = (viewCtrlType == kLive && config.haveLive) || (viewCtrlType == kVideo && config.haveJijing) ||
                             viewCtrlType == kNews;
        if (!allowed) return nullptr;
        if (replayItem && !config.haveLuxiang) return nullptr;
        auto table = makePageTable(height - inputHeight, !replayItem, true);
        // Gives pullV a table from the start. Swipes and selectOpeningPage later point it at the
        // table being shown.
        pullV = table;
        // Text live takes back the full height that was reduced for the input box, then lets the
        // input view be fitted to the table. The bottom inset lets the last row scroll 110 points
        // above the table's lower edge.
        if (viewCtrlType == kLive && isTextLive) {
            table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            table->setFrame({0, 0, width, height});
            adjustInputTextVFrameWithPullView(table);
            table->setContentInset({0, 0, 110, 0});
            // The table is held weakly and looked up only on the main loop, since it may be gone
            // by the time the posted block runs. The loading state is cleared before the footer is
            // switched to its no-more-data status.
            commentTool->setLiveTextDataOut([weakTable = std::weak_ptr<PullTableView>(table)](bool oldestReached) {
                fnd::RunLoop::main().post([weakTable, oldestReached] {
                    const auto shown = weakTable.lock();
                    if (!shown) return;
                    shown->setPullTableIsLoadingMore(false);
                    if (oldestReached && shown->loadMoreView) shown->loadMoreView->noneMoreDataStatus();
                });
            });
        } else if (viewCtrlType == kLive) {
            // The footer's action jumps to the comment tab. Posting it lets the footer's own
            // handler finish before the pages start to move.
            table->setTableFooterView(commentTool->tableViewFooterViewAtTableView(*table, [weakSelf] {
                fnd::RunLoop::main().post([weakSelf] {
                    if (const auto self = weakSelf.lock()) self->selectTabTitled("评论");
                });
            }));
        }
        return table;
    }
    // Matched by containment, so a comment title with extra text around 评论 still gets this page.
    if (fnd::contains(title, "评论")) {
        auto table = makePageTable(height - inputHeight, !replayItem, true);
        table->setTableFooterView(ui::View::create());
        if (barrageAwaitsRoom()) tableviewAlertWithText(*table, "请在底部选择房间", 1);
        return table;
    }
    if (title == "竞猜") {
        if (viewCtrlType != kLive || !urlGuess) return nullptr;
        auto table = makePageTable(height, false, true);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        return table;
    }
    if (title == "录像" || title == "集锦") {
        if (!hasReplay || !config.haveLuxiang) return nullptr;
        return makePageTable(height - inputHeight, false, title == "录像");
    }
    if (title == "战报") {
        if (!HTMLZhanBao) return nullptr;
        // Only a news item lets this table load more and has the page answer its questions; for
        // other types the table just carries the web view in its header.
        auto table = makePageTable(height, viewCtrlType == kNews, viewCtrlType == kNews);
        table->setTableHeaderView(tabsHeaderWebView(width));
        const bool noReport = stripNullWithString(neiyeContentAddResult.is_object()
                                                      ? neiyeContentAddResult.value("zhanbao_url", fnd::Json())
                                                      : fnd::Json())
                                  .empty();
        // With no report link there is nothing to refresh, so both pull views go and the pull
        // delegate is detached before the message is shown.
        if (noReport) {
            table->noneRefreshView();
            table->noneLoadMoewView();
            table->setPullDelegate({});
            tableviewAlertWithText(*table, "暂无战报信息", 1);
        }
        return table;
    }
    if (title == "数据") {
        if (!HTMLTongJi) return nullptr;
        auto table = makePageTable(height, false, true);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // The marker's text chooses the view: exactly 数据, as set for text live, means a native
        // view, and anything else means the web header. Among the native ones, "/nba/" in the
        // address picks BifenView and other addresses the football view.
        if (*HTMLTongJi == "数据") {
            if (fnd::contains(neiyeUrl, "/nba/")) {
                // The view grows with what it shows: it starts without height.
                bifenV = BifenView::create({0, 0, width, 0});
                if (!matchID.empty()) bifenV->setMatchIDCurrent(matchID);
                const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
                // This callback gives the player first, while openPlayerPage takes the team first,
                // so the arguments are swapped here. The 首发 callback already gives the club first
                // and passes them straight through.
                bifenV->setPlayerTapped([weakSelf](const std::string& player, const std::string& team) {
                    if (const auto self = weakSelf.lock()) self->openPlayerPage(team, player);
                });
                table->setTableHeaderView(bifenV);
            } else {
                tongjiFootballView = FootballTongjiView::create({0, 0, width, height});
                tongjiFootballView->setMatchId(matchID);
                table->setTableHeaderView(tongjiFootballView);
            }
        } else {
            table->setTableHeaderView(tabsHeaderWebView(width));
            table->setScrollEnabled(false);
        }
        return table;
    }
    if (title == "首发") {
        if (!HTMLShouFa) return nullptr;
        // The page answers the table's questions only in the web version; the native view fills
        // the header and needs no rows from the page.
        auto table = makePageTable(height, false, *HTMLShouFa != "首发");
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        if (*HTMLShouFa == "首发") {
            shoufaFootballView = FootballLiveUpView::create({0, 0, width, height});
            shoufaFootballView->setMatchId(matchID);
            const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
            shoufaFootballView->setClickedPlayer([weakSelf](const std::string& club, const std::string& player) {
                if (const auto self = weakSelf.lock()) self->openPlayerPage(club, player);
            });
            table->setTableHeaderView(shoufaFootballView);
        } else {
            table->setTableHeaderView(tabsHeaderWebView(width));
            table->setScrollEnabled(false);
        }
        return table;
    }
    // Any title not matched above ends here, because this tab's title is configurable and cannot
    // be compared with a fixed word.
    if (!urlCaipiao) return nullptr;
    auto table = makePageTable(height, true, true);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setTableHeaderView(tabsHeaderWebView(width));
    return table;
}

// Moves bar and pages together to the first matching title, and does nothing if there is no match.
// In 直播, 评论 a search for 评论 stops at i = 1, which selects tab 2 and scrolls to page 1.
void QVDetailViewController::selectTabTitled(const std::string& title) {
    if (!switchBtn) return;
    for (long i = 0; i < switchBtn->countsTitle(); ++i) {
        const std::string candidate = switchBtn->titleofIndex(i);
        if (candidate == title || (title == "评论" && fnd::contains(candidate, "评论"))) {
            switchBtn->btnSelectOrigionAtIndex(i + 1);
            setScrollViewContetnOffsetIndex(i);
            return;
        }
    }
}

// Picks one of three openings: the comment tab when a comment is to be located, the replay tab
// when the setting asks for it and a replay exists, or else the first tab chosen in
// creatHeadSwitchBtns.
void QVDetailViewController::selectOpeningPage() {
    const auto& config = AppConfig::sharedManager();
    if (scrollToAssignCommentPosition_ && !isNewInsidePages()) {
        Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
        showToast(*this, fnd::Json("评论定位中..."));
        // The jump waits one second behind the waiting indicator. Until then the opening tab stays
        // selected, so the code below still works with that page.
        fnd::RunLoop::main().postAfter(1.0, [weak = weak_from_this()] {
            const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock());
            if (!self) return;
            self->selectTabTitled("评论");
            Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
        });
    } else if (SettingValues::shared().bifeng == 1 && !neiyeUrlOverLuxiang.empty() && config.haveLuxiang) {
        // A negative index means that the bar has no such tab. Otherwise tab, offset and
        // scrollIndex are set together to agree: 录像 at index 2 gives tab 3, page 2 and scrollIndex
        // 2.
        if (const long index = switchBtn->titleIndexInBtnV("录像"); index >= 0) {
            switchBtn->btnSelectOrigionAtIndex(index + 1);
            setScrollViewContetnOffsetNoAnimationIndex(index);
            scrollIndex = index;
        }
    }
    // The cast fails for a blank placeholder page, and pullV then keeps the table it had.
    if (const auto shown = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(switchBtn->selectIndex - 1))) {
        pullV = shown;
    }
    currentDefaultSegmentOpention();
    // The bar was added before the scroll view was set up, so it is raised above the pages again;
    // the input box is raised last and lies on top.
    view()->bringSubviewToFront(switchBtn);
    if (inputBox) view()->bringSubviewToFront(inputBox);
    liveTextFeedbackConfig();
}

// Comment titles are recorded by match state, others by their own title: a live item gives
// 综合内页-直播评论, and the replay tab gives 综合内页-录像. btnSelectIndexAction looks for the shared prefix,
// so the two must change together.
void QVDetailViewController::renameStatisForTitle(const std::string& title) {
    if (fnd::contains(title, "评论")) {
        setStatisName(fnd::stringWithFormat(viewCtrlType == kLive ? "%@-直播评论" : "%@-完赛评论", "综合内页"));
    } else {
        setStatisName(fnd::stringWithFormat("%@-%@", "综合内页", title));
    }
}

// Takes the bar's 1-based number. The posted block first sends the current table to its top, where
// a top inset of 20 means an offset of -20, and then scrolls to page index - 1. The statistics are
// not posted but handled at once.
void QVDetailViewController::btnSelectIndexAction(long index) {
    fnd::RunLoop::main().post(std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>()), [index](QVDetailViewController& self) {
        if (self.pullV) self.pullV->setContentOffset({0, -self.pullV->contentInset().top}, false);
        self.setScrollViewContetnOffsetIndex(index - 1);
    });
    if (statisName() && fnd::contains(*statisName(), "综合内页") && switchBtn) {
        renameStatisForTitle(switchBtn->titleofIndex(index - 1));
        statisAdd();
    }
}

void QVDetailViewController::scrollPageEventIndex(std::int64_t index) {
    fnd::RunLoop::main().post(std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>()), [index](QVDetailViewController& self) {
        // Takes a 0-based page index. Returning when the tab already matches keeps a scroll that
        // began with a tap from selecting the same tab again.
        if (!self.switchBtn || self.switchBtn->selectIndex == index + 1) return;
        if (const auto shown = std::dynamic_pointer_cast<PullTableView>(self.viewInScrollVIndex(index))) {
            self.pullV = shown;
        }
        // A swipe moves the underline faster, in 0.2 seconds; the duration goes back to 0.3 for
        // the selections that follow.
        self.switchBtn->duration = 0.2f;
        self.switchBtn->btnSelectOrigionAtIndex(static_cast<long>(index) + 1);
        self.switchBtn->duration = 0.3f;
    });
}

void QVDetailViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation /*from*/) {
    if (commentTool) {
        // Row heights stored for the old width no longer fit, so they are cleared to 0. This comes
        // before the check below and so happens even if the tabs have not been built.
        for (const auto& entry : commentTool->commentLiveTextNBA) {
            if (entry) entry->setInfoCellHeight(0);
        }
    }
    if (!scrollView || !switchBtn) return;
    const gfx::Size size = view()->bounds().size;
    const double top = isNewInsidePages() ? 0 : switchBtn->frame().origin.y + switchBtn->frame().size.height;
    scrollView->setFrame({0, top, size.width, size.height - top});
    // The content size is set before the offset, so that the selected page exists at the new
    // width. With four pages at 667 points the content is 2668 wide, and tab 3 goes to 1334
    // without animation.
    scrollView->setContentSize({size.width * static_cast<double>(scrollVArr.size()), size.height - top});
    switchBtn->didRototeToChangeScrollvContentSize();
    setScrollViewContetnOffsetNoAnimationIndex(switchBtn->selectIndex - 1);
    if ((viewCtrlType == kNews || currentOpention == 8) && webViewNews && HTMLContentNews) {
        webViewNews->loadHTMLString(*HTMLContentNews, fnd::Url::parse(news_body_html::resourcesBase()));
    }
    if (bifenV) bifenV->rotateEvent();
    if (shoufaFootballView) shoufaFootballView->rotateAction();
}

void QVDetailViewController::pushToVideoVCWithURL(const std::string& url, const std::string& title) {
    auto player = ui::ViewController::create<VideoPlayerVController>();
    player->playVideoWithURLStr(url, title, viewCtrlType == kLive);
    // Set before the transition starts, so that code running during it already sees the flag.
    isPushing = true;
    presentViewController(player, true);
}

void QVDetailViewController::didReceiveMemoryWarning() { fnd::log("收到内存警告 ======= "); }

void QVDetailViewController::openRichTextLink(const std::string& link) {
    std::string address = link;
    // A link with ".gif" in it is taken as a smiley's file name: "a.gif" becomes the comment image
    // base followed by /smilies/a.gif.
    if (fnd::contains(link, ".gif")) address = commentImageBase + "/smilies/" + link;
    const auto url = fnd::Url::parse(address);
    const auto navigation = navigationController();
    // Leaves before isPushing is touched, so an address that cannot be parsed or a missing
    // navigation controller changes nothing.
    if (!url || !navigation) return;
    auto web = ui::ViewController::create<SubWebViewController>();
    web->setWebViewUrl(*url);
    isPushing = true;
    navigation->pushViewController(web, true);
}

// Returns true only if the pull belonged to the text-live table, which is recognised by being the
// first page; on false the caller still has to handle it. Version 2 goes through the timer, with 1
// for newer and 0 for older entries, and other versions use the socket client.
bool QVDetailViewController::textLivePulled(PullTableView& table, bool newer) {
    if (viewCtrlType != kLive || !isTextLive || scrollVArr.empty() || scrollVArr.front().get() != &table) return false;
    if (AppConfig::sharedManager().textLiveVersion == 2) {
        liveTextTimerWithState(newer ? 1 : 0);
    } else if (newer) {
        commentTool->socketConnect();
    } else {
        commentTool->commentLiveTextToLoadMore();
    }
    return true;
}
