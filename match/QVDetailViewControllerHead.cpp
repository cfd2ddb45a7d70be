// The item head of the inside page: applying the item reply to the page's fields, building the
// title, time, history record, match head, signal rows or news body, first comment load,
// text-live channel filter, barrage start and tip button, and the pre-match switch to the guess tab.
#include "match/QVDetailViewController.h"

#include "app/SettingValues.h"
#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "match/NewsBodyHTML.h"
#include "match/QVHeadNBALiveView.h"
#include "net/RequsetManager.h"
#include "news/HistoryManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/web/WebView.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

// Hands out a reference either into dic or to one shared null value, so a caller can test the type
// without checking for the key first. A dic that is not an object reads as having no keys. The
// reference into dic is good for as long as dic itself is.
const fnd::Json& headValue(const fnd::Json& dic, const char* key) {
    static const fnd::Json kNone;
    if (!dic.is_object()) return kNone;
    const auto found = dic.find(key);
    return found == dic.end() ? kNone : *found;
}

// A text value that is not the empty text.
std::optional<std::string> headNonEmptyText(const fnd::Json& dic, const char* key) {
    const auto& value = headValue(dic, key);
    if (!value.is_string() || value.get<std::string>().empty()) return std::nullopt;
    return value.get<std::string>();
}

// Joins the two lists into a new array, the first list's entries ahead of the second's. A part
// that is not an array is skipped, so null for both still gives an empty array. With two channels
// and three links the links take positions 2 to 4.
fnd::Json headConcatLists(const fnd::Json& first, const fnd::Json& second) {
    fnd::Json list = fnd::Json::array();
    for (const auto* part : {&first, &second}) {
        if (!part->is_array()) continue;
        for (const auto& entry : *part) list.push_back(entry);
    }
    return list;
}

}  // namespace

