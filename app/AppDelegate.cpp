#include "app/AppDelegate.h"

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
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/kits/CrashReport.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/controller/TabBarController.h"
#include "video/QVHTTPFilterHelper.h"
#include "ui/ViewControllerAlert.h"
#include "video/QVPlayConfigModel.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

bool onceStepDone = false;

bool isDict(const fnd::Json& value) { return value.is_object(); }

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

void applySections(const fnd::Json& data, AppConfig& config) {
    if (const auto& suffix = member(data, "suffix"); suffix.is_array()) {
        for (const auto& item : suffix) {
            if (!isDict(item)) continue;
            const fnd::Json& origin = member(item, "origin");
            const fnd::Json& to = member(item, "to");
            const std::string target = to.is_string() ? to.get<std::string>() : stripNullWithString(to);
            if (origin == "htm") config.urlHtm = target;
            if (origin == "php") config.urlPhp = target;
        }
    }
    if (const auto& lab = member(data, "lab"); isDict(lab)) {
        config.haveLive = fnd::jsonBoolByFirstCharacter(member(lab, "live"));
        config.haveJijing = fnd::jsonBoolByFirstCharacter(member(lab, "highlights"));
        config.haveLuxiang = fnd::jsonBoolByFirstCharacter(member(lab, "video"));
    }
    if (const auto& top = member(data, "toutiao"); isDict(top)) {
        config.haveVideotop = fnd::jsonBoolByFirstCharacter(member(top, "video"));
        config.haveNewsTop = fnd::jsonBoolByFirstCharacter(member(top, "news"));
    }
    if (const auto& upload = member(data, "upload"); isDict(upload)) {
        config.updalodSizeLimit = fnd::jsonInteger(member(upload, "file_size_limit"));
    }
    if (const auto& lottery = member(data, "lottery"); isDict(lottery)) {
        config.setCaipiaoHome(member(lottery, "index"));
        config.setCaipaioZuqiu(member(lottery, "zuqiu"));
        config.setCaipiaoNba(member(lottery, "nba"));
        config.caipiaoIsShow = fnd::jsonBoolByFirstCharacter(member(lottery, "enable"));
        config.caipiaoTitle = stripNullWithString(member(lottery, "title"));
    }
    config.appSchemeVersion = fnd::jsonInteger(member(data, "client_data_version"));
    if (const auto& advert = member(data, "advert"); isDict(advert)) {
        config.bannerURL = stripNullWithString(member(advert, "url"));
        config.haveBanner = fnd::jsonBoolByFirstCharacter(member(advert, "enable"));
    }
    if (const auto& advertConfig = member(data, "advert_config"); isDict(advertConfig)) config.advert_config = advertConfig;
    if (const auto& textlive = member(data, "textlive"); isDict(textlive)) {
        config.textLiveVersion = fnd::jsonInteger(member(textlive, "version"));
        config.setLiveTextSection_num(fnd::jsonInteger(member(textlive, "section_num")));
        config.setLiveTextTimerInterval(fnd::jsonInteger(member(textlive, "interval")));
        config.setLiveTextLarge_sec_num(fnd::jsonInteger(member(textlive, "large_sec_num")));
    }
    if (const auto& match = member(data, "match_data"); isDict(match)) {
        config.matchDomain = stripNullWithString(member(match, "domain"));
        config.setMatchInterval(fnd::jsonInteger(member(match, "interval")));
        config.matchVersion = fnd::jsonInteger(member(match, "version"));
    }
    if (const auto& logo = member(data, "logo"); isDict(logo)) {
        const auto apply = [&logo](const char* key, std::string& domain, std::string& type) {
            const fnd::Json& entry = member(logo, key);
            if (!isDict(entry)) return;
            domain = stripNullWithString(member(entry, "domain"));
            type = stripNullWithString(member(entry, "type"));
        };
        apply("nba", config.iconNBADomain, config.iconNBAType);
        apply("zuqiu", config.iconZuqiuDomain, config.iconZuqiuType);
        apply("other", config.iconOtherDomain, config.iconOtherType);
    }
    if (const auto& comment = member(data, "comment"); isDict(comment)) {
        config.commentVersion = fnd::jsonInteger(member(comment, "version"));
        config.setCommentSectionNum(fnd::jsonDouble(member(comment, "section_num")));
        if (const auto& tip = member(comment, "input_tip"); tip.is_string()) config.input_tip = tip.get<std::string>();
    }
    if (const auto& network = member(data, "network"); isDict(network)) {
        config.bakMainURL = stripNullWithString(member(network, "bak_domain"));
    }
    if (const auto& support = member(data, "team_support"); isDict(support)) {
        config.teamSupportRepeatAble = fnd::jsonBoolByFirstCharacter(member(support, "repeat"));
        const std::string domain = stripNullWithString(member(support, "domain"));
        if (!domain.empty()) config.teamSupportDomain = domain;
    }
    if (const auto& danmu = member(data, "danmu"); isDict(danmu)) {
        config.setDanmu_interval(fnd::jsonInteger(member(danmu, "interval")));
        config.setDanmu_section_num(fnd::jsonInteger(member(danmu, "section_num")));
        config.danmu_version = fnd::jsonInteger(member(danmu, "version"));
    }
    if (const auto& bifen = member(data, "bifen"); isDict(bifen)) {
        if (const auto& interval = member(bifen, "interval"); !interval.is_null()) config.setBifen_interval(fnd::jsonInteger(interval));
        if (const auto& version = member(bifen, "version"); !version.is_null()) config.bifen_version = fnd::jsonInteger(version);
        if (const auto& domain = member(bifen, "domain"); domain.is_string()) config.bifen_domain = domain.get<std::string>();
    }
    if (const auto& home = member(data, "home_page"); isDict(home)) {
        if (const auto& byCare = member(home, "index_by_care"); isDict(byCare)) config.index_by_care = byCare;
    }
    if (const auto& bbs = member(data, "bbs"); isDict(bbs)) config.bbs = bbs;
    if (const auto& encourage = member(data, "encourage"); isDict(encourage)) config.encourage = withSecureDomain(encourage);
    if (const auto& connect = member(data, "connect"); isDict(connect)) {
        if (const auto& protocol = member(connect, "protocol"); protocol.is_string()) config.protocol = protocol.get<std::string>();
    }
    if (const auto& player = member(data, "player"); isDict(player)) config.live_tv = fnd::jsonBoolByFirstCharacter(member(player, "live_tv"));
    if (const auto& news = member(data, "news"); isDict(news)) config.news = news;
    if (const auto& mall = member(data, "mall"); isDict(mall)) config.mall = withSecureDomain(mall);
    if (const auto& playConfig = member(data, "play_config"); playConfig.is_array()) {
        std::vector<std::shared_ptr<QVPlayConfigModel>> models;
        for (const auto& item : playConfig) {
            if (!isDict(item)) continue;
            if (auto model = fnd::modelFromJson<QVPlayConfigModel>(item)) {
                models.push_back(std::make_shared<QVPlayConfigModel>(std::move(*model)));
            }
        }
        if (!models.empty()) config.play_configs = std::move(models);
    }
}

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::create() { return std::shared_ptr<AppDelegate>(new AppDelegate()); }

