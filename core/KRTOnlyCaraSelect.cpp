#include "core/KRTOnlyCara.h"

#include "core/Common.h"
#include "core/HostTable.h"
#include "core/SettingsFile.h"
#include "core/TextDigests.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/hud/Toast.h"

namespace {

// The news kind for a choice when no team is followed; none for an unknown choice.
std::optional<long long> newsTypeForChoice(long long choice) {
    if (choice == 0 || choice == 2) return 1;
    if (choice == 1) return 2;
    return std::nullopt;
}

std::optional<long long> liveNavTypeForChoice(long long choice) {
    switch (choice) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 0;
        default: return std::nullopt;
    }
}

void showInfoOfAnswer(const RequestResultPtr& result) {
    if (!result || !result->data || !result->data->is_object()) return;
    const auto info = result->data->find("info");
    if (info != result->data->end() && info->is_string()) ui::Toast::showText(info->get<std::string>());
}

}  // namespace

void KRTOnlyCara::settingLiveNavShowType() {
    if (const auto type = liveNavTypeForChoice(checkoutOnlyCaraSelected())) currentLiveNavType = *type;
    SettingsFile::setValue(kLiveNavSuffix, std::to_string(currentLiveNavType));
}

void KRTOnlyCara::saveOnlySelect(long long choice) {
    const bool followsTeams = !AttentionTeamManager::sharedManager().getUserCustomFocusItems().empty();
    const auto newsType = followsTeams ? std::optional<long long>(0) : newsTypeForChoice(choice);
    if (newsType) currentNewsType = *newsType;
    // Without a settings file only the process value changes; start-up writes the file.
    SettingsFile::setValue(kNewsSuffix, std::to_string(currentNewsType), SettingsFile::Missing::Skip);
    if (checkoutOnlyCaraSelectStatus() && checkoutOnlyCaraSelected() == choice) return;
    userDefaults().setString(std::to_string(choice), kSelectedKey);
    settingLiveNavShowType();
    AttentionTeamManager::sharedManager().pushAPServiceUpdate();
    sendOnlyCaraInfoToServer();
    fnd::NotificationCenter::defaultCenter().post(kSelectDidChangeNotification);
}

void KRTOnlyCara::autoGetOnlyCaraInfo() {
    bool basketball = false;
    bool football = false;
    for (const auto& team : AttentionTeamManager::sharedManager().getUserCustomFocusItems()) {
        basketball = basketball || team->infoBallType == 0;
        football = football || team->infoBallType == 1;
        if (basketball && football) {
            saveOnlySelect(2);
            return;
        }
    }
    if (football) saveOnlySelect(1);
    if (basketball) saveOnlySelect(0);
}

void KRTOnlyCara::sendOnlyCaraInfoToServer() {
    const std::string care = std::to_string(checkoutOnlyCaraSelected() + 1);
    const std::string time = Common::getTimeTamp();
    const std::string udid = QVAccount::sharedInstance().udid();
    const std::string chk = md5(udid + ServiceKeys::value("favouriteSportSalt") + time);
    const std::string url = fnd::stringWithFormat("%@%@?chk=%@&time=%@&udid=%@&care=%@",
                                                  HostTable::shared().host("comment"), std::string("/care/"), chk,
                                                  time, udid, care);
    RequsetManager::requestFeedBackBlock(showInfoOfAnswer, url);
}
