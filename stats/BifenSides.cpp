/*
 * Splits a reply with "host" and "guest" under "data" into team names and entries, for records
 * that share this layout. No result at all means there was no "data" object; a single side can
 * still lack entries.
 */
#include "stats/BifenSides.h"

#include "stats/BifenReading.h"

namespace bifen_sides {

namespace {

std::string teamName(const fnd::Json& side) {
    return bifen_reading::strippedText(bifen_reading::member(bifen_reading::member(side, "team_info"), "team_name"));
}

std::optional<fnd::Json> entriesOfSide(const fnd::Json& side) {
    if (!side.is_object()) return std::nullopt;
    // All members are taken, "team_info" included, so the side's description is among the values.
    return memberValues(side);
}

}  // namespace

std::optional<Sides> sidesOf(const fnd::Json& reply) {
    const auto& data = bifen_reading::member(reply, "data");
    if (!data.is_object()) return std::nullopt;
    const auto& host = bifen_reading::member(data, "host");
    const auto& guest = bifen_reading::member(data, "guest");
    return Sides{teamName(host), teamName(guest), entriesOfSide(host), entriesOfSide(guest)};
}

fnd::Json memberValues(const fnd::Json& side) {
    if (!side.is_object()) return side;
    // Keys are dropped: an object with members a and b becomes a list of their two values, in the
    // object's iteration order.
    fnd::Json values = fnd::Json::array();
    for (const auto& [key, value] : side.items()) values.push_back(value);
    return values;
}

}  // namespace bifen_sides
