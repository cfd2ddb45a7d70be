/*
 * Reads the stored sport choice from the user defaults on each call and turns it into push labels;
 * the object itself keeps only the two current kinds.
 */
#include "core/KRTOnlyCara.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/TextValue.h"

KRTOnlyCara& KRTOnlyCara::sharedInstance() {
    static KRTOnlyCara instance;
    return instance;
}

fnd::UserDefaults& KRTOnlyCara::userDefaults() const { return fnd::UserDefaults::standard(); }

bool KRTOnlyCara::checkoutOnlyCaraSelectStatus() const { return !userDefaults().objectForKey(kSelectedKey).is_null(); }

long long KRTOnlyCara::checkoutOnlyCaraSelected() const {
    const auto text = userDefaults().stringForKey(kSelectedKey);
    // No stored choice also reads as 0, so checkoutOnlyCaraPushLabels then gives the basketball
    // labels; checkoutOnlyCaraSelectStatus tells the two cases apart.
    return text ? fnd::textLongLongValue(*text) : 0;
}

std::set<std::string> KRTOnlyCara::checkoutOnlyCaraPushLabels() const {
    switch (checkoutOnlyCaraSelected()) {
        case 0: return {"篮球", "NBA"};
        case 1: return {"足球"};
        case 2: return {"篮球", "NBA", "足球"};
        default: return {};
    }
}

void KRTOnlyCara::resetForTesting() {
    // The stored choice in the user defaults stays.
    auto& instance = sharedInstance();
    instance.currentNewsType = 0;
    instance.currentLiveNavType = 0;
}
