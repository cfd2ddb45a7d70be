// The inside page's score heads: the plain head and the basketball head with the tab bar and the
// pages laid out under them, the support counts and votes, the channel button's sheet of live
// links and the club pages behind the logos.
#include "match/QVDetailViewController.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "match/NeiyeRule.h"
#include "match/QVBifenHeadV.h"
#include "match/QVHeadNBALiveView.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "ui/ToastExtensions.h"
#include "web/WebViewController.h"

namespace {

// How long the channel button waits for a link rule still under way.
constexpr double kRuleWaitSeconds = 5;

// Yields a shared null value when dic is not an object or lacks the key, so callers can chain
// reads without checks. A found value is returned by reference into dic and must not outlive it;
// do not pass a temporary and keep the result.
const fnd::Json& scoreHeadValue(const fnd::Json& dic, const char* key) {
    static const fnd::Json kNone;
    if (!dic.is_object()) return kNone;
    const auto found = dic.find(key);
    return found == dic.end() ? kNone : *found;
}

// A vote counts when the transfer completed with a success status.
bool supportVoteFailed(const RequestResultPtr& result) {
    if (!result || result->flag != 1 || result->error) return true;
    // A reply without an HTTP response object is not counted as failed here; only a status of 400
    // or above is.
    return result->httpURLResponse && result->httpURLResponse->statusCode >= 400;
}

// Keeps "missing or null" apart from "present but empty": the first gives no value, the second an
// empty string. The status fallback in creatLivingHeadViewWithDic depends on that difference.
std::optional<std::string> scoreHeadText(const fnd::Json& dic, const char* key) {
    const auto& value = scoreHeadValue(dic, key);
    if (value.is_null()) return std::nullopt;
    return stripNullWithString(value);
}

// The sheet of live links: one button per link, a refresh button and a cancel button.
class LiveChannelSheetHandler : public ui::ActionSheetDelegate {
public:
    LiveChannelSheetHandler(std::weak_ptr<QVDetailViewController> page, std::size_t linkCount)
        : page_(std::move(page)), linkCount_(linkCount) {}

    // Buttons are numbered in the order they were added. With three links, 0 to 2 are links, 3 is
    // refresh and 4 is cancel. The cancel test has to come first, since 4 would otherwise fall
    // into the refresh branch.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override {
        const auto page = page_.lock();
        if (!page || index == sheet.cancelButtonIndex() || index < 0) return;
        if (static_cast<std::size_t>(index) < linkCount_) {
            // This button is never shown; it only carries the index as its tag, because
            // linkClickEvent takes a button. The index refers to the entries that
            // showLiveChannelSheet keeps in liveSheetLinkArr.
            auto button = ui::Button::create();
            button->setTag(index);
            page->linkClickEvent(button, true);
        } else {
            page->requestNeiyeContentWithURLStr(page->neiyeUrl);
        }
    }

private:
    std::weak_ptr<QVDetailViewController> page_;
    std::size_t linkCount_;
};

}  // namespace

double QVDetailViewController::tabBarHeightUnderHead() {
    if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad) return 50;
    return static_cast<double>(AppConfig::numAddWithOriginValue(36, 10));
}

// Stacks the tab bar and the pages below a head that ends at top. On a pad with a 768 by 1024 view
// and top 60, the bar covers 60 to 110, the pages start at 110 and are 914 high, and three pages
// give a content width of 2304. It must be called again whenever the head's height changes.
void QVDetailViewController::layoutTabsUnderHeadAt(double top) {
    const gfx::Size size = view()->bounds().size;
    const double barHeight = tabBarHeightUnderHead();
    if (switchBtn) switchBtn->setFrame({0, top, size.width, barHeight});
    if (!scrollView) return;
    const double pagesTop = top + barHeight;
    scrollView->setFrame({0, pagesTop, size.width, size.height - pagesTop});
    scrollView->setContentSize({size.width * static_cast<double>(scrollVArr.size()), size.height - pagesTop});
}

