#pragma once

#include "platform/ui/app/Orientation.h"

#include <string>
#include <vector>

namespace ui {

// Posted (sender: the device) when the device's orientation changed.
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

// Facts about the device the program runs on. Every fact has a setter so that tests (and
// the desktop window) can play another device.
class Device {
public:
    static Device& currentDevice();

    // The kind of device: "iPhone" or "iPad".
    std::string model() const;
    // The hardware model identifier, as the kernel's "hw.machine" reports it ("iPhone7,2").
    const std::string& modelIdentifier() const { return modelIdentifier_; }
    void setModelIdentifier(std::string identifier) { modelIdentifier_ = std::move(identifier); }
    // The device's name as the user set it.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // "iPhone OS" and "7.1".
    const std::string& systemName() const { return systemName_; }
    void setSystemName(std::string name) { systemName_ = std::move(name); }
    const std::string& systemVersion() const { return systemVersion_; }
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }

    UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom) { idiom_ = idiom; }

    // The user's languages in order of preference ("zh-Hans" first by default).
    const std::vector<std::string>& preferredLanguages() const { return languages_; }
    // The first preferred language, or "" when the list is empty.
    std::string preferredLanguage() const;
    void setPreferredLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }
    void setPreferredLanguage(const std::string& language) { languages_ = {language}; }

    DeviceOrientation orientation() const { return orientation_; }
    // The user turning the device: posts kDeviceOrientationDidChangeNotification when the
    // orientation changed.
    void setOrientation(DeviceOrientation orientation);

    void resetForTesting();

private:
    Device();

    std::string modelIdentifier_;
    std::string name_;
    std::string systemName_;
    std::string systemVersion_;
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
    std::vector<std::string> languages_;
    DeviceOrientation orientation_ = DeviceOrientation::Portrait;
};

}  // namespace ui
