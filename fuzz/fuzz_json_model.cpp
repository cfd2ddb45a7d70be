// Server answers read through the JSON reader and the JSON-to-model mapper.
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/json/ModelMap.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct FuzzPlayer {
    std::string name;
    int number = 0;
    std::optional<double> rating;
    static const fnd::ModelMap<FuzzPlayer>& map() {
        // Built on the first call and then shared by later inputs, so a run does not pay for it
        // again.
        static const fnd::ModelMap<FuzzPlayer> map{fnd::field("name", &FuzzPlayer::name),
                                                   fnd::field({"number", "no"}, &FuzzPlayer::number),
                                                   fnd::field("rating", &FuzzPlayer::rating)};
        return map;
    }
};

// Puts several shapes into one model for the mapper: a list of nested models, a map from text to
// numbers, a plain JSON member and a field with two key names.
struct FuzzTeam {
    std::string name;
    long id = 0;
    bool home = false;
    std::vector<FuzzPlayer> players;
    std::map<std::string, long> scores;
    fnd::Json raw;
    static const fnd::ModelMap<FuzzTeam>& map() {
        static const fnd::ModelMap<FuzzTeam> map{
            fnd::field("name", &FuzzTeam::name),       fnd::field({"id", "team_id"}, &FuzzTeam::id),
            fnd::field("home", &FuzzTeam::home),       fnd::field("players", &FuzzTeam::players),
            fnd::field("scores", &FuzzTeam::scores),   fnd::field("raw", &FuzzTeam::raw)};
        return map;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = fnd::parseJson(text);
    // Text the reader rejects ends the run normally, so the mapper sees only parsed values.
    if (!json) return 0;
    // The same value is tried as one team and then as a list of teams, whatever its real shape.
    // The results are thrown away, so a run fails only by crashing or tripping a sanitizer inside
    // these calls.
    if (const auto team = fnd::modelFromJson<FuzzTeam>(*json)) (void)fnd::modelToJson(*team);
    (void)fnd::modelsFromJson<FuzzTeam>(*json);
    return 0;
}
