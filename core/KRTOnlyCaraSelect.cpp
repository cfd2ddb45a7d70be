/*
 * Stores the favourite-sport choice and passes it on to the news kind, the live kind, the push
 * tags and the server. autoGetOnlyCaraInfo derives a choice from the followed teams and hands it
 * to saveOnlySelect, where a choice also arrives directly. The news kind is refreshed on each
 * save; the remaining steps run only when the choice differs from the stored one.
 */
#include "core/KRTOnlyCara.h"

#include "core/SettingsFile.h"
#include "core/SharedServices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"

namespace {

// The news kind for a choice when no team is followed; none for an unknown choice.
std::optional<long long> newsTypeForChoice(long long choice) {
    if (choice == 0 || choice == 2) return 1;
    if (choice == 1) return 2;
    return std::nullopt;
}

// Here each choice has its own kind, while the news kinds join 0 and 2. An unknown choice gives
// none, so the caller keeps the current kind.
std::optional<long long> liveNavTypeForChoice(long long choice) {
    switch (choice) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 0;
        default: return std::nullopt;
    }
}

// The sports of the followed teams, one per team; none when nobody fills the entry.
std::vector<long long> followedTeamSports() {
    const auto& sports = SharedServices::shared().followedTeamSports;
    return sports ? sports() : std::vector<long long>{};
}

}  // namespace

void KRTOnlyCara::settingLiveNavShowType() {
    if (const auto type = liveNavTypeForChoice(checkoutOnlyCaraSelected())) currentLiveNavType = *type;
    SettingsFile::setValue(kLiveNavSuffix, std::to_string(currentLiveNavType));
}

void KRTOnlyCara::saveOnlySelect(long long choice) {
    const bool followsTeams = !followedTeamSports().empty();
    // With followed teams the news kind is 0 whatever the choice; otherwise choice 1 gives 2.
    const auto newsType = followsTeams ? std::optional<long long>(0) : newsTypeForChoice(choice);
    if (newsType) currentNewsType = *newsType;
    // Without a settings file only the process value changes; start-up writes the file.
    SettingsFile::setValue(kNewsSuffix, std::to_string(currentNewsType), SettingsFile::Missing::Skip);
    // Saving the same choice again ends here, so it sends no tags, report or notification.
    if (checkoutOnlyCaraSelectStatus() && checkoutOnlyCaraSelected() == choice) return;
    // Stored before the steps below, because the report sends the stored choice.
    userDefaults().setString(std::to_string(choice), kSelectedKey);
    settingLiveNavShowType();
    if (const auto& updatePushTags = SharedServices::shared().updatePushTags) updatePushTags();
    sendOnlyCaraInfoToServer();
    fnd::NotificationCenter::defaultCenter().post(kSelectDidChangeNotification);
}

void KRTOnlyCara::autoGetOnlyCaraInfo() {
    bool basketball = false;
    bool football = false;
    for (const auto sport : followedTeamSports()) {
        basketball = basketball || sport == 0;
        football = football || sport == 1;
        if (basketball && football) {
            saveOnlySelect(2);
            return;
        }
    }
    // At most one flag is set here, since both together returned inside the loop. With neither
    // set, the earlier choice stays.
    if (football) saveOnlySelect(1);
    if (basketball) saveOnlySelect(0);
}

void KRTOnlyCara::sendOnlyCaraInfoToServer() {
    if (const auto& report = SharedServices::shared().reportFavouriteSport) report();
}