// Copies the reply into the page's fields first, then prepares the container view, and builds the
// head last, because the head builder reads those fields rather than being handed them. Nearly
// every copy is guarded, so a key the reply lacks leaves the earlier value standing.
void QVDetailViewController::createSignalScrollVWithDic(const fnd::Json& dic) {
    auto& config = AppConfig::sharedManager();
    const bool isLive = viewCtrlType == kLive;
    const long long itemMatchId = fnd::jsonInteger(headValue(dic, "match_id"));

    // A non-zero match id settles the statistics tab by itself: the field gets the bare marker 数据
    // and the reply's tongji text is not looked at. Without an id that text is kept, except on a
    // live page or with the basketball text live, where the marker is used again.
    if (itemMatchId != 0) {
        HTMLTongJi = "数据";
    } else if (const auto tongji = headNonEmptyText(dic, "tongji")) {
        HTMLTongJi = (isNBALiveTextShow() || isLive) ? std::string("数据") : *tongji;
    }
    if (headNonEmptyText(neiyeContentAddResult, "quorvex_url") && viewCtrlType != kNews) {
        HTMLZhanBao = stripNullWithString(headValue(neiyeContentAddResult, "zhanbao_url"));
    }
    // The style prefix gives the lineup text its own grey background, as the text is stored as a
    // piece of HTML.
    if (const auto shoufa = headNonEmptyText(dic, "shoufa")) {
        HTMLShouFa = fnd::stringWithFormat("<style>*{background:#f9f9f9}</style>%@", *shoufa);
    }
    // Replaces lineup HTML stored just above with the bare marker 首发. The check on dateRequestDic
    // further down tells the marker from real HTML by comparing with this exact text.
    if (fnd::contains(neiyeLabels, "足球") && isImortantChannel && fnd::contains(neiyeHeadTitle, "vs") && isLive) {
        HTMLShouFa = "首发";
    }
    if (const auto guess = headNonEmptyText(dic, "guess")) urlGuess = *guess;
    // The address is picked by the folder in the filename. A live page under neither folder keeps
    // the value it had.
    if (isLive) {
        if (fnd::contains(filename, "/nba/")) urlCaipiao = config.caipiaoNba();
        else if (fnd::contains(filename, "/zuqiu/")) urlCaipiao = config.caipaioZuqiu();
    }
    // The field is filled before the call because createNewsZhanbaoWithHTML takes no argument.
    if (const auto content = headNonEmptyText(dic, "content")) {
        HTMLContentNews = *content;
        createNewsZhanbaoWithHTML();
    }
    // Labels of whatever JSON type are turned into text as long as they are not null, while the
    // title and the two logos are taken only when they are strings.
    if (const auto& labels = headValue(dic, "labels"); !labels.is_null()) neiyeLabels = stripNullWithString(labels);
    if (const auto& title = headValue(dic, "title"); title.is_string()) neiyeHeadTitle = title.get<std::string>();
    if (itemMatchId != 0) matchID = fnd::stringWithFormat("%d", static_cast<int>(itemMatchId));
    if (const auto& logo = headValue(dic, "host_logo"); logo.is_string()) logoHost = logo.get<std::string>();
    if (const auto& logo = headValue(dic, "visit_logo"); logo.is_string()) logoVisit = logo.get<std::string>();

    // An existing scroll view means the pages were built by an earlier pass, so the dateRequestDic
    // entries of tabs that now hold real text are dropped. A field holding only its marker leaves
    // its entry in place.
    if (scrollView) {
        if (HTMLZhanBao) dateRequestDic.erase("战报");
        if (HTMLTongJi && *HTMLTongJi != "数据") dateRequestDic.erase("数据");
        if (HTMLShouFa && *HTMLShouFa != "首发") dateRequestDic.erase("首发");
    } else {
        const bool tablet = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
        // The pages start below a strip of 50 points on a tablet and 36 elsewhere. On a phone view
        // 800 high they get top 36 and height 764.
        const double top = tablet ? 50 : 36;
        const gfx::Size size = view()->bounds().size;
        initScrollViewWithFrame({0, top, size.width, size.height - top});
    }
    updateRefreshTime();

    if (scrollSignalV) {
        // The list of children is copied before the loop, since each removal changes the
        // container's own list. The container itself is reused, so a repeated reply does not stack
        // a second head over the first.
        const auto children = scrollSignalV->subviews();
        for (const auto& child : children) child->removeFromSuperview();
    } else {
        const double width = pullV ? pullV->frame().size.width : view()->bounds().size.width;
        scrollSignalV = ui::View::create({0, 0, width, 100});
        scrollSignalV->setClipsToBounds(false);
        scrollSignalV->setBackgroundColor(gfx::Color::rgb255(249, 249, 249));
        using namespace ui::Autoresizing;
        scrollSignalV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    }
    // Emptied here and filled again by creatSingleInView, but not on every route: a live page
    // outside the 集锦 tab leaves it empty.
    listLinkArr = fnd::Json::array();

    if (const auto commentFile = headNonEmptyText(dic, "filename")) {
        if (fnd::contains(*commentFile, "-luxiang")) commentTool->setCommentFilenameLuxiang(*commentFile);
        else commentTool->setCommentFilenameJijin(*commentFile);
        if (isLive) {
            // The count may arrive after the page has closed, so the callback holds the page
            // weakly and does nothing once it is gone.
            const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
            commentTool->requestCommentNewsNumFeedback(
                [weakSelf](const std::optional<std::string>& count) {
                    if (const auto self = weakSelf.lock()) self->setSwitchBtnCommentBtnNumSmallSizeWithValue(count, false);
                },
                CommentTool::kCommentTypeLive);
        }
    }

    const auto controller = sharedAs<ui::ViewController>();
    // Runs within this call, which is why it may hold dic by reference. The delayed step inside it
    // outlives the call and therefore captures nothing but a weak pointer to the page.
    const auto showHeadLater = [this, &dic] {
        // A recording page is built by its own method and returns early, so it does not get the
        // delayed table update below.
        if (fnd::contains(filename, "-luxiang")) {
            createOverMatchScrollVWithDic(dic);
            return;
        }
        creatSingleInView(scrollSignalV, dic, false);
        fnd::RunLoop::main().postAfter(0.5, [weak = weak_from_this()] {
            if (const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock())) self->scrollEndUpdateTable();
        });
    };
    // Each route ends either in building the head or in scrollEndUpdateTable, so a page whose
    // content is switched off still has its table updated.
    switch (viewCtrlType) {
    case kLive:
        Common::hideWaitingOnViewControl(controller);
        if (config.haveLive) requestNeiyePinDaoRuleAndCreatDic(dic);
        else scrollEndUpdateTable();
        break;
    case kVideo:
    case kNews:
        // A video page needs both haveJijing and haveLuxiang: with the first on and the second off
        // it just updates the table. A news page passes whatever the two say.
        if ((viewCtrlType == kVideo && !config.haveJijing) || (viewCtrlType == kVideo && !config.haveLuxiang)) {
            Common::hideWaitingOnViewControl(controller);
            scrollEndUpdateTable();
        } else {
            showHeadLater();
        }
        break;
    default:
        Common::hideWaitingOnViewControl(controller);
        scrollEndUpdateTable();
        break;
    }
}

