#pragma once

#include "platform/ui/app/Screen.h"

#include <string>
#include <string_view>
#include <vector>

// A device the program can play: its screen, size and the identity the device rules read.
struct DeviceProfile {
    std::string name;
    ui::ScreenProfile screen;
    double inches = 0;
    std::string modelIdentifier;
    std::string marketingName;
    bool tablet = false;
};

const std::vector<DeviceProfile>& deviceProfiles();
// None for an unknown name.
const DeviceProfile* findDeviceProfile(std::string_view name);
// Makes the platform's screen and device those of `profile`, with `language` preferred first.
void applyDeviceProfile(const DeviceProfile& profile, const std::string& language);
