#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {
class Date;
}

// One entry of the live schedule: a match (or a highlight, replay or news item listed with the
// matches) with its teams, logos, scores, period text, labels, link and live state. Texts the
// server leaves out read as "".
class MatchLinkInfo : public BaseObject {
public:
    std::string infoID;
    std::string infoMoreID;
    std::string infoSdate;
    std::string infoTime;
    std::string infoTitle;
    std::string infoURL;
    fnd::Json infoTVS;
    std::string infoKeywords;
    std::string infoPinglun;
    std::string infoType;
    std::string infoLabel;
    std::string infoBeanOrder;
    bool infoIsShow = false;
    std::string infoGuess;
    std::string homeLogoURL;
    std::string visitLogoURL;
    std::string total_score_h;
    std::string total_score_v;
    std::string period_cn;
    std::string start;
    std::string from;
    std::string code;
    std::string update;
    std::string big_score_1;
    std::string big_score_2;
    std::int64_t infoActivityId = 0;
    std::optional<double> infoTimeWithDate;
    // 0 scheduled, 1 reminder set, 2 begun, 3 untimed item.
    std::int64_t infoMatchState = 0;
    bool infoIsImprotantMatch = false;
    bool isLoaded = false;
    double portraitHeight = 0;
    double landscapeHeight = 0;

    void initContentWithDic(const fnd::Json& dic) override;

    // Entries are the same match when the integer values of their ids are equal.
    bool isEqual(const MatchLinkInfo& other) const;

    std::string home_score() const { return home_score_; }
    std::string visit_score() const { return visit_score_; }
    void setHome_score(std::string score) { home_score_ = std::move(score); }
    void setVisit_score(std::string score) { visit_score_ = std::move(score); }
    // The stored name, or "主队"/"客队" for an important entry without one, else "".
    std::string homeTeam() const;
    std::string visitTeam() const;
    void setHomeTeam(std::string name) { homeTeam_ = std::move(name); }
    void setVisitTeam(std::string name) { visitTeam_ = std::move(name); }
    // The row title: the title up to its first blank without the importance marks, or
    // "暂无该比赛信息" when there is no title.
    std::string show_title() const;

    // Copies the live values (period, start, scores, from, code, update) of a fresher entry.
    void updateFromEntity(const MatchLinkInfo& live);
    // True once the kick-off minute ("yyyy-MM-dd HH:mm" of day and time) has come.
    bool isBeginTheLive() const;
    // The cached row height for the current status-bar orientation.
    std::int64_t cellHeight() const;
    // Marks an entry whose title carries "<b>" as important and removes the marks.
    void updateContentTitleAttributed();
    // Classifies the entry once: scheduled, reminder set, begun or untimed.
    void updateCurrentMatchState();
    // The kind of an item link: "直播", "- -", "新闻" or "视频".
    static std::string getLinkTypeWithFilaName(std::string_view path);

private:
    std::string homeTeam_;
    std::string visitTeam_;
    std::string home_score_;
    std::string visit_score_;
    bool matchStateUpdated_ = false;
};