// Fills the plain head from the score data, taking team names the data lacks from the page title.
// Whether two teams or just a title is shown depends on the home name alone.
void QVDetailViewController::creatLivingHeadViewWithDic(const std::optional<fnd::Json>& dic,
                                                        const std::optional<std::string>& state) {
    const fnd::Json scores = dic.value_or(fnd::Json());
    std::optional<std::string> homeScore = scoreHeadText(scores, "bifen_a");
    std::optional<std::string> visitScore = scoreHeadText(scores, "bifen_b");
    std::optional<std::string> homeName = scoreHeadText(scores, "team_a");
    std::optional<std::string> visitName = scoreHeadText(scores, "team_b");
    std::optional<std::string> stateText = scoreHeadText(scores, "status");
    // The caller's state is used only when the status is missing or null; an empty status string
    // is kept as it is.
    if (!stateText) stateText = state;

    // Only a piece with "vs" inside it yields names: "NBA 湖人vs勇士" gives 湖人 and 勇士. In "湖人 vs 勇士"
    // the spaces leave "vs" as a piece of its own, which yields no usable name, so the title is
    // shown whole unless the data names the home team.
    for (const auto& piece : fnd::split(stitle, " ")) {
        if (!fnd::contains(piece, "vs")) continue;
        const auto sides = fnd::split(piece, "vs");
        if (!homeName || homeName->empty()) homeName = sides.empty() ? std::nullopt : std::optional(sides[0]);
        if (!visitName || visitName->empty()) visitName = sides.size() < 2 ? std::nullopt : std::optional(sides[1]);
    }
    // Missing scores become empty text, so a match without any score shows just the colon between
    // its spaces.
    const std::string mid = fnd::stringWithFormat("%@ : %@", homeScore.value_or(""), visitScore.value_or(""));
    if (homeName.value_or("").empty()) {
        creatBiFenHeadViewWithType(true);
        headBifenView->setHeadTitleWithText(stitle);
        return;
    }
    creatBiFenHeadViewWithType(false);
    headBifenView->setHeadTitleWithLeftText(homeName, visitName.value_or(""), mid,
                                            stateText ? *stateText : std::string("未开始"));
}

// Can be called on each score update: the head is created once, and either title view is added
// only if the head does not have it yet. Callers set the text afterwards and rely on headBifenView
// being there.
void QVDetailViewController::creatBiFenHeadViewWithType(bool single) {
    if (!headBifenView) {
        const double width = view()->bounds().size.width;
        headBifenView = QVBifenHeadV::create({0, 0, width, 60});
        headBifenView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
        // The same 60 as the head's height above; the two have to change together or the tabs
        // overlap the head or leave a gap.
        layoutTabsUnderHeadAt(60);
        view()->addSubview(headBifenView);
    }
    if (!single) {
        if (!headBifenView->havingHeadMutableTitleView()) headBifenView->creatHeadTitleViewIsOneLabelType(false);
        return;
    }
    if (!headBifenView->havingHeadSingleTitleView()) headBifenView->creatHeadTitleViewIsOneLabelType(true);
    // The channel button belongs to the single-title form, and only where live text is shown; the
    // two-team form has returned before this point.
    if (!isNBALiveTextShow()) return;
    headBifenView->createMidBtn();
    if (!LiveListLinkArr.is_array()) LiveListLinkArr = fnd::Json::array();
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    headBifenView->setLiveTextChannel([weakSelf] {
        if (const auto self = weakSelf.lock()) self->liveChannelAction(true);
    });
}

// Domain and logo name are joined without a separator, so a slash between them has to come from
// the configured domain or the name.
std::string QVDetailViewController::teamLogoURL(const std::string& logoName, bool basketball) {
    const auto& config = AppConfig::sharedManager();
    return basketball ? fnd::stringWithFormat("%@%@.%@", config.iconNBADomain, logoName, config.iconNBAType)
                      : fnd::stringWithFormat("%@%@.%@", config.iconZuqiuDomain, logoName, config.iconZuqiuType);
}

