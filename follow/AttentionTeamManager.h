#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TeamItem;

// The followed-teams manager: reads the user's followed teams from the Documents file
// "com.quorvex.client.type" and keeps the device's push tags in step with them.
class AttentionTeamManager {
public:
    static AttentionTeamManager& sharedManager();
    static void resetForTesting();

    // The followed teams stored under "com.quorvex.client.team", as marked items in stored
    // order; empty when the file, the value or its entries are missing or unreadable.
    std::vector<std::shared_ptr<TeamItem>> getUserCustomFocusItems() const;

    // Re-registers the push tags: the favourite-sport labels, teamHotLabels, "iOS<version>" and
    // the mall flags' tags, with the push registration identifier as alias. The answer is logged.
    void pushAPServiceUpdate() const;

    // The followed teams (the same items as getUserCustomFocusItems).
    std::vector<std::shared_ptr<TeamItem>> teamCustomItem() const { return getUserCustomFocusItems(); }
    // The catalogue of teams; none until it has been loaded. Its top-level groups "篮球" and
    // "足球" stand for following the whole sport.
    std::optional<std::vector<std::shared_ptr<TeamItem>>> teamList;
    // Labels of followed teams that are hot right now.
    std::set<std::string> teamHotLabels;

    static constexpr const char* kFileName = "com.quorvex.client.type";
    static constexpr const char* kTeamKey = "com.quorvex.client.team";
};
