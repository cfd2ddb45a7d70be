#pragma once

#include <string>

// The device's hardware model identifier, its marketing name and its screen size in inches.
class DeviceTypeManager {
public:
    static DeviceTypeManager& sharedManager();

    // The raw identifier ("iPhone7,2").
    static std::string getRealDevicePlatform();
    // The marketing name of the identifier; an unknown identifier comes back unchanged.
    static std::string getDevicePlatform();
    // The screen diagonal in inches, from the marketing name.
    static double deviceInch();
    // Does nothing.
    static void allDeviceContrastTab();

private:
    DeviceTypeManager() = default;
};