// Two independent steps, each done once: the basketball head, when the page calls for one, and the
// score helper, which starts even if no head was built. Repeated calls are therefore harmless to
// what already exists.
void QVDetailViewController::creatNBALiveTextView() {
    const bool hasMatchInfo = neiyeContentAddResult.is_object() && !neiyeContentAddResult.empty();
    // Live text is enough for a head on its own; match details are enough only on pages that are
    // not of type kLive.
    const bool buildHead = !headNBALiveView && (isNBALiveTextShow() || (hasMatchInfo && viewCtrlType != kLive));
    if (buildHead) {
        const double width = view()->bounds().size.width;
        headNBALiveView = QVHeadNBALiveView::create({0, 0, width, QVHeadNBALiveView::kRunningHeight});
        headNBALiveView->delegate = sharedAs<QVHeadNBALiveDelegate>();
        headNBALiveView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
        layoutTabsUnderHeadAt(QVHeadNBALiveView::kRunningHeight);
        view()->addSubview(headNBALiveView);
        headNBALiveView->creatContentView();
        // A page that is not live switches the head to its finished form, which has another
        // height, so the tabs laid out a few lines earlier are placed a second time.
        if (viewCtrlType != kLive) {
            headNBALiveView->matchIsOver();
            layoutTabsUnderHeadAt(QVHeadNBALiveView::kOverHeight);
        }
        requestTeamSupportCounts();
        // The head belongs to the page and keeps both callbacks below, so they refer back to the
        // page weakly to avoid a cycle.
        const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
        headNBALiveView->setLiveTextTop([weakSelf](bool home, const std::shared_ptr<ui::Button>& button) {
            if (const auto self = weakSelf.lock()) self->supportAction(home, button);
        });
        if (!listLinkArr.is_array()) listLinkArr = fnd::Json::array();
        if (!LiveListLinkArr.is_array()) LiveListLinkArr = fnd::Json::array();
        headNBALiveView->setLiveTextChannel([weakSelf] {
            if (const auto self = weakSelf.lock()) self->liveChannelAction(false);
        });
        fillBasketballHead();
    }
    if (!scoreHelper) {
        scoreHelper = PXNMatchScoreHelper::initForMatchId(fnd::textLongLongValue(matchID), matchFormatDate);
        // The delegate is set before connection(), so nothing the helper reports can come before
        // there is a receiver.
        scoreHelper->setDelegate(sharedAs<PXNMatchScoreHelperDelegate>());
        scoreHelper->connection();
        scoreHelper->addNotification();
    }
}

// Needs headNBALiveView to exist and is called right after it is built. Names and logos come from
// the match details if there are any, otherwise from the page title and resultDic.
void QVDetailViewController::fillBasketballHead() {
    const bool basketball = fnd::contains(neiyeUrl, "/nba/");
    std::string leftName, rightName;
    if (neiyeContentAddResult.is_object()) {
        // A logo that is absent or not a string leaves the earlier value of logoHost or logoVisit
        // in place.
        if (const auto& logo = scoreHeadValue(neiyeContentAddResult, "home_logo"); logo.is_string()) logoHost = logo.get<std::string>();
        if (const auto& logo = scoreHeadValue(neiyeContentAddResult, "visit_logo"); logo.is_string()) logoVisit = logo.get<std::string>();
        leftName = stripNullWithString(scoreHeadValue(neiyeContentAddResult, "home_team"));
        rightName = stripNullWithString(scoreHeadValue(neiyeContentAddResult, "visit_team"));
        // The total is appended only if it is a non-empty string: 湖人 with "102" becomes 湖人(102),
        // whereas a total sent as a number is left out.
        if (const auto& total = scoreHeadValue(resultDic, "total_score_h"); total.is_string() && !total.get_ref<const std::string&>().empty()) {
            leftName += fnd::stringWithFormat("(%@)", total.get<std::string>());
        }
        if (const auto& total = scoreHeadValue(resultDic, "total_score_v"); total.is_string() && !total.get_ref<const std::string&>().empty()) {
            rightName += fnd::stringWithFormat("(%@)", total.get<std::string>());
        }
    } else {
        for (const auto& piece : fnd::split(stitle, " ")) {
            if (!fnd::contains(piece, "vs")) continue;
            const auto sides = fnd::split(piece, "vs");
            // The first piece that gives a name wins, since later pieces fill only a side that is
            // still empty.
            if (leftName.empty() && !sides.empty()) leftName = sides[0];
            if (rightName.empty() && sides.size() > 1) rightName = sides[1];
        }
        if (const auto& logo = scoreHeadValue(resultDic, "host_logo"); logo.is_string()) logoHost = logo.get<std::string>();
        if (const auto& logo = scoreHeadValue(resultDic, "visit_logo"); logo.is_string()) logoVisit = logo.get<std::string>();
    }
    headNBALiveView->updateContentWithLeftIcon(teamLogoURL(logoHost, basketball), teamLogoURL(logoVisit, basketball),
                                               leftName, rightName, "", "");
}

// Adds a scheme only when the configured host has none. The argument is appended as it stands, so
// it must begin with a slash and have its values escaped already.
std::string QVDetailViewController::teamSupportURL(const std::string& pathAndQuery) {
    std::string host = AppConfig::sharedManager().teamSupportDomain;
    if (!fnd::contains(host, "://")) host = "http://" + host;
    return host + pathAndQuery;
}

