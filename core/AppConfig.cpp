/*
 * Holds the app's settings in one shared object that fills itself with defaults on first use and
 * is then changed value by value through setters. sharedManager creates it under a mutex and runs
 * setConfigDefault before handing it out; callers use the returned reference outside that lock.
 * The host names come from HostTable, so its entries must be in place before the first call. The
 * interval, count and lottery setters ignore unusable values, which keeps the earlier setting in
 * force.
 */
#include "core/AppConfig.h"

#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"

#include <cmath>
#include <mutex>

namespace {

std::mutex appConfigMutex;
std::unique_ptr<AppConfig> appConfigShared;

std::string configHost(const char* name) { return HostTable::shared().host(name); }

// Replaces the field only with a positive value.
void keepPositive(long long& field, long long value) {
    // Zero counts as unusable too: a field holding 10 stays 10 when given 0 or -3, and becomes 30
    // when given 30.
    if (value > 0) field = value;
}

// Both arrays are created even when a list is empty, so a reader finds "show" and "hide" in each
// section.
fnd::Json labelSection(std::initializer_list<const char*> show, std::initializer_list<const char*> hide) {
    fnd::Json section = fnd::Json::object();
    section["show"] = fnd::Json::array();
    section["hide"] = fnd::Json::array();
    for (const char* label : show) section["show"].push_back(label);
    for (const char* label : hide) section["hide"].push_back(label);
    return section;
}

fnd::Json defaultNews() {
    fnd::Json sections = fnd::Json::object();
    sections["all"] = labelSection({"全部", "欧洲杯", "NBA", "中超", "西甲"}, {"英超", "德甲", "意甲", "法甲", "CBA"});
    sections["basketball"] = labelSection({"全部", "NBA", "CBA", "勇士", "火箭"}, {});
    sections["football"] = labelSection({"全部", "欧洲杯", "中超", "西甲"}, {"英超", "德甲", "意甲", "法甲"});
    sections["nba"] = labelSection({"全部", "NBA", "CBA", "勇士", "火箭"}, {});
    return fnd::Json{{"sections", std::move(sections)}};
}

bool screenModeIs(double width, double height) {
    const auto size = ui::Screen::mainScreen().currentMode().size;
    // Width and height are compared in this order, so a mode reported as 1334 by 750 does not
    // match 750 by 1334.
    return size.width == width && size.height == height;
}

}  // namespace

AppConfig& AppConfig::sharedManager() {
    const std::lock_guard lock(appConfigMutex);
    if (!appConfigShared) {
        appConfigShared = std::make_unique<AppConfig>();
        // Runs while the mutex is held, and std::mutex is not recursive: nothing called from
        // setConfigDefault may call sharedManager.
        appConfigShared->setConfigDefault();
    }
    return *appConfigShared;
}

void AppConfig::resetForTesting() {
    const std::lock_guard lock(appConfigMutex);
    // Destroys the object, so references taken from sharedManager before this must not be used
    // again. The next call builds a new one with fresh defaults.
    appConfigShared.reset();
}

bool AppConfig::isLargePhoneScreen() { return screenModeIs(750, 1334) || screenModeIs(1242, 2208); }

void AppConfig::setConfigDefault() {
    teamSupportDomain = configHost("teamSupport");
    teamSupportRepeatAble = true;
    textLiveVersion = 2;
    danmu_interval_ = 5;
    bifen_version = 1;
    bifen_interval_ = 2;
    bifen_domain = configHost("liveScore");
    intergralvVersion = 2;
    liveTextTimerInterval_ = 1;
    liveTextSection_num_ = 2;
    liveTextLarge_sec_num_ = 10;
    timerInterval_ = 10;
    timerIntervalQuorvex_ = 30;
    haveJijing = haveLive = haveLuxiang = haveNewsTop = havePicture = haveVideotop = haveBarVideo = true;
    haveBanner = false;
    backgroundTime_ = 7200;
    matchDomain = configHost("matchData");
    matchInterval_ = 5;
    matchVersion = 2;
    urlPhp = "php";
    urlHtm = "htm";
    // Goes through the setter rather than the field so that urlIsM245 is worked out along with it.
    setUrlDomain(configHost("mainContent"));
    commentVersion = 2;
    commentSectionNum_ = 100.0;
    updalodSizeLimit = 3;
    iconNBADomain = configHost("picture") + "/uploads/team/nba/";
    iconZuqiuDomain = configHost("picture") + "/uploads/team/zuqiu/";
    iconNBAType = "png";
    iconZuqiuType = "png";
    // An empty host is ignored by these three setters, so the field would keep what it held
    // before.
    setCaipiaoHome(configHost("lotteryHome"));
    setCaipaioZuqiu(configHost("lotteryFootball"));
    setCaipiaoNba(configHost("lotteryBasketball"));
    const bool tablet = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    // Has to come before the row heights, which depend on it: 50, 40 and 60 on a large phone or a
    // tablet, 40, 35 and 55 elsewhere.
    isiPhone6_6Plus = isLargePhoneScreen() || tablet;
    rowHeightNormal = isiPhone6_6Plus ? 50 : 40;
    rowHeightLow = isiPhone6_6Plus ? 40 : 35;
    rowHeightOver = isiPhone6_6Plus ? 60 : 55;
    input_tip = "请输入点什么吧...";
    bbs = {{"domain", configHost("forum")}, {"type", "native"}, {"web_url", configHost("forum")}, {"title", "论坛"}};
    // The scheme is added to the host here, unlike in the forum and mall entries, which store the
    // host as HostTable gives it.
    encourage = {{"enable", "enable"},
                 {"domain", "https://" + configHost("goldCoin")},
                 {"rank_url", "http://" + configHost("goldCoin") + "/"}};
    protocol = "http";
    news = defaultNews();
    dictBannerIsClosed = fnd::Json::object();
    mall = {{"enable", "enable"}, {"domain", configHost("mall")}, {"type", "native"}};
}

