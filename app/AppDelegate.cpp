/*
 * Fetches the application's configuration, applies it to AppConfig and rebuilds the tab bar from
 * it. requestConfig starts a two-second countdown and a request; an unusable answer leads to
 * requestConfigOverHttp, and the end of the countdown falls back to the cached answer. These paths
 * meet in configManagerWithData, which may run more than once, so onceStepDone limits the finish
 * notice to the first run that found a configuration. A fresh answer also starts the update check,
 * which may end in a reminder alert. Separately, ningMaskblockV supplies the night dimming layer
 * over the window.
 */
#include "app/AppDelegate.h"

#include "app/KRTAdViewController.h"
#include "app/PageServices.h"
#include "app/SettingValues.h"
#include "platform/foundation/net/HttpFileServer.h"
#include "platform/foundation/net/Reachability.h"

#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "core/KRTOnlyCara.h"
#include "core/StripNulls.h"
#include "net/QVAccount.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/kits/CrashReport.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/controller/TabBarController.h"
#include "ui/ViewControllerAlert.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Belongs to the process, not to one AppDelegate: a second delegate would not post the finish
// notice again unless resetForTesting clears it.
bool onceStepDone = false;

bool isDict(const fnd::Json& value) { return value.is_object(); }

// Gives a reference into `dict`, so `dict` must outlive it; a missing key or a non-dictionary
// gives the shared null value. Results can therefore be tested by type without a separate check
// for presence.
const fnd::Json& member(const fnd::Json& dict, const char* key) {
    static const fnd::Json none;
    if (!dict.is_object()) return none;
    const auto found = dict.find(key);
    return found == dict.end() ? none : *found;
}

bool holds(const fnd::Json& list, const char* entry) {
    return std::any_of(list.begin(), list.end(), [entry](const fnd::Json& item) { return item.is_string() && item == entry; });
}

// The section's "domain" gets "https://" in front unless it already starts with "http".
fnd::Json withSecureDomain(fnd::Json section) {
    // rfind from position 0 can match only at the very start, which makes it a prefix test. The
    // section is a by-value copy, so the answer itself is not altered.
    const auto domain = section.find("domain");
    if (domain != section.end() && domain->is_string() && domain->get_ref<const std::string&>().rfind("http", 0) != 0) {
        *domain = "https://" + domain->get<std::string>();
    }
    return section;
}

std::string mainContentBase(const char* scheme) {
    std::string host = HostTable::shared().host("mainContent");
    const auto colon = host.find("://");
    if (colon != std::string::npos) host = host.substr(colon + 3);
    return std::string(scheme) + "://" + host;
}

// One entry of the configuration answer: the section it sits in (none: the top level), its key
// in that section (none: the whole section) and how it is applied. An entry whose section is
// missing or not a dictionary is skipped; the entries apply in this order.
struct ConfigEntry {
    const char* section;
    const char* key;
    void (*apply)(AppConfig& config, const fnd::Json& value);
};

bool configFlag(const fnd::Json& value) { return fnd::jsonBoolByFirstCharacter(value); }

void applyLogo(const fnd::Json& entry, std::string& domain, std::string& type) {
    if (!isDict(entry)) return;
    domain = stripNullWithString(member(entry, "domain"));
    type = stripNullWithString(member(entry, "type"));
}

