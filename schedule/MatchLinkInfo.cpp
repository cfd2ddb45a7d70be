#include "schedule/MatchLinkInfo.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "follow/LocalNotificationsManager.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/app/Application.h"

namespace {

// The value when it is a text, else "" (a missing key, null or another kind).
std::string plainTextOf(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    return found != dic.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Text, a number as its decimal text, anything else "".
std::string anyTextOf(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    return found == dic.end() ? std::string() : stripNullWithString(*found);
}

std::string withoutBoldMarks(std::string text) {
    for (const std::string mark : {"<b>", "</b>"}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    }
    return text;
}

std::string labelOf(const fnd::Json& dic) {
    for (const char* key : {"label", "lable"}) {
        if (const auto found = dic.find(key); found != dic.end() && found->is_string()) return found->get<std::string>();
    }
    return "";
}

}  // namespace

void MatchLinkInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    infoIsShow = true;
    if (!dic.is_object()) return;
    infoID = anyTextOf(dic, "id");
    infoMoreID = anyTextOf(dic, "more_id");
    infoSdate = plainTextOf(dic, "sdate");
    infoTime = plainTextOf(dic, "time");
    infoTitle = plainTextOf(dic, "title");
    infoURL = plainTextOf(dic, "url");
    if (const auto tvs = dic.find("tvs"); tvs != dic.end() && tvs->is_array()) infoTVS = *tvs;
    infoKeywords = plainTextOf(dic, "keywords");
    infoPinglun = plainTextOf(dic, "pinglun");
    infoType = plainTextOf(dic, "type");
    infoLabel = labelOf(dic);
    infoBeanOrder = plainTextOf(dic, "bean_order");
    infoGuess = plainTextOf(dic, "guess");
    homeTeam_ = plainTextOf(dic, "home_team");
    visitTeam_ = plainTextOf(dic, "visit_team");
    homeLogoURL = plainTextOf(dic, "home_logo");
    visitLogoURL = plainTextOf(dic, "visit_logo");
    total_score_h = anyTextOf(dic, "total_score_h");
    total_score_v = anyTextOf(dic, "total_score_v");
    period_cn = anyTextOf(dic, "period_cn");
    start = anyTextOf(dic, "start");
    home_score_ = anyTextOf(dic, "home_score");
    visit_score_ = anyTextOf(dic, "visit_score");
    from = anyTextOf(dic, "from");
    code = anyTextOf(dic, "code");
    update = anyTextOf(dic, "update");
    big_score_1 = anyTextOf(dic, "big_score_1");
    big_score_2 = anyTextOf(dic, "big_score_2");
}

bool MatchLinkInfo::isEqual(const MatchLinkInfo& other) const {
    return fnd::textLongLongValue(infoID) == fnd::textLongLongValue(other.infoID);
}

std::string MatchLinkInfo::homeTeam() const {
    if (!homeTeam_.empty()) return homeTeam_;
    return infoIsImprotantMatch ? "主队" : "";
}

std::string MatchLinkInfo::visitTeam() const {
    if (!visitTeam_.empty()) return visitTeam_;
    return infoIsImprotantMatch ? "客队" : "";
}

std::string MatchLinkInfo::show_title() const {
    if (infoTitle.empty()) return "暂无该比赛信息";
    return withoutBoldMarks(infoTitle.substr(0, infoTitle.find(' ')));
}

void MatchLinkInfo::updateFromEntity(const MatchLinkInfo& live) {
    period_cn = live.period_cn;
    start = live.start;
    home_score_ = live.home_score();
    visit_score_ = live.visit_score();
    from = live.from;
    code = live.code;
    update = live.update;
}

bool MatchLinkInfo::isBeginTheLive() const {
    const auto kickOff = fnd::parseDate(infoSdate + " " + infoTime, "yyyy-MM-dd HH:mm");
    return kickOff && kickOff->secondsSince1970() <= fnd::Date::now().secondsSince1970();
}

std::int64_t MatchLinkInfo::cellHeight() const {
    const bool portrait = ui::Application::sharedApplication().statusBarOrientation() == ui::InterfaceOrientation::Portrait;
    return static_cast<std::int64_t>(portrait ? portraitHeight : landscapeHeight);
}

void MatchLinkInfo::updateContentTitleAttributed() {
    if (infoTitle.find("<b>") == std::string::npos) return;
    infoIsImprotantMatch = true;
    infoTitle = withoutBoldMarks(infoTitle);
}

void MatchLinkInfo::updateCurrentMatchState() {
    if (matchStateUpdated_) return;
    matchStateUpdated_ = true;
    if (infoTime.find(':') != std::string::npos || infoTime.find("：") != std::string::npos) {
        infoMatchState = 0;
        const auto kickOff = fnd::parseDate(infoSdate + " " + infoTime, "yyyy-MM-dd HH:mm");
        const auto startSeconds =
            kickOff ? static_cast<std::int64_t>(Common::getChangeDateWith(*kickOff).secondsSince1970()) : 0;
        const auto nowSeconds = static_cast<std::int64_t>(Common::getNowDate().secondsSince1970());
        if (kickOff && startSeconds > nowSeconds) {
            if (LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(
                    startSeconds, withoutBoldMarks(infoTitle))) {
                infoMatchState = 1;
            }
        } else {
            infoMatchState = 2;
        }
        return;
    }
    if (infoTime.empty()) infoTime = "待定";
    if (infoTime != "待定") infoTime = getLinkTypeWithFilaName(infoURL);
    infoMatchState = 3;
}

std::string MatchLinkInfo::getLinkTypeWithFilaName(std::string_view path) {
    if (path.find("/quorvex") != std::string_view::npos) return "直播";
    const auto parts = fnd::split(path, "/");
    if (parts.size() < 4) return "- -";
    if (fnd::split(parts[2], "-").size() >= 3) return "新闻";
    return "视频";
}
