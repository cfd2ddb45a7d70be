// Opening the inside page: the link and its kind, the caller's setters, loading the view, the
// refresh-time table and the score poller's callback.
#include "match/QVDetailViewController.h"

#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "match/QVHeadNBALiveView.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "schedule/MatchLinkInfo.h"

namespace {

// These keys name values stored on the device. Changing their text would make the app lose the
// chosen room, the guide flag and the web text size already saved there.
constexpr const char* kRoomDefaultsKey = "kKRTCommentOnRoomLocalName";
constexpr const char* kGuideDefaultsKey = "firstLauchNeiyeIdentifier";
constexpr const char* kWebFontSizeKey = "GetWebFontSizeConstants";

}  // namespace

QVDetailViewController::QVDetailViewController()
    : matchFileBase(HostTable::shared().host("mainContent")), commentImageBase(HostTable::shared().host("commentImage")),
      voteBase(HostTable::shared().host("vote")) {}

QVDetailViewController::~QVDetailViewController() {
    deallocTeardown();
    // The timer and the score poller may not exist, since a page can go before either was made.
    if (updateTimer) updateTimer->invalidate();
    if (scoreHelper) scoreHelper->destructive();
}

void QVDetailViewController::setNeiyeLinkURL(const std::string& link, long /*type*/) {
    filename = link;
    viewCtrlType = getClickLinkURLType(link);
}

void QVDetailViewController::setScreenParameters(const fnd::Json& parameters) {
    const std::string type = screenParameterText(parameters, "type");
    const long kind = type == "live" ? kLive : type == "video" ? kVideo : type == "news" ? kNews : kOther;
    setNeiyeLinkURL(screenParameterText(parameters, "link"), kind);
    setMatchID(screenParameterText(parameters, "matchID"));
}

// Tells the kind from the shape of the path, and the order of the tests matters. "/nba/123/a.htm"
// splits into an empty part, "nba", "123" and "a.htm", which makes it a video.
// "/nba/2020-01-02/a.htm" has three dash-separated pieces in its third part, so it is news before
// the sport is looked at. Without the leading slash the first link has only three parts and is
// kOther.
std::int32_t QVDetailViewController::getClickLinkURLType(const std::string& link) {
    if (fnd::contains(link, "/quorvex")) return kLive;
    const auto parts = fnd::split(link, "/");
    if (parts.size() < 4) return kOther;
    if (fnd::split(parts[2], "-").size() >= 3) return kNews;
    const std::string& sport = parts[1];
    if (sport == "tiyu" || sport == "nba" || sport == "zuqiu" || sport == "other") return kVideo;
    return kOther;
}

void QVDetailViewController::setFloor(std::int64_t floor, std::int64_t showId) {
    // Floors count from 1: a link with a lower one (0, or a number read out of range) names none.
    if (floor < 1) return;
    // The three values change together; a rejected floor leaves an earlier target as it was.
    floor_ = floor;
    showId_ = showId;
    scrollToAssignCommentPosition_ = true;
}

void QVDetailViewController::setNeiyeOverLinkObjInfo(const fnd::Json& row) {
    // A missing key or a row that is not an object reads as an empty string.
    const auto field = [&row](const char* key) {
        return row.is_object() && row.contains(key) ? stripNullWithString(row[key]) : std::string();
    };
    // On this host the row carries a match id instead of a link. The page is taken as live,
    // filename is left alone and the match file is requested straight away; an id of 0 changes
    // nothing.
    if (AppConfig::sharedManager().urlIsM245) {
        const long long saishiId = fnd::jsonInteger(row.is_object() && row.contains("saishi_id") ? row["saishi_id"] : fnd::Json());
        if (saishiId == 0) return;
        viewCtrlType = kLive;
        m245_requestNeiyeContentForAddWithMatchID(saishiId);
        return;
    }
    // Here the kind comes from the row's model, not from the link as in setNeiyeLinkURL(). An
    // unknown model leaves both the kind and filename unchanged.
    const std::string model = field("model");
    if (model == "live") viewCtrlType = kLive;
    else if (model == "news") viewCtrlType = kNews;
    else if (model == "video") viewCtrlType = kVideo;
    else return;
    filename = field("url");
}