// A key that is missing from a section that is there still calls apply, with a null value. An
// entry that must keep its old setting in that case has to test the value itself, as the "bifen"
// and "input_tip" entries do.
const ConfigEntry kConfigEntries[] = {
    {nullptr, "suffix", [](AppConfig& c, const fnd::Json& suffix) {
         if (!suffix.is_array()) return;
         for (const auto& item : suffix) {
             if (!isDict(item)) continue;
             const fnd::Json& origin = member(item, "origin");
             const fnd::Json& to = member(item, "to");
             const std::string target = to.is_string() ? to.get<std::string>() : stripNullWithString(to);
             if (origin == "htm") c.urlHtm = target;
             if (origin == "php") c.urlPhp = target;
         }
     }},
    {"lab", "live", [](AppConfig& c, const fnd::Json& v) { c.haveLive = configFlag(v); }},
    {"lab", "highlights", [](AppConfig& c, const fnd::Json& v) { c.haveJijing = configFlag(v); }},
    {"lab", "video", [](AppConfig& c, const fnd::Json& v) { c.haveLuxiang = configFlag(v); }},
    {"toutiao", "video", [](AppConfig& c, const fnd::Json& v) { c.haveVideotop = configFlag(v); }},
    {"toutiao", "news", [](AppConfig& c, const fnd::Json& v) { c.haveNewsTop = configFlag(v); }},
    {"upload", "file_size_limit", [](AppConfig& c, const fnd::Json& v) { c.updalodSizeLimit = fnd::jsonInteger(v); }},
    {"lottery", "index", [](AppConfig& c, const fnd::Json& v) { c.setCaipiaoHome(v); }},
    {"lottery", "zuqiu", [](AppConfig& c, const fnd::Json& v) { c.setCaipaioZuqiu(v); }},
    {"lottery", "nba", [](AppConfig& c, const fnd::Json& v) { c.setCaipiaoNba(v); }},
    {"lottery", "enable", [](AppConfig& c, const fnd::Json& v) { c.caipiaoIsShow = configFlag(v); }},
    {"lottery", "title", [](AppConfig& c, const fnd::Json& v) { c.caipiaoTitle = stripNullWithString(v); }},
    {nullptr, "client_data_version", [](AppConfig& c, const fnd::Json& v) {
         c.appSchemeVersion = fnd::jsonInteger(v);
     }},
    {"advert", "url", [](AppConfig& c, const fnd::Json& v) { c.bannerURL = stripNullWithString(v); }},
    {"advert", "enable", [](AppConfig& c, const fnd::Json& v) { c.haveBanner = configFlag(v); }},
    {"advert_config", nullptr, [](AppConfig& c, const fnd::Json& section) { c.advert_config = section; }},
    {"textlive", "version", [](AppConfig& c, const fnd::Json& v) { c.textLiveVersion = fnd::jsonInteger(v); }},
    {"textlive", "section_num", [](AppConfig& c, const fnd::Json& v) {
         c.setLiveTextSection_num(fnd::jsonInteger(v));
     }},
    {"textlive", "interval", [](AppConfig& c, const fnd::Json& v) { c.setLiveTextTimerInterval(fnd::jsonInteger(v)); }},
    {"textlive", "large_sec_num", [](AppConfig& c, const fnd::Json& v) {
         c.setLiveTextLarge_sec_num(fnd::jsonInteger(v));
     }},
    {"match_data", "domain", [](AppConfig& c, const fnd::Json& v) { c.matchDomain = stripNullWithString(v); }},
    {"match_data", "interval", [](AppConfig& c, const fnd::Json& v) { c.setMatchInterval(fnd::jsonInteger(v)); }},
    {"match_data", "version", [](AppConfig& c, const fnd::Json& v) { c.matchVersion = fnd::jsonInteger(v); }},
    {"logo", "nba", [](AppConfig& c, const fnd::Json& v) { applyLogo(v, c.iconNBADomain, c.iconNBAType); }},
    {"logo", "zuqiu", [](AppConfig& c, const fnd::Json& v) { applyLogo(v, c.iconZuqiuDomain, c.iconZuqiuType); }},
    {"logo", "other", [](AppConfig& c, const fnd::Json& v) { applyLogo(v, c.iconOtherDomain, c.iconOtherType); }},
    {"comment", "version", [](AppConfig& c, const fnd::Json& v) { c.commentVersion = fnd::jsonInteger(v); }},
    {"comment", "section_num", [](AppConfig& c, const fnd::Json& v) { c.setCommentSectionNum(fnd::jsonDouble(v)); }},
    {"comment", "input_tip", [](AppConfig& c, const fnd::Json& v) {
         if (v.is_string()) c.input_tip = v.get<std::string>();
     }},
    {"network", "bak_domain", [](AppConfig& c, const fnd::Json& v) { c.bakMainURL = stripNullWithString(v); }},
    {"team_support", "repeat", [](AppConfig& c, const fnd::Json& v) { c.teamSupportRepeatAble = configFlag(v); }},
    {"team_support", "domain", [](AppConfig& c, const fnd::Json& v) {
         const std::string domain = stripNullWithString(v);
         // An empty domain would wipe out the one in use, so it is ignored.
         if (!domain.empty()) c.teamSupportDomain = domain;
     }},
    {"danmu", "interval", [](AppConfig& c, const fnd::Json& v) { c.setDanmu_interval(fnd::jsonInteger(v)); }},
    {"danmu", "section_num", [](AppConfig& c, const fnd::Json& v) { c.setDanmu_section_num(fnd::jsonInteger(v)); }},
    {"danmu", "version", [](AppConfig& c, const fnd::Json& v) { c.danmu_version = fnd::jsonInteger(v); }},
    {"bifen", "interval", [](AppConfig& c, const fnd::Json& v) {
         if (!v.is_null()) c.setBifen_interval(fnd::jsonInteger(v));
     }},
    {"bifen", "version", [](AppConfig& c, const fnd::Json& v) {
         if (!v.is_null()) c.bifen_version = fnd::jsonInteger(v);
     }},
    {"bifen", "domain", [](AppConfig& c, const fnd::Json& v) {
         if (v.is_string()) c.bifen_domain = v.get<std::string>();
     }},
    {"home_page", "index_by_care", [](AppConfig& c, const fnd::Json& v) {
         if (isDict(v)) c.index_by_care = v;
     }},
    {"bbs", nullptr, [](AppConfig& c, const fnd::Json& section) { c.bbs = section; }},
    {"encourage", nullptr, [](AppConfig& c, const fnd::Json& section) { c.encourage = withSecureDomain(section); }},
    {"connect", "protocol", [](AppConfig& c, const fnd::Json& v) {
         if (v.is_string()) c.protocol = v.get<std::string>();
     }},
    {"player", "live_tv", [](AppConfig& c, const fnd::Json& v) { c.live_tv = configFlag(v); }},
    {"news", nullptr, [](AppConfig& c, const fnd::Json& section) { c.news = section; }},
    {"mall", nullptr, [](AppConfig& c, const fnd::Json& section) { c.mall = withSecureDomain(section); }},
    {nullptr, "play_config", [](AppConfig& c, const fnd::Json& list) {
         // The reader is a hook in PageServices and may be unset, in which case the list is passed
         // over. It can be handed a null list, because the key may be missing from the answer.
         if (const auto& read = PageServices::shared().readPlayConfigs) read(list, c);
     }},
};

