#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TeamItem;

// Fetches the team catalogue (groups of teams) from the main content host, falling back to the
// copy built into the app ("FocusLocalJson.geojson").
class FocusTeamElement : public BaseObject {
public:
    using Groups = std::vector<std::shared_ptr<TeamItem>>;
    using CatalogueBlock = std::function<void(const Groups&)>;

    static FocusTeamElement& sharedManager();

    // Fetches and builds the catalogue; the block runs once on the main thread.
    void getAttentionTeamWithBlock(CatalogueBlock block);
    // The built-in catalogue parsed, or none when the resource is missing or unreadable.
    static std::optional<fnd::Json> getLocalGeojsonData();
    // The groups of a catalogue array: sport number by group name, key from a first "全部" child.
    static Groups groupsFromCatalogue(const fnd::Json& catalogue);
    // Sport number of a top-level group by its name: 0 basketball, 1 football, 2 other.
    static long long sportOfGroupName(const std::string& name);

    // Never used.
    std::optional<fnd::Json> allData;

private:
    FocusTeamElement() = default;
};