// The link and the kind must be set before the view loads, because the guide, the statistics label
// and the content address are all decided here.
void QVDetailViewController::viewDidLoad() {
    BaeScrollViewController::viewDidLoad();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    KChannelNBAMatchAutoScrollToGuessKey = false;
    setTitle("Quorvex");
    isCanShowNotDataBackground = true;
    auto& defaults = fnd::UserDefaults::standard();
    if (auto room = defaults.dictionaryForKey(kRoomDefaultsKey)) selectRoom = std::move(*room);

    // The flag is written by showFirstRunGuide(), not here. A page that is gone before the 0.25
    // seconds pass leaves it unset, so the next live page tries again.
    if (!defaults.boolForKey(kGuideDefaultsKey) && viewCtrlType == kLive) {
        fnd::RunLoop::main().postAfter(0.25, [weak = weak_from_this()] {
            if (const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock())) self->showFirstRunGuide();
        });
    }
    // An unset float reads as 0, so 0 means that no size was chosen yet and 100 is stored as the
    // default.
    if (defaults.floatForKey(kWebFontSizeKey) == 0) defaults.setFloat(100.0f, kWebFontSizeKey);

    static const char* const kKindLabels[] = {"内页直播", "内页视频", "内页新闻"};
    // The kind is used as an index into three labels; the range check keeps out kOther, which is 3
    // and would read past the end.
    if (viewCtrlType >= kLive && viewCtrlType <= kNews) kit::Analytics::shared().event("neiye", kKindLabels[viewCtrlType]);
    titleUMeng = "内页";
    view()->setClipsToBounds(true);

    dateRequestDic.clear();
    roomCommentList.clear();
    if (!commentTool) commentTool = CommentTool::create();

    const auto& config = AppConfig::sharedManager();
    // The extension has to be swapped before the address is put together below. With a urlHtm of
    // "x", "/nba/123/a.htm" becomes "/nba/123/a.x".
    filename = fnd::replaceAll(filename, ".htm", "." + config.urlHtm);
    // A page opened from a finished-match row on the alternative host has no link: its address
    // comes from the match file, which may have arrived already.
    if (!filename.empty() || neiyeUrl.empty()) neiyeUrl = RequsetManager::replacingCharForDomainWithURL(
        fnd::stringWithFormat(viewCtrlType == kNews ? "%@/news/ios/json" : "%@/m/ios/json", config.urlDomain()) +
        filename);
    requestBannerWithUrl(bannerUrl().value_or(""));
    requestNeiyeContentWithURLStr(neiyeUrl);
    // The shared address is the content address with a time key added and "/json" cut out, so
    // "/m/ios/json/nba/123/a.htm" is shared as "/m/ios/nba/123/a.htm" followed by the key.
    shareCurrentURL = fnd::replaceAll(fnd::stringWithFormat("%@?key=%@", neiyeUrl, Common::getTimeIdentify()), "/json", "");
}

void QVDetailViewController::showFirstRunGuide() {
    // The guide counts as shown before the window is looked up, so it is not tried again even if
    // there is no key window.
    fnd::UserDefaults::standard().setBool(true, kGuideDefaultsKey);
    const auto window = ui::Window::keyWindow();
    if (!window) return;
    neiyeDefaultGuideView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("neiye_default_guide"));
    neiyeDefaultGuideView->setFrame(window->frame());
    neiyeDefaultGuideView->setContentMode(ui::ContentMode::ScaleToFill);
    // The picture has to accept touches, or the tap that dismisses it would not arrive.
    neiyeDefaultGuideView->setUserInteractionEnabled(true);
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    neiyeDefaultGuideView->addGestureRecognizer(ui::TapGestureRecognizer::create(
        std::weak_ptr<const void>(weakSelf), [weakSelf](ui::GestureRecognizer& tap) {
            if (const auto self = weakSelf.lock()) self->defaultImageTap(tap);
        }));
    window->addSubview(neiyeDefaultGuideView);
}

