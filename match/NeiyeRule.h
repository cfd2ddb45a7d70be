#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct KRTBannerContent;

// The link rule that the service sends for a live page: it hides, adds or restricts the live
// video links the page offers. "on" removes the links whose address or name contains one of the
// hide texts and then adds the add list (entries with a true "front" at the start, the others at
// the end); "only" keeps the link dictionaries whose address or name contains one of the
// only-show texts and removes everything else; any other switch leaves the list alone.
// Matching is a plain, case-sensitive substring search. Values are kept as they came: a field
// that is missing or not a list acts as an empty list.
class NeiyeRule : public BaseObject {
public:
    // An entry of a link list: a link dictionary ("name", "url") or a banner entry, whose
    // picture address counts as its address and whose text as its name.
    using LinkEntry = std::variant<fnd::Json, std::shared_ptr<const KRTBannerContent>>;

    void initContentWithDic(const fnd::Json& dic) override;

    // Applies the rule to the list in place.
    void dealWithRuleForLinkArray(std::vector<LinkEntry>& list) const;
    // The same for a JSON list, whose entries that are not dictionaries count like banner
    // entries without address or name.
    void dealWithRuleForLinkArray(fnd::Json& list) const;

    std::optional<std::string> ruleSwitch;  // "kaiguan"
    fnd::Json ruleAddlist;                  // "add"
    fnd::Json ruleHideDomains;              // "hide" -> "domains"
    fnd::Json ruleHideNames;                // "hide" -> "names"
    fnd::Json ruleOnlyDomains;              // "onlyshow" -> "domains"
    fnd::Json ruleOnlyNames;                // "onlyshow" -> "names"
};
