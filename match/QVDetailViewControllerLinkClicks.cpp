// The inside page's link clicks: choosing and classifying a signal link, asking the signal
// service, and playing its answer by type.
#include "match/QVDetailViewController.h"

#include "app/KRTBannerContent.h"
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/DeviceTypeManager.h"
#include "core/SchemeItem.h"
#include "core/StoreProductPage.h"
#include "core/StripNulls.h"
#include "core/HostTable.h"
#include "match/DetailChoiceHandlers.h"
#include "match/SignalEntry.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/regex/Regex.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "ui/ToastExtensions.h"
#include "video/CustomPlayerController.h"
#include "video/InCellVideoPlayerView.h"
#include "video/KRTTvConfigHelper.h"
#include "video/KRTTvUploadServerParams.h"
#include "video/QVHTTPFilterHelper.h"
#include "web/Router.h"
#include "web/RouterHosts.h"
#include "web/SubWebViewController.h"

namespace {

// How long the "match" scrape may wait for the page, and how long its pattern may run.
constexpr double kScrapeTimeoutSeconds = 12;
constexpr int kScrapePatternTimeLimitMs = 1000;

// A missing key and a value that is not an object both read as empty text, so callers can compare
// or search the result directly. Where absent and empty must differ, the caller has to ask
// dic.contains itself.
std::string linkText(const fnd::Json& dic, const char* key) {
    if (!dic.is_object()) return {};
    const auto found = dic.find(key);
    return found == dic.end() ? std::string() : stripNullWithString(*found);
}

// The URL text of an address: as it is when it parses, else percent-escaped.
std::string urlTextOf(const std::string& address) {
    if (const auto url = fnd::Url::parse(address)) return url->absoluteString();
    const auto escaped = fnd::Url::parse(fnd::percentEscapeUrl(address));
    return escaped ? escaped->absoluteString() : fnd::percentEscapeUrl(address);
}

// Looks for the host anywhere in the address text. An empty host is skipped because every text
// contains the empty text, and one unset host would otherwise claim all links.
bool isOwnSiteHostLink(const std::string& address) {
    for (const std::string& host : {RouterHosts::mobileHost(), RouterHosts::mainWebHost(), RouterHosts::newsHost(),
                                    RouterHosts::forumHost()}) {
        if (!host.empty() && fnd::contains(address, host)) return true;
    }
    return false;
}

// Keeps order and count, as each element becomes one text, so position 2 in the list is still
// position 2 in the result. Anything but an array gives an empty list.
std::vector<std::string> textList(const fnd::Json& list) {
    std::vector<std::string> texts;
    if (!list.is_array()) return texts;
    for (const auto& value : list) texts.push_back(stripNullWithString(value));
    return texts;
}

}  // namespace

void QVDetailViewController::btnLinkClickEvent(const std::shared_ptr<ui::Button>& sender) { linkClickEvent(sender, false); }

