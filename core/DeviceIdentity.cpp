/*
 * Answers two questions about the device by passing them on to other modules.
 */
#include "core/DeviceIdentity.h"

#include "core/InterfaceAddress.h"
#include "platform/services/AdvertisingIdentifier.h"

std::string stringWithIDFA() { return svc::AdvertisingIdentifier::shared().advertisingIdentifier(); }

std::string getIPAddress() { return ipv4AddressOfInterface("en0"); }
