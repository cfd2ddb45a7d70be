/*
 * Reads a catalogue object into a tree of items and writes a single team back as JSON. Reading is
 * recursive: an object with a non-empty "list" becomes a group and hands each element to a new
 * child, which reads itself the same way. Everything else becomes a team with its key, type,
 * league and aliases.
 */
#include "follow/TeamItem.h"

#include "core/StripNulls.h"
#include "platform/foundation/text/StringFunctions.h"

namespace {

// A missing key reads as an empty text, so callers need not test for it.
std::string dicText(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    return found == dic.end() ? "" : stripNullWithString(*found);
}

// An unknown or empty type falls to 2.
long long sportOfType(const std::string& type) {
    if (type == "篮球") return 0;
    if (type == "足球") return 1;
    return 2;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) text += separator;
        text += parts[index];
    }
    return text;
}

}  // namespace

void TeamItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoName = dicText(dic, "name");
    logo = dicText(dic, "logo");
    const auto list = dic.find("list");
    if (list != dic.end() && list->is_array() && !list->empty()) {
        // The parent link needs this item to be owned by a shared_ptr; otherwise lock() gives null
        // and the children get no parent. The return leaves the team fields as they were.
        infoList = getLeagueListTeamsWithDic(*list, weak_from_this().lock());
        return;
    }
    infoKey = dicText(dic, "key");
    infoTypeStr = dicText(dic, "type");
    infoBallType = sportOfType(infoTypeStr);
    infoLeague = dicText(dic, "league");
    infoAlias = fnd::split(dicText(dic, "alias"), ",");
    // Keeps at least one alias in a team, an empty one if need be.
    if (infoAlias.empty()) infoAlias.emplace_back();
}

std::vector<std::shared_ptr<TeamItem>> TeamItem::getLeagueListTeamsWithDic(const fnd::Json& list,
                                                                          const std::shared_ptr<TeamItem>& item) {
    std::vector<std::shared_ptr<TeamItem>> children;
    if (!list.is_array()) return children;
    for (const auto& element : list) {
        if (!element.is_object()) continue;
        auto child = std::make_shared<TeamItem>();
        // The link is weak because the parent owns its children; a strong one would keep both
        // alive forever.
        child->infoParentItem = item;
        child->initContentWithDic(element);
        children.push_back(std::move(child));
    }
    return children;
}

fnd::Json TeamItem::dictionaryFromModel() const {
    return fnd::Json{{"alias", joined(infoAlias, ",")},
                     {"key", infoKey},
                     {"league", infoLeague},
                     {"name", infoName},
                     {"type", infoTypeStr}};
}
