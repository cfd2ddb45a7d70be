/*
 * Derives the device's name and screen size from one string, the model identifier that the
 * platform reports. The identifier is looked up in a table for its marketing name, and the size is
 * then worked out from that name and not from the identifier, so the wording of the names is part
 * of the logic. Results are not kept: a call asks the platform again.
 */
#include "core/DeviceTypeManager.h"

#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/app/Device.h"

#include <array>
#include <utility>

namespace {

struct ModelName {
    const char* identifier;
    const char* name;
};

// Searched from the top for an exact identifier. deviceInchOf reads the names too, so rewording
// one, such as dropping "(9.7 inch)", can change the size reported for it. The array's length
// follows from the rows, so a row can be added without adjusting a count.
constexpr std::array kModelNames{
    ModelName{"AppleTV2,1", "Apple TV 2G"},         ModelName{"AppleTV3,1", "Apple TV 3G"},
    ModelName{"AppleTV3,2", "Apple TV 3G"},         ModelName{"iPad1,1", "iPad1"},
    ModelName{"iPad2,1", "iPad2"},                  ModelName{"iPad2,2", "iPad2"},
    ModelName{"iPad2,3", "iPad2"},                  ModelName{"iPad2,4", "iPad2"},
    ModelName{"iPad3,1", "iPad 3"},                 ModelName{"iPad3,2", "iPad 3"},
    ModelName{"iPad3,3", "iPad 3"},                 ModelName{"iPad3,4", "iPad 4"},
    ModelName{"iPad3,5", "iPad 4"},                 ModelName{"iPad3,6", "iPad 4"},
    ModelName{"iPad4,1", "iPad Air"},               ModelName{"iPad4,2", "iPad Air"},
    ModelName{"iPad4,3", "iPad Air"},               ModelName{"iPad5,3", "iPad Air 2"},
    ModelName{"iPad5,4", "iPad Air 2"},             ModelName{"iPad2,5", "iPad mini 1G"},
    ModelName{"iPad2,6", "iPad mini 1G"},           ModelName{"iPad2,7", "iPad mini 1G"},
    ModelName{"iPad4,4", "iPad mini 2"},            ModelName{"iPad4,5", "iPad mini 2"},
    ModelName{"iPad4,6", "iPad mini 2"},            ModelName{"iPad4,7", "iPad mini 3"},
    ModelName{"iPad4,8", "iPad mini 3"},            ModelName{"iPad4,9", "iPad mini 3"},
    ModelName{"iPad5,1", "iPad mini 4"},            ModelName{"iPad5,2", "iPad mini 4"},
    ModelName{"iPad6,3", "iPad Pro (9.7 inch)"},    ModelName{"iPad6,4", "iPad Pro (9.7 inch)"},
    ModelName{"iPad6,7", "iPad Pro (12.9 inch)"},   ModelName{"iPad6,8", "iPad Pro (12.9 inch)"},
    ModelName{"iPhone1,1", "iPhone"},               ModelName{"iPhone1,2", "iPhone 3G"},
    ModelName{"iPhone2,1", "iPhone 3GS"},           ModelName{"iPhone3,1", "iPhone 4"},
    ModelName{"iPhone3,2", "iPhone 4"},             ModelName{"iPhone3,3", "iPhone 4"},
    ModelName{"iPhone4,1", "iPhone 4S"},            ModelName{"iPhone5,1", "iPhone 5"},
    ModelName{"iPhone5,2", "iPhone 5"},             ModelName{"iPhone5,3", "iPhone 5c"},
    ModelName{"iPhone5,4", "iPhone 5c"},            ModelName{"iPhone6,1", "iPhone 5s"},
    ModelName{"iPhone6,2", "iPhone 5s"},            ModelName{"iPhone7,2", "iPhone 6"},
    ModelName{"iPhone7,1", "iPhone 6 Plus"},        ModelName{"iPhone8,1", "iPhone 6s"},
    ModelName{"iPhone8,2", "iPhone 6s Plus"},       ModelName{"iPhone8,4", "iPhone SE"},
    ModelName{"iPhone9,1", "iPhone 7"},             ModelName{"iPhone9,3", "iPhone 7"},
    ModelName{"iPhone9,2", "iPhone 7 Plus"},        ModelName{"iPhone9,4", "iPhone 7 Plus"},
    ModelName{"iPod1,1", "iPod touch"},             ModelName{"iPod2,1", "iPod touch 2G"},
    ModelName{"iPod3,1", "iPod touch 3G"},          ModelName{"iPod4,1", "iPod touch 4G"},
    ModelName{"iPod5,1", "iPod touch 5G"},          ModelName{"iPod7,1", "iPod Touch 6G"},
    ModelName{"i386", "iPhone Simulator"},          ModelName{"x86_64", "iPhone Simulator"},
};

bool has(const std::string& name, const char* part) { return fnd::contains(name, part); }

std::string devicePlatformOf(const std::string& identifier) {
    for (const auto& row : kModelNames) {
        if (identifier == row.identifier) return row.name;
    }
    return identifier;
}

double deviceInchOf(const std::string& name) {
    // "iPhone 3" also covers the 3G and 3GS, and "iPhone 4" the 4S. The iPods are compared as
    // whole names, because "iPod touch" is also the start of "iPod touch 5G", which belongs to the
    // next size.
    if (has(name, "iPhone 3") || has(name, "iPhone 4") || name == "iPod touch" || name == "iPod touch 2G" ||
        name == "iPod touch 3G" || name == "iPod touch 4G") {
        return 3.5;
    }
    // The whole-name comparisons depend on the table's exact spelling, including the capital T in
    // "iPod Touch 6G".
    if (has(name, "iPhone 5") || name == "iPod touch 5G" || name == "iPod Touch 6G") return 4;
    if (has(name, "iPhone 6") || has(name, "iPhone 7")) return has(name, "Plus") ? 5.5 : 4.7;
    // Leaving out mini and Pro keeps the plain iPads and the Airs. An iPad identifier without a
    // table row, such as "iPad7,5", also lands here, since it contains "iPad".
    if ((has(name, "iPad") && !has(name, "mini") && !has(name, "Pro")) || has(name, "iPad Pro (9.7 inch)")) return 9.7;
    if (has(name, "iPad mini")) return 7.9;
    if (has(name, "iPad Pro (12.9 inch)")) return 12.9;
    // The fallback for a name that no test above matches, such as the identifier "iPhone10,3",
    // which has no row and so stands in for its own name.
    return 5.5;
}

}  // namespace

DeviceTypeManager& DeviceTypeManager::sharedManager() {
    // Created on the first call; the language makes that initialization happen once even with
    // several threads.
    static DeviceTypeManager manager;
    return manager;
}

std::string DeviceTypeManager::getRealDevicePlatform() { return ui::Device::currentDevice().modelIdentifier(); }

std::string DeviceTypeManager::getDevicePlatform() { return devicePlatformOf(getRealDevicePlatform()); }

// "iPhone7,1" becomes "iPhone 6 Plus", which gives 5.5.
double DeviceTypeManager::deviceInch() { return deviceInchOf(getDevicePlatform()); }

void DeviceTypeManager::allDeviceContrastTab() {}
