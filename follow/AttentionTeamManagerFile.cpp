// The followed-teams file: the current list format, the old dictionary format and its
// conversion, and the message-centre notice test.
#include "account/KRTNoticeMessage.h"
#include "core/Common.h"
#include "core/UnreadableFile.h"
#include "core/StripNulls.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/json/JsonReading.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Keeps the list of followed teams on disk and tests notices against it. Writing goes from
// teamList through getWillSavePlist, which turns selected items into dictionaries of three texts.
// Reading goes through readStoredItems, which picks the parser by the shape of the value under
// kTeamKey and rewrites an old dictionary as a list. Both directions share fileHeldForTheRun_:
// once a read could not open the file, saves are skipped. The notice test works on teamCustomItem
// in memory and leaves the file alone.
std::string storedText(const fnd::Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found == entry.end() ? "" : stripNullWithString(*found);
}

std::shared_ptr<TeamItem> markedItem(std::string name, long long sport, std::string key) {
    auto item = std::make_shared<TeamItem>();
    item->infoName = std::move(name);
    item->infoBallType = sport;
    item->infoKey = std::move(key);
    item->infoSelectState = true;
    return item;
}

fnd::Json fileEntry(const TeamItem& item) {
    return fnd::Json{{"teamname", item.infoName},
                     {"teamtypename", std::to_string(item.infoBallType)},
                     {"teamkey", item.infoKey}};
}

// The boolean of a one-entry dictionary {text: boolean}, with its key.
struct OldFlag {
    std::string name;
    bool on = false;
};

// Only the first pair counts. An empty object is turned away first, because begin() would have no
// element to read; a value that jsonAsBool cannot read counts as off.
std::optional<OldFlag> oldFlagOf(const fnd::Json& entry) {
    if (!entry.is_object() || entry.empty()) return std::nullopt;
    const auto first = entry.begin();
    return OldFlag{first.key(), fnd::jsonAsBool(first.value()).value_or(false)};
}

// The whole-sport flag under "篮球" or "足球": the first element's only value.
bool oldWholeSportFlag(const fnd::Json& old, const char* sport) {
    const auto found = old.find(sport);
    if (found == old.end() || !found->is_array() || found->empty()) return false;
    const auto flag = oldFlagOf(found->front());
    return flag && flag->on;
}

// A search for empty text succeeds at position 0, so without the first test a team with no league
// would match every notice.
bool containsNonEmpty(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

}  // namespace

void AttentionTeamManager::saveFoucsToLocalPlist() const {
    if (fileHeldForTheRun_) return;
    Common::plistWriteDicToFile(fnd::Json{{kTeamKey, getWillSavePlist()}}, kFileName);
}

fnd::Json AttentionTeamManager::getWillSavePlist() const {
    auto entries = fnd::Json::array();
    for (const auto& group : teamList) {
        const auto consider = [&](const TeamItem& item) {
            if (item.infoSelectState && !isAlreadySaveTeam(item, entries)) entries.push_back(fileEntry(item));
        };
        // The group comes before its children, and the first item with a given key wins. If a
        // group carries the key of its first child, as groupsFromCatalogue can set it, and both
        // are selected, one entry is written under the group's name.
        consider(*group);
        for (const auto& child : group->infoList) consider(*child);
    }
    return entries;
}

bool AttentionTeamManager::isAlreadySaveTeam(const TeamItem& item, const fnd::Json& entries) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const fnd::Json& entry) { return storedText(entry, "teamkey") == item.infoKey; });
}

AttentionTeamManager::TeamList AttentionTeamManager::getDataFormLocalPlistWithDic(const fnd::Json& entries) {
    TeamList items;
    if (!entries.is_array()) return items;
    for (const auto& entry : entries) {
        if (!entry.is_object()) continue;
        // fileEntry wrote the sport as text, hence the parse back to a number.
        items.push_back(markedItem(storedText(entry, "teamname"),
                                   fnd::textLongLongValue(storedText(entry, "teamtypename")),
                                   storedText(entry, "teamkey")));
    }
    return items;
}

