/*
 * Turns the store's followed items into JSON, signs the request and posts it, then records an
 * accepted upload in the user defaults. The first-time entry point is a gate in front of the plain
 * upload: it looks at the stored flag, then at whether the catalogue is loaded. The plain upload
 * checks neither, so each call to it sends the current choice again.
 */
#include "follow/SubmitTeamServiceHelper.h"

#include "core/Common.h"
#include "core/DeviceTypeManager.h"
#include "core/QVAppDomainManager.h"
#include "core/TextDigests.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonText.h"

namespace {

// The flag is written for a JSON object whose "status" is the string "success". Any other answer
// leaves it unset, so the next first-time call tries again.
void takeUploadAnswer(const RequestResultPtr& result) {
    if (!result->data || !result->data->is_object()) return;
    const auto status = result->data->find("status");
    if (status == result->data->end() || !status->is_string() || status->get<std::string>() != "success") return;
    fnd::UserDefaults::standard().setString("YES", SubmitTeamServiceHelper::kUploadFlagKey);
}

}  // namespace

void SubmitTeamServiceHelper::firstTimeSubmitTeamsToService() {
    // The presence of a value is what counts here, not its text.
    if (!fnd::UserDefaults::standard().objectForKey(kUploadFlagKey).is_null()) return;
    auto& store = AttentionTeamManager::sharedManager();
    // Until the followed list is known the server must not be told "nothing followed".
    if (!store.isCatalogueLoaded()) {
        store.holdFirstTimeUpload();
        return;
    }
    submitTeamsToService();
}

fnd::Json SubmitTeamServiceHelper::uploadData() {
    auto groups = fnd::Json::array();
    auto teams = fnd::Json::array();
    for (const auto& item : AttentionTeamManager::sharedManager().teamCustomLabels) {
        // An item with the whole-group name stands for its group and goes out as one text, not as
        // a team object: the league, or the type when the league is empty. With no league and type
        // "篮球" the entry is "篮球".
        if (item->infoName == AttentionTeamManager::kWholeGroupName) {
            groups.push_back(item->infoLeague.empty() ? item->infoTypeStr : item->infoLeague);
        } else {
            teams.push_back(item->dictionaryFromModel());
        }
    }
    return fnd::Json{{"checkedGroups", groups}, {"chekedTeams", teams}};
}

std::string SubmitTeamServiceHelper::signWithUdid(const std::string& udid, const std::string& time) {
    return md5(fnd::stringWithFormat("%@%@%@", udid, ServiceKeys::value(kSigningKeyName), time));
}

void SubmitTeamServiceHelper::submitTeamsToService() {
    const auto data = fnd::dumpJson(uploadData());
    fnd::log(fnd::stringWithFormat("followed teams upload: %@", data));
    // Time and udid are read once, so the signature is computed from the same values the form
    // carries.
    const auto time = Common::getTimeTamp();
    const auto udid = QVAccount::sharedInstance().udid();
    const fnd::Json form{{"data", data},
                         {"device", fnd::stringWithFormat("ios-%@", DeviceTypeManager::getDevicePlatform())},
                         {"udid", udid},
                         {"sign", signWithUdid(udid, time)},
                         {"time", time}};
    const auto url = fnd::stringWithFormat("%@%@", QVAppDomainManager::domainAttention(), std::string("/teams/put"));
    RequsetManager::requestPostFeedBackBlock(takeUploadAnswer, url, form);
}