// Turns a tap into an entry and sends it down the first route that fits: banner, TV player scheme,
// text or score live page, own site, and last the signal service. The order matters because the
// tests look at different parts of the same entry, so an entry could fit more than one.
void QVDetailViewController::linkClickEvent(const std::shared_ptr<ui::Button>& sender, bool isLiveBtn) {
    auto& filter = QVHTTPFilterHelper::sharedInstance();
    if (filter.canStart()) {
        filter.setType(isLiveBtn ? "quorvex" : "dianbo");
        filter.startHTTPFilter();
    }
    // Live taps come from the channel sheet, which lists the rule's copy of the live links.
    const fnd::Json& list = isLiveBtn ? liveSheetLinkArr : currentLinkList();
    // The button's tag is its position in the list. A missing sender becomes -1 and fails the
    // range check together with a tag left over from a longer list.
    const long index = sender ? sender->tag() : -1;
    if (!list.is_array() || index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        showPageToast("信号链接有问题请重进再试！");
        return;
    }
    // A copy, so the entry stays usable even if the page's link list is replaced while a route
    // below runs.
    const fnd::Json entry = list[static_cast<std::size_t>(index)];
    if (auto banner = signal_entry::banner(entry)) {
        // The lift point is measured within the tapped button and is zero when there is no table.
        // If no touch start was recorded, the lift point serves for both ends. The recorded start
        // is cleared afterwards so that the next banner does not inherit it.
        const gfx::Point lift = pullV ? pullV->panGestureRecognizer()->locationInView(sender) : gfx::Point{};
        banner->endPoint = lift;
        banner->startPoint = touchesBeginPoint == gfx::Point{} ? lift : touchesBeginPoint;
        openBanner(*banner);
        touchesBeginPoint = {};
        isPushing = true;
        return;
    }
    // The banner test comes before this one, so an entry that is neither a banner nor an object
    // ends here with the toast.
    if (!entry.is_object()) {
        showPageToast("信号链接有问题请重进再试！");
        return;
    }
    clickShareTite = linkText(entry, "name");
    const std::string address = linkText(entry, "url");
    // Kept in the field because later steps fall back on it: a link answer without its own url
    // opens it, and a recommended client's fallback passes it on as the origin.
    requestURL = urlTextOf(address);

    if (fnd::contains(requestURL, "cntvcbox://")) {
        openTvPlayerApp();
    } else if (fnd::contains(clickShareTite, "文字直播") || fnd::contains(clickShareTite, "比分直播")) {
        isPushing = true;
        auto web = ui::ViewController::create<SubWebViewController>();
        if (const auto url = fnd::Url::parse(requestURL)) web->setWebViewUrl(*url);
        web->setIsComeformLuntang(false);
        if (const auto navigation = navigationController()) navigation->pushViewController(web, true);
    } else if (isOwnSiteHostLink(address)) {
        // The router and the signal service are given the address as the entry holds it, not the
        // escaped form in requestURL.
        isPushing = true;
        Router::displayWebViewOrNativeFromViewController(sharedAs<ui::ViewController>(), address);
    } else {
        const auto& config = AppConfig::sharedManager();
        // An entry without sourcelist passes null on, not an empty list.
        const fnd::Json sources = entry.contains("sourcelist") ? entry["sourcelist"] : fnd::Json();
        requestGetVideoStreamingTypeWithURLStr(
            fnd::stringWithFormat("%@/pindao/getData4Ios.%@", config.urlDomain(), config.urlPhp),
            signalServiceParameters(address, clickShareTite), sources, address);
    }
}

fnd::Json QVDetailViewController::signalServiceParameters(const std::string& address, const std::string& name) const {
    // Raw values in this order: the request layer form-encodes each of them once.
    fnd::Json form = fnd::Json::object();
    form["ourl"] = address;
    form["neiyeurl"] = currentNeiyeURL();
    form["dev"] = DeviceTypeManager::getDevicePlatform();
    form["channel"] = "appstore";
    form["signaltitle"] = name;
    form["version"] = _appVersion();
    form["labels"] = getChannelLabel();
    return form;
}

// Tries to open the player app and offers the store page when that fails. Tablet and phone have
// separate schemes and store ids, so both lookups must use the same pad flag.
void QVDetailViewController::openTvPlayerApp() {
    const bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    const std::string scheme = ServiceKeys::value(pad ? "tvPlayerHDScheme" : "tvPlayerPhoneScheme");
    auto& application = ui::Application::sharedApplication();
    // An empty scheme skips the attempt and goes straight to the install question.
    if (!scheme.empty() && application.openURL(scheme + "://")) return;
    const std::string storePage = HostTable::shared().host("appStore") + "/cn/app/id" +
                                  ServiceKeys::value(pad ? "tvPlayerHDStoreId" : "tvPlayerPhoneStoreId");
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The handler is stored in the page's field so that it outlives this method. There is one such
    // field, so a later alert takes the place of this handler. Index 1 is the install button;
    // cancel does nothing.
    pageAlertHandler = std::make_shared<DetailAlertAnswer>([weakSelf, storePage](long index) {
        const auto self = weakSelf.lock();
        if (self && index == 1) downAppInnerOwnerAppWithAPPURL(self, storePage);
    });
    ui::AlertView::create("提醒", "需要安装相应的播放器才能播放,建议立即安装", pageAlertHandler, std::string("取消"),
                          {"安装"})
        ->show();
}

