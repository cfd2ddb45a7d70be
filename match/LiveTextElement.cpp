/*
 * Turns one JSON dictionary into a filled live-text entry. The values pass through small readers,
 * one per kind of value, which set a field or leave it as it was. The texts draw on one shared
 * byte budget in reading order, so a long early text leaves less for the later ones. Guess data is
 * parsed a second time into an object of its own, and the time stamp gets a short form. The show
 * type is chosen after the reads, because it depends on what they stored.
 */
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

// What an entry's texts may hold together. A text is cut to what is left, at a character
// boundary; an address or guess data that does not fit whole is left out, since a part of one
// leads elsewhere or does not read.
class EntryTextBudget {
public:
    // With 4 bytes left and a text of two three-byte characters, the end moves from 4 back to 3,
    // where the second character starts; one character is kept and 1 byte stays in the budget.
    std::string cut(std::string text) {
        std::size_t end = std::min(text.size(), left_);
        // JSON text is well-formed UTF-8: back off over continuation bytes to a sequence start.
        while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
        left_ -= end;
        return text;
    }
    // A refused text takes nothing from the budget, so a shorter one read later can still fit. A
    // text exactly as long as the rest is accepted.
    std::optional<std::string> whole(std::string text) {
        if (text.size() > left_) return std::nullopt;
        left_ -= text.size();
        return text;
    }

private:
    std::size_t left_ = LiveTextElement::kTextBytesLimit;
};

std::optional<std::string> entryString(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    if (found == dic.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The string rule: a string sets the field, anything else leaves it absent.
void readEntryText(const fnd::Json& dic, const char* key, std::optional<std::string>& field, EntryTextBudget& budget) {
    if (auto text = entryString(dic, key)) field = budget.cut(std::move(*text));
}

void readEntryAddress(const fnd::Json& dic, const char* key, std::optional<std::string>& field,
                      EntryTextBudget& budget) {
    if (auto text = entryString(dic, key)) field = budget.whole(std::move(*text));
}

// The integer rule: a present, non-null number or numeric text sets the field; lists and
// dictionaries count as absent.
template <class Integer>
void readEntryInteger(const fnd::Json& dic, const char* key, Integer& field) {
    const auto found = dic.find(key);
    if (found == dic.end() || found->is_null() || found->is_structured()) return;
    // A value that yields no number becomes 0 and still overwrites the field. The clamp matters
    // for the 32-bit infoLive_pid: 3000000000 is stored as 2147483647 instead of wrapping.
    const long long value = fnd::jsonAsLongLong(*found).value_or(0);
    field = static_cast<Integer>(std::clamp<long long>(value, std::numeric_limits<Integer>::min(),
                                                       std::numeric_limits<Integer>::max()));
}

// The text-always rule.
std::string entryScoreText(const fnd::Json& dic, const char* key, EntryTextBudget& budget) {
    // A missing key is handed on as null, so a score field is assigned a text in either case,
    // unlike the optional fields.
    return budget.cut(stripNullWithString(dic.value(key, fnd::Json())));
}

}  // namespace

void LiveTextElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    // Anything but a dictionary leaves the defaults in place, and the show type stays plain text.
    if (!dic.is_object()) return;
    EntryTextBudget budget;
    infoHome_socre = entryScoreText(dic, "home_score", budget);
    readEntryText(dic, "pid_text", pid_text, budget);
    readEntryAddress(dic, "img_url", infoImg_url, budget);
    readEntryInteger(dic, "live_id", infoLive_ID);
    readEntryInteger(dic, "live_sid", infoLive_SID);
    readEntryInteger(dic, "live_pid", infoLive_pid);
    readEntryText(dic, "live_text", infoLive_text, budget);
    if (auto time = entryString(dic, "live_time")) setInfoLive_time(budget.cut(std::move(*time)));
    readEntryInteger(dic, "room_id", infoRoom_id);
    readEntryText(dic, "sn_description", infoSn_description, budget);
    readEntryInteger(dic, "sn_event_num", infoSn_event_num);
    readEntryText(dic, "sn_game_clock", infoSn_game_clock, budget);
    readEntryInteger(dic, "sn_home_score", infoSn_home_score);
    readEntryInteger(dic, "sn_if_pic", infoSn_if_Pic);
    readEntryText(dic, "sn_last_name", infoSn_last_name, budget);
    readEntryText(dic, "sn_locationx", infoSn_locationx, budget);
    readEntryText(dic, "sn_locationy", infoSn_locationy, budget);
    readEntryInteger(dic, "sn_msg_type", infoSn_msg_type);
    readEntryInteger(dic, "sn_period", infoSn_period);
    readEntryInteger(dic, "sn_person_id", infoSn_person_id);
    readEntryInteger(dic, "sn_team_id", infoSn_team_id);
    readEntryText(dic, "sn_team_name", infoSn_team_name, budget);
    readEntryInteger(dic, "sn_visitor_score", infoSn_visitor_score);
    readEntryInteger(dic, "sn_wall_clock_as_int", infoSn_wall_clock_as_int);
    readEntryText(dic, "text_color", infoText_color, budget);
    readEntryAddress(dic, "text_url", infoText_url, budget);
    readEntryText(dic, "user_chn", infoUser_chn, budget);
    readEntryInteger(dic, "user_id", infoUser_id);
    infoVisit_score = entryScoreText(dic, "visit_score", budget);
    readEntryInteger(dic, "guess_id", infoGuess_id);
    readEntryText(dic, "guess_text", infoGuess_text, budget);
    if (auto data = entryString(dic, "guess_data")) readGuessData(budget.whole(std::move(*data)));
    readEntryInteger(dic, "score_status", infoScore_status);
    readEntryText(dic, "live_ptime", live_ptime, budget);
    readEntryInteger(dic, "img_mode", img_mode);
    setCurrentLiveTextShowType();
    updateLiveTextWhetherHaveScoreChange();
}

// The raw text is kept even when it does not parse. The item is created from a dictionary alone,
// so a JSON list such as [1] leaves infoGuessItem as it was.
void LiveTextElement::readGuessData(std::optional<std::string> text) {
    if (!text) return;
    infoGuess_data = std::move(text);
    if (stripNullWithString(*infoGuess_data).empty()) return;
    const auto parsed = fnd::parseJson(*infoGuess_data);
    if (parsed && parsed->is_object()) infoGuessItem = BaseObject::create<GuessElement>(*parsed);
}

void LiveTextElement::setInfoLive_time(std::optional<std::string> time) {
    infoLive_time_ = std::move(time);
    // Cleared first, so that a stamp without a usable clock part does not keep the short form of
    // the one before it.
    infoLive_timeShort_.reset();
    if (!infoLive_time_) return;
    // What follows the last space counts as the clock: "day 19:35:20" splits into 19, 35 and 20
    // and gives "19:35", while "19:35:20" without a space gives no short form.
    const auto space = infoLive_time_->rfind(' ');
    if (space == std::string::npos) return;
    const auto pieces = fnd::split(std::string_view(*infoLive_time_).substr(space + 1), ":");
    if (pieces.size() >= 2) infoLive_timeShort_ = fnd::stringWithFormat("%@:%@", pieces[0], pieces[1]);
}

void LiveTextElement::setCurrentLiveTextShowType() {
    const auto filled = [](const std::optional<std::string>& text) { return text && !text->empty(); };
    // The first match wins, so an entry with both a text link and a picture link shows as a text
    // link. An empty text, or one of spaces alone, comes before even a guess question; an absent
    // text does not count as empty and goes on to the later tests.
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