std::shared_ptr<AppDelegate> AppDelegate::shareAppDelegate() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::sharedApplication().delegate());
}

void AppDelegate::resetForTesting() { onceStepDone = false; }

void AppDelegate::setAppConfig() { requestConfig(); }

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

void AppDelegate::requestConfigOverHttp() {
    const AppConfig& config = AppConfig::sharedManager();
    // The repeat goes over plain http on purpose: it reaches networks that break TLS.
    const std::string base = config.urlIsM245 ? config.urlDomain() : mainContentBase("http");
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    RequsetManager::requestFeedBackBlockKeepingScheme(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (self && result && result->data && result->data->is_object()) {
                self->configManagerWithData(*result->data, AppConfig::sharedManager());
            }
        },
        base + "/ios/config/");
}

void AppDelegate::timerAction() {
    setTimeInterval(timeInterval_ - 1);
    if (timeInterval_ == 0) configManagerWithData(nullptr, AppConfig::sharedManager());
}

void AppDelegate::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void AppDelegate::configManagerWithData(const fnd::Json& data, AppConfig& appConfig) {
    stopTimer();
    fnd::Json config = data;
    if (config.is_object()) {
        Common::plistWriteDicToFile(config, kConfigCachePath);
        checkUpdateAutoPopAlertInfo();
    } else {
        const auto cached = Common::plistReadDicFormFile(kConfigCachePath);
        if (!cached || !cached->is_object()) {
            userIsExist();
            return;
        }
        config = *cached;
    }
    if (const auto& nav = member(config, "nav"); nav.is_array()) {
        appConfig.havePicture = fnd::jsonBoolByFirstCharacter(member(config, "img"));
        applyTabs(nav, appConfig);
    }
    applySections(config, appConfig);
    if (onceStepDone) return;
    onceStepDone = true;
    if (!appConfig.play_configs.empty()) QVHTTPFilterHelper::sharedInstance().setCanStart(true);
    userIsExist();
    fnd::NotificationCenter::defaultCenter().post(kConfigRequestDidFinished);
}