// Picks the way to play from the answer's type. downPathArr matters only to the web player routes,
// and originURL only to the stream and match routes. The recommended client route calls back into
// this method with a changed type.
void QVDetailViewController::videoPathWithDic(const fnd::Json& dic, const fnd::Json& downPathArr,
                                              const std::string& originURL) {
    if (dic.is_null() || dic == fnd::Json("") || !dic.is_object()) return;
    const std::string type = linkText(dic, "type");
    const std::string url = linkText(dic, "url");
    if (type == "stream") {
        pushToVideoVCWithURL(url, originURL);
    } else if (type == "match") {
        // A match answer without a page address has nothing to fetch, so it goes to the web player
        // like an unknown type.
        if (url.empty()) openWebPlayVideoWithDownSourceArr(downPathArr, url, true);
        else playScrapedStream(url, linkText(dic, "pattern"), originURL);
    } else if (type == "link") {
        // Tests for the key and not for the text: an absent url falls back to the tapped link,
        // while a url that is present but empty is used as it is.
        openInSystemBrowser(dic.contains("url") ? url : requestURL);
    } else if (type == "client") {
        openClientApp(dic);
    } else if (type == "client_recomend") {
        openRecommendedClientApp(dic);
    } else if (type == "player") {
        openTvChannel(dic);
    } else {
        // "auto", "inner" and every unknown type play in the web player.
        openWebPlayVideoWithDownSourceArr(downPathArr, url, true);
    }
}

bool QVDetailViewController::openInSystemBrowser(const std::string& address) {
    // Server answers and page links reach the system only as web addresses.
    if (!isWebAddress(address)) {
        fnd::log("不打开非网页地址: " + address);
        return false;
    }
    return ui::Application::sharedApplication().openURL(address);
}

// Returns the pattern's first group with all backslashes removed, since page scripts often write
// slashes escaped: \/live\/1.m3u8 becomes /live/1.m3u8. A pattern that does not compile, finds
// nothing or runs out of time gives empty text, which the caller shows as no signal.
std::string QVDetailViewController::scrapedStreamAddress(const std::string& page, const std::string& pattern) {
    fnd::RegexOptions options;
    // The pattern comes with the answer and not from this code, so its running time is capped; a
    // badly backtracking one would otherwise hold the worker.
    options.timeLimitMilliseconds = kScrapePatternTimeLimitMs;
    const auto regex = fnd::Regex::compile(pattern, options);
    if (!regex) return {};
    fnd::RegexStatus status = fnd::RegexStatus::ok;
    const auto match = regex->firstMatch(page, &status);
    if (!match || status != fnd::RegexStatus::ok) return {};
    return fnd::replaceAll(match->text(1), "\\", "");
}

void QVDetailViewController::playScrapedStream(const std::string& url, const std::string& pattern,
                                               const std::string& originURL) {
    // Tested before the overlay goes up, so this early return has nothing to take down.
    if (pattern.empty()) {
        showPageToast("暂无直播信号,请稍后重试");
        return;
    }
    // The page is fetched off the main thread under the loading overlay; the answer comes back
    // on the main loop, and only to a page that still exists.
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::string address = fnd::percentEscapeUrl(url);
    fnd::log("抓取直播信号: " + address);
    fnd::WorkQueue::global().async([weakSelf, address, pattern, originURL] {
        const auto answer = RequsetManager::getContentWithStr(address, kScrapeTimeoutSeconds);
        std::string page;
        // The pattern works on text, so an answer that was parsed as an object is written out
        // again. That form has an indent of 4 and a space after each colon, which a pattern for
        // such a page has to allow for.
        if (answer && answer->is_string()) page = answer->get<std::string>();
        else if (answer && answer->is_object()) page = answer->dump(4);
        // An empty page means the request failed or gave nothing usable. It skips the pattern and
        // ends in the same toast as a pattern without a match.
        const std::string stream = page.empty() ? std::string() : scrapedStreamAddress(page, pattern);
        fnd::RunLoop::main().post([weakSelf, stream, originURL] {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Taken down before either outcome, so the overlay remains neither over the toast nor
            // over the player page.
            Common::hideWaitingOnViewControl(self);
            if (stream.empty()) self->showPageToast("暂无直播信号,请稍后重试");
            else self->pushToVideoVCWithURL(stream, originURL);
        });
    });
}