void AppConfig::setUrlDomain(const std::string& urlDomain) {
    urlDomain_ = urlDomain;
    // An exact comparison: a different case or a trailing slash makes it false. It is worked out
    // again on each change, so the flag follows the domain.
    urlIsM245 = urlDomain == configHost("alternativeMain");
}

void AppConfig::setCaipiaoHome(const fnd::Json& caipiaoHome) {
    // Takes raw JSON and tests the stripped text, so a value that strips to nothing leaves the
    // current address alone.
    if (!stripNullWithString(caipiaoHome).empty()) caipiaoHome_ = stripNullWithString(caipiaoHome);
}

void AppConfig::setCaipaioZuqiu(const fnd::Json& caipaioZuqiu) {
    if (!stripNullWithString(caipaioZuqiu).empty()) caipaioZuqiu_ = stripNullWithString(caipaioZuqiu);
}

void AppConfig::setCaipiaoNba(const fnd::Json& caipiaoNba) {
    if (!stripNullWithString(caipiaoNba).empty()) caipiaoNba_ = stripNullWithString(caipiaoNba);
}

// These setters pass through keepPositive, so setTimerInterval(0) leaves the default of 10 and a
// timer never gets a zero or negative interval from here.
void AppConfig::setLiveTextTimerInterval(long long value) { keepPositive(liveTextTimerInterval_, value); }
void AppConfig::setLiveTextSection_num(long long value) { keepPositive(liveTextSection_num_, value); }
void AppConfig::setLiveTextLarge_sec_num(long long value) { keepPositive(liveTextLarge_sec_num_, value); }
void AppConfig::setDanmu_interval(long long value) { keepPositive(danmu_interval_, value); }
void AppConfig::setDanmu_section_num(long long value) { keepPositive(danmu_section_num_, value); }
void AppConfig::setBifen_interval(long long value) { keepPositive(bifen_interval_, value); }
void AppConfig::setTimerInterval(long long value) { keepPositive(timerInterval_, value); }
void AppConfig::setTimerIntervalQuorvex(long long value) { keepPositive(timerIntervalQuorvex_, value); }
void AppConfig::setMatchInterval(long long value) { keepPositive(matchInterval_, value); }
void AppConfig::setBackgroundTime(long long value) { keepPositive(backgroundTime_, value); }

void AppConfig::setCommentSectionNum(double value) {
    // The finite check is there for infinity, which would pass the test for a positive number; NaN
    // fails both.
    if (std::isfinite(value) && value > 0) commentSectionNum_ = value;
}

std::string AppConfig::iconDomainByType(const std::string& type) const {
    // Names must match exactly, in lower case, and an unknown one gives an empty string.
    // iconTypeByType uses the same groups; a name added to only one of them would get a folder
    // without a file type, or the reverse.
    if (type == "basketball" || type == "nba" || type == "lanqiu") return iconNBADomain;
    if (type == "football" || type == "zuqiu") return iconZuqiuDomain;
    if (type == "others" || type == "other") return iconOtherDomain;
    return "";
}

std::string AppConfig::iconTypeByType(const std::string& type) const {
    if (type == "basketball" || type == "nba" || type == "lanqiu") return iconNBAType;
    if (type == "football" || type == "zuqiu") return iconZuqiuType;
    if (type == "others" || type == "other") return iconOtherType;
    return "";
}

long long AppConfig::numAddWithOriginValue(long long originValue, long long addValue) {
    (void)addValue;
    return originValue;
}