// Asks for both teams' counts in one request. The match id is escaped once and used in both file
// names.
void QVDetailViewController::requestTeamSupportCounts() {
    const std::string id = fnd::percentEscapeQueryValue(matchID);
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !self->headNBALiveView || !result->data || !result->data->is_array()) return;
            // A side without an entry in the reply stays at "0". Sides are recognised by the file
            // name, so match_123_host sets the home count; if a side occurs twice, the later entry
            // wins.
            std::string home = "0", visit = "0";
            for (const auto& entry : *result->data) {
                const std::string file = stripNullWithString(scoreHeadValue(entry, "filename"));
                if (fnd::contains(file, "host")) home = stripNullWithString(scoreHeadValue(entry, "count"));
                else if (fnd::contains(file, "visit")) visit = stripNullWithString(scoreHeadValue(entry, "count"));
            }
            self->headNBALiveView->updateaLeftTopNum(home, visit);
        },
        teamSupportURL(fnd::stringWithFormat("/count/getResult.php?filenames=match_%@_host,match_%@_visit", id, id)));
}

// The vote is shown at once and sent afterwards, so the reply has work to do only when the vote
// failed. A selected button marks a vote already given and is refused before anything is counted
// or sent.
void QVDetailViewController::supportAction(bool home, const std::shared_ptr<ui::Button>& button) {
    if (!button || !headNBALiveView) return;
    if (button->isSelected()) {
        showToast(*this, fnd::Json("不能重复顶"));
        return;
    }
    const std::string url = teamSupportURL(fnd::stringWithFormat(
        "/count/index.php?filename=match_%@_%@", fnd::percentEscapeQueryValue(matchID), home ? "host" : "visit"));
    headNBALiveView->addTopCountIsHost(home);
    // Where the configuration allows repeated votes, the button is never selected, so each tap
    // counts and sends another vote, without the success toast.
    const bool selects = !AppConfig::sharedManager().teamSupportRepeatAble;
    if (selects) {
        button->setSelected(true);
        showToast(*this, fnd::Json("点赞成功"));
    }
    // A vote the host did not take is taken back, and the button may be tapped again.
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::weak_ptr<ui::Button> weakButton = button;
    RequsetManager::requestFeedBackBlock(
        [weakSelf, weakButton, home, selects](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            // Undoes just what this tap did: one count off the same side, and the selection
            // cleared only if this tap had set it. The head is checked again because it may have
            // gone while the request was under way.
            if (!self || !supportVoteFailed(result)) return;
            if (self->headNBALiveView) self->headNBALiveView->subtractTopCountIsHost(home);
            if (const auto tapped = weakButton.lock(); tapped && selects) tapped->setSelected(false);
            showToast(*self, fnd::Json("请求失败"));
        },
        url);
}

// Opens the sheet of live links once the link rule has been answered or the wait has run out.
// Without a semaphore there is no rule request to wait for, and the tap does nothing.
void QVDetailViewController::liveChannelAction(bool fromPlainHead) {
    const auto semaphore = ruleSemaphore;
    if (!semaphore) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // Held weakly by the continuation, which the semaphore itself may be storing; a strong
    // reference could keep the semaphore alive through its own waiter.
    const std::weak_ptr<fnd::Semaphore> weakSemaphore = semaphore;
    // The wait for a rule still under way is a continuation on the main loop: the main thread
    // never blocks, and the rule is applied to a copy of the list taken there.
    semaphore->whenAvailable(
        [weakSelf, weakSemaphore, fromPlainHead](bool obtained) {
            // Given back at once: later taps pass without waiting.
            if (const auto held = weakSemaphore.lock(); held && obtained) held->signal();
            const auto self = weakSelf.lock();
            // Checked again after the wait: the page may have gone or dropped its semaphore
            // meanwhile, and no sheet should open then.
            if (!self || !self->ruleSemaphore) return;
            if (fromPlainHead) {
                self->setStatisName("直播信号选择列表");
                self->setStatisMatchId(fnd::textLongLongValue(self->matchID));
                self->statisAdd();
            }
            // The rule changes the list it is given. Working on a copy keeps LiveListLinkArr as
            // received, so a second tap does not apply the rule to an already changed list.
            fnd::Json links = self->LiveListLinkArr.is_array() ? self->LiveListLinkArr : fnd::Json::array();
            // After a timeout or a failed reply ruleInfo may still be empty; the links are then
            // offered unchanged.
            if (self->ruleInfo) self->dealWithRuleForLinkArray(links);
            // Entries that are not objects are removed before the sheet is built, so that button
            // numbers and positions in the kept list agree.
            fnd::Json entries = fnd::Json::array();
            for (const auto& entry : links) {
                if (entry.is_object()) entries.push_back(entry);
            }
            self->showLiveChannelSheet(entries);
        },
        kRuleWaitSeconds);
}

