#pragma once

#include <memory>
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

    // Labels of followed teams that are hot right now.
    std::set<std::string> teamHotLabels;

    static constexpr const char* kFileName = "com.quorvex.client.type";
    static constexpr const char* kTeamKey = "com.quorvex.client.team";
};
