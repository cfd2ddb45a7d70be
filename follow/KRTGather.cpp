/*
 * Fills a news entry from its JSON object and answers the filter questions from the stored texts.
 * Label tests wrap both sides in commas, so that plain substring search compares whole list
 * elements. The followed teams are read from the shared store at each question, so an answer
 * changes with the selection and is not kept in the entry.
 */
#include "follow/KRTGather.h"

#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"

#include <algorithm>

namespace {

std::string wrappedInCommas(const std::string& text) { return fnd::stringWithFormat(",%@,", text); }

}  // namespace

const fnd::ModelMap<KRTGather>& KRTGather::map() {
    static const auto map = fnd::ModelMap<KRTGather>{
        fnd::field("model", &KRTGather::model),
        fnd::field("type", &KRTGather::type),
        fnd::field("title", &KRTGather::title),
        fnd::field({"label", "lable"}, &KRTGather::label),
        fnd::field("thumbnail", &KRTGather::thumbnail),
        fnd::field("createtime", &KRTGather::createtime),
        fnd::field("match_id", &KRTGather::match_id),
        fnd::field("tag", &KRTGather::tag),
        fnd::field("pinglun", &KRTGather::pinglun),
        fnd::field("url", &KRTGather::url),
        fnd::field("lvl", &KRTGather::lvl),
        fnd::field("filename", &KRTGather::filename),
        fnd::field("saishiid", &KRTGather::saishiid),
        fnd::field("shortTitle", &KRTGather::shortTitle),
        fnd::field("position", &KRTGather::position),
        fnd::field("porder", &KRTGather::porder),
        fnd::field("color", &KRTGather::color),
        fnd::field("updatetime", &KRTGather::updatetime),
    }.afterMapping(&KRTGather::noteLvl);
    return map;
}

// Runs after the fields are mapped, because the text in lvl alone cannot tell a missing key from
// an empty value. A null counts as missing.
void KRTGather::noteLvl(const fnd::Json& object) {
    const auto found = object.find("lvl");
    hasLvl = found != object.end() && !found->is_null();
}

bool KRTGather::isFocused() const { return isFocusNewsMeeage(label, type); }

bool KRTGather::isFocusNewsMeeage(const std::string& label, const std::string& type) {
    (void)type;
    const auto wrapped = wrappedInCommas(label);
    const auto& teams = AttentionTeamManager::sharedManager().teamCustomItem;
    return std::any_of(teams.begin(), teams.end(), [&](const auto& team) {
        return matchLabelContainInUserAttentionTeamLabels(wrapped, team->infoBallType, *team);
    });
}

bool KRTGather::matchLabelContainInUserAttentionTeamLabels(const std::string& wrappedLabel, long long matchType,
                                                           const TeamItem& team) {
    (void)matchType;
    // An empty name would become ",,", which is found in the wrapped form of an empty label. Such
    // a team is dropped before its aliases are tried.
    if (team.infoName.empty()) return false;
    if (wrappedLabel.find(wrappedInCommas(team.infoName)) != std::string::npos) return true;
    // Aliases are searched without commas, so "AB" also matches ",xABy,". Empty ones must be
    // skipped, since find("") succeeds in any label.
    return std::any_of(team.infoAlias.begin(), team.infoAlias.end(), [&](const std::string& alias) {
        return !alias.empty() && wrappedLabel.find(alias) != std::string::npos;
    });
}

bool KRTGather::isConformLabel(const std::string& text) const {
    if (text == "全部") return true;
    if (text.empty()) return false;
    // With label "NBA,CBA" the search runs over ",NBA,CBA,": "CBA" is found, while "BA" is not,
    // because ",BA," does not occur.
    return wrappedInCommas(label).find(wrappedInCommas(text)) != std::string::npos;
}

bool KRTGather::canShow() const { return !hasLvl || fnd::textLongLongValue(lvl) == 1; }