void AppDelegate::applyTabs(const fnd::Json& nav, AppConfig& appConfig) {
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    const auto add = [&tabs](const std::shared_ptr<ui::NavigationController>& controller) {
        if (controller) tabs.push_back(controller);
    };
    if (holds(nav, "match")) add(navSaishiController);
    const auto& languages = ui::Device::currentDevice().preferredLanguages();
    const std::string language = languages.empty() ? "" : languages.front();
    static constexpr const char* kChineseTags[] = {"zh-Hans", "zh-Hant", "zh-HK", "zh-TW"};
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
        auto current = tabBarCtrl->viewControllers();
        current.pop_back();
        tabBarCtrl->setViewControllers(current);
    }
}

void AppDelegate::userIsExist() {
    kit::CrashReport::shared().start(ServiceKeys::value("crashReportAppId"));
    kit::CrashReport::shared().setUserId(QVAccount::sharedInstance().udid());
}

bool AppDelegate::isNewerVersion(const std::string& server, const std::string& local) {
    const auto split = [](const std::string& text) {
        std::vector<long long> parts;
        std::size_t start = 0;
        while (true) {
            const auto dot = text.find('.', start);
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
            if (buttonIndex == 1) fnd::UserDefaults::standard().setObject(version, kAutoPopUpdateAlertKey);
            if (buttonIndex == 2) ui::Application::sharedApplication().openURL(url);
        },
        "取消", "不再提醒", {"立即更新"});
}

namespace {

// A setting's decimal text (a number is taken as it is); none when missing or not a number.
std::optional<double> settingValue(const fnd::Json& settings, const std::string& name) {
    const fnd::Json& value = member(settings, (std::string(AppDelegate::kSettingKeyPrefix) + name).c_str());
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    return number;
}

long heldInteger(const fnd::Json& settings, const std::string& name) {
    return static_cast<long>(settingValue(settings, name).value_or(0));
}

}  // namespace

void AppDelegate::getDefaultSetting() {
    fnd::Json settings = Common::plistReadDicFormFile(kSettingFile).value_or(fnd::Json::object());
    if (!settings.is_object()) settings = fnd::Json::object();
    HeldSettings held;
    held.quorvex = heldInteger(settings, "quorvex");
    if (held.quorvex == 0) held.quorvex = 2;
    held.news = heldInteger(settings, "news");
    held.audio = heldInteger(settings, "audio");
    held.bifeng = heldInteger(settings, "bifeng");
    held.rotate = heldInteger(settings, "rotate");
    held.showImg = heldInteger(settings, "showImg");
    held.bell = heldInteger(settings, "bell");
    held.notificationTime = heldInteger(settings, "notificationTime");
    held.downVideo = heldInteger(settings, "downVideo");
    held.calendar = heldInteger(settings, "calendar");
    if (const auto topline = settingValue(settings, "topline")) {
        held.topline = static_cast<long>(*topline);
    } else {
        held.topline = 2;
        settings[std::string(kSettingKeyPrefix) + "topline"] = "2";
        Common::plistWriteDicToFile(settings, kSettingFile);
    }
    held.danmuType = heldInteger(settings, "danmuType") != 0;
    held.downBackgroung = heldInteger(settings, "downBackgroung");
    held.liveNavctype = heldInteger(settings, "liveNavctype");
    held.https = heldInteger(settings, "https");
    held.night = static_cast<float>(settingValue(settings, "night").value_or(0));
    held_ = held;
    KRTOnlyCara::sharedInstance().currentNewsType = held.news;
    KRTOnlyCara::sharedInstance().currentLiveNavType = held.liveNavctype;
}

std::shared_ptr<ui::View> AppDelegate::ningMaskblockV() {
    if (dimmingView_ || !window) return dimmingView_;
    dimmingView_ = ui::View::create(window->frame());
    dimmingView_->setBackgroundColor(gfx::Color::black());
    dimmingView_->setAlpha(0);
    dimmingView_->setUserInteractionEnabled(false);
    using namespace ui::Autoresizing;
    dimmingView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    window->addSubview(dimmingView_);
    const std::weak_ptr<ui::View> weak = dimmingView_;
    const double night = held_.night;
    ui::View::animate(0.25, [weak, night] {
        if (const auto view = weak.lock()) view->setAlpha(night);
    });
    return dimmingView_;
}