void applySections(const fnd::Json& data, AppConfig& config) {
    for (const auto& entry : kConfigEntries) {
        const fnd::Json& section = entry.section ? member(data, entry.section) : data;
        if (!isDict(section)) continue;
        entry.apply(config, entry.key ? member(section, entry.key) : section);
    }
}

}  // namespace

// The object is owned by a shared_ptr from the start, because requestConfig and the update check
// call weak_from_this, which gives an empty pointer for an object that no shared_ptr owns.
std::shared_ptr<AppDelegate> AppDelegate::create() { return std::shared_ptr<AppDelegate>(new AppDelegate()); }

AppDelegate::~AppDelegate() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    if (hostReach_) hostReach_->stopNotifier();
}

std::shared_ptr<AppDelegate> AppDelegate::shareAppDelegate() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::sharedApplication().delegate());
}

void AppDelegate::resetForTesting() { onceStepDone = false; }

void AppDelegate::setAppConfig() { requestConfig(); }

// The countdown and the request run side by side: the timer ticks each second while the interval
// goes 2, 1, 0, so the cache is used after about two seconds if no answer has come. An answer that
// comes later is still applied. The callbacks hold the delegate weakly, so neither the repeating
// timer nor a slow request keeps it alive.
void AppDelegate::requestConfig() {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    setTimer(fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->timerAction();
    }));
    setTimeInterval(2);
    const AppConfig& config = AppConfig::sharedManager();
    const std::string base = config.urlIsM245 ? config.urlDomain() : mainContentBase("https");
    RequsetManager::requestFeedBackBlock(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (!self) return;
            if (result && result->data && result->data->is_object()) {
                self->configManagerWithData(*result->data, AppConfig::sharedManager());
            } else {
                self->requestConfigOverHttp();
            }
        },
        base + "/ios/config/");
}

// This is the second and last attempt. When it fails too, nothing happens here, since the
// countdown from requestConfig is what brings in the cache.
void AppDelegate::requestConfigOverHttp() {
    const AppConfig& config = AppConfig::sharedManager();
    // The repeat asks the http base, but like every request it follows the secure-connection
    // setting: with it on, a cached answer can only come from the real host.
    const std::string base = config.urlIsM245 ? config.urlDomain() : mainContentBase("http");
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (self && result && result->data && result->data->is_object()) {
                self->configManagerWithData(*result->data, AppConfig::sharedManager());
            }
        },
        base + "/ios/config/");
}

