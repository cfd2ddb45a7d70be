#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

class TeamItem;

// One entry of a day's news list, with the questions the news lists ask of it: does it concern
// a followed team, does it carry a channel label, may it be shown in a filtered list.
class KRTGather {
public:
    std::string model;
    std::string type;
    std::string title;
    // Labels separated by "," (team, league or sport names); read from "label", else "lable".
    std::string label;
    std::string thumbnail;
    std::string createtime;
    std::string match_id;
    std::string tag;
    std::string pinglun;
    std::string url;
    std::string lvl;
    std::string filename;
    std::string saishiid;
    std::string shortTitle;
    std::string position;
    std::string porder;
    std::string color;
    std::string updatetime;
    // Absent from the entry (as opposed to present and empty).
    bool hasLvl = false;

    static const fnd::ModelMap<KRTGather>& map();

    bool isFocused() const;
    // Whether the label concerns one of the followed teams (the type plays no part).
    static bool isFocusNewsMeeage(const std::string& label, const std::string& type);
    // One followed team against the label wrapped in commas: its name as a whole element, or
    // one of its aliases anywhere.
    static bool matchLabelContainInUserAttentionTeamLabels(const std::string& wrappedLabel, long long matchType,
                                                           const TeamItem& team);
    // True for "全部", else when the text is one whole element of the label list.
    bool isConformLabel(const std::string& text) const;
    // True when lvl is absent or its integer value is 1.
    bool canShow() const;

private:
    void noteLvl(const fnd::Json& object);
};