void QVDetailViewController::showLiveChannelSheet(const fnd::Json& entries) {
    if (entries.empty()) {
        showToast(*this, fnd::Json("暂无信号"));
        return;
    }
    // The stored list, the handler's link count and the buttons all come from the same entries in
    // the same order. Filtering or sorting just one of them would make a tap open the wrong link.
    liveSheetLinkArr = entries;
    auto handler = std::make_shared<LiveChannelSheetHandler>(sharedAs<QVDetailViewController>(), entries.size());
    // The page holds the handler while the handler knows the page only weakly, so neither keeps
    // the other alive.
    liveChannelSheetHandler = handler;
    auto sheet = ui::ActionSheet::create("选择要打开得信号", handler, std::nullopt, std::nullopt);
    for (const auto& entry : entries) sheet->addButtonWithTitle(stripNullWithString(scoreHeadValue(entry, "name")));
    sheet->addButtonWithTitle("刷新");
    // The cancel index is whatever position the last added button received, so it stays right for
    // any number of links.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    sheet->showInView(view());
}

// The sport is read from the page address: "/nba/" in it selects the basketball path, anything
// else the other one. Both formats take league and team in the same order, which has to stay so
// because they share one argument list.
std::string QVDetailViewController::clubPageURL(bool home) const {
    const bool basketball = fnd::contains(neiyeUrl, "/nba/");
    const std::string leagueName = stripNullWithString(scoreHeadValue(league, "name_cn"));
    const std::string team = stripNullWithString(scoreHeadValue(neiyeContentAddResult, home ? "home_team" : "visit_team"));
    // Each value is escaped on its own, so that a name holding "&" or "#" cannot change the query.
    return HostTable::shared().host("statisticsWeb") +
           fnd::stringWithFormat(basketball ? "/m_basketball/team.html?match=%@&team=%@&hidenav=true&backbtn=false"
                                            : "/html/mobile/team.html?match=%@&team=%@&hidenav=true&backbtn=false",
                                 fnd::percentEscapeQueryValue(leagueName), fnd::percentEscapeQueryValue(team));
}

void QVDetailViewController::openClubPage(bool home) { openStatisticsPage(clubPageURL(home)); }

// Unlike the club page, the team is passed in by the caller and not looked up in the match
// details; only the league comes from the page.
std::string QVDetailViewController::playerPageURL(const std::string& team, const std::string& player) const {
    const bool basketball = fnd::contains(neiyeUrl, "/nba/");
    const std::string leagueName = stripNullWithString(scoreHeadValue(league, "name_cn"));
    // Each value is escaped on its own, as for the club pages.
    return HostTable::shared().host("statisticsWeb") +
           fnd::stringWithFormat(basketball ? "/m_basketball/player.html?match=%@&team=%@&player=%@&hidenav=true&backbtn=false"
                                            : "/html/mobile/player.html?match=%@&team=%@&player=%@&hidenav=true&backbtn=false",
                                 fnd::percentEscapeQueryValue(leagueName), fnd::percentEscapeQueryValue(team),
                                 fnd::percentEscapeQueryValue(player));
}

void QVDetailViewController::openPlayerPage(const std::string& team, const std::string& player) {
    openStatisticsPage(playerPageURL(team, player));
}

// Shared by the club and player pages. The address is set and isPushing raised before the push, so
// both are in place when the page changes.
void QVDetailViewController::openStatisticsPage(const std::string& url) {
    auto web = ui::ViewController::create<WebViewController>();
    web->data = url;
    isPushing = true;
    if (const auto navigation = navigationController()) navigation->pushViewController(web, true);
}

// The left logo stands for the home team and the right one for the visitors, the same order in
// which fillBasketballHead hands over the icons.
void QVDetailViewController::leftIconTapped(ui::GestureRecognizer& /*tap*/) { openClubPage(true); }

void QVDetailViewController::rightIconTapped(ui::GestureRecognizer& /*tap*/) { openClubPage(false); }
