/*
 * Reads a schedule dictionary into a match entry and derives what the rows show from it: team
 * names, title, height, link kind and live state. The raw title keeps its importance marks until
 * updateContentTitleAttributed() turns them into a flag, which the fallback team names depend on.
 * updateCurrentMatchState() compares the kick-off with the present time or, for an entry without a
 * clock time, may replace `infoTime` by a word for its link. updateFromEntity() later brings in
 * fresher live values and leaves the identity and title alone.
 */
#include "schedule/MatchLinkInfo.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "follow/LocalNotificationsManager.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/app/Application.h"

#include <unordered_map>

namespace {

// Removes the opening and closing marks independently, so an unpaired one goes too.
std::string strippedOfImportanceMarks(std::string_view title) {
    return fnd::replaceAll(fnd::replaceAll(title, "<b>", ""), "</b>", "");
}

// Gives no date when the joined text cannot be parsed, and callers have to decide what that means:
// isBeginTheLive() says no, while updateCurrentMatchState() counts the match as begun.
std::optional<fnd::Date> kickOffOf(const std::string& day, const std::string& time) {
    return fnd::parseDate(day + " " + time, "yyyy-MM-dd HH:mm");
}

}  // namespace

void MatchLinkInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    // Set before the type check, so an entry made from something other than a dictionary is shown
    // as well.
    infoIsShow = true;
    if (!dic.is_object()) return;
    // Each key of the dictionary is looked up once: a day holds thousands of entries, and most of
    // the keys read are missing from most of them.
    using Member = std::string MatchLinkInfo::*;
    enum class Reading {
        Text,          // text only
        ScalarAsText,  // numbers and booleans read as their text too (the null-safe reading)
        List,          // "tvs": a list only
        Label,         // "label"
        OldLabel,      // "lable", the older spelling
    };
    struct Field {
        Reading reading;
        // Null for the keys that need their own handling: "tvs" and both label spellings.
        Member member = nullptr;
    };
    // Built once for all entries. The keys are views of string literals, which live as long as the
    // program, so the views stay valid.
    static const std::unordered_map<std::string_view, Field> fields = {
        {"id", {Reading::ScalarAsText, &MatchLinkInfo::infoID}},
        {"more_id", {Reading::ScalarAsText, &MatchLinkInfo::infoMoreID}},
        {"sdate", {Reading::Text, &MatchLinkInfo::infoSdate}},
        {"time", {Reading::Text, &MatchLinkInfo::infoTime}},
        {"title", {Reading::Text, &MatchLinkInfo::infoTitle}},
        {"url", {Reading::Text, &MatchLinkInfo::infoURL}},
        {"tvs", {Reading::List}},
        {"keywords", {Reading::Text, &MatchLinkInfo::infoKeywords}},
        {"pinglun", {Reading::Text, &MatchLinkInfo::infoPinglun}},
        {"type", {Reading::Text, &MatchLinkInfo::infoType}},
        {"label", {Reading::Label}},
        {"lable", {Reading::OldLabel}},
        {"bean_order", {Reading::Text, &MatchLinkInfo::infoBeanOrder}},
        {"guess", {Reading::Text, &MatchLinkInfo::infoGuess}},
        {"home_team", {Reading::Text, &MatchLinkInfo::homeTeam_}},
        {"visit_team", {Reading::Text, &MatchLinkInfo::visitTeam_}},
        {"home_logo", {Reading::Text, &MatchLinkInfo::homeLogoURL}},
        {"visit_logo", {Reading::Text, &MatchLinkInfo::visitLogoURL}},
        {"total_score_h", {Reading::ScalarAsText, &MatchLinkInfo::total_score_h}},
        {"total_score_v", {Reading::ScalarAsText, &MatchLinkInfo::total_score_v}},
        {"period_cn", {Reading::ScalarAsText, &MatchLinkInfo::period_cn}},
        {"start", {Reading::ScalarAsText, &MatchLinkInfo::start}},
        {"home_score", {Reading::ScalarAsText, &MatchLinkInfo::home_score_}},
        {"visit_score", {Reading::ScalarAsText, &MatchLinkInfo::visit_score_}},
        {"from", {Reading::ScalarAsText, &MatchLinkInfo::from}},
        {"code", {Reading::ScalarAsText, &MatchLinkInfo::code}},
        {"update", {Reading::ScalarAsText, &MatchLinkInfo::update}},
        {"big_score_1", {Reading::ScalarAsText, &MatchLinkInfo::big_score_1}},
        {"big_score_2", {Reading::ScalarAsText, &MatchLinkInfo::big_score_2}},
    };
    // A key the dictionary lacks leaves its member empty.
    for (const auto& [key, field] : fields) {
        if (field.member) (this->*field.member).clear();
    }
    // The two spellings can come in either order, so the loop only remembers where they are and
    // the choice is made afterwards. The pointers stay valid because `dic` is not changed
    // meanwhile.
    const fnd::Json* label = nullptr;
    const fnd::Json* lable = nullptr;
    for (auto entry = dic.begin(); entry != dic.end(); ++entry) {
        const auto found = fields.find(entry.key());
        // Unknown keys are passed over, so additions on the server do no harm here.
        if (found == fields.end()) continue;
        const fnd::Json& value = entry.value();
        const Field& field = found->second;
        switch (field.reading) {
        case Reading::Text:
            // A value of another type is ignored, and the member stays empty from the clearing
            // above.
            if (value.is_string()) this->*field.member = value.get_ref<const std::string&>();
            break;
        case Reading::ScalarAsText: this->*field.member = stripNullWithString(value); break;
        case Reading::List:
            if (value.is_array()) infoTVS = value;
            break;
        case Reading::Label: label = &value; break;
        case Reading::OldLabel: lable = &value; break;
        }
    }
    // "label" when it is text, else the older spelling "lable".
    if (label && label->is_string()) {
        // Being text is what counts, not being filled: an empty "label" still wins over a filled
        // "lable".
        infoLabel = label->get_ref<const std::string&>();
    } else if (lable && lable->is_string()) {
        infoLabel = lable->get_ref<const std::string&>();
    } else {
        infoLabel.clear();
    }
}

