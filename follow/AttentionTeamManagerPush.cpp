// Push tags and hot labels of the followed-teams store.
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "follow/HotLabels.h"
#include "follow/TeamItem.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/kits/PushService.h"

#include <algorithm>

namespace {

// Works out the push tags for the followed teams and hands them to the push service. While
// hotString_ is empty, setUserPushLabels fetches the hot labels, and the answer is flattened into
// teamALlHotLabel; after that, calls go straight to updateUserHotPushState. That step rebuilds
// teamHotLabels from teamCustomItem and ends in pushAPServiceUpdate, which adds the tags that do
// not depend on teams. Saving or removing the user's own labels runs the same last two steps.
std::string joinedTags(const std::set<std::string>& tags) {
    std::string text;
    for (const auto& tag : tags) text += (text.empty() ? "" : ", ") + tag;
    return text;
}

// Depth first, a node before its children. A node without a name adds nothing itself, but its
// children are still visited.
void appendHotLabelsOf(const HotLabels& node, std::vector<std::string>& labels) {
    if (!node.hotName.empty()) labels.push_back(node.hotName);
    for (const auto& child : node.hotChildren) appendHotLabelsOf(*child, labels);
}

}  // namespace

void AttentionTeamManager::setUserPushLabels() {
    if (hotString_.empty()) {
        requestHotLabel();
    } else {
        updateUserHotPushState();
    }
}

void AttentionTeamManager::requestHotLabel() {
    const auto& config = AppConfig::sharedManager();
    const auto url = fnd::stringWithFormat("%@/json/label/hot.%@", config.urlDomain(), config.urlPhp);
    RequsetManager::sharedRequest()->requestFeedBackBlockOnInstance(
        [](const RequestResultPtr& result) {
            // A failed or malformed answer leaves hotString_ as it was; if that is still empty,
            // the next setUserPushLabels asks again.
            if (result->flag != 1 || !result->data || !result->data->is_array()) return;
            sharedManager().takeHotLabelAnswer(*result->data);
        },
        url);
}

void AttentionTeamManager::takeHotLabelAnswer(const fnd::Json& data) {
    // hotString_ doubles as the mark that labels have arrived. teamALlHotLabel must be filled
    // before the update below, which searches it.
    hotString_ = fnd::dumpJsonPretty(data);
    teamALlHotLabel = flattenHotLabels(data);
    updateUserHotPushState();
}

std::vector<std::string> AttentionTeamManager::flattenHotLabels(const fnd::Json& nodes) {
    std::vector<std::string> labels;
    if (!nodes.is_array()) return labels;
    for (const auto& node : nodes) {
        if (node.is_object()) appendHotLabelsOf(*BaseObject::create<HotLabels>(node), labels);
    }
    return labels;
}

void AttentionTeamManager::updateUserHotPushState() {
    // Cleared first so that the tags of a team no longer followed are not sent again.
    teamHotLabels.clear();
    for (const auto& team : teamCustomItem) {
        // An empty name would be found in every label and make the team count as hot.
        if (team->infoName.empty()) continue;
        const bool hot = std::any_of(teamALlHotLabel.begin(), teamALlHotLabel.end(), [&](const std::string& label) {
            // The label has to contain the team name, not the reverse: a label "NBA湖人" makes the
            // team "湖人" hot, a label "湖" does not.
            return label.find(team->infoName) != std::string::npos;
        });
        if (!hot) continue;
        teamHotLabels.insert(team->infoName);
        // League or type text may be empty; pushAPServiceUpdate takes the empty tag out before
        // sending.
        teamHotLabels.insert(team->infoLeague);
        teamHotLabels.insert(team->infoTypeStr);
    }
    pushAPServiceUpdate();
}

void AttentionTeamManager::pushAPServiceUpdate() const {
    auto tags = KRTOnlyCara::sharedInstance().checkoutOnlyCaraPushLabels();
    tags.insert(teamHotLabels.begin(), teamHotLabels.end());
    tags.insert(fnd::stringWithFormat("iOS%@", appShortVersion()));
    const auto& defaults = fnd::UserDefaults::standard();
    if (defaults.boolForKey("com.quorvex.mall.isVisit")) tags.insert("商城访问");
    if (defaults.boolForKey("com.quorvex.mall.isBuy")) tags.insert("商城购买");
    // The push service may refuse a whole tag set that holds an empty tag.
    tags.erase("");
    auto& push = kit::PushService::shared();
    push.setTagsAndAlias(tags, push.registrationID(), &AttentionTeamManager::tagsAliasCallback);
}

void AttentionTeamManager::tagsAliasCallback(int rescode, const std::set<std::string>& tags, const std::string& alias) {
    fnd::log(fnd::stringWithFormat("rescode: %d, \ntags: %@, \nalias: %@\n", rescode, joinedTags(tags), alias));
}

void AttentionTeamManager::saveUserCustomFocusTeamWithArr(const std::vector<std::string>& labels) {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setObject(fnd::Json(labels), kUserCustomHotFlag);
    defaults.synchronize();
    updateUserHotPushState();
}

void AttentionTeamManager::removeUserCustomFocusTeam() {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.removeObjectForKey(kUserCustomHotFlag);
    defaults.synchronize();
    updateUserHotPushState();
}

std::vector<std::string> AttentionTeamManager::getUserCustomFouceTeam() const {
    std::vector<std::string> labels;
    const auto stored = fnd::UserDefaults::standard().arrayForKey(kUserCustomHotFlag);
    if (!stored) return labels;
    for (const auto& label : *stored) {
        // Stored elements that are not text are skipped, so one odd value does not lose the rest.
        if (label.is_string()) labels.push_back(label.get<std::string>());
    }
    return labels;
}
