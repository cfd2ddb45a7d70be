/*
 * Holds the table of devices that can be played, finds one by name and copies its identity into
 * the platform's shared screen and device objects.
 */
#include "program/DeviceProfiles.h"

#include "platform/ui/app/Device.h"

const std::vector<DeviceProfile>& deviceProfiles() {
    // Built on the first call and kept until the program ends, so the pointers findDeviceProfile()
    // returns into it stay valid.
    static const std::vector<DeviceProfile> profiles = {
        {"iphone4", ui::ScreenProfile::iPhone4(), 3.5, "iPhone3,1", "iPhone 4", false},
        {"iphone5", ui::ScreenProfile::iPhone5(), 4.0, "iPhone5,2", "iPhone 5", false},
        {"iphone6", ui::ScreenProfile::iPhone6(), 4.7, "iPhone7,2", "iPhone 6", false},
        {"iphone6plus", ui::ScreenProfile::iPhone6Plus(), 5.5, "iPhone7,1", "iPhone 6 Plus", false},
        {"ipad", ui::ScreenProfile::iPad(), 9.7, "iPad3,4", "iPad 4", true},
    };
    return profiles;
}

const DeviceProfile* findDeviceProfile(std::string_view name) {
    for (const auto& profile : deviceProfiles()) {
        // The match is exact, case included: "ipad" finds the tablet, "iPad" finds nothing.
        if (profile.name == name) return &profile;
    }
    return nullptr;
}

void applyDeviceProfile(const DeviceProfile& profile, const std::string& language) {
    ui::Screen::mainScreen().setProfileForTesting(profile.screen);
    ui::Device& device = ui::Device::currentDevice();
    device.setModelIdentifier(profile.modelIdentifier);
    device.setName(profile.marketingName);
    device.setUserInterfaceIdiom(profile.tablet ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
    device.setPreferredLanguage(language);
}
