#pragma once

#include "platform/foundation/Json.h"

#include <string>

// The thirteen settings of a statistics settings snapshot, as decimal texts, taken from the
// settings held for the running process when the snapshot is made (the shell's own settings
// through the shared services).
struct QVStatisSettingsFields {
    QVStatisSettingsFields();

    std::string favorite_sport;
    std::string live_type;
    std::string news_type;
    std::string recommend_type;
    std::string match_ring;
    std::string clock_remind;
    std::string score_display;
    std::string headline_count;
    std::string secure_connect;
    std::string autorotation;
    std::string night_mode;
    std::string img_display;
    std::string barrage;

    // Adds the thirteen fields, in the order above, to a parameter dictionary.
    void addSettingsTo(fnd::Json& parameters) const;
};
