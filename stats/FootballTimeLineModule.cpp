/*
 * Turns the JSON of a match timeline into a module that holds a list of event items. The module
 * reads its own numbers, then passes the "data" array to getLineUpDetailMsgWithList, which makes
 * one item per object element. An item fills its texts through a table of member pointers and
 * keys, and gets its icon name as a side effect of setting the Chinese event kind. Input that is
 * not an object leaves the fields declared here as they were.
 */
#include "stats/FootballTimeLineModule.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/FootballReading.h"

#include <algorithm>
#include <limits>
#include <utility>

using bifen_reading::member;

namespace {

// The icon of each event kind; kinds not listed get "football_event_unknown".
std::string iconOfEventKind(const std::string& kind) {
    static const std::pair<const char*, const char*> kIcons[] = {
        {"射门被扑", "football_event_pujiu"},      {"射门被后卫挡出", "football_event_pujiu"},
        {"扑救", "football_event_pujiu"},          {"击中门框", "football_event_shemen"},
        {"射门", "football_event_shemen"},         {"两黄牌下", "football_event_red_yellow"},
        {"第二张黄牌", "football_event_red_yellow"}, {"黄牌2", "football_event_yellow"},
        {"乌龙球", "football_event_joy"},          {"进球", "football_event_gaol"},
        {"红牌", "football_event_read"},           {"黄牌", "football_event_yellow"},
        {"换上", "football_event_go"},             {"换下", "football_event_back"},
        {"受伤", "football_event_hurt"},           {"受伤下", "football_event_hurt"},
        {"点球", "football_event_point_ball"},     {"射偏", "football_event_shepian"},
        {"助攻", "football_event_zhugong"},
    };
    // The whole text has to match, so 受伤 and 受伤下 are separate entries and the order of the table
    // does not matter.
    const auto found = std::find_if(std::begin(kIcons), std::end(kIcons), [&](const auto& entry) { return kind == entry.first; });
    return found == std::end(kIcons) ? "football_event_unknown" : found->second;
}

// A text as it is; another value but null as the decimal text of its 32-bit integer value.
std::optional<std::string> eventCodeOf(const fnd::Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    // Bounds the number to the 32-bit range before it becomes text: 3000000000 comes out as
    // "2147483647".
    const auto number = std::clamp<std::int64_t>(bifen_reading::integer(value), std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max());
    return std::to_string(number);
}

}  // namespace

void FootballTimeLineItem::setInfoEvent_code_cn(std::optional<std::string> kind) {
    infoEvent_code_cn_ = std::move(kind);
    // An absent kind leaves the image name as it was, which on a new item is none.
    if (infoEvent_code_cn_) infoEventImageString = iconOfEventKind(*infoEvent_code_cn_);
}

void FootballTimeLineItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    using Item = FootballTimeLineItem;
    const std::pair<std::optional<std::string> Item::*, const char*> texts[] = {
        {&Item::infoID, "id"},
        {&Item::infoMatch_ID, "match_id"},
        {&Item::infoTeam_ID, "team_id"},
        {&Item::infoPlayer_ID, "player_id"},
        {&Item::infoEvent_number, "event_number"},
        {&Item::infoMatch_event_number, "match_event_number"},
        {&Item::infoPlayer_name_cn, "player_name_cn"},
        // The key has the letter l where the field has the digit one.
        {&Item::infoS1_team_ID, "sl_team_id"},
        {&Item::infoInfo, "Info"},
    };
    // Strings alone pass here: a team_id given as the number 12 leaves its field absent, while the
    // time below also accepts a number.
    for (const auto& [field, key] : texts) this->*field = football_reading::text(member(dic, key));
    infoTime = football_reading::textOfAny(member(dic, "time"));
    infoEvent_code = eventCodeOf(member(dic, "event_code"));
    // Goes through the setter because that also picks the icon; assigning the field directly would
    // leave the image name unset.
    setInfoEvent_code_cn(football_reading::text(member(dic, "event_code_cn")));
}

std::vector<FootballTimeLineItem> FootballTimeLineModule::getLineUpDetailMsgWithList(const fnd::Json& list) {
    std::vector<FootballTimeLineItem> items;
    if (!list.is_array()) return items;
    for (const auto& element : list) {
        if (element.is_object()) items.push_back(*create<FootballTimeLineItem>(element));
    }
    return items;
}

void FootballTimeLineModule::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    const auto& id = member(dic, "id");
    // The id is read from a string; in another form infoID keeps its value, 0 on a new module.
    if (id.is_string()) infoID = bifen_reading::integer(id);
    infoCode = bifen_reading::integer(member(dic, "code"));
    const auto& data = member(dic, "data");
    // An empty array still gives a list, though one without items, which differs from the unset
    // list left when "data" is no array.
    if (data.is_array()) infoDataList = getLineUpDetailMsgWithList(data);
}