std::int64_t MatchLinkInfo::integerValueOfText(std::string_view text) {
    // The text is wrapped as a JSON string to use the shared number reader; text it cannot read as
    // a number gives 0.
    return fnd::jsonAsLongLong(fnd::Json(std::string(text))).value_or(0);
}

std::int64_t MatchLinkInfo::matchIdValue() const { return integerValueOfText(infoID); }

// Ids are compared as numbers, so two entries whose ids are empty or unreadable both count as 0
// and are equal.
bool MatchLinkInfo::isEqual(const MatchLinkInfo& other) const { return matchIdValue() == other.matchIdValue(); }

std::string MatchLinkInfo::homeTeam() const {
    if (!homeTeam_.empty()) return homeTeam_;
    // The flag is set by updateContentTitleAttributed(), so before that call a nameless important
    // match still gives "".
    return infoIsImprotantMatch ? "主队" : "";
}

std::string MatchLinkInfo::visitTeam() const {
    if (!visitTeam_.empty()) return visitTeam_;
    return infoIsImprotantMatch ? "客队" : "";
}

std::string MatchLinkInfo::show_title() const {
    if (infoTitle.empty()) return "暂无该比赛信息";
    const auto blank = infoTitle.find(' ');
    // Without a blank, find() returns npos and the whole title is taken. "<b>甲-乙</b> 决赛" gives
    // "甲-乙", as the cut comes before the marks are removed.
    return strippedOfImportanceMarks(std::string_view(infoTitle).substr(0, blank));
}

// Values are taken over even when empty, so a live entry without a period clears the old one. The
// total and big scores are not touched.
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
    // A missing or unreadable kick-off counts as not begun.
    return kickOff && *kickOff <= fnd::Date::now();
}

std::int64_t MatchLinkInfo::cellHeight() const {
    const bool portrait = ui::Application::sharedApplication().statusBarOrientation() == ui::InterfaceOrientation::Portrait;
    // The cast drops the fraction, so 85.6 becomes 85. Every orientation other than upright
    // portrait uses the landscape height.
    return static_cast<std::int64_t>(portrait ? portraitHeight : landscapeHeight);
}

void MatchLinkInfo::updateContentTitleAttributed() {
    // Only the opening mark counts. After the first call the mark is gone, so calling again
    // changes nothing and the flag stays set.
    if (!fnd::contains(infoTitle, "<b>")) return;
    infoIsImprotantMatch = true;
    infoTitle = strippedOfImportanceMarks(infoTitle);
}

void MatchLinkInfo::updateCurrentMatchState() {
    // The guard keeps the result stable, because the untimed branch rewrites `infoTime` and a
    // second pass would work on the replaced text. It also means that a state of 0 does not move
    // to 2 by itself when the match begins.
    if (matchStateUpdated_) return;
    matchStateUpdated_ = true;
    // A colon, plain or full-width, is what makes the text a clock time; all other text takes the
    // untimed branch below.
    if (fnd::contains(infoTime, ":") || fnd::contains(infoTime, "：")) {
        infoMatchState = 0;
        const auto kickOff = kickOffOf(infoSdate, infoTime);
        const auto startSeconds =
            kickOff ? static_cast<std::int64_t>(Common::getChangeDateWith(*kickOff).secondsSince1970()) : 0;
        const auto nowSeconds = static_cast<std::int64_t>(Common::getNowDate().secondsSince1970());
        // Both times are cut to whole seconds, and a start equal to the present second counts as
        // begun. A time that could not be parsed goes to the other branch too.
        if (kickOff && startSeconds > nowSeconds) {
            // The reminder is looked up by start second and title without marks, so the answer is
            // the same whether or not the marks have already been removed from `infoTitle`.
            if (LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(
                    startSeconds, strippedOfImportanceMarks(infoTitle))) {
                infoMatchState = 1;
            }
        } else {
            infoMatchState = 2;
        }
        return;
    }
    // An empty time becomes "待定", which the next line leaves alone. Other text without a colon is
    // replaced by the kind of the link.
    if (infoTime.empty()) infoTime = "待定";
    if (infoTime != "待定") infoTime = getLinkTypeWithFilaName(infoURL);
    infoMatchState = 3;
}

std::string MatchLinkInfo::getLinkTypeWithFilaName(std::string_view path) {
    if (fnd::contains(path, "/quorvex")) return "直播";
    const auto parts = fnd::split(path, "/");
    // Guards the access to parts[2] as well. A leading slash gives an empty first part, so
    // "/a/1.htm" has three parts and yields "- -".
    if (parts.size() < 4) return "- -";
    // Two hyphens in the third part make three pieces, as in a date: "/a/2020-01-02/1.htm" is
    // "新闻", while "/a/b/1.htm" falls through to "视频".
    if (fnd::split(parts[2], "-").size() >= 3) return "新闻";
    return "视频";
}
