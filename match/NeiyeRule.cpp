/*
 * Filters and extends a list of links according to a rule read from JSON. initContentWithDic()
 * keeps the rule's parts as raw JSON, and their types are checked when the rule is applied. Both
 * kinds of list entry are first reduced to an address and a name, so one substring test serves
 * them all. The JSON overload converts its list, runs the vector overload and converts back.
 */
#include "match/NeiyeRule.h"

#include "app/KRTBannerContent.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>

namespace {

// Returns null for a missing key and for a parent that is not a dictionary, so nested lookups can
// be chained: without "hide", both hide lists become null and match nothing.
fnd::Json ruleMember(const fnd::Json& dic, const char* key) {
    if (!dic.is_object()) return fnd::Json();
    const auto found = dic.find(key);
    return found == dic.end() ? fnd::Json() : *found;
}

// True when the text contains one of the list's texts (an empty text is contained nowhere).
bool containsAnyRuleText(const std::string& text, const fnd::Json& fragments) {
    if (!fragments.is_array()) return false;
    return std::any_of(fragments.begin(), fragments.end(), [&text](const fnd::Json& fragment) {
        if (!fragment.is_string()) return false;
        const auto& part = fragment.get_ref<const std::string&>();
        return !part.empty() && fnd::contains(text, part);
    });
}

std::string ruleLinkText(const fnd::Json& link, const char* key) {
    const auto& value = ruleMember(link, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

struct RuleLinkFacts {
    bool dictionary = false;
    std::string address;
    std::string name;
};

// A null banner or a JSON value that is not a dictionary gives empty texts, which no fragment
// matches: such an entry survives "on" and is removed by "only".
RuleLinkFacts ruleLinkFacts(const NeiyeRule::LinkEntry& entry) {
    if (const auto* json = std::get_if<fnd::Json>(&entry)) {
        if (json->is_object()) return {true, ruleLinkText(*json, "url"), ruleLinkText(*json, "name")};
        return {};
    }
    const auto& banner = std::get<std::shared_ptr<const KRTBannerContent>>(entry);
    if (!banner) return {};
    return {false, banner->img, banner->content};
}

}  // namespace

void NeiyeRule::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (const auto value = ruleMember(dic, "kaiguan"); value.is_string()) ruleSwitch = value.get<std::string>();
    ruleAddlist = ruleMember(dic, "add");
    const fnd::Json hide = ruleMember(dic, "hide");
    ruleHideDomains = ruleMember(hide, "domains");
    ruleHideNames = ruleMember(hide, "names");
    const fnd::Json only = ruleMember(dic, "onlyshow");
    ruleOnlyDomains = ruleMember(only, "domains");
    ruleOnlyNames = ruleMember(only, "names");
}

void NeiyeRule::dealWithRuleForLinkArray(std::vector<LinkEntry>& list) const {
    if (ruleSwitch == "on") {
        // Hiding comes before adding, so the added links are not tested against the hide texts.
        std::erase_if(list, [this](const LinkEntry& entry) {
            const RuleLinkFacts facts = ruleLinkFacts(entry);
            return containsAnyRuleText(facts.address, ruleHideDomains) ||
                   containsAnyRuleText(facts.name, ruleHideNames);
        });
        if (!ruleAddlist.is_array()) return;
        for (const auto& added : ruleAddlist) {
            const bool front = fnd::jsonAsBool(ruleMember(added, "front")).value_or(false);
            // Each front entry goes before those already placed, so their order is reversed:
            // adding A and then B in front of X gives B, A, X.
            if (front)
                list.insert(list.begin(), LinkEntry(added));
            else
                list.emplace_back(added);
        }
    } else if (ruleSwitch == "only") {
        std::erase_if(list, [this](const LinkEntry& entry) {
            const RuleLinkFacts facts = ruleLinkFacts(entry);
            // The dictionary flag drops banner entries here even if their texts would match. With
            // both only-show lists empty, the whole list is emptied.
            const bool kept = facts.dictionary && (containsAnyRuleText(facts.address, ruleOnlyDomains) ||
                                                   containsAnyRuleText(facts.name, ruleOnlyNames));
            return !kept;
        });
    }
}

void NeiyeRule::dealWithRuleForLinkArray(fnd::Json& list) const {
    if (!list.is_array()) return;
    std::vector<LinkEntry> entries(list.begin(), list.end());
    dealWithRuleForLinkArray(entries);
    fnd::Json result = fnd::Json::array();
    // std::get cannot throw here: the entries come from the JSON list or the JSON add list, so
    // each variant holds JSON.
    for (auto& entry : entries) result.push_back(std::move(std::get<fnd::Json>(entry)));
    list = std::move(result);
}
