#include "stats/ZDataRankModule.h"

#include "platform/foundation/Json.h"
#include "stats/ZRankLeagueInfo.h"

#include <cstdlib>

namespace {

// An integer or a numeric text; anything else (null included) counts as 0.
std::int64_t importantValue(const fnd::Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return static_cast<std::int64_t>(value.get<double>());
    if (value.is_string()) return std::strtoll(value.get_ref<const std::string&>().c_str(), nullptr, 10);
    return 0;
}

}  // namespace

void ZDataRankModule::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    if (const auto important = dic.find("important"); important != dic.end()) itemImportant = importantValue(*important);
    const auto leagues = dic.find("league");
    if (leagues == dic.end() || !leagues->is_array()) return;
    itemLeagueList.emplace();
    for (const auto& entry : *leagues) {
        if (!entry.is_object()) continue;
        auto league = BaseObject::create<ZRankLeagueInfo>(entry);
        itemAllNames.push_back(league->infoName.value_or(""));
        itemLeagueList->push_back(std::move(league));
    }
}

std::shared_ptr<ZRankLeagueInfo> ZDataRankModule::leagueAtIndex(std::int64_t index) const {
    if (!itemLeagueList || index < 0 || index >= static_cast<std::int64_t>(itemLeagueList->size())) return nullptr;
    return (*itemLeagueList)[static_cast<std::size_t>(index)];
}