// Lays the head out from top to bottom with y as the running position: each block is placed at y
// and then moves it on, and the final y becomes the view's height. isOverLuxiang decides which
// link field is filled and which tab's table receives the view as its header.
void QVDetailViewController::creatSingleInView(const std::shared_ptr<ui::View>& view, const fnd::Json& dic,
                                               bool isOverLuxiang) {
    if (!view) return;
    const bool isLive = viewCtrlType == kLive;
    const bool isNews = viewCtrlType == kNews;
    double y = 20;
    ui::bindBackgroundColor(view, "NEIYE_CELL");
    const double width = view->frame().size.width;

    auto titleLabel = QVLabel::create();
    titleLabel->setBackgroundColor(gfx::Color::clear());
    titleLabel->setTextAlignment(isNews ? gfx::TextAlignment::Left : gfx::TextAlignment::Center);
    titleLabel->setFont(AppConfig::fontBoldCustomWithSize(20));
    titleLabel->setNumberOfLines(0);
    titleLabel->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    // The text is taken on a live page too, although the label is added to the view only on the
    // other kinds of page.
    titleLabel->setText(takeHeadTitleAndDate(dic));

    // The switch timer is started after the playing state has been worked out, and it gives up by
    // itself when the page holds no begin time.
    if (fnd::jsonInteger(headValue(dic, "match_id")) != 0) {
        currentMatchPlayingState();
        startPreMatchSwitch();
    }
    if (!isLive) {
        // Measured at the same width the label gets, and rounded up so that the last line is not
        // cut. In a 360 wide view both are 340.
        const double height = std::ceil(titleLabel->sizeThatFits({width - 20, 2000}).height);
        titleLabel->setFrame({10, y, width - 20, height});
        view->addSubview(titleLabel);
        y += height;
    }

    // Recorded on live pages as well. matchID and neiyeLabels go into the record, so they have to
    // be set before the head is built.
    HistoryManager::sharedDownloadManager().hisAddNewRecordWithElement(
        HistoryInfo::initWithFilename(filename, stitle, neiyeUrlOverLuxiang, std::nullopt, matchID, neiyeLabels));

    if (!isLive) {
        auto timeLabel = QVLabel::create({10, y, width, 30});
        timeLabel->setBackgroundColor(gfx::Color::clear());
        timeLabel->setTextAlignment(isNews ? gfx::TextAlignment::Left : gfx::TextAlignment::Center);
        timeLabel->setFont(AppConfig::fontBoldCustomWithSize(12));
        timeLabel->setTextColor(gfx::Color::rgb255(128, 128, 128));
        timeLabel->setAdjustsFontSizeToFitWidth(true);
        const std::string timeText = neiyeTimeLine(dic);
        timeLabel->setText(timeText);
        view->addSubview(timeLabel);
        // The time row is 30 high and y moves by 40, which leaves a gap of 10 before the body or
        // the link rows.
        y += 40;
    }

    // Without a tab bar this is empty, so a news page then takes the link row branch instead of
    // the news body.
    const std::string current = switchBtn ? switchBtn->currentTitle() : std::string();
    if (isNews && (current == "战报" || current == "新闻")) {
        if (HTMLContentNews) {
            // The web view is built once and kept for later heads. The script bridge is added
            // inside this block so that it is attached a single time to each web view.
            if (!webViewNews) {
                webViewNews = ui::WebView::create();
                // The body comes from the news service: it reaches neither this machine nor the local network.
                webViewNews->setShowsOutsideContent(true);
                webViewNews->scrollView()->setScrollsToTop(false);
                using namespace ui::Autoresizing;
                webViewNews->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin |
                                                 FlexibleBottomMargin);
                ui::bindBackgroundColor(webViewNews, "NEIYE_CELL");
                ui::bindBackgroundColor(webViewNews->scrollView(), "NEIYE_CELL");
                webViewNews->setOpaque(false);
                webViewNews->setFrame({0, y, width, webViewNews->scrollView()->contentSize().height});
                // The observer sizes the web view to its content once the page is laid out.
                addJavascriptBridge();
            }
            // Position and width follow the new head, while the height is carried over from
            // before, since it depends on the content and not on this layout.
            webViewNews->setFrame({0, y, width, webViewNews->frame().size.height});
            // The base address lets relative paths inside the body resolve to the resources it
            // needs.
            webViewNews->loadHTMLString(*HTMLContentNews, fnd::Url::parse(news_body_html::resourcesBase()));
            webViewNews->setAutoresizingMask(ui::Autoresizing::None);
            webViewNews->scrollView()->setScrollEnabled(false);
            view->addSubview(webViewNews);
            // The body has only begun to load, so there is no measured height to add and a fixed
            // 3010 is counted. With a title 48 high, y goes 20, 68, 108 and then 3118.
            y += 3010;
        }
    } else {
        fnd::Json list;
        // Each kind of page keeps its links in its own field. On a live page outside 集锦 the
        // channels are stored in LiveListLinkArr and the row builder gets an empty list, so no
        // link rows are asked for there.
        if (isOverLuxiang) {
            overMatchLinkList = headConcatLists(headValue(dic, "channel"), headValue(dic, "link"));
            list = overMatchLinkList;
        } else if (!isLive || current == "集锦") {
            listLinkArr = headConcatLists(headValue(dic, "channel"), headValue(dic, "link"));
            list = listLinkArr;
        } else {
            LiveListLinkArr = headConcatLists(headValue(dic, "channel"), fnd::Json());
            list = fnd::Json::array();
        }
        const auto& info = headValue(dic, "info");
        y = creatSignalCellWithDict({{"dealArr", list},
                                     {"infoArr", info.is_array() ? info : fnd::Json::array()},
                                     {"height", y}},
                                    view, isOverLuxiang);
    }
    if (isNews && current == "新闻") requestNewsVoteWithView(view, y);
    // The frame is final before the view is handed to the table as its header below.
    view->setFrame({0, 0, width, std::ceil(y)});

    if (!isNBALiveTextShow() || isOverLuxiang) {
        // The page at that index need not be a table, hence the cast: anything else yields null
        // and no header is set. A missing tab bar gives index -1.
        const auto page = isOverLuxiang ? viewInScrollVIndex(switchBtn ? switchBtn->titleIndexInBtnV("录像") : -1)
                                        : viewInScrollVIndex(0);
        if (const auto table = std::dynamic_pointer_cast<ui::TableView>(page); table && !isLive) {
            table->setTableHeaderView(view);
            table->setTableHeaderView(view);
        }
        commentTool->setCommentStateLuxiang(2);
        getCommentEventWithRefreshState(1);
    } else {
        // With the text live on show, channels named 文字直播 or 比分直播 are dropped from the list.
        // Entries that are not objects are kept. If nothing is left, the match head's channel
        // button says that there is no signal.
        fnd::Json kept = fnd::Json::array();
        for (const auto& entry : LiveListLinkArr) {
            const std::string name = entry.is_object() ? stripNullWithString(headValue(entry, "name")) : std::string();
            if (entry.is_object() && (fnd::contains(name, "文字直播") || fnd::contains(name, "比分直播"))) continue;
            kept.push_back(entry);
        }
        LiveListLinkArr = std::move(kept);
        if (LiveListLinkArr.empty() && headNBALiveView) headNBALiveView->setHeadChannelBtnTitle("暂无信号");
    }

    const auto& config = AppConfig::sharedManager();
    // Starting the barrage ends the method, so the tip button below is not added during that pass.
    if (isNBALiveTextShow() && config.danmu_version >= 1 && !SettingValues::shared().danmuType) {
        startBarrageWithDic(dic);
        return;
    }
    // The test on rewardButton keeps a rebuilt head from adding a second button.
    if (config.urlIsM245 && config.encourage.is_object() &&
        config.encourage.value("enable", fnd::Json()) == fnd::Json("enable") && !rewardButton) {
        rewardButton = ui::Button::create();
        rewardButton->setImage(gfx::ImageLibrary::shared().imageNamed("btn_reward"), ui::ControlStates::Normal);
        rewardButton->addTarget(weak_from_this(), [weak = weak_from_this()](ui::Control&) {
            if (const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock())) self->actionRewardAction();
        }, ui::ControlEvent::TouchUpInside);
        // The parameter named view hides the method of that name, so this-> is needed to reach the
        // page's own view. In a 400 by 800 page the button lands at 340, 745.
        const gfx::Size size = this->view()->bounds().size;
        rewardButton->setFrame({size.width - 20 - 40, size.height - 15 - 40, 40, 40});
        this->view()->addSubview(rewardButton);
    }
}

