#include "match/LiveTextElement.h"

#include "coins/GuessElement.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>
#include <limits>

namespace {

// The string rule: a string sets the field, anything else leaves it absent.
void readEntryText(const fnd::Json& dic, const char* key, std::optional<std::string>& field) {
    const auto found = dic.find(key);
    if (found != dic.end() && found->is_string()) field = found->get<std::string>();
}

// The integer rule: a present, non-null number or numeric text sets the field; lists and
// dictionaries count as absent.
template <class Integer>
void readEntryInteger(const fnd::Json& dic, const char* key, Integer& field) {
    const auto found = dic.find(key);
    if (found == dic.end() || found->is_null() || found->is_structured()) return;
    const long long value = fnd::jsonAsLongLong(*found).value_or(0);
    field = static_cast<Integer>(std::clamp<long long>(value, std::numeric_limits<Integer>::min(),
                                                       std::numeric_limits<Integer>::max()));
}

// The text-always rule.
std::string entryScoreText(const fnd::Json& dic, const char* key) { return stripNullWithString(dic.value(key, fnd::Json())); }

}  // namespace

void LiveTextElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoHome_socre = entryScoreText(dic, "home_score");
    readEntryText(dic, "pid_text", pid_text);
    readEntryText(dic, "img_url", infoImg_url);
    readEntryInteger(dic, "live_id", infoLive_ID);
    readEntryInteger(dic, "live_sid", infoLive_SID);
    readEntryInteger(dic, "live_pid", infoLive_pid);
    readEntryText(dic, "live_text", infoLive_text);
    if (const auto time = dic.find("live_time"); time != dic.end() && time->is_string()) {
        setInfoLive_time(time->get<std::string>());
    }
    readEntryInteger(dic, "room_id", infoRoom_id);
    readEntryText(dic, "sn_description", infoSn_description);
    readEntryInteger(dic, "sn_event_num", infoSn_event_num);
    readEntryText(dic, "sn_game_clock", infoSn_game_clock);
    readEntryInteger(dic, "sn_home_score", infoSn_home_score);
    readEntryInteger(dic, "sn_if_pic", infoSn_if_Pic);
    readEntryText(dic, "sn_last_name", infoSn_last_name);
    readEntryText(dic, "sn_locationx", infoSn_locationx);
    readEntryText(dic, "sn_locationy", infoSn_locationy);
    readEntryInteger(dic, "sn_msg_type", infoSn_msg_type);
    readEntryInteger(dic, "sn_period", infoSn_period);
    readEntryInteger(dic, "sn_person_id", infoSn_person_id);
    readEntryInteger(dic, "sn_team_id", infoSn_team_id);
    readEntryText(dic, "sn_team_name", infoSn_team_name);
    readEntryInteger(dic, "sn_visitor_score", infoSn_visitor_score);
    readEntryInteger(dic, "sn_wall_clock_as_int", infoSn_wall_clock_as_int);
    readEntryText(dic, "text_color", infoText_color);
    readEntryText(dic, "text_url", infoText_url);
    readEntryText(dic, "user_chn", infoUser_chn);
    readEntryInteger(dic, "user_id", infoUser_id);
    infoVisit_score = entryScoreText(dic, "visit_score");
    readEntryInteger(dic, "guess_id", infoGuess_id);
    readEntryText(dic, "guess_text", infoGuess_text);
    if (const auto data = dic.find("guess_data"); data != dic.end()) readGuessData(*data);
    readEntryInteger(dic, "score_status", infoScore_status);
    readEntryText(dic, "live_ptime", live_ptime);
    readEntryInteger(dic, "img_mode", img_mode);
    setCurrentLiveTextShowType();
    updateLiveTextWhetherHaveScoreChange();
}

void LiveTextElement::readGuessData(const fnd::Json& value) {
    if (!value.is_string()) return;
    infoGuess_data = value.get<std::string>();
    if (stripNullWithString(*infoGuess_data).empty()) return;
    const auto parsed = fnd::parseJson(*infoGuess_data);
    if (parsed && parsed->is_object()) infoGuessItem = BaseObject::create<GuessElement>(*parsed);
}

void LiveTextElement::setInfoLive_time(std::optional<std::string> time) {
    infoLive_time_ = std::move(time);
    infoLive_timeShort_.reset();
    if (!infoLive_time_) return;
    const auto space = infoLive_time_->rfind(' ');
    if (space == std::string::npos) return;
    const auto pieces = fnd::split(std::string_view(*infoLive_time_).substr(space + 1), ":");
    if (pieces.size() >= 2) infoLive_timeShort_ = fnd::stringWithFormat("%@:%@", pieces[0], pieces[1]);
}

void LiveTextElement::setCurrentLiveTextShowType() {
    const auto filled = [](const std::optional<std::string>& text) { return text && !text->empty(); };
    if (infoLive_text && fnd::replaceAll(*infoLive_text, " ", "").empty()) {
        infoShowType = kShowEmpty;
    } else if (infoGuessItem) {
        infoShowType = kShowGuessQuestion;
    } else if (filled(infoGuess_text)) {
        infoShowType = kShowGuessPointer;
    } else if (filled(infoText_url)) {
        infoShowType = kShowTextLink;
    } else if (filled(infoImg_url)) {
        infoShowType = kShowPictureLink;
    } else {
        infoShowType = kShowPlainText;
    }
}