void QVDetailViewController::defaultImageTap(ui::GestureRecognizer& /*tap*/) {
    if (neiyeDefaultGuideView) neiyeDefaultGuideView->removeFromSuperview();
}

std::string QVDetailViewController::currentTabTitle() const {
    // There is no tab bar until the content has been built; callers then get an empty title.
    if (!switchBtn) return "";
    return switchBtn->titleofIndex(static_cast<long>(const_cast<QVDetailViewController*>(this)->indexOfView(pullV)));
}

std::string QVDetailViewController::currentNeiyeURL() const {
    // The replay tab has its own address once one was given. currentLinkList() uses the same
    // condition, and the two must stay in step so that the list belongs to the address.
    if (switchBtn && switchBtn->currentTitle() == "录像" && !neiyeUrlOverLuxiang.empty()) return neiyeUrlOverLuxiang;
    return neiyeUrl;
}

const fnd::Json& QVDetailViewController::currentLinkList() const {
    if (switchBtn && switchBtn->currentTitle() == "录像" && !neiyeUrlOverLuxiang.empty()) return overMatchLinkList;
    return listLinkArr;
}

// Stamps the shown tab with the current time. Comment tabs share the one key "评论" whatever else
// their title holds, so "评论 12" and "评论 13" do not become separate entries.
void QVDetailViewController::updateRefreshTime() {
    if (!switchBtn) return;
    const std::string title = currentTabTitle();
    const fnd::Date now = Common::getNowDate();
    if (fnd::contains(title, "评论")) {
        dateRequestDic["评论"] = now;
    } else if (title == "集锦" || title == "视频") {
        dateRequestDic[title] = now;
        // The highlights and video tabs stamp the comments as well as themselves.
        dateRequestDic["评论"] = now;
    } else {
        dateRequestDic[title] = now;
    }
}

bool QVDetailViewController::responds(PXNMatchScoreHelperDelegate::Op op) const {
    return op == PXNMatchScoreHelperDelegate::Op::ScoreDidFinishedWithMatchEntity;
}

void QVDetailViewController::scoreDidFinishedWithMatchEntity(const std::shared_ptr<MatchLinkInfo>& entry) {
    // An answer may come without an entry, or before the basketball head exists; both are dropped.
    if (!entry || !headNBALiveView) return;
    const MatchLinkInfo& info = *entry;
    // Once a live page has text-live entries, the poller no longer writes the main score and
    // updates only the period text and, where known, the big scores.
    const bool textLiveCarriesScore = viewCtrlType == kLive && commentTool && !commentTool->commentLiveTextNBA.empty();
    if (!textLiveCarriesScore) {
        // A replay page gets only the period text, so its head does not receive the score from
        // here.
        if (fnd::contains(filename, "-luxiang")) {
            headNBALiveView->updateMidMatchStatusWithStr(info.period_cn);
        } else {
            headNBALiveView->updateHostScore(info.home_score(), info.visit_score(), info.period_cn);
        }
        return;
    }
    // Both big scores are needed; with one missing, the names are not touched. A home team "A"
    // with a big score of "2" is shown as "A(2)".
    if (!info.big_score_1.empty() && !info.big_score_2.empty()) {
        headNBALiveView->updateMidMatchStatusWithStr(info.period_cn,
                                                     fnd::stringWithFormat("%@(%@)", info.homeTeam(), info.big_score_1),
                                                     fnd::stringWithFormat("%@(%@)", info.visitTeam(), info.big_score_2));
    } else {
        headNBALiveView->updateMidMatchStatusWithStr(info.period_cn);
    }
}

std::string QVDetailViewController::_appVersion() { return appShortVersion(); }
