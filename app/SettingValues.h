#pragma once

#include <cstdint>
#include <map>
#include <string>

// The process-wide record of the settings file's values (the file is SettingsFile), one field
// per key named after the key's suffix. Read on the main thread by any screen; writers set
// the field in the same step as they write the key.
struct SettingValues {
    // The home tab's first page: 1 "新闻", 2 "关注", 3 "重要", 4 "全部" (2 when missing).
    std::int32_t quorvex = 2;
    std::int32_t news = 0;
    std::int32_t audio = 0;
    std::int32_t bifeng = 0;
    std::int32_t topline = 2;
    std::int32_t bell = 0;
    std::int32_t notificationTime = 0;
    std::int32_t calendar = 0;
    // 0 no rotation, 1 automatic rotation.
    std::int32_t rotate = 0;
    std::int32_t showImg = 0;
    std::int32_t downVideo = 0;
    std::int32_t downBackgroung = 0;
    std::int32_t https = 0;
    std::int32_t liveNavctype = 0;
    // True while the barrage is switched off.
    bool danmuType = false;
    // The home-page value's page name.
    std::map<std::string, std::string> quorvexPageNames;

    static SettingValues& shared();
    // Puts every value (and the night dimming level) back to its first state, as a new process
    // would have it.
    static void resetForTesting();
};

// The night dimming level: the alpha of the window-wide dimming view.
float nightBrightness();
void setNightBrightness(float value);
