/*
 * Supplies the groups the team chooser shows. getAttentionTeamWithBlock asks the server, falls
 * back to the bundled copy if the answer is not an array, and passes either one through
 * groupsFromCatalogue, so both sources get their sport numbers and keys by the same rules. The
 * block receives the finished groups, or an empty list if neither source can be used.
 */
#include "follow/FocusTeamElement.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "follow/TeamItem.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonText.h"

FocusTeamElement& FocusTeamElement::sharedManager() {
    static FocusTeamElement instance;
    return instance;
}

void FocusTeamElement::getAttentionTeamWithBlock(CatalogueBlock block) {
    const auto& config = AppConfig::sharedManager();
    const auto url = fnd::stringWithFormat("%@/json/label/attention.%@?key=%@", config.urlDomain(), config.urlHtm,
                                           Common::getTimeIdentify());
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            // Anything but an array (a failure included) falls back to the built-in copy.
            const bool usable = result->data && result->data->is_array();
            const auto catalogue = usable ? result->data : getLocalGeojsonData();
            const auto groups = catalogue ? groupsFromCatalogue(*catalogue) : Groups{};
            // Runs also when both sources failed, so a caller can end its waiting state.
            if (block) block(groups);
        },
        url);
}

std::optional<fnd::Json> FocusTeamElement::getLocalGeojsonData() {
    const auto path = fnd::AppFolders::resources() / "FocusLocalJson.geojson";
    const auto bytes = fnd::FileSystem::readFile(path);
    if (!bytes) {
        fnd::log("the built-in team catalogue is missing");
        return std::nullopt;
    }
    return fnd::parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

FocusTeamElement::Groups FocusTeamElement::groupsFromCatalogue(const fnd::Json& catalogue) {
    Groups groups;
    if (!catalogue.is_array()) return groups;
    for (const auto& element : catalogue) {
        if (!element.is_object()) continue;
        auto group = BaseObject::create<TeamItem>(element);
        group->infoBallType = sportOfGroupName(group->infoName);
        // The key comes from the first child, and only if that is 全部: children 全部 (key 12) and 湖人
        // (key 15) give the group key 12; without 全部 in front it stays empty.
        group->infoKey = "";
        if (!group->infoList.empty() && group->infoList.front()->infoName == "全部") {
            group->infoKey = group->infoList.front()->infoKey;
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Unlike focusTypeWithKey, this sees only the group, so 其他 is 2 as a whole, where the other method
// may settle on 0 or 1 by team.
long long FocusTeamElement::sportOfGroupName(const std::string& name) {
    if (name == "篮球" || name == "NBA" || name == "CBA") return 0;
    if (name == "其他") return 2;
    return 1;
}
