/*
 * Keeps the process-wide set of device facts. The constructor fills them through
 * resetForTesting(), so a new device and a reset one start from the same values.
 */
#include "platform/ui/app/Device.h"

#include "platform/foundation/NotificationCenter.h"

namespace ui {

Device::Device() { resetForTesting(); }

Device& Device::currentDevice() {
    static Device* const device = new Device();
    return *device;
}

std::string Device::model() const { return idiom_ == UserInterfaceIdiom::Pad ? "iPad" : "iPhone"; }

std::string Device::preferredLanguage() const { return languages_.empty() ? std::string() : languages_.front(); }

void Device::setOrientation(DeviceOrientation orientation) {
    // Setting the current orientation again posts nothing, so observers hear about real changes.
    if (orientation == orientation_) return;
    orientation_ = orientation;
    fnd::NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification, this);
}

// Assigns orientation_ directly, bypassing setOrientation(), so a reset posts no notification.
void Device::resetForTesting() {
    modelIdentifier_ = "iPhone7,2";
    name_ = "iPhone";
    systemName_ = "iPhone OS";
    systemVersion_ = "7.1";
    idiom_ = UserInterfaceIdiom::Phone;
    languages_ = {"zh-Hans", "en"};
    orientation_ = DeviceOrientation::Portrait;
}

}  // namespace ui