// Starting from 2, the first tick leaves 1 and the second reaches 0. The null passed then asks for
// the cache; configManagerWithData stops the timer first, so the count does not go below zero.
void AppDelegate::timerAction() {
    setTimeInterval(timeInterval_ - 1);
    if (timeInterval_ == 0) configManagerWithData(nullptr, AppConfig::sharedManager());
}

void AppDelegate::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

// Takes a fresh answer, or a non-dictionary to ask for the cached one. Stopping the timer first
// keeps the countdown from applying the cache over an answer that has just arrived.
void AppDelegate::configManagerWithData(const fnd::Json& data, AppConfig& appConfig) {
    stopTimer();
    fnd::Json config = data;
    if (config.is_object()) {
        // Property lists hold no null, and answers do carry them: the cache keeps the rest.
        fnd::Json cacheable = config;
        // Only the copy loses its nulls; the settings below are applied from `config`, which still
        // has them. A failed write is logged and does not stop the configuration from being
        // applied.
        stripNullValues(cacheable);
        if (!Common::plistWriteDicToFile(cacheable, kConfigCachePath)) fnd::log("configuration cache not written");
        checkUpdateAutoPopAlertInfo();
    } else {
        const auto cached = Common::plistReadDicFormFile(kConfigCachePath);
        if (!cached || !cached->is_object()) {
            // With neither an answer nor a cache, crash reporting still starts. onceStepDone stays
            // false here, so an answer that arrives later still does the full first run, and
            // userIsExist then runs a second time.
            userIsExist();
            return;
        }
        config = *cached;
    }
    if (const auto& nav = member(config, "nav"); nav.is_array()) {
        // havePicture has to be set before applyTabs, which turns it off again in the
        // alternative-host mode. Without a "nav" list both the tabs and this flag stay as they
        // were.
        appConfig.havePicture = fnd::jsonBoolByFirstCharacter(member(config, "img"));
        applyTabs(nav, appConfig);
    }
    applySections(config, appConfig);
    // Later runs refresh the tabs and settings above but do not repeat the steps below.
    if (onceStepDone) return;
    onceStepDone = true;
    const auto& playConfigsArrived = PageServices::shared().playConfigsArrived;
    // Comes after applySections, because the "play_config" entry is read there.
    if (!appConfig.play_configs.empty() && playConfigsArrived) playConfigsArrived();
    userIsExist();
    fnd::NotificationCenter::defaultCenter().post(kConfigRequestDidFinished);
}

// The order of the add calls is the order of the tabs, whatever the order in `nav`. This method
// also decides between the normal and the alternative-host mode, so it sets flags in the
// configuration even when there is no tab bar.
void AppDelegate::applyTabs(const fnd::Json& nav, AppConfig& appConfig) {
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    const auto add = [&tabs](const std::shared_ptr<ui::NavigationController>& controller) {
        if (controller) tabs.push_back(controller);
    };
    if (holds(nav, "match")) add(navSaishiController);
    const auto& languages = ui::Device::currentDevice().preferredLanguages();
    const std::string language = languages.empty() ? "" : languages.front();
    static constexpr const char* kChineseTags[] = {"zh-Hans", "zh-Hant", "zh-HK", "zh-TW"};
    // The tags are searched for inside the language, since it may carry a region: "zh-Hans-CN"
    // contains "zh-Hans". With such a language the video tab is added even if `nav` lacks "video";
    // with "en-US" and no "video" the alternative host is used.
    const bool chinese = std::any_of(std::begin(kChineseTags), std::end(kChineseTags),
                                     [&language](const char* tag) { return language.find(tag) != std::string::npos; });
    if (holds(nav, "video") || chinese) {
        appConfig.haveBarVideo = true;
        appConfig.urlIsM245 = false;
        add(navVideoController);
    } else {
        appConfig.haveBarVideo = false;
        appConfig.havePicture = false;
        appConfig.setUrlDomain(HostTable::shared().host("alternativeMain"));
        appConfig.urlIsM245 = true;
    }
    if (holds(nav, "news")) add(navNewsController);
    if (holds(nav, "data")) add(navcJiFengBan);
    if (holds(nav, "bbs")) add(navMoreController);
    if (!tabBarCtrl) return;
    tabBarCtrl->setViewControllers(tabs);
    if (AppConfig::sharedManager().urlIsM245 && !tabBarCtrl->viewControllers().empty()) {
        // In the alternative-host mode the last tab is dropped: for ["match", "news", "bbs"], with
        // all controllers present, match and news remain.
        auto current = tabBarCtrl->viewControllers();
        current.pop_back();
        tabBarCtrl->setViewControllers(current);
    }
}