// Tries the app's own scheme first. If that does not open, an item without install text goes
// directly to its store address, and one with text asks the user first.
void QVDetailViewController::openClientApp(const fnd::Json& dic) {
    const auto item = AppConfig::sharedManager().getSchemeClientOpenURLWithAPPType(linkText(dic, "app"),
                                                                                  textList(dic.value("data", fnd::Json())));
    // No item means the configuration has nothing for this app name, so there is neither a scheme
    // nor a store address to try.
    if (!item) {
        showPageToast("播放地址错误");
        return;
    }
    auto& application = ui::Application::sharedApplication();
    if (application.openURL(item->itemSchemeURL)) return;
    if (item->itemInstallInfo.empty()) {
        application.openURL(item->itemAPPURL);
        return;
    }
    // The handler takes a copy of the store address alone. It needs nothing from the page, so
    // unlike the other handlers it holds no weak pointer.
    const std::string store = item->itemAPPURL;
    pageAlertHandler = std::make_shared<DetailAlertAnswer>([store](long index) {
        if (index == 1) ui::Application::sharedApplication().openURL(store);
    });
    ui::AlertView::create("提醒", item->itemInstallInfo, pageAlertHandler, std::string("取消"), {"安装"})->show();
}

// Suggests an app but can still play without it. If the app opens, nothing is played here;
// otherwise the same answer goes back through videoPathWithDic under its default_type, either at
// once or after the alert.
void QVDetailViewController::openRecommendedClientApp(const fnd::Json& dic) {
    const auto item = AppConfig::sharedManager().getSchemeClientOpenURLWithAPPType(linkText(dic, "app"),
                                                                                  textList(dic.value("data", fnd::Json())));
    if (item && ui::Application::sharedApplication().openURL(item->itemSchemeURL)) return;
    // Only the type changes in the copy, so the url, pattern and other values still reach the
    // route that default_type names. With default_type set to stream, the answer's own url is
    // played.
    fnd::Json fallback = dic;
    fallback["type"] = dic.value("default_type", fnd::Json());
    // A fallback to the suggestion itself would ask again (or, silenced, recurse for ever): it
    // plays as an unknown type instead.
    if (linkText(fallback, "type") == "client_recomend") fallback["type"] = nullptr;
    auto& defaults = fnd::UserDefaults::standard();
    // The build version is the key itself, so the choice not to be asked again ends when the
    // version changes.
    const std::string flagKey = appBuildVersion();
    if (defaults.boolForKey(flagKey)) {
        // The silenced route plays at once, with null for the download list, exactly as the
        // alert's skip button does.
        videoPathWithDic(fallback, fnd::Json(), requestURL);
        return;
    }
    const std::string store = item ? item->itemAPPURL : std::string();
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // Index 0 skips and plays, 1 goes to the store and plays nothing, 2 stores the flag and then
    // plays. The fallback is captured by value because the alert is answered after this method has
    // returned.
    pageAlertHandler = std::make_shared<DetailAlertAnswer>([weakSelf, fallback, store, flagKey](long index) {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (index == 1) {
            ui::Application::sharedApplication().openURL(store);
            return;
        }
        if (index == 2) fnd::UserDefaults::standard().setBool(true, flagKey);
        self->videoPathWithDic(fallback, fnd::Json(), self->requestURL);
    });
    ui::AlertView::create("提示", item ? item->itemInstallInfo : std::string(), pageAlertHandler, std::string("跳过"),
                          {"安装", "此版本不再提示"})
        ->show();
}

// Looks the channel up by name and shows a player for the video id in the answer. An answer that
// is not an object is dropped silently, while a status other than success shows a toast.
void QVDetailViewController::openTvChannel(const fnd::Json& dic) {
    KRTTvUploadServerParams params;
    params.channel_name = linkText(dic, "channel");
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    KRTTvConfigHelper::sharedInstance().fetchTvListByParams(params, [weakSelf](const fnd::Json& result) {
        if (!result.is_object()) return;
        if (result.value("status", fnd::Json()) != fnd::Json("success")) {
            showToast("打开直播失败");
            return;
        }
        auto player = ui::ViewController::create<CustomPlayerController>();
        kit::TVPlayerKit::shared().load(stripNullWithString(result.value("videoId", fnd::Json())), player, "1");
        // The page may have gone during the lookup, and without it there is nothing to present the
        // player from.
        const auto self = weakSelf.lock();
        if (!self) return;
        self->isPushing = true;
        self->presentViewController(player, true);
    });
}

std::string QVDetailViewController::getChannelLabel() const { return neiyeLabels; }

// The player is told to shut down before the page lets go of it, because others may still hold a
// reference. Clearing the pointer makes a second call do nothing.
void QVDetailViewController::destroyPlayer() {
    if (!player) return;
    player->destroyPlayer();
    player.reset();
}
