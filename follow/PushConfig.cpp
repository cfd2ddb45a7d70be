/*
 * Reads and writes two on/off flags held in one dictionary in the user defaults. Getters and
 * setters alike start from getPushSettingDic, which stores the initial values when there are none,
 * so even a read can write.
 */
#include "follow/PushConfig.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"

namespace {

bool pushFlagOf(const char* key) {
    const auto settings = PushConfig::getPushSettingDic();
    const auto found = settings.find(key);
    // A dictionary stored without this key counts as on, like the initial value.
    if (found == settings.end()) return true;
    return fnd::textBoolValue(stripNullWithString(*found));
}

void setPushFlag(const char* key, bool on) {
    auto settings = PushConfig::getPushSettingDic();
    // Kept as text, the form pushFlagOf reads back; the other flag is saved again unchanged.
    settings[key] = fnd::stringWithFormat("%d", on ? 1 : 0);
    fnd::UserDefaults::standard().setObject(settings, PushConfig::kSettingKey);
}

}  // namespace

fnd::Json PushConfig::getPushSettingDic() {
    auto& defaults = fnd::UserDefaults::standard();
    if (auto stored = defaults.dictionaryForKey(kSettingKey)) return *stored;
    const fnd::Json settings{{"on-of", "1"}, {"sound", "1"}};
    defaults.setObject(settings, kSettingKey);
    return settings;
}

bool PushConfig::pushGetSwitchState() { return pushFlagOf("on-of"); }

void PushConfig::pushSetSwitchState(bool on) { setPushFlag("on-of", on); }

bool PushConfig::pushGetSoundSetState() { return pushFlagOf("sound"); }

void PushConfig::pushSetSoundState(bool on) { setPushFlag("sound", on); }