// Starts crash reporting and labels its reports with the device id; no user is looked up.
void AppDelegate::userIsExist() {
    kit::CrashReport::shared().start(ServiceKeys::value("crashReportAppId"));
    kit::CrashReport::shared().setUserId(QVAccount::sharedInstance().udid());
}

// Compares the versions part by part as numbers, and the first difference decides: "5.10.0"
// against "5.9.3" ties at 5, then 10 > 9 gives true, where a comparison as text would put "5.10.0"
// first. Equal versions give false.
bool AppDelegate::isNewerVersion(const std::string& server, const std::string& local) {
    const auto split = [](const std::string& text) {
        std::vector<long long> parts;
        std::size_t start = 0;
        while (true) {
            const auto dot = text.find('.', start);
            // For the last part `dot` is npos, and the huge count makes substr stop at the end of
            // the text. A part without leading digits is read as 0.
            parts.push_back(std::strtoll(text.substr(start, dot - start).c_str(), nullptr, 10));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return parts;
    };
    const auto ours = split(local);
    const auto theirs = split(server);
    for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
        if (theirs[i] != ours[i]) return theirs[i] > ours[i];
    }
    return false;
}

bool AppDelegate::shouldRemindUpdate(const fnd::Json& info) {
    const fnd::Json& version = member(info, "version");
    if (!version.is_string()) return false;
    // Only one version text is remembered as dismissed, and it must match exactly: after "5.1" is
    // dismissed, "5.2" brings the reminder up again.
    const std::string dismissed =
        stripNullWithString(fnd::UserDefaults::standard().objectForKey(kAutoPopUpdateAlertKey));
    return isNewerVersion(version.get<std::string>(), appShortVersion()) && member(info, "update") == "start" &&
           dismissed != version.get<std::string>();
}

void AppDelegate::checkUpdateAutoPopAlertInfo() {
    RequsetManager::requestFeedBackBlock(
        [weak = weak_from_this()](const RequestResultPtr& result) {
            if (!result || !result->data || !shouldRemindUpdate(*result->data)) return;
            if (const auto self = weak.lock()) self->showUpdateReminder(*result->data);
        },
        AppConfig::sharedManager().urlDomain() + "/ios/");
}

std::shared_ptr<ui::AlertView> AppDelegate::showUpdateReminder(const fnd::Json& info) {
    const std::string version = stripNullWithString(member(info, "version"));
    const std::string url = stripNullWithString(member(info, "url"));
    return showAlertWithTitle(
        tabBarCtrl, "更新提醒", stripNullWithString(member(info, "info")),
        [version, url](long buttonIndex, ui::AlertView&) {
            // The buttons count from cancel at 0, then "不再提醒" and "立即更新". Cancel saves nothing, so
            // the reminder can come back after the next fresh configuration; index 1 stores the
            // version that shouldRemindUpdate compares with.
            if (buttonIndex == 1) fnd::UserDefaults::standard().setObject(version, kAutoPopUpdateAlertKey);
            if (buttonIndex == 2) ui::Application::sharedApplication().openURL(url);
        },
        "取消", "不再提醒", {"立即更新"});
}

// Builds the layer on the first call and returns the same one afterwards. Before the window exists
// the result is null, and a later call tries again.
std::shared_ptr<ui::View> AppDelegate::ningMaskblockV() {
    if (dimmingView_ || !window) return dimmingView_;
    dimmingView_ = ui::View::create(window->frame());
    dimmingView_->setBackgroundColor(gfx::Color::black());
    dimmingView_->setAlpha(0);
    // Touches must go through to the pages below, since the layer covers the whole window.
    dimmingView_->setUserInteractionEnabled(false);
    using namespace ui::Autoresizing;
    dimmingView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                                      FlexibleTopMargin | FlexibleBottomMargin);
    window->addSubview(dimmingView_);
    const std::weak_ptr<ui::View> weak = dimmingView_;
    const double night = nightBrightness();
    ui::View::animate(0.25, [weak, night] {
        if (const auto view = weak.lock()) view->setAlpha(night);
    });
    return dimmingView_;
}
