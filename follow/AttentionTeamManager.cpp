/*
 * Keeps the followed teams in step with the team catalogue. teamCustomKey is the source:
 * updateAllTeamStateWithKeys turns its keys into marks on the catalogue items, and
 * filterUserCustomFocus turns the marks into the flat lists and focusType. A catalogue load fills
 * the keys from the stored choice, and a tap on an item changes them. Taps alter memory only;
 * attentionTeamChangeEvent writes the file and refreshes the push state. Code that changes the
 * keys directly must run updateAllTeamStateWithKeys before reading marks or lists.
 */
#include "follow/AttentionTeamManager.h"

#include "core/Common.h"
#include "follow/FocusTeamElement.h"
#include "follow/SubmitTeamServiceHelper.h"
#include "follow/TeamItem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/kits/Analytics.h"

#include <algorithm>
#include <mutex>

long long focusType = 0;

namespace {

// Guards the creation and reset of the shared instance only; the manager's own data is not locked.
std::mutex sharedManagerMutex;
std::unique_ptr<AttentionTeamManager> sharedManagerInstance;

bool isWholeGroupItem(const TeamItem& item) { return item.infoName == AttentionTeamManager::kWholeGroupName; }

// Each group followed by its children.
AttentionTeamManager::TeamList groupsAndChildren(const AttentionTeamManager::TeamList& groups) {
    AttentionTeamManager::TeamList flat;
    for (const auto& group : groups) {
        flat.push_back(group);
        flat.insert(flat.end(), group->infoList.begin(), group->infoList.end());
    }
    return flat;
}

// Compares pointers, not keys: two separate items with the same key would both be kept.
void appendOnce(AttentionTeamManager::TeamList& list, const AttentionTeamManager::TeamItemPtr& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

AttentionTeamManager& AttentionTeamManager::sharedManager() {
    const std::lock_guard lock(sharedManagerMutex);
    if (!sharedManagerInstance) sharedManagerInstance = std::make_unique<AttentionTeamManager>();
    return *sharedManagerInstance;
}

// Destroys the instance, so references taken from sharedManager earlier must not be used
// afterwards. focusType lives outside the object and is reset by hand.
void AttentionTeamManager::resetForTesting() {
    const std::lock_guard lock(sharedManagerMutex);
    sharedManagerInstance.reset();
    focusType = 0;
}

void AttentionTeamManager::teamPushLabelUpdate() {
    // The answer looks the manager up again instead of capturing this, so it reaches the instance
    // that exists when the answer arrives.
    FocusTeamElement::sharedManager().getAttentionTeamWithBlock(
        [](const TeamList& groups) { sharedManager().applyCatalogue(groups); });
}

void AttentionTeamManager::applyCatalogue(const TeamList& groups) {
    fnd::log(fnd::stringWithFormat("team catalogue: %ld groups", static_cast<long>(groups.size())));
    // Copies the pointers, not the items. The list must be in place before the next line, which
    // matches the stored choice against it.
    teamList = groups;
    teamCustomKey = getLocalUserCustomTeam();
    updateAllTeamStateWithKeys();
    filterUserCustomFocus();
    // Set before the block runs, so the block already sees the catalogue as loaded, with marks and
    // lists up to date.
    catalogueLoaded_ = true;
    // The block may replace itself; call a copy.
    if (const auto block = finishBlock_) block();
    setUserPushLabels();
    if (firstTimeUploadHeld_) {
        // Cleared before the call, so the held upload goes out once and a hold requested during
        // the call is not lost.
        firstTimeUploadHeld_ = false;
        SubmitTeamServiceHelper::firstTimeSubmitTeamsToService();
    }
}

std::set<std::string> AttentionTeamManager::getLocalUserCustomTeam() {
    std::set<std::string> keys;
    // With no catalogue nothing can be matched, so the stored choice is not even read.
    if (teamList.empty()) return keys;
    const auto stored = readStoredItems();
    for (const auto& group : teamList) {
        if (teamSelectState(*group, stored)) keys.insert(group->infoKey);
        for (const auto& child : group->infoList) {
            if (teamSelectState(*child, stored)) keys.insert(child->infoKey);
        }
    }
    if (!Common::plistFileExitAtPath(kFileName)) saveFoucsToLocalPlist();
    return keys;
}

bool AttentionTeamManager::teamSelectState(const TeamItem& item, const TeamList& stored) {
    return std::any_of(stored.begin(), stored.end(), [&](const TeamItemPtr& entry) {
        // A stored key decides alone: if it differs, an equal name and sport do not count as a
        // match.
        if (!entry->infoKey.empty()) return entry->infoKey == item.infoKey;
        return entry->infoName == item.infoName && entry->infoBallType == item.infoBallType;
    });
}

void AttentionTeamManager::setFocusElememtStateWithTeamInfo(const TeamItemPtr& item) {
    if (!item) return;
    item->infoSelectState = !item->infoSelectState;
    const auto parent = item->infoParentItem.lock();
    // Without a living parent the group cannot be reached, and only the item's own key changes.
    const bool wholeGroup = isWholeGroupItem(*item) && parent;
    if (item->infoSelectState) {
        teamCustomKey.insert(item->infoKey);
        if (wholeGroup) {
            for (const auto& child : parent->infoList) teamCustomKey.insert(child->infoKey);
        }
    } else {
        teamCustomKey.erase(item->infoKey);
        if (wholeGroup) {
            for (const auto& child : parent->infoList) teamCustomKey.erase(child->infoKey);
        }
    }
    // Replaces the flip above with marks worked out from the keys, which also brings the group and
    // its "全部" item into line.
    updateAllTeamStateWithKeys();
}

void AttentionTeamManager::updateAllTeamStateWithKeys() {
    // The flat list shares its items with teamList, so these marks land in the catalogue itself.
    for (const auto& item : groupsAndChildren(teamList)) {
        item->infoSelectState = teamCustomKey.contains(item->infoKey);
    }
    // Runs after all children are marked, since a group's mark is derived from them. The "全部"
    // item, when it comes first, then takes the group's mark whatever its key says. Example: with
    // "全部", A and B followed, dropping A leaves the keys of "全部" and B; A is unmarked, so the
    // group and "全部" become unmarked too. Following A and B one by one marks both without the key
    // of "全部".
    for (const auto& group : teamList) {
        group->infoSelectState = leagueAllTeamIsSelect(*group);
        if (!group->infoList.empty() && isWholeGroupItem(*group->infoList.front())) {
            group->infoList.front()->infoSelectState = group->infoSelectState;
        }
    }
    filterUserCustomFocus();
}

// A group is followed when it has teams and all of them are marked; a group without teams
// (no children, or only its whole-group item) follows its whole-group item's own mark, so an
// empty group never counts as followed.
bool AttentionTeamManager::leagueAllTeamIsSelect(const TeamItem& group) {
    const auto& children = group.infoList;
    const bool hasTeams = std::any_of(children.begin(), children.end(),
                                      [](const TeamItemPtr& child) { return !isWholeGroupItem(*child); });
    if (!hasTeams) {
        return std::any_of(children.begin(), children.end(),
                           [](const TeamItemPtr& child) { return child->infoSelectState; });
    }
    return std::all_of(children.begin(), children.end(),
                       [](const TeamItemPtr& child) { return isWholeGroupItem(*child) || child->infoSelectState; });
}

// Reads marks, not keys, so the marks must be current.
void AttentionTeamManager::filterUserCustomFocus() {
    teamCustomItem.clear();
    teamCustomLabels.clear();
    std::set<std::string> sports;
    for (const auto& group : teamList) {
        for (const auto& child : group->infoList) {
            if (!child->infoSelectState) continue;
            if (isWholeGroupItem(*child)) {
                // Whole-group items count as labels only; they add no sport and never enter
                // teamCustomItem.
                appendOnce(teamCustomLabels, child);
            } else if (!teamCutomHavingKey(child->infoKey)) {
                // A team listed in two groups under one key is taken once, from the first group
                // where it is marked.
                teamCustomItem.push_back(child);
                sports.insert(std::to_string(child->infoBallType));
                appendOnce(teamCustomLabels, child);
            }
        }
    }
    focusTypeJudgeWithArr({sports.begin(), sports.end()});
}

void AttentionTeamManager::focusTypeJudgeWithArr(const std::vector<std::string>& sports) {
    const auto holds = [&](const char* sport) { return std::find(sports.begin(), sports.end(), sport) != sports.end(); };
    struct Kind {
        long long type;
        const char* eventId;
        const char* label;
    };
    // Stands when neither "0" nor "1" is followed, which includes following nothing.
    Kind kind{3, "focus_other", "关注其他"};
    // Tested first, because either single test below would also match when both sports are
    // present. {"0", "1", "2"} gives 2, and {"0", "2"} gives 0.
    if (holds("0") && holds("1")) {
        kind = {2, "focus_basketAndFootBall", "关注篮球和足球"};
    } else if (holds("1")) {
        kind = {1, "focus_football", "关注足球"};
    } else if (holds("0")) {
        kind = {0, "focus_basketball", "关注篮球"};
    }
    focusType = kind.type;
    // Sent on every rebuild of the lists, even when the kind has not changed.
    kit::Analytics::shared().event(kind.eventId, kind.label);
}

bool AttentionTeamManager::teamCutomHavingKey(const std::string& key) const {
    return std::any_of(teamCustomItem.begin(), teamCustomItem.end(),
                       [&](const TeamItemPtr& team) { return team->infoKey == key; });
}

// Looks at followed teams only; a marked "全部" item does not match by itself.
bool AttentionTeamManager::teamCutomHavingCluster(const std::string& text) const {
    return std::any_of(teamCustomItem.begin(), teamCustomItem.end(), [&](const TeamItemPtr& team) {
        return text == team->infoName || text == team->infoLeague || text == team->infoTypeStr;
    });
}

bool AttentionTeamManager::havingSameKey(const TeamItem& item, const TeamList& list) {
    return std::any_of(list.begin(), list.end(), [&](const TeamItemPtr& other) { return other->infoKey == item.infoKey; });
}

void AttentionTeamManager::attentionTeamChangeEvent() {
    removeUserCustomFocusTeam();
    saveFoucsToLocalPlist();
    updateUserHotPushState();
}

std::uint64_t AttentionTeamManager::setGetCustomFinishBlcok(FinishBlock block) {
    finishBlock_ = std::move(block);
    // Each setting gets a new number, starting at 1, even when the block is empty.
    return ++finishBlockToken_;
}

void AttentionTeamManager::clearGetCustomFinishBlcok(std::uint64_t token) {
    // An outdated token is ignored: if one screen set its block as 1 and another then set 2, the
    // first screen's late clear with 1 leaves the second block in place.
    if (token == finishBlockToken_) finishBlock_ = nullptr;
}
