#include "follow/PushConfig.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonReading.h"

bool PushConfig::pushGetSwitchState() {
    const fnd::Json stored = fnd::UserDefaults::standard().objectForKey(kSettingKey);
    if (!stored.is_object()) return true;
    const auto found = stored.find("on-of");
    return found == stored.end() ? true : fnd::jsonAsBool(*found).value_or(true);
}
