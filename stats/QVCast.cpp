/*
 * Turns the JSON of a line-up into players grouped by team id, and each player's two position
 * codes into grid indices. Plain members are filled by key, while "data" goes through setData,
 * which builds the team lists. The indices are worked out from the code lists on each call and not
 * stored.
 */
#include "stats/QVCast.h"

#include "core/StripNulls.h"

#include <array>
#include <string_view>

namespace {

// Finds a code by exact match: "CL" among the columns gives 3. A missing or unknown code gives
// kNotFound, the largest 64-bit value, which no real index can equal.
template <std::size_t N>
std::int64_t indexOf(const std::optional<std::string>& code, const std::array<std::string_view, N>& codes) {
    if (!code) return QVCastItem::kNotFound;
    for (std::size_t i = 0; i < N; ++i) {
        if (*code == codes[i]) return static_cast<std::int64_t>(i);
    }
    return QVCastItem::kNotFound;
}

constexpr std::array<std::string_view, 5> kColumns = {"R", "CR", "C", "CL", "L"};
constexpr std::array<std::string_view, 7> kFromGoal = {"GK", "D1", "D2", "DM", "M", "AM", "A"};
// The reverse of kFromGoal, so the two indices of a code add up to 6: "D1" is 1 there and 5 here,
// "DM" is 3 in both.
constexpr std::array<std::string_view, 7> kFromAttack = {"A", "AM", "M", "DM", "D2", "D1", "GK"};

}  // namespace

std::int64_t QVCastItem::row() const { return indexOf(positionY, kColumns); }
std::int64_t QVCastItem::sectionG() const { return indexOf(positionX, kFromGoal); }
std::int64_t QVCastItem::sectionA() const { return indexOf(positionX, kFromAttack); }

const fnd::ModelMap<QVCastItem>& QVCastItem::map() {
    static const fnd::ModelMap<QVCastItem> map{
        fnd::field("player_id", &QVCastItem::player_id),
        fnd::field("position_id", &QVCastItem::position_id),
        fnd::field("shirt_number", &QVCastItem::shirt_number),
        fnd::field("status", &QVCastItem::status),
        fnd::field("position_cn", &QVCastItem::position_cn),
        fnd::field("position_long_cn", &QVCastItem::position_long_cn),
        fnd::field("status_cn", &QVCastItem::status_cn),
        fnd::field("player_name_cn", &QVCastItem::player_name_cn),
        fnd::field("pic", &QVCastItem::pic),
        fnd::field("sl_team_id", &QVCastItem::sl_team_id),
        fnd::field("age", &QVCastItem::age),
        fnd::field("positionX", &QVCastItem::positionX),
        fnd::field("positionY", &QVCastItem::positionY),
        fnd::field("pos_xy", &QVCastItem::pos_xy),
    };
    return map;
}

void QVCast::setData(const fnd::Json& dic) {
    // Cleared before the type check, so a second call replaces the teams, and a value that is no
    // dictionary leaves none.
    data_.clear();
    rawData_ = dic;
    if (!dic.is_object()) return;
    for (const auto& [team, players] : dic.items()) data_[team] = fnd::modelsFromJson<QVCastItem>(players);
}

std::string QVCast::formationOfTeam(const std::string& teamId) const {
    if (!originDict.is_object()) return "";
    const auto found = originDict.find(teamId);
    return found == originDict.end() ? "" : stripNullWithString(*found);
}

const fnd::ModelMap<QVCast>& QVCast::map() {
    // setOriginDict hangs on the mapping as a whole and not on a key, because the formation texts
    // lie under team ids that can't be listed here.
    static const auto map = fnd::ModelMap<QVCast>{
        fnd::field("id", &QVCast::matchId),
        fnd::field("code", &QVCast::code),
        fnd::field("create_time", &QVCast::create_time),
        fnd::field("formation", &QVCast::formation),
        fnd::field("coach", &QVCast::coach),
        fnd::property("data", &QVCast::rawData, &QVCast::setData),
    }.afterMapping(&QVCast::setOriginDict);
    return map;
}
