#pragma once

#include <cstdint>

// The process-wide record of the settings file's values, one field per key named after the
// key's suffix.
struct SettingValues {
    std::int32_t news = 0;
    std::int32_t bell = 0;
    std::int32_t notificationTime = 0;
    std::int32_t calendar = 0;

    static SettingValues& shared();
};
