#include "schedule/MatchLinkInfo.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "follow/LocalNotificationsManager.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/app/Application.h"

namespace {

std::string plainText(const fnd::Json& dic, const char* key) {
    const auto it = dic.find(key);
    return it != dic.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string strippedOfImportanceMarks(std::string_view title) {
    return fnd::replaceAll(fnd::replaceAll(title, "<b>", ""), "</b>", "");
}

std::optional<fnd::Date> kickOffOf(const std::string& day, const std::string& time) {
    return fnd::parseDate(day + " " + time, "yyyy-MM-dd HH:mm");
}

}  // namespace

void MatchLinkInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) {
        infoIsShow = true;
        return;
    }
    auto text = [&dic](const char* key) {
        const auto it = dic.find(key);
        return it == dic.end() ? std::string() : stripNullWithString(*it);
    };
    infoID = text("id");
    infoMoreID = text("more_id");
    infoSdate = plainText(dic, "sdate");
    infoTime = plainText(dic, "time");
    infoTitle = plainText(dic, "title");
    infoURL = plainText(dic, "url");
    if (const auto it = dic.find("tvs"); it != dic.end() && it->is_array()) infoTVS = *it;
    infoKeywords = plainText(dic, "keywords");
    infoPinglun = plainText(dic, "pinglun");
    infoType = plainText(dic, "type");
    if (const auto it = dic.find("label"); it != dic.end() && it->is_string()) {
        infoLabel = it->get<std::string>();
    } else {
        infoLabel = plainText(dic, "lable");
    }
    infoBeanOrder = plainText(dic, "bean_order");
    infoGuess = plainText(dic, "guess");
    homeTeam_ = plainText(dic, "home_team");
    visitTeam_ = plainText(dic, "visit_team");
    homeLogoURL = plainText(dic, "home_logo");
    visitLogoURL = plainText(dic, "visit_logo");
    total_score_h = text("total_score_h");
    total_score_v = text("total_score_v");
    period_cn = text("period_cn");
    start = text("start");
    home_score_ = text("home_score");
    visit_score_ = text("visit_score");
    from = text("from");
    code = text("code");
    update = text("update");
    big_score_1 = text("big_score_1");
    big_score_2 = text("big_score_2");
    infoIsShow = true;
}

std::int64_t MatchLinkInfo::integerValueOfText(std::string_view text) {
    return fnd::jsonAsLongLong(fnd::Json(std::string(text))).value_or(0);
}

std::int64_t MatchLinkInfo::matchIdValue() const { return integerValueOfText(infoID); }

bool MatchLinkInfo::isEqual(const MatchLinkInfo& other) const { return matchIdValue() == other.matchIdValue(); }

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
    const auto blank = infoTitle.find(' ');
    return strippedOfImportanceMarks(std::string_view(infoTitle).substr(0, blank));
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
    const auto kickOff = kickOffOf(infoSdate, infoTime);
    return kickOff && *kickOff <= fnd::Date::now();
}

std::int64_t MatchLinkInfo::cellHeight() const {
    const bool portrait = ui::Application::sharedApplication().statusBarOrientation() == ui::InterfaceOrientation::Portrait;
    return static_cast<std::int64_t>(portrait ? portraitHeight : landscapeHeight);
}

void MatchLinkInfo::updateContentTitleAttributed() {
    if (!fnd::contains(infoTitle, "<b>")) return;
    infoIsImprotantMatch = true;
    infoTitle = strippedOfImportanceMarks(infoTitle);
}

void MatchLinkInfo::updateCurrentMatchState() {
    if (matchStateUpdated_) return;
    matchStateUpdated_ = true;
    if (fnd::contains(infoTime, ":") || fnd::contains(infoTime, "：")) {
        infoMatchState = 0;
        const auto kickOff = kickOffOf(infoSdate, infoTime);
        const auto startSeconds =
            kickOff ? static_cast<std::int64_t>(Common::getChangeDateWith(*kickOff).secondsSince1970()) : 0;
        const auto nowSeconds = static_cast<std::int64_t>(Common::getNowDate().secondsSince1970());
        if (kickOff && startSeconds > nowSeconds) {
            if (LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(
                    startSeconds, strippedOfImportanceMarks(infoTitle))) {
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
    if (fnd::contains(path, "/quorvex")) return "直播";
    const auto parts = fnd::split(path, "/");
    if (parts.size() < 4) return "- -";
    if (fnd::split(parts[2], "-").size() >= 3) return "新闻";
    return "视频";
}
