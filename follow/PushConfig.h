#pragma once

#include "platform/foundation/JsonFwd.h"

// The user's push switch (and a sound flag nothing uses), kept in the user defaults under
// "PUSH_SETTING_DIC" as {"on-of": "1"|"0", "sound": "1"|"0"}. A fresh installation has both on.
class PushConfig {
public:
    PushConfig() = delete;

    // The "on-of" value as a boolean; true when no dictionary can be had.
    static bool pushGetSwitchState();
    static void pushSetSwitchState(bool on);
    static bool pushGetSoundSetState();
    static void pushSetSoundState(bool on);
    // The stored dictionary, written with both values "1" when missing.
    static fnd::Json getPushSettingDic();

    static constexpr const char* kSettingKey = "PUSH_SETTING_DIC";
};
