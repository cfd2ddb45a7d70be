#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <string>
#include <vector>

// A node of the team catalogue: a group (sport, league, "其他") with its children, or a team
// (the whole-group item "全部" included). It also carries the user's follow mark and the
// chooser's open state.
class TeamItem : public BaseObject, public std::enable_shared_from_this<TeamItem> {
public:
    // Children of a group, in answer order; empty for a team.
    std::vector<std::shared_ptr<TeamItem>> infoList;
    bool infoOpenState = false;
    std::string infoKey;
    std::string infoLeague;
    std::vector<std::string> infoAlias;
    std::string infoName;
    // 0 basketball, 1 football, 2 other.
    long long infoBallType = 0;
    std::string infoTypeStr;
    bool infoSelectState = false;
    std::string infoBallString;
    // The group of a child.
    std::weak_ptr<TeamItem> infoParentItem;
    bool infoIsHotLabel = false;
    std::string logo;

    // Builds a group (an object whose "list" holds elements) or a team from a catalogue object.
    void initContentWithDic(const fnd::Json& dic) override;
    // One child per object of the list (other elements are skipped), each with its parent set.
    static std::vector<std::shared_ptr<TeamItem>> getLeagueListTeamsWithDic(const fnd::Json& list,
                                                                            const std::shared_ptr<TeamItem>& item);
    // The team's upload form: "alias", "key", "league", "name" and "type" as texts.
    fnd::Json dictionaryFromModel() const;
};