AttentionTeamManager::TeamList AttentionTeamManager::getDataFormOldWithDic(const fnd::Json& old) {
    TeamList items;
    if (!old.is_object()) return items;
    const bool wholeBasketball = oldWholeSportFlag(old, "篮球");
    const bool wholeFootball = oldWholeSportFlag(old, "足球");
    const auto addSport = [&](const char* name, long long sport) {
        auto item = markedItem(name, sport, "");
        item->infoTypeStr = name;
        items.push_back(std::move(item));
    };
    if (wholeBasketball) addSport("篮球", 0);
    if (wholeFootball) addSport("足球", 1);
    for (const auto& [group, teams] : old.items()) {
        // The two whole-sport groups were dealt with above through their flags, and 世界杯 is not
        // carried over.
        if (group == "篮球" || group == "足球" || group == "世界杯" || !teams.is_array()) continue;
        for (const auto& entry : teams) {
            const auto flag = oldFlagOf(entry);
            if (!flag || !flag->on) continue;
            const long long sport = focusTypeWithKey(group, flag->name);
            // A team is kept only if its sport is 0 or 1 and that sport is not already followed as
            // a whole. With wholeBasketball on, an NBA team (sport 0) is dropped; an entry of 其他
            // found in neither name table has sport 2 and is dropped in any case.
            if (!((sport == 0 && !wholeBasketball) || (sport == 1 && !wholeFootball))) continue;
            const bool wholeGroup = flag->name == kWholeGroupName;
            // A whole-group entry becomes one item named after the group: kWholeGroupName switched
            // on under NBA gives an item NBA with sport 0, and the break below leaves the group's
            // later entries unread.
            auto item = markedItem(wholeGroup ? group : flag->name, sport, "");
            item->infoTypeStr = group;
            items.push_back(std::move(item));
            if (wholeGroup) break;
        }
    }
    for (const auto& item : items) {
        if (item->infoName == "山猫") item->infoName = "黄蜂";
    }
    return items;
}

// Groups other than 其他 decide the sport by themselves; within 其他 the team name decides. So CBA
// gives 0, a group not named here such as 英超 gives 1, and 法甲 within 其他 gives 1 through the
// football table.
long long AttentionTeamManager::focusTypeWithKey(const std::string& group, const std::string& team) {
    if (group == "CBA" || group == "NBA" || group == "篮球") return 0;
    if (group != "其他") return 1;
    static constexpr std::array<std::string_view, 7> football{"欧冠", "欧联杯", "亚冠", "法甲",
                                                              "巴黎圣日耳曼", "摩纳哥", "天下足球"};
    static constexpr std::array<std::string_view, 3> basketball{"篮球公园", "NBA最前线", "足球之夜"};
    if (std::find(football.begin(), football.end(), team) != football.end()) return 1;
    if (std::find(basketball.begin(), basketball.end(), team) != basketball.end()) return 0;
    return 2;
}

AttentionTeamManager::TeamList AttentionTeamManager::readStoredItems() const {
    // A damaged file is kept aside and the teams start anew; one that cannot be opened now is not
    // written over in this run.
    const auto file = readDictionaryOrSetAside(kFileName);
    if (!file) {
        fileHeldForTheRun_ = true;
        return {};
    }
    const auto value = file->find(kTeamKey);
    if (value == file->end()) return {};
    if (!value->is_object()) return getDataFormLocalPlistWithDic(*value);
    // An old file is rewritten at once in the list format, so later reads meet that only.
    auto items = getDataFormOldWithDic(*value);
    auto entries = fnd::Json::array();
    // Converted items all have an empty key, so they are written directly: the key check in
    // getWillSavePlist would keep only the first of them.
    for (const auto& item : items) entries.push_back(fileEntry(*item));
    Common::plistWriteDicToFile(fnd::Json{{kTeamKey, entries}}, kFileName);
    return items;
}

// Reads the file anew on each call, so merely asking can convert an old file or set
// fileHeldForTheRun_.
bool AttentionTeamManager::isHaveFocus() const { return !readStoredItems().empty(); }

AttentionTeamManager::TeamList AttentionTeamManager::getUserCustomFocusItems() const { return readStoredItems(); }

bool AttentionTeamManager::isFocusWithMessage(const KRTNoticeMessage& message) const {
    return std::any_of(teamCustomItem.begin(), teamCustomItem.end(), [&](const TeamItemPtr& team) {
        return containsNonEmpty(message.label, team->infoTypeStr) ||
               containsNonEmpty(message.label, team->infoLeague) || containsNonEmpty(message.label, team->infoName);
    });
}

bool AttentionTeamManager::isFocusFromMessageArray(const fnd::Json& notices) const {
    if (teamCustomItem.empty()) return false;
    const auto messages = fnd::modelsFromJson<KRTNoticeMessage>(notices);
    return std::any_of(messages.begin(), messages.end(),
                       [&](const KRTNoticeMessage& message) { return isFocusWithMessage(message); });
}