// Blocks its thread until the answer comes or the two seconds run out, so call it off the main
// thread. A failed request or an answer that is not an object gives no value, and the caller then
// uses the device clock.
std::optional<double> QVDetailViewController::serverClockTimestamp(const std::string& urlDomain) {
    const auto answer = RequsetManager::getContentWithStr(urlDomain + "/clock/", 2);
    if (!answer || !answer->is_object()) return std::nullopt;
    return fnd::jsonAsDouble(headValue(*answer, "timestamp"));
}

// Works out the time to the start on a worker and comes back to the main loop only when the switch
// is due. Whatever the worker needs is read here and copied in, so it does not touch the page's
// fields.
void QVDetailViewController::startPreMatchSwitch() {
    if (!neiyeLivingBeginTime) return;
    const double begin = neiyeLivingBeginTime->secondsSince1970();
    const bool forComment = scrollToAssignCommentPosition_;
    const std::string domain = AppConfig::sharedManager().urlDomain();
    const double deviceNow = fnd::Date::now().secondsSince1970();
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    fnd::WorkQueue::global().async([weakSelf, begin, forComment, domain, deviceNow] {
        const auto serverNow = serverClockTimestamp(domain);
        const double secondsToStart = begin - (serverNow ? *serverNow : deviceNow);
        // The start must be more than 15 minutes away: 1200 seconds is 20 minutes and goes on, 900
        // seconds is exactly 15 and stops.
        if (secondsToStart / 60 <= 15 || forComment) return;
        fnd::RunLoop::main().post([weakSelf, secondsToStart] {
            if (const auto self = weakSelf.lock()) self->switchToGuessBeforeMatch(secondsToStart);
        });
    });
}

void QVDetailViewController::switchToGuessBeforeMatch(double secondsToStart) {
    // The conditions are tested again because the page may have changed while the clock was being
    // asked, for instance by being sent to a comment position.
    if (secondsToStart / 60 <= 15 || scrollToAssignCommentPosition_ || !switchBtn) return;
    const long guessIndex = switchBtn->titleIndexInBtnV("竞猜");
    // A negative index means there is no guess tab. The flag is set only once the switch really
    // happens, so a try that finds no tab does not use it up.
    if (guessIndex < 0 || KChannelNBAMatchAutoScrollToGuessKey) return;
    KChannelNBAMatchAutoScrollToGuessKey = true;
    // The tab bar selects by a position counted from one and the pages scroll by an index counted
    // from zero. A guess tab at index 3 is selected as 4, and the scroll takes one off again.
    switchBtn->btnSelectOrigionAtIndex(guessIndex + 1);
    setScrollViewContetnOffsetIndex(switchBtn->selectIndex - 1);
}
