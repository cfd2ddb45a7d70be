#include "app/AppDelegate.h"

#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "core/UnreadableFile.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/YHKeychain.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonReading.h"

namespace {

constexpr const char* kImageShowModeOnceKey = "com.quorvex.once-changeImageShowMode";

const fnd::Json& settingEntry(const fnd::Json& settings, const char* suffix) {
    static const fnd::Json none;
    const auto found = settings.find(SettingsFile::key(suffix));
    return found == settings.end() ? none : *found;
}

std::int32_t settingInteger(const fnd::Json& settings, const char* suffix) {
    return static_cast<std::int32_t>(fnd::jsonAsLongLong(settingEntry(settings, suffix)).value_or(0));
}

// The settings to load: an older copy kept in the keychain moves to the file first, under the
// file's own rule (a damaged file is kept aside, one that cannot be opened now is not written
// over). The keychain copy is deleted only once the file holds it, so a failed write keeps it
// for the next start.
fnd::Json loadSettingsMovingKeychainCopy() {
    const auto kept = YHKeychain::keyChainLoad(SettingsFile::kFileName);
    if (!kept || !kept->is_object()) return SettingsFile::read();
    if (readDictionaryOrSetAside(SettingsFile::kFileName) && Common::plistWriteDicToFile(*kept, SettingsFile::kFileName))
        YHKeychain::keyChainDelete(SettingsFile::kFileName);
    return *kept;
}

}  // namespace

void AppDelegate::getDefaultSetting() {
    const fnd::Json settings = loadSettingsMovingKeychainCopy();
    SettingValues& values = SettingValues::shared();
    values.quorvex = settingInteger(settings, "quorvex");
    if (values.quorvex == 0) values.quorvex = 2;
    values.quorvexPageNames = {{"1", "新闻"}, {"2", "关注"}, {"3", "重要"}, {"4", "全部"}};
    values.news = settingInteger(settings, "news");
    values.audio = settingInteger(settings, "audio");
    values.bifeng = settingInteger(settings, "bifeng");
    values.rotate = settingInteger(settings, "rotate");
    values.showImg = settingInteger(settings, "showImg");
    auto& defaults = fnd::UserDefaults::standard();
    // Preferences that were set aside or could not be read say nothing of whether the mode was
    // changed once already: the stored setting stays.
    if (defaults.storedValuesWereRead() && defaults.objectForKey(kImageShowModeOnceKey).is_null()) {
        values.showImg = 1;
        SettingsFile::setValue("showImg", "1");
        defaults.setObject("YES", kImageShowModeOnceKey);
    }
    values.bell = settingInteger(settings, "bell");
    values.notificationTime = settingInteger(settings, "notificationTime");
    values.downVideo = settingInteger(settings, "downVideo");
    float night = static_cast<float>(fnd::jsonAsDouble(settingEntry(settings, "night")).value_or(0));
    values.calendar = settingInteger(settings, "calendar");
    values.topline = settingInteger(settings, "topline");
    values.danmuType = fnd::jsonAsBool(settingEntry(settings, "danmuType")).value_or(false);
    if (!settings.contains(SettingsFile::key("topline"))) {
        values.topline = 2;
        SettingsFile::setValue("topline", "2");
    }
    // Compared as a double: a stored 0.7 reads as a float just below 0.7 and stays.
    if (static_cast<double>(night) > 0.7) night = 0.7f;
    setNightBrightness(night);
    values.downBackgroung = settingInteger(settings, "downBackgroung");
    values.liveNavctype = settingInteger(settings, "liveNavctype");
    values.https = settingInteger(settings, "https");
    KRTOnlyCara::sharedInstance().currentNewsType = values.news;
    KRTOnlyCara::sharedInstance().currentLiveNavType = values.liveNavctype;
}
