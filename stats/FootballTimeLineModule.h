#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One event of a football match's timeline.
class FootballTimeLineItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    // The event kind in Chinese; also sets the icon of the kind (infoEventImageString).
    const std::optional<std::string>& infoEvent_code_cn() const { return infoEvent_code_cn_; }
    void setInfoEvent_code_cn(std::optional<std::string> kind);

    std::optional<std::string> infoID;
    std::optional<std::string> infoMatch_ID;
    std::optional<std::string> infoTeam_ID;
    std::optional<std::string> infoPlayer_ID;
    // The match minute.
    std::optional<std::string> infoTime;
    // "begin" and "end" for the marks the statistics view adds.
    std::optional<std::string> infoEvent_code;
    std::optional<std::string> infoEvent_number;
    std::optional<std::string> infoMatch_event_number;
    std::optional<std::string> infoPlayer_name_cn;
    // The team of the event: compared with the home team's id to choose the side.
    std::optional<std::string> infoS1_team_ID;
    std::optional<std::string> infoInfo;
    std::optional<std::string> infoEventString;
    // The icon image of the event's kind; none when the kind is not given.
    std::optional<std::string> infoEventImageString;

private:
    std::optional<std::string> infoEvent_code_cn_;
};

// The event timeline of a football match.
class FootballTimeLineModule : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    // One event per element of the list that is a dictionary, in order.
    static std::vector<FootballTimeLineItem> getLineUpDetailMsgWithList(const fnd::Json& list);

    std::int64_t infoID = 0;
    std::int64_t infoCode = 0;
    std::int64_t infoHostID = 0;
    std::int64_t infoVisitID = 0;
    std::string infoHostName;
    std::string infoVisitName;
    // None when the file's "data" is no list; the statistics view adds its start and end marks.
    std::optional<std::vector<FootballTimeLineItem>> infoDataList;
};
