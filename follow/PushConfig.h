#pragma once

// The push settings kept in the user defaults under "PUSH_SETTING_DIC": {"on-of", "sound"},
// each "1" or "0". A fresh install has push on.
class PushConfig {
public:
    PushConfig() = delete;
    static constexpr const char* kSettingKey = "PUSH_SETTING_DIC";
    // The push switch; true when no setting can be had.
    static bool pushGetSwitchState();
};
